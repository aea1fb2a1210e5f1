/*
 * Runs a frame window around a view, its control bars, a menu and a status line. LoadFrame builds
 * it from one resource ID, and InitialUpdateFrame then picks the active view, updates the views
 * and shows the window. The active view is the hinge for later work: commands try it first, focus
 * is passed on to it, and the title and closing go by its document. Layout and status text can be
 * put off by setting flags or a tracked ID, which OnIdleUpdateCmdUI settles when idle. The frame
 * deletes itself after its window is destroyed, so it must be made with new.
 */
#include "framework/FrameWnd.h"

#include <vector>

#include "controls/tooltipapi.h"
#include "framework/CmdUI.h"
#include "framework/ControlBar.h"
#include "framework/DockBar.h"
#include "framework/CreateContext.h"
#include "framework/Document.h"
#include "framework/FrameworkStrings.h"
#include "framework/Menu.h"
#include "framework/MiniFrameWnd.h"
#include "framework/ModuleChain.h"
#include "framework/ThreadState.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "shell/shellapi.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {

// Reads the caption back and leaves it alone when equal, so frequent title updates do not repaint
// an unchanged caption.
void SetWindowTextIfChanged(CWnd* pWnd, LPCTSTR lpszNew) {
  CString strOld;
  pWnd->GetWindowText(strOld);
  if (strOld != lpszNew) pWnd->SetWindowText(lpszNew);
}

}  // namespace

// The _EX entries go by the handler's result: OnBarCheck returns FALSE when this frame has no bar
// of that ID, and the command then goes on to other handlers.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_ACTIVATE()
  ON_WM_NCACTIVATE()
  ON_WM_ERASEBKGND()
  ON_WM_INITMENUPOPUP()
  ON_WM_MENUSELECT()
  ON_WM_ENTERIDLE()
  ON_WM_DROPFILES()
  ON_WM_QUERYENDSESSION()
  ON_WM_ENDSESSION()
  ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
  ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
  ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
  ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
  ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_KANA, OnUpdateKeyIndicator)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd()
    : m_bAutoMenuEnable(TRUE),
      m_hAccelTable(nullptr),
      m_hMenuDefault(nullptr),
      m_nIDHelp(0),
      m_nIDTracking(0),
      m_nIDLastMessage(0),
      m_pViewActive(nullptr),
      m_nWindow(-1),
      m_rectBorder(0, 0, 0, 0),
      m_nIdleFlags(0),
      m_bInRecalcLayout(FALSE) {}

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::IsFrameWnd() const { return TRUE; }

// ---- Creation ----

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // A class the caller names is kept. GetIconWndClass relies on the null case to learn which class
  // the frame would get by default.
  if (cs.lpszClass == nullptr) {
    if (!AfxDeferRegisterClass(AFX_WNDFRAMEORVIEW_REG)) return FALSE;
    cs.lpszClass = _afxWndFrameOrView;
  }
  // The document's name goes before the program's in the three-dimensional look.
  if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                       const RECT& rect, CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle,
                       CCreateContext* pContext) {
  HMENU hMenu = nullptr;
  if (lpszMenuName != nullptr) {
    // The window owns this menu and destroys it with itself.
    HINSTANCE hInst = AfxFindResourceHandle(lpszMenuName, RT_MENU);
    hMenu = ::LoadMenuA(hInst, lpszMenuName);
    if (hMenu == nullptr) {
      // No window exists yet, so no WM_NCDESTROY will come to delete the object; this call does
      // it. Nothing may touch a member after it.
      PostNcDestroy();
      return FALSE;
    }
  }
  m_strTitle = lpszWindowName;
  // rectDefault holds CW_USEDEFAULT corners: its width wraps to CW_USEDEFAULT as well,
  // which asks for the default size. Unsigned arithmetic makes that wrap well defined.
  int width = static_cast<int>(static_cast<unsigned>(rect.right) - static_cast<unsigned>(rect.left));
  // For rectDefault, 0 - 0x80000000 wraps to 0x80000000, which is CW_USEDEFAULT again; an ordinary
  // rect from 100 to 500 gives 400.
  int height = static_cast<int>(static_cast<unsigned>(rect.bottom) - static_cast<unsigned>(rect.top));
  if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, width, height,
                pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, hMenu, pContext)) {
    // The object may be gone: only the menu is cleaned up here.
    if (hMenu != nullptr) ::DestroyMenu(hMenu);
    return FALSE;
  }
  return TRUE;
}

