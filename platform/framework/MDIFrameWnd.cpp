/*
 * Runs the main window of a multiple-document program around one MDICLIENT window, whose handle,
 * m_hWndMDIClient, is shared by nearly every method here. Loading the frame creates that client
 * and then records the frame's own menu; until the client exists, no child can be found.
 * MDIGetActive is the hub: menu, title, command and key handling each ask it for the current child
 * and fall back to the frame when there is none. Arranging, activating and sizing children is left
 * to the client, which is driven by WM_MDI messages.
 */
#include "framework/MDIFrameWnd.h"

#include "controls/mdiapi.h"
#include "framework/CmdUI.h"
#include "framework/CreateContext.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/FrameworkStrings.h"
#include "framework/MDIChildWnd.h"
#include "framework/Menu.h"
#include "framework/WinApp.h"

// The four arrangement commands use the extended entry form, which passes the id, so a single
// handler can tell them apart.
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_COMMAND_EX(ID_WINDOW_ARRANGE, OnMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_CASCADE, OnMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
  ON_COMMAND_EX(ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, OnUpdateMDIWindowCmd)
  ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() : m_hWndMDIClient(nullptr) {}

CMDIFrameWnd::~CMDIFrameWnd() = default;

// The menu is recorded only after the base class has loaded the frame, since there is no window to
// ask before that. It must also happen before a child swaps the bar, or a template's menu would be
// taken for the default.
BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext)) return FALSE;
  // The frame's own menu is the one shown while no child is open.
  m_hMenuDefault = ::GetMenu(m_hWnd);
  return TRUE;
}

// The client is told at creation which popup lists its children, so the popup is looked up first.
// A frame without a menu, or without such a popup, still gets a client, just with no list.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) {
  HMENU hMenu = ::GetMenu(m_hWnd);
  HMENU hWindowMenu = hMenu != nullptr ? GetWindowMenuPopup(hMenu) : nullptr;
  return CreateClient(lpcs, hWindowMenu != nullptr ? CMenu::FromHandle(hWindowMenu) : nullptr);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu* pWindowMenu) {
  CLIENTCREATESTRUCT ccs{};
  ccs.hWindowMenu = pWindowMenu != nullptr ? pWindowMenu->m_hMenu : nullptr;
  // Windows numbers the children upward from this id as they open, and uses the same ids for their
  // entries in the window menu.
  ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
  // MDIS_ALLCHILDSTYLES lets a child have any combination of window styles; without it the client
  // imposes its own defaults.
  DWORD dwStyle = WS_VISIBLE | WS_CHILD | WS_BORDER | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL | MDIS_ALLCHILDSTYLES;
  DWORD dwExStyle = 0;
  // The sunken edge of the three-dimensional look goes from the frame to the client.
  if (GetExStyle() & WS_EX_CLIENTEDGE) {
    dwStyle &= ~WS_BORDER;
    // SWP_FRAMECHANGED makes Windows recompute the border, which a style change alone does not do.
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    dwExStyle = WS_EX_CLIENTEDGE;
  }
  // The size is zero because the layout sets it later. For a child window the menu argument
  // carries the window id.
  m_hWndMDIClient = ::CreateWindowExA(dwExStyle, "MDICLIENT", nullptr, dwStyle, 0, 0, 0, 0, m_hWnd,
                                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)),
                                      AfxGetInstanceHandle(), &ccs);
  return m_hWndMDIClient != nullptr;
}

// Popups are searched from the right and recognised by the command ids in them, not by their text.
// With File, Edit, Window, Help, index 3 has no matching id and index 2 is returned.
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar) {
  if (hMenuBar == nullptr) return nullptr;
  int nItems = ::GetMenuItemCount(hMenuBar);
  for (int i = nItems - 1; i >= 0; --i) {
    HMENU hPopup = ::GetSubMenu(hMenuBar, i);
    if (hPopup == nullptr) continue;
    int nPopupItems = ::GetMenuItemCount(hPopup);
    for (int j = 0; j < nPopupItems; ++j) {
      UINT nID = ::GetMenuItemID(hPopup, j);
      if (nID >= AFX_IDM_WINDOW_FIRST && nID <= AFX_IDM_WINDOW_LAST) return hPopup;
    }
  }
  return nullptr;
}

// An active child chooses the menu itself; the frame sets one only when no child is active.
void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
  CMDIChildWnd* pActiveWnd = MDIGetActive();
  if (pActiveWnd != nullptr) {
    pActiveWnd->OnUpdateFrameMenu(TRUE, pActiveWnd, hMenuAlt);
    return;
  }
  if (hMenuAlt == nullptr) hMenuAlt = m_hMenuDefault;
  ::SendMessageA(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenuAlt),
                 reinterpret_cast<LPARAM>(GetWindowMenuPopup(hMenuAlt)));
}

// DefFrameProc replaces the usual default because it also passes on what the client needs, such as
// picks from the child list and focus changes.
LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

