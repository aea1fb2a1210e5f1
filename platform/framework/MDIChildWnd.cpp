/*
 * Makes document windows inside an MDI frame's client window and keeps that frame's title and menu
 * in step with the active one. LoadFrame takes over the template's menu and accelerators, then
 * Create sends WM_MDICREATE to the client, during which OnCreate unpacks the creation context.
 * Afterwards WM_MDIACTIVATE drives OnMDIActivate, which tells the view and updates titles and
 * menu. Once the window exists, the frame is looked up through its parents at each use and not
 * stored.
 */
#include "framework/MDIChildWnd.h"

#include "controls/mdiapi.h"
#include "framework/CreateContext.h"
#include "framework/Document.h"
#include "framework/FrameworkStrings.h"
#include "framework/MDIFrameWnd.h"
#include "framework/ModuleChain.h"
#include "framework/MultiDocTemplate.h"
#include "framework/View.h"
#include "framework/WinApp.h"

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() : m_hMenuShared(nullptr) {}

CMDIChildWnd::~CMDIChildWnd() = default;

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style = (cs.style & ~WS_POPUP) | WS_CHILD;
  return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
  if (pParentWnd == nullptr) {
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd == nullptr || !pMainWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) return FALSE;
    pParentWnd = static_cast<CMDIFrameWnd*>(pMainWnd);
  }
  if (pParentWnd->m_hWndMDIClient == nullptr) return FALSE;
  CREATESTRUCT cs{};
  cs.dwExStyle = 0;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = static_cast<LONG>(dwStyle);
  cs.x = rect.left;
  cs.y = rect.top;
  // rectDefault's corners are CW_USEDEFAULT: its width and height wrap to it as well.
  cs.cx = static_cast<int>(static_cast<unsigned>(rect.right) - static_cast<unsigned>(rect.left));
  // Unsigned subtraction keeps the wrap defined where int would overflow: 0 - 0x80000000 is
  // 0x80000000 again, which is CW_USEDEFAULT.
  cs.cy = static_cast<int>(static_cast<unsigned>(rect.bottom) - static_cast<unsigned>(rect.top));
  cs.hwndParent = pParentWnd->m_hWndMDIClient;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = pContext;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  // OnUpdateFrameTitle falls back on this while there is no document.
  m_strTitle = lpszWindowName;
  // Made hidden: shown, the client makes it the active child at once.
  MDICREATESTRUCTA mcs{};
  // Copied from cs after PreCreateWindow, so that its changes to class, place and style count.
  mcs.szClass = cs.lpszClass;
  mcs.szTitle = cs.lpszName;
  mcs.hOwner = cs.hInstance;
  mcs.x = cs.x;
  mcs.y = cs.y;
  mcs.cx = cs.cx;
  mcs.cy = cs.cy;
  // cs.style keeps both bits; they are applied below, once the window exists.
  mcs.style = static_cast<DWORD>(cs.style) & ~(WS_MAXIMIZE | WS_VISIBLE);
  mcs.lParam = reinterpret_cast<LPARAM>(cs.lpCreateParams);
  // Must come before the creation: it ties the new handle to this object, so that WM_CREATE
  // reaches OnCreate.
  AfxHookWindowCreate(this);
  HWND hWnd = reinterpret_cast<HWND>(
      ::SendMessageA(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  // FALSE means the hook was never used: no window will bring the final cleanup, so it runs here.
  // The object may be gone afterwards, so the failing return touches no member.
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  if (hWnd == nullptr) return FALSE;
  if (cs.style & WS_VISIBLE) {
    ::BringWindowToTop(hWnd);
    if (cs.style & WS_MINIMIZE) ShowWindow(SW_SHOWMINIMIZED);
    else if (cs.style & WS_MAXIMIZE) ShowWindow(SW_SHOWMAXIMIZED);
    else ShowWindow(SW_SHOWNORMAL);
    pParentWnd->MDIActivate(this);
    ::SendMessageA(pParentWnd->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
  }
  return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  // A document frame has no menu of its own: the template's goes into the MDI frame's bar.
  CString strFullString, strTitle;
  // The title is the first part of the resource text; without that text it stays empty and
  // creation goes on.
  if (strFullString.LoadString(nIDResource)) AfxExtractSubString(strTitle, strFullString, 0);
  if (!AfxDeferRegisterClass(AFX_WNDFRAMEORVIEW_REG)) return FALSE;
  LPCTSTR lpszIconClass = GetIconWndClass(dwDefaultStyle, nIDResource);
  CString strClass = lpszIconClass != nullptr ? lpszIconClass : "";
  // A parent of another kind counts as none, and Create then turns to the main window.
  CMDIFrameWnd* pMDIFrame = pParentWnd != nullptr && pParentWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))
                                ? static_cast<CMDIFrameWnd*>(pParentWnd)
                                : nullptr;
  if (pContext != nullptr && pContext->m_pNewDocTemplate != nullptr &&
      pContext->m_pNewDocTemplate->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate))) {
    auto* pTemplate = static_cast<CMultiDocTemplate*>(pContext->m_pNewDocTemplate);
    // Set before Create, as the activation inside it already reads m_hMenuShared through
    // OnUpdateFrameMenu.
    SetHandles(pTemplate->m_hMenuShared, pTemplate->m_hAccelTable);
  }
  if (!Create(strClass.IsEmpty() ? nullptr : static_cast<LPCTSTR>(strClass), strTitle, dwDefaultStyle, rectDefault,
              pMDIFrame, pContext))
    return FALSE;
  // With a context this is left to the caller, who must start the views' first update.
  if (pContext == nullptr) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