// Finds a window class that carries the resource's icon. PreCreateWindow is run on a scratch
// structure just to learn the class name, and that class is registered again with the new icon.
// Null means there is nothing to replace: no such icon, no class found, or the class has this icon
// already. LoadFrame then passes a null class on and the default applies.
LPCTSTR CFrameWnd::GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource) {
  HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(nIDResource), RT_GROUP_ICON);
  HICON hIcon = ::LoadIconA(hInst, MAKEINTRESOURCE(nIDResource));
  if (hIcon == nullptr) return nullptr;
  // The frame's class, with the resource's icon.
  CREATESTRUCT cs{};
  cs.style = static_cast<LONG>(dwDefaultStyle);
  PreCreateWindow(cs);
  WNDCLASSA wndcls;
  if (cs.lpszClass != nullptr && ::GetClassInfoA(AfxGetInstanceHandle(), cs.lpszClass, &wndcls) &&
      wndcls.hIcon != hIcon)
    return AfxRegisterWndClass(wndcls.style, wndcls.hCursor, wndcls.hbrBackground, hIcon);
  return nullptr;
}

// One ID names the title string, the icon, the menu and the accelerators. The part of the string
// before the first newline becomes m_strTitle. With a null pContext the views get their initial
// update here; otherwise it is left to a later InitialUpdateFrame.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  CString strFullString;
  if (strFullString.LoadString(nIDResource)) AfxExtractSubString(m_strTitle, strFullString, 0);
  if (!AfxDeferRegisterClass(AFX_WNDFRAMEORVIEW_REG)) return FALSE;
  LPCTSTR lpszIconClass = GetIconWndClass(dwDefaultStyle, nIDResource);
  CString strClass = lpszIconClass != nullptr ? lpszIconClass : "";
  // A copy, because Create assigns its lpszWindowName to m_strTitle and should not be handed a
  // pointer into that same string.
  CString strTitle = m_strTitle;
  if (!Create(strClass.IsEmpty() ? nullptr : static_cast<LPCTSTR>(strClass), strTitle,
              dwDefaultStyle, rectDefault, pParentWnd, MAKEINTRESOURCE(nIDResource), 0, pContext))
    return FALSE;  // the frame deleted itself with its window
  // Kept so that OnDestroy can put this menu back if another one has been set in the meantime.
  m_hMenuDefault = ::GetMenu(m_hWnd);
  LoadAccelTable(MAKEINTRESOURCE(nIDResource));
  if (pContext == nullptr) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
  return OnCreateHelper(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams));
}

// The client is created before the layout so that RecalcLayout finds a pane to size. Returning -1
// makes the window's creation fail, and with it Create and LoadFrame. The idle text is posted
// rather than sent, so it waits until messages are being fetched.
int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (!OnCreateClient(lpcs, pContext)) return -1;
  // The status bar shows the idle text once the frame is running.
  PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  if (pContext != nullptr && pContext->m_pNewViewClass != nullptr)
    return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
  return TRUE;
}