// ---- The children ----

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
  // On this early return pbMaximized is left unwritten, so callers should initialise it.
  if (m_hWndMDIClient == nullptr) return nullptr;
  HWND hWnd = reinterpret_cast<HWND>(
      ::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(pbMaximized)));
  // A child window with no permanent CMDIChildWnd object counts as no active child.
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(pWnd) : nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
  ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pWndActivate->GetSafeHwnd()), 0);
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
  ::SendMessageA(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(pWnd->GetSafeHwnd()), 0);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd) {
  ::SendMessageA(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(pWnd->GetSafeHwnd()), 0);
}

void CMDIFrameWnd::MDINext() { ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, 0); }

void CMDIFrameWnd::MDICascade() { ::SendMessageA(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }

void CMDIFrameWnd::MDICascade(int nType) { ::SendMessageA(m_hWndMDIClient, WM_MDICASCADE, nType, 0); }

void CMDIFrameWnd::MDITile() { ::SendMessageA(m_hWndMDIClient, WM_MDITILE, 0, 0); }

void CMDIFrameWnd::MDITile(int nType) { ::SendMessageA(m_hWndMDIClient, WM_MDITILE, nType, 0); }

void CMDIFrameWnd::MDIIconArrange() { ::SendMessageA(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }

CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu) {
  HMENU hOld = reinterpret_cast<HMENU>(
      ::SendMessageA(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(pFrameMenu ? pFrameMenu->m_hMenu : nullptr),
                     reinterpret_cast<LPARAM>(pWindowMenu ? pWindowMenu->m_hMenu : nullptr)));
  return hOld != nullptr ? CMenu::FromHandle(hOld) : nullptr;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* pActiveChild = MDIGetActive();
  if (pActiveChild != nullptr) return pActiveChild;
  return this;
}

// ---- Commands, keys, title, layout ----

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The active child and its view come first, then the frame's own route.
  CMDIChildWnd* pActiveChild = MDIGetActive();
  // A child that handles a command hides the frame's handler for the same id.
  if (pActiveChild != nullptr && pActiveChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The order sets priority: the active child's keys win over the frame's table, which wins over the
// system MDI keys such as Ctrl+F4 and Ctrl+F6.
BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  CMDIChildWnd* pActiveChild = MDIGetActive();
  if (pActiveChild != nullptr && pActiveChild->PreTranslateMessage(pMsg)) return TRUE;
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    if (m_hAccelTable != nullptr && ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg)) return TRUE;
    // The document windows' own keys come last.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) &&
        ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
      return TRUE;
  }
  return FALSE;
}

// With a document titled Report in a child whose m_nWindow is 2, the name passed on is Report:2; a
// child numbered 0 gives plain Report.
void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
  CMDIChildWnd* pActiveChild = MDIGetActive();
  CDocument* pDocument = pActiveChild != nullptr ? pActiveChild->GetActiveDocument() : nullptr;
  if (bAddToTitle && pDocument != nullptr) {
    CString strTitle = pDocument->GetTitle();
    if (pActiveChild->m_nWindow > 0) {
      CString strNumber;
      strNumber.Format(":%d", pActiveChild->m_nWindow);
      strTitle += strNumber;
    }
    // The number is part of the name already.
    int nWindow = m_nWindow;
    // Cleared only for the call below, so the frame's own number is not added as well, then
    // restored.
    m_nWindow = 0;
    UpdateFrameTitleForDocument(strTitle);
    m_nWindow = nWindow;
  } else {
    UpdateFrameTitleForDocument(nullptr);
  }
}

void CMDIFrameWnd::OnSize(UINT nType, int, int) {
  // The layout places the client between the bars; the default would cover them.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

// Windows destroys the menu attached to a window along with it, so a template's menu left in the
// bar would be lost to its other users.
void CMDIFrameWnd::OnDestroy() {
  // The bar may hold a template's menu: the frame goes with its own.
  if (m_hMenuDefault != nullptr && ::GetMenu(m_hWnd) != m_hMenuDefault) ::SetMenu(m_hWnd, m_hMenuDefault);
  CFrameWnd::OnDestroy();
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
  switch (nID) {
    case ID_WINDOW_ARRANGE:
      MDIIconArrange();
      return TRUE;
    case ID_WINDOW_CASCADE:
      MDICascade();
      return TRUE;
    case ID_WINDOW_TILE_HORZ:
      // Horizontal tiling makes the children wide and stacks them; vertical sets them side by
      // side.
      MDITile(MDITILE_HORIZONTAL);
      return TRUE;
    case ID_WINDOW_TILE_VERT:
      MDITile(MDITILE_VERTICAL);
      return TRUE;
  }
  // FALSE tells the command route that the id was not handled here.
  return FALSE;
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

void CMDIFrameWnd::OnWindowNew() {
  // Another frame on the active child's document.
  CMDIChildWnd* pActiveChild = MDIGetActive();
  CDocument* pDocument = pActiveChild != nullptr ? pActiveChild->GetActiveDocument() : nullptr;
  if (pDocument == nullptr || pDocument->GetDocTemplate() == nullptr) return;
  CDocTemplate* pTemplate = pDocument->GetDocTemplate();
  // The active child is passed along as the frame to model the new one on.
  CFrameWnd* pFrame = pTemplate->CreateNewFrame(pDocument, pActiveChild);
  if (pFrame == nullptr) {
    AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
    return;
  }
  pTemplate->InitialUpdateFrame(pFrame, pDocument);
}