// The menu is borrowed: the destructor leaves it alone, so it must outlive its use by the child.
void CMDIChildWnd::SetHandles(HMENU hMenu, HACCEL hAccel) {
  m_hMenuShared = hMenu;
  m_hAccelTable = hAccel;
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // The creation context rides in the MDI creation record.
  auto* lpmcs = static_cast<MDICREATESTRUCTA*>(lpCreateStruct->lpCreateParams);
  CCreateContext* pContext = lpmcs != nullptr ? reinterpret_cast<CCreateContext*>(lpmcs->lParam) : nullptr;
  return OnCreateHelper(lpCreateStruct, pContext);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
  // The child's parent is the client, whose parent is the frame. FromHandlePermanent finds only
  // attached objects, so no temporary wrapper is taken for a frame.
  HWND hWndClient = ::GetParent(m_hWnd);
  CWnd* pFrame = CWnd::FromHandlePermanent(::GetParent(hWndClient));
  return pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(pFrame)
                                                                            : nullptr;
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The plain DefWindowProcA would lose the MDI handling, such as that of a maximized child.
  return ::DefMDIChildProcA(m_hWnd, message, wParam, lParam);
}

void CMDIChildWnd::MDIDestroy() { ::SendMessageA(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0); }

void CMDIChildWnd::MDIActivate() {
  ::SendMessageA(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIMaximize() {
  ::SendMessageA(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIRestore() {
  ::SendMessageA(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

BOOL CMDIChildWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  // The frame's title stays as it is while the child goes, and is made once after.
  CMDIFrameWnd* pFrameWnd = GetMDIFrame();
  // Kept in a local, because this object may be gone once MDIDestroy returns.
  HWND hWndFrame = pFrameWnd != nullptr ? pFrameWnd->m_hWnd : nullptr;
  LONG_PTR dwStyle = hWndFrame != nullptr ? ::GetWindowLongPtrA(hWndFrame, GWL_STYLE) : 0;
  if (hWndFrame != nullptr) ::SetWindowLongPtrA(hWndFrame, GWL_STYLE, dwStyle & ~static_cast<LONG_PTR>(FWS_ADDTOTITLE));
  MDIDestroy();
  // Handlers run during the destruction could have closed the frame too.
  if (hWndFrame != nullptr && ::IsWindow(hWndFrame)) {
    ::SetWindowLongPtrA(hWndFrame, GWL_STYLE, dwStyle);
    pFrameWnd->OnUpdateFrameTitle(TRUE);
  }
  return TRUE;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
  CMDIFrameWnd* pFrameWnd = GetMDIFrame();
  if (pFrameWnd == nullptr) return;
  // If neither test below holds, -1 goes on to CFrameWnd unchanged. The active child is asked
  // before the base call, which may change it.
  if (nCmdShow == -1) {
    // A new child takes the state of the one active before it.
    BOOL bMaximized = FALSE;
    pFrameWnd->MDIGetActive(&bMaximized);
    DWORD dwStyle = GetStyle();
    if (bMaximized || (dwStyle & WS_MAXIMIZE)) nCmdShow = SW_SHOWMAXIMIZED;
    else if (dwStyle & WS_MINIMIZE) nCmdShow = SW_SHOWMINIMIZED;
  }
  CFrameWnd::ActivateFrame(nCmdShow);
  MDIActivate();
  ::SendMessageA(pFrameWnd->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) {
  // Accelerators of a document frame act in its MDI frame, which holds the menu.
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    HACCEL hAccel = GetDefaultAccelerator();
    CMDIFrameWnd* pFrame = GetMDIFrame();
    // Translated for the frame's window, so the command goes there. FALSE lets the key go on to
    // normal dispatch.
    return hAccel != nullptr && pFrame != nullptr && ::TranslateAcceleratorA(pFrame->m_hWnd, hAccel, pMsg);
  }
  return FALSE;
}

HACCEL CMDIChildWnd::GetDefaultAccelerator() {
  CDocument* pDocument = GetActiveDocument();
  HACCEL hAccel = pDocument != nullptr ? pDocument->GetDefaultAccelerator() : nullptr;
  return hAccel != nullptr ? hAccel : m_hAccelTable;
}

CWnd* CMDIChildWnd::GetMessageBar() {
  CMDIFrameWnd* pFrame = GetMDIFrame();
  return pFrame != nullptr ? pFrame->GetMessageBar() : nullptr;
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  // The frame is updated even when this child does not show titles itself.
  if (CMDIFrameWnd* pFrame = GetMDIFrame()) pFrame->OnUpdateFrameTitle(bAddToTitle);
  if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
  CDocument* pDocument = GetActiveDocument();
  if (!bAddToTitle) return;
  CString strText = pDocument != nullptr ? pDocument->GetTitle() : m_strTitle;
  // With the title Report and m_nWindow 2 the text is Report:2; 0 or less adds no number.
  if (m_nWindow > 0) {
    CString strNumber;
    strNumber.Format(":%d", m_nWindow);
    strText += strNumber;
  }
  CString strOld;
  GetWindowText(strOld);
  if (strOld != strText) SetWindowText(strText);
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*) {
  CView* pActiveView = GetActiveView();
  if (!bActivate && pActiveView != nullptr) pActiveView->OnActivateView(FALSE, pActiveView, pActiveView);
  // FALSE only when this child goes inactive and no other follows, so the frame can drop the
  // document's name.
  OnUpdateFrameTitle(bActivate || pActivateWnd != nullptr);
  // The view is activated only if the frame is the active window; a child activated in the
  // background leaves it alone.
  if (bActivate && pActiveView != nullptr && GetMDIFrame() == CWnd::FromHandlePermanent(::GetActiveWindow()))
    pActiveView->OnActivateView(TRUE, pActiveView, pActiveView);
  // A child replaced by another changes no menu here: the next one sets its own when it is
  // activated.
  OnUpdateFrameMenu(bActivate, pActivateWnd, nullptr);
  if (CMDIFrameWnd* pFrame = GetMDIFrame()) pFrame->DrawMenuBar();
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt) {
  CMDIFrameWnd* pFrame = GetMDIFrame();
  if (pFrame == nullptr) return;
  // The document's own menu, else the template's.
  if (hMenuAlt == nullptr && bActivate) {
    CDocument* pDocument = GetActiveDocument();
    if (pDocument != nullptr) hMenuAlt = pDocument->GetDefaultMenu();
  }
  if (hMenuAlt == nullptr) hMenuAlt = m_hMenuShared;
  // The window popup goes along so the client can list the children in it. With no menu at all,
  // the bar stays as it is.
  if (hMenuAlt != nullptr && bActivate) {
    ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenuAlt),
                   reinterpret_cast<LPARAM>(pFrame->GetWindowMenuPopup(hMenuAlt)));
  } else if (!bActivate && pActivateWnd == nullptr) {
    // The last child went: the frame's own menu comes back.
    pFrame->OnUpdateFrameMenu(nullptr);
  }
}