// The view is created with zero size; RecalcLayout gives it its place later. OnCreateClient passes
// AFX_IDW_PANE_FIRST as the ID, the same one that RecalcLayout lays out and InitialUpdateFrame
// searches for. An object that is not a window is deleted here, since nothing else holds it.
CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  CObject* pObject = pContext->m_pNewViewClass->CreateObject();
  if (pObject == nullptr) return nullptr;
  if (!pObject->IsKindOf(RUNTIME_CLASS(CWnd))) {
    delete pObject;
    return nullptr;
  }
  CWnd* pView = static_cast<CWnd*>(pObject);
  // A view that fails to create deletes itself.
  if (!pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext))
    return nullptr;
  // The view's sunken edge replaces the frame's.
  if (pView->GetExStyle() & WS_EX_CLIENTEDGE) ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
  return pView;
}

void CFrameWnd::PostNcDestroy() { delete this; }

// ---- The active view and document ----

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
  CView* pViewOld = m_pViewActive;
  if (pViewNew == pViewOld) return;
  // Cleared before the old view is told, so that a nested SetActiveView can be noticed. If A is
  // active, B is asked for and A's handler chooses C, the member holds C afterwards and B is
  // dropped.
  m_pViewActive = nullptr;
  if (pViewOld != nullptr) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
  // The old view's deactivation may have chosen another view already.
  if (m_pViewActive != nullptr) return;
  m_pViewActive = pViewNew;
  // bNotify governs only the new view's notice; the old view has been told in either case.
  if (pViewNew != nullptr && bNotify) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument() {
  CView* pView = GetActiveView();
  return pView != nullptr ? pView->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame() { return this; }

// With -1 a hidden frame is shown normally, a minimized one is restored, and a visible one keeps
// its state but is still raised. Commands that hide, minimize or show without activation do not
// raise it. What is raised is the last active popup, so an open dialog of the frame is not left
// behind it.
void CFrameWnd::ActivateFrame(int nCmdShow) {
  if (nCmdShow == -1) {
    if (!IsWindowVisible())
      nCmdShow = SW_SHOWNORMAL;
    else if (IsIconic())
      nCmdShow = SW_RESTORE;
  }
  auto bringToTop = [this](int nShow) {
    if (nShow != SW_HIDE && nShow != SW_MINIMIZE && nShow != SW_SHOWMINNOACTIVE &&
        nShow != SW_SHOWNA && nShow != SW_SHOWNOACTIVATE)
      ::BringWindowToTop(::GetLastActivePopup(m_hWnd));
  };
  bringToTop(nCmdShow);
  if (nCmdShow != -1) {
    ShowWindow(nCmdShow);
    bringToTop(nCmdShow);
  }
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
  // Stays null when a view was active already; the activation calls below are then skipped and
  // only the update and showing are done.
  CView* pView = nullptr;
  if (GetActiveView() == nullptr) {
    CWnd* pWnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
      pView = static_cast<CView*>(pWnd);
      // No notice yet: the view gets its OnActivateView below, once it has been updated and the
      // frame is shown.
      SetActiveView(pView, FALSE);
    }
  }
  if (bMakeVisible) {
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    if (pView != nullptr) pView->OnActivateFrame(WA_INACTIVE, this);
    // The main frame shows as the program was started, once.
    int nCmdShow = -1;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
      nCmdShow = pApp->m_nCmdShow;
      // The startup show command is used up here, so a later call for the main frame passes -1 and
      // leaves a visible window's state alone.
      pApp->m_nCmdShow = -1;
    }
    ActivateFrame(nCmdShow);
    if (pView != nullptr) pView->OnActivateView(TRUE, pView, pView);
  }
  if (pDoc != nullptr) pDoc->UpdateFrameCounts();
  OnUpdateFrameTitle(TRUE);
}

// ---- Layout ----

void CFrameWnd::RecalcLayout(BOOL) {
  // Moving bars or sizing the frame can bring WM_SIZE, and OnSize calls this method again. The
  // flag turns such nested calls away.
  if (m_bInRecalcLayout) return;
  m_bInRecalcLayout = TRUE;
  m_nIdleFlags &= ~(idleLayout | idleNotify);
  if (GetStyle() & FWS_SNAPTOBARS) {
    // The frame takes the size its bars ask for.
    CRect rect(0, 0, 32767, 32767);
    // The first pass moves nothing: it starts from a huge rectangle and returns the size the bars
    // want. The second pass places them in that size, and CalcWindowRect then adds the frame's
    // borders and caption.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &rect, &rect, FALSE);
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder, &rect, TRUE);
    CalcWindowRect(&rect);
    SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOZORDER);
  } else {
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
  }
  m_bInRecalcLayout = FALSE;
}

// Only sets flags. Several calls before the next OnIdleUpdateCmdUI therefore cost one layout, and
// a direct RecalcLayout in between settles the request early.
void CFrameWnd::DelayRecalcLayout(BOOL bNotify) {
  m_nIdleFlags |= idleLayout | (bNotify ? idleNotify : 0);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
    CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    if (static_cast<UINT>(::GetDlgCtrlID(pBar->m_hWnd)) == nID) return pBar;
  }
  return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
  if (pBar == nullptr) return;
  // A floating bar shows and hides at once, with its frame.
  CFrameWnd* pParentFrame = pBar->GetParentFrame();
  // A bar counts as floating only if its parent is a frame other than this one. Such a bar ignores
  // bDelay, and its own frame is laid out instead of this one.
  BOOL bFloating = pBar->IsFloating() && pParentFrame != nullptr && pParentFrame != this;
  if (bDelay && !bFloating) {
    pBar->DelayShow(bShow);
    DelayRecalcLayout();
    return;
  }
  pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  // Cancels a delayed show or hide that says otherwise.
  pBar->DelayShow(bShow);
  if (!bFloating) {
    RecalcLayout(FALSE);
    return;
  }
  // One floating frame can hold several bars. It is hidden only when none is left visible;
  // otherwise it is laid out again for those that remain. SW_SHOWNA below shows it without taking
  // the activation from the current window.
  int nVisible = pBar->m_pDockBar != nullptr ? pBar->m_pDockBar->GetDockedVisibleCount() : (bShow ? 1 : 0);
  if (nVisible == 0) {
    pParentFrame->ShowWindow(SW_HIDE);
  } else {
    pParentFrame->RecalcLayout(FALSE);
    if (bShow) pParentFrame->ShowWindow(SW_SHOWNA);
  }
}

void CFrameWnd::AddControlBar(CControlBar* pBar) {
  if (m_listControlBars.Find(pBar) == nullptr) m_listControlBars.AddTail(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar) {
  if (POSITION pos = m_listControlBars.Find(pBar)) m_listControlBars.RemoveAt(pos);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

// ---- Title ----

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
  CDocument* pDocument = GetActiveDocument();
  if (bAddToTitle && pDocument != nullptr)
    UpdateFrameTitleForDocument(pDocument->GetTitle());
  else
    UpdateFrameTitleForDocument(nullptr);
}

// With the title "Editor", document "Notes" and m_nWindow 2, the caption is "Notes:2 - Editor"
// under FWS_PREFIXTITLE and "Editor - Notes:2" without it. An m_nWindow of 0 or less adds no
// number, and a null name leaves the program's title alone.
void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName) {
  CString strText;
  CString strDoc;
  if (lpszDocName != nullptr) {
    strDoc = lpszDocName;
    if (m_nWindow > 0) {
      CString strNumber;
      strNumber.Format(":%d", m_nWindow);
      strDoc += strNumber;
    }
  }
  if (GetStyle() & FWS_PREFIXTITLE) {
    // "document - program"
    if (lpszDocName != nullptr) strText = strDoc + " - ";
    strText += m_strTitle;
  } else {
    strText = m_strTitle;
    if (lpszDocName != nullptr) strText += " - " + strDoc;
  }
  SetWindowTextIfChanged(this, strText);
}

// ---- Status text ----

void CFrameWnd::SetMessageText(LPCTSTR lpszText) {
  // Sent, not posted, so the caller's text needs to live only until this returns.
  SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID); }

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

// Takes the prompt, the part before the newline: "Open a file\nOpen" yields "Open a file", while
// OnToolTipText uses "Open". An ID of 0 leaves the result empty.
void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const {
  rMessage.Empty();
  if (nID == 0 || !rMessage.LoadString(nID)) return;
  int nNewLine = rMessage.Find('\n');
  if (nNewLine >= 0) rMessage = rMessage.Left(nNewLine);
}

// Text in lParam wins over a string ID in wParam; with neither, the bar is cleared. Both ID
// records are set alike, so the idle pass sees no difference and does not send the message again.
// The result is the ID shown before.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  UINT nIDLast = m_nIDLastMessage;
  m_nFlags &= ~WF_NOPOPMSG;
  if (CWnd* pMessageBar = GetMessageBar()) {
    CString strMessage;
    if (lParam != 0)
      strMessage = reinterpret_cast<LPCTSTR>(lParam);
    else if (wParam != 0)
      GetMessageString(static_cast<UINT>(wParam), strMessage);
    pMessageBar->SetWindowText(strMessage);
    // A bar of another frame keeps that frame's record as well.
    CFrameWnd* pFrameWnd = pMessageBar->GetParentFrame();
    if (pFrameWnd != nullptr && pFrameWnd != this) {
      pFrameWnd->m_nIDLastMessage = static_cast<UINT>(wParam);
      pFrameWnd->m_nIDTracking = static_cast<UINT>(wParam);
    }
  }
  m_nIDLastMessage = static_cast<UINT>(wParam);
  m_nIDTracking = static_cast<UINT>(wParam);
  return nIDLast;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam) {
  // A menu prompt stays while the menu is open.
  if (m_nFlags & WF_NOPOPMSG) return 0;
  return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
  CFrameWnd* pFrameWnd = GetTopLevelFrame();
  if (pFrameWnd == nullptr) pFrameWnd = this;
  if (nFlags == 0xFFFF && hSysMenu == nullptr) {
    // The menu closed: back to the idle text, shown at once.
    m_nFlags &= ~WF_NOPOPMSG;
    m_nIDTracking = AFX_IDS_IDLEMESSAGE;
    SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
    if (CWnd* pMessageBar = GetMessageBar()) pMessageBar->UpdateWindow();
    return;
  }
  // Separators, cascades and ID 0 clear the prompt. System commands lie 16 apart and map to
  // consecutive strings: SC_CLOSE is 0xF060, so 0x60 >> 4 gives AFX_IDS_SCFIRST + 6.
  if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP)))
    m_nIDTracking = 0;
  else if (nItemID >= 0xF000 && nItemID < 0xF1F0)
    m_nIDTracking = AFX_IDS_SCFIRST + ((nItemID - 0xF000) >> 4);
  else
    m_nIDTracking = nItemID;
  // The menu loop keeps the program from going idle, so the prompt shows now; while the
  // menu is open a bar's fly-by prompt does not replace it.
  if (m_nIDTracking != m_nIDLastMessage) SetMessageText(m_nIDTracking);
  // Must follow SetMessageText, whose handler OnSetMessageString clears this same flag on the
  // frame that receives the message.
  pFrameWnd->m_nFlags |= WF_NOPOPMSG;
}

void CFrameWnd::OnEnterIdle(UINT nWhy, CWnd* pWho) {
  CWnd::OnEnterIdle(nWhy, pWho);
  if (nWhy == MSGF_MENU && m_nIDTracking != m_nIDLastMessage) SetMessageText(m_nIDTracking);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (m_nIdleFlags & idleTitle) OnUpdateFrameTitle(TRUE);
  if (m_nIdleFlags & idleLayout) {
    RecalcLayout(m_nIdleFlags & idleNotify);
    UpdateWindow();
  }
  if (m_nIDTracking != m_nIDLastMessage) SetMessageText(m_nIDTracking);
  m_nIdleFlags = 0;
  // The floating frames of the bars are no descendants of this frame: they are
  // updated from here.
  CPtrList listDone;
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
    CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    CFrameWnd* pFloating = pBar->IsFloating() ? pBar->GetParentFrame() : nullptr;
    // Bars that share a floating frame would have it updated once per bar; listDone limits that to
    // once a pass. Hidden frames are passed over.
    if (pFloating == nullptr || pFloating == this || listDone.Find(pFloating) != nullptr ||
        !pFloating->IsWindowVisible())
      continue;
    listDone.AddTail(pFloating);
    AfxCallWndProc(pFloating, pFloating->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    pFloating->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  }
  return 0;
}

// ---- Menus and commands ----

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu) {
  if (bSysMenu || pMenu == nullptr) return;
  CCmdUI state;
  state.m_pMenu = pMenu;
  // The popup's parent: itself for a tracked popup, else the menu bar holding it.
  if (AfxGetThreadState()->m_hTrackingMenu == pMenu->m_hMenu) {
    state.m_pParentMenu = pMenu;
  } else if (CWnd* pParent = GetTopLevelParent()) {
    if (HMENU hParentMenu = ::GetMenu(pParent->m_hWnd)) {
      int nIndexMax = ::GetMenuItemCount(hParentMenu);
      for (int nIndex = 0; nIndex < nIndexMax; ++nIndex) {
        if (::GetSubMenu(hParentMenu, nIndex) == pMenu->m_hMenu) {
          state.m_pParentMenu = CMenu::FromHandle(hParentMenu);
          break;
        }
      }
    }
  }
  state.m_nIndexMax = pMenu->GetMenuItemCount();
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
    if (state.m_nID == 0) continue;  // a separator
    if (state.m_nID == static_cast<UINT>(-1)) {
      // A cascade updates through its first item and is never disabled for want of a
      // handler.
      state.m_pSubMenu = pMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
      if (state.m_pSubMenu == nullptr) continue;
      // The submenu's first item stands for the whole cascade. If that is a separator (0) or
      // another cascade (-1), there is no command to ask about and the entry is left as it is.
      state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
      if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1)) continue;
      state.DoUpdate(this, FALSE);
    } else {
      // System commands are never disabled for want of a handler.
      state.m_pSubMenu = nullptr;
      state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
    }
    // An update handler may have added or removed items (the recent-file list).
    UINT nCount = pMenu->GetMenuItemCount();
    // Removed items shift the later ones down, so the index goes back by as many: at index 4, a
    // drop from 10 items to 8 gives 2. It then moves past entries that carry the ID just updated.
    if (nCount < state.m_nIndexMax) {
      state.m_nIndex -= state.m_nIndexMax - nCount;
      while (state.m_nIndex < nCount &&
             pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
        ++state.m_nIndex;
    }
    state.m_nIndexMax = nCount;
  }
}

// Commands go to the active view, then the frame, then the application, and the first that handles
// one ends the search. Update requests take the same route.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  CView* pView = GetActiveView();
  if (pView != nullptr && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* pApp = AfxGetApp();
  return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    HACCEL hAccel = GetDefaultAccelerator();
    return hAccel != nullptr && ::TranslateAcceleratorA(m_hWnd, hAccel, pMsg);
  }
  return FALSE;
}

// Loads only once: a second call returns FALSE and keeps the first table. The system frees tables
// loaded from resources, so there is no matching release.
BOOL CFrameWnd::LoadAccelTable(LPCTSTR lpszResourceName) {
  if (m_hAccelTable != nullptr) return FALSE;
  HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_ACCELERATOR);
  m_hAccelTable = ::LoadAcceleratorsA(hInst, lpszResourceName);
  return m_hAccelTable != nullptr;
}

HACCEL CFrameWnd::GetDefaultAccelerator() { return m_hAccelTable; }

BOOL CFrameWnd::OnBarCheck(UINT nID) {
  CControlBar* pBar = GetControlBar(nID);
  if (pBar == nullptr) return FALSE;
  // Tests the bar's own style bit, which stays set even while the parent frame is hidden. The
  // change is made at once, not at idle.
  ShowControlBar(pBar, (pBar->GetStyle() & WS_VISIBLE) == 0, FALSE);
  return TRUE;
}

BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
  TOOLTIPTEXTA* pText = reinterpret_cast<TOOLTIPTEXTA*>(pNMHDR);
  UINT_PTR nID = pNMHDR->idFrom;
  // idFrom is either a command ID or, with this flag, the tool's window handle, which is turned
  // into that window's control ID.
  if (pText->uFlags & TTF_IDISHWND) nID = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(nID)));
  CString strTip;
  CString strFull;
  if (nID != 0 && nID < 0x10000 && strFull.LoadString(static_cast<UINT>(nID)))
    AfxExtractSubString(strTip, strFull, 1, '\n');
  ::lstrcpynA(pText->szText, strTip, sizeof pText->szText);
  pText->lpszText = pText->szText;
  *pResult = 0;
  return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
  CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
  if (pBar == nullptr) {
    // Leaves the item to another handler in the route, which may own a bar of this ID.
    pCmdUI->ContinueRouting();
    return;
  }
  pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI) {
  int nVK = VK_CAPITAL;
  switch (pCmdUI->m_nID) {
    case ID_INDICATOR_NUM:
      nVK = VK_NUMLOCK;
      break;
    case ID_INDICATOR_SCRL:
      nVK = VK_SCROLL;
      break;
    case ID_INDICATOR_KANA:
      nVK = VK_KANA;
      break;
  }
  // The low bit of GetKeyState is the toggle state, so the pane is lit while the lock is on, not
  // while the key is held down. Caps Lock is the case for an ID the switch does not list.
  pCmdUI->Enable(::GetKeyState(nVK) & 1);
}

// ---- Window messages ----

void CFrameWnd::OnClose() {
  // Each check that can refuse comes before anything is closed: the active document's
  // CanCloseFrame, or SaveAllModified for a main frame without a document.
  CDocument* pDocument = GetActiveDocument();
  if (pDocument != nullptr && !pDocument->CanCloseFrame(this)) return;
  CWinApp* pApp = AfxGetApp();
  if (pApp != nullptr && pApp->m_pMainWnd == this) {
    if (pDocument == nullptr && !pApp->SaveAllModified()) return;
    pApp->HideApplication();
    pApp->CloseAllDocuments(FALSE);
    // Closing the documents may have destroyed this frame already.
    if (pApp->m_pMainWnd == nullptr) {
      // The frame may be deleted by now, so only locals are used from here to the return.
      AfxPostQuitMessage(0);
      return;
    }
  }
  if (pDocument != nullptr && pDocument->m_bAutoDelete) {
    // The last frame of its document closes the document, which destroys the frame.
    BOOL bOtherFrame = FALSE;
    for (POSITION pos = pDocument->GetFirstViewPosition(); pos != nullptr;) {
      if (pDocument->GetNextView(pos)->GetParentFrame() != this) {
        bOtherFrame = TRUE;
        break;
      }
    }
    if (!bOtherFrame) {
      pDocument->OnCloseDocument();
      return;
    }
    // Another frame still shows the document, so it stays open; it is only told that this frame is
    // leaving, and DestroyWindow below closes this one alone.
    pDocument->PreCloseFrame(this);
  }
  DestroyWindow();
}

void CFrameWnd::OnDestroy() {
  // The window goes with the menu it was made with.
  if (m_hMenuDefault != nullptr && ::GetMenu(m_hWnd) != m_hMenuDefault) ::SetMenu(m_hWnd, m_hMenuDefault);
  CWnd::OnDestroy();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
  if (m_pViewActive != nullptr)
    m_pViewActive->SetFocus();
  else
    CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CWnd::OnActivate(nState, pWndOther, bMinimized);
  CView* pActiveView = GetActiveView();
  if (pActiveView == nullptr) return;
  // The view is named as both the new and the old one, since only the frame's activation changed.
  // OnActivateFrame below is called for every state, deactivation included.
  if (nState != WA_INACTIVE && !bMinimized) pActiveView->OnActivateView(TRUE, pActiveView, pActiveView);
  pActiveView->OnActivateFrame(nState, this);
}

BOOL CFrameWnd::OnNcActivate(BOOL bActive) {
  // WF_STAYACTIVE keeps the caption active (while a popup of the frame has the input),
  // but a disabled frame never looks active.
  if (m_nFlags & WF_STAYACTIVE) bActive = TRUE;
  // Comes after the WF_STAYACTIVE test so that being disabled wins when both apply. The adjusted
  // value, not the one received, goes to DefWindowProc and the floating windows.
  if (!IsWindowEnabled()) bActive = FALSE;
  BOOL bResult = static_cast<BOOL>(DefWindowProc(WM_NCACTIVATE, static_cast<WPARAM>(bActive), 0));
  NotifyFloatingWindows(bActive ? FS_ACTIVATE : FS_DEACTIVATE);
  return bResult;
}

void CFrameWnd::NotifyFloatingWindows(DWORD dwFlags) {
  struct Owned {
    HWND hOwner;
    std::vector<HWND> windows;
  } owned{m_hWnd, {}};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hWnd, LPARAM lParam) {
        Owned* p = reinterpret_cast<Owned*>(lParam);
        if (::GetWindow(hWnd, GW_OWNER) == p->hOwner && (::GetWindowLongA(hWnd, GWL_STYLE) & MFS_SYNCACTIVE))
          p->windows.push_back(hWnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&owned));
  // The handles are gathered first because a handler may create or destroy windows, which should
  // not happen in the middle of the enumeration. IsWindow skips those that an earlier message
  // destroyed.
  for (HWND hWnd : owned.windows)
    if (::IsWindow(hWnd)) ::SendMessageA(hWnd, WM_FLOATSTATUS, dwFlags, 0);
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC) {
  // The view covers the client area and paints it.
  if (m_pViewActive != nullptr) return TRUE;
  return CWnd::OnEraseBkgnd(pDC);
}

void CFrameWnd::OnDropFiles(HDROP hDropInfo) {
  SetActiveWindow();
  // A single-document program opens one file: the first of the drop.
  if (::DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0) > 0) {
    // The length leaves out the terminator: a 12-byte path returns 12, and the next call is given
    // 13 so that the last character is not cut.
    UINT nLen = ::DragQueryFileA(hDropInfo, 0, nullptr, 0);
    CString strFile;
    ::DragQueryFileA(hDropInfo, 0, strFile.GetBufferSetLength(static_cast<int>(nLen)), nLen + 1);
    strFile.ReleaseBuffer(static_cast<int>(nLen));
    if (CWinApp* pApp = AfxGetApp()) pApp->OpenDocumentFile(strFile);
  }
  ::DragFinish(hDropInfo);
}

BOOL CFrameWnd::OnQueryEndSession() {
  CWinApp* pApp = AfxGetApp();
  // FALSE here refuses the end of the session. Only the main frame asks about unsaved documents;
  // other frames agree at once.
  if (pApp != nullptr && pApp->m_pMainWnd == this) return pApp->SaveAllModified();
  return TRUE;
}

void CFrameWnd::OnEndSession(BOOL bEnding) {
  // FALSE means the session goes on after all, so nothing may be closed.
  if (!bEnding) return;
  CWinApp* pApp = AfxGetApp();
  if (pApp != nullptr && pApp->m_pMainWnd == this) {
    pApp->CloseAllDocuments(TRUE);
    // Windows may end the process once this message returns, so the program's cleanup is run here
    // rather than left to the end of the message loop.
    pApp->ExitInstance();
  }
}
