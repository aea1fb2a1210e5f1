// The menu bar's titles, its keyboard and mouse, and the popup loop.
#include "menubar/MenuBar.h"

#include "base/mbstring.h"
#include "framework/ClientDC.h"
#include "framework/FrameWnd.h"
#include "framework/MDIFrameWnd.h"
#include "framework/MiniFrameWnd.h"
#include "framework/ModuleChain.h"
#include "framework/WinApp.h"
#include "user/inputapi.h"

const UINT CMenuBar::WM_GETMENU = ::RegisterWindowMessage("CMenuBar::WM_GETMENU");

CMenuBar* g_pTrackingBar = nullptr;
HHOOK g_hMsgFilterHook = nullptr;

namespace {

// Posted by a bar to itself with a frame in wParam: the frame's own menu goes.
const UINT MB_SET_MENU_NULL = ::RegisterWindowMessage("CMenuBar::MB_SET_MENU_NULL");

const UINT kHoverTimer = 1;
const UINT kHoverPeriod = 100;

// toupper of a signed character, leaving every byte beyond ASCII as it is.
signed char Upper(signed char c) { return c >= 'a' && c <= 'z' ? static_cast<signed char>(c - 'a' + 'A') : c; }

}  // namespace

BEGIN_MESSAGE_MAP(CMenuBar, CControlBar)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_TIMER()
  ON_WM_NCCALCSIZE()
  ON_WM_NCPAINT()
  ON_WM_NCHITTEST()
  ON_REGISTERED_MESSAGE(MB_SET_MENU_NULL, OnSetMenuNull)
END_MESSAGE_MAP()

CMenuBar::CMenuBar()
    : m_state(tsNone),
      m_nTracked(-1),
      m_bReopen(FALSE),
      m_bSkipAltUp(FALSE),
      m_hMenu(nullptr),
      m_hOwnMenu(nullptr),
      m_ptLastMouse(0, 0),
      m_bRightMoves(TRUE),
      m_bLeftMoves(TRUE),
      m_nOpenPopups(0),
      m_bKeepSelected(FALSE),
      m_nHoverTimer(0),
      m_frameHook(this),
      m_bFrameActive(FALSE),
      m_hWindowMenu(nullptr),
      m_bMDI(FALSE),
      m_hMDIClient(nullptr),
      m_clientHook(this),
      m_pChildButtons(nullptr),
      m_pChildIcon(nullptr),
      m_bChildMaximized(FALSE),
      m_hLastActiveChild(nullptr),
      m_dwFullStyle(0) {}

CMenuBar::~CMenuBar() {
  // The bar's own handlers see its window go, and delete the elements.
  DestroyWindow();
  m_frameHook.HookWindow(static_cast<HWND>(nullptr));
  m_clientHook.HookWindow(static_cast<HWND>(nullptr));
  m_elements.RemoveAll();
  // The menu it loaded itself goes with it.
  if (m_hOwnMenu != nullptr) ::DestroyMenu(m_hOwnMenu);
}

BOOL CMenuBar::CreateEx(CWnd* pParentWnd, DWORD dwStyle, CRect rcBorders, UINT nID) {
  SetBorders(rcBorders.left, rcBorders.top, rcBorders.right, rcBorders.bottom);
  m_dwFullStyle = dwStyle;
  m_dwStyle = dwStyle & 0xFFFF;
  LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                          reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
  return CWnd::CreateEx(0, lpszClass, "MenuBar", dwStyle & 0xFFFF0000, CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CMenuBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CreateEx(pParentWnd, dwStyle, CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder), nID);
}

int CMenuBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CControlBar::OnCreate(lpCreateStruct) == -1) return -1;
  CWnd* pOwner = GetOwner();
  m_frameHook.HookWindow(pOwner);
  if (CMDIFrameWnd* pMDIFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, pOwner)) {
    m_bMDI = TRUE;
    m_hMDIClient = pMDIFrame->m_hWndMDIClient;
    m_clientHook.HookWindow(m_hMDIClient);
  }
  // At creation the bar is made even when the fonts are not: it keeps the old metrics.
  InitMenuBarMetrics();
  return 0;
}

void CMenuBar::OnDestroy() {
  CControlBar::OnDestroy();
  DeleteItems();
  if (m_nHoverTimer != 0) {
    KillTimer(m_nHoverTimer);
    m_nHoverTimer = 0;
  }
}

// ---- The elements ----

BOOL CMenuBar::InitItems() {
  DeleteItems();
  // The count is asked anew each time: building a title reads the menu.
  for (int i = 0; m_hMenu != nullptr && i < ::GetMenuItemCount(m_hMenu); ++i)
    m_elements.Add(new CMenuTitleElement(m_hMenu, i));
  if (m_bMDI) {
    // The icon goes in front of the titles, the caption buttons after them.
    m_pChildIcon = new CChildIconElement(this);
    m_elements.InsertAt(0, m_pChildIcon);
    m_pChildButtons = new CChildButtonsElement(this);
    m_elements.Add(m_pChildButtons);
    m_pChildIcon->UpdateFromChild();
    m_pChildButtons->UpdateFromChild();
  }
  return TRUE;
}

void CMenuBar::DeleteItems() {
  for (int i = 0; i < GetItemCount(); ++i) delete Element(i);
  m_elements.RemoveAll();
  m_pChildIcon = nullptr;
  m_pChildButtons = nullptr;
}

BOOL CMenuBar::LoadMenuBar(UINT nIDResource) {
  if (m_pDockSite != nullptr && ::GetMenu(m_pDockSite->m_hWnd) != nullptr)
    PostMessage(MB_SET_MENU_NULL, reinterpret_cast<WPARAM>(m_pDockSite->m_hWnd));
  // From the module that holds it: the program's own, as a rule.
  LPCTSTR lpszName = MAKEINTRESOURCE(LOWORD(nIDResource));
  m_hMenu = ::LoadMenuA(AfxFindResourceHandle(lpszName, RT_MENU), lpszName);
  if (m_hMenu == nullptr) return FALSE;
  if (m_hOwnMenu != nullptr) ::DestroyMenu(m_hOwnMenu);
  m_hOwnMenu = m_hMenu;
  return InitItems();
}

HMENU CMenuBar::LoadMenu(HMENU hMenu, HMENU hWindowMenu) {
  CFrameWnd* pFrame = GetParentFrame();
  if (pFrame != nullptr && ::GetMenu(pFrame->m_hWnd) != nullptr)
    PostMessage(MB_SET_MENU_NULL, reinterpret_cast<WPARAM>(pFrame->m_hWnd));
  HMENU hOld = m_hMenu;
  if (hOld == m_hOwnMenu && hMenu != hOld) m_hOwnMenu = nullptr;
  m_hMenu = hMenu;
  InitItems();
  if (hMenu != nullptr) {
    m_hWindowMenu = hWindowMenu;
    RefreshBar();
  }
  return hOld;
}

LRESULT CMenuBar::OnSetMenuNull(WPARAM wParam, LPARAM) {
  ::SetMenu(reinterpret_cast<HWND>(wParam), nullptr);
  return 0;
}

void CMenuBar::RefreshBar() {
  Invalidate(TRUE);
  if (CFrameWnd* pFrame = GetTopLevelFrame()) pFrame->RecalcLayout(TRUE);
  CFrameWnd* pParentFrame = GetParentFrame();
  if (pParentFrame != nullptr && pParentFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd))) pParentFrame->RecalcLayout(TRUE);
}

// ---- Tracking ----

void CMenuBar::UpdateBar(TrackingState state, int nIndex) {
  if (m_state == tsHot) m_bSkipAltUp = FALSE;
  m_state = state;
  auto redraw = [this](int i) {
    if (m_hWnd == nullptr) return;
    CClientDC dc(this);
    CMenuBarElement* pElement = Element(i);
    pElement->Draw(&dc);
    // The caption buttons of an MDI child stay on top of the titles.
    if (m_pChildButtons != nullptr && CRect().IntersectRect(m_pChildButtons->rect, pElement->rect))
      m_pChildButtons->DrawButtons(&dc);
  };
  if (IsValidIndex(m_nTracked)) {
    Element(m_nTracked)->ModifyState(MES_HOT | MES_PRESSED, 0);
    redraw(m_nTracked);
    m_nTracked = -1;
  }
  if (state != tsNone) {
    m_nTracked = nIndex;
    if (state == tsPopup)
      Element(nIndex)->ModifyState(MES_HOT, MES_PRESSED);
    else
      Element(nIndex)->ModifyState(MES_PRESSED, MES_HOT);
    redraw(nIndex);
  }
  m_bLeftMoves = m_bRightMoves = TRUE;
}

int CMenuBar::HitTestOnTrack(CPoint pt) const {
  for (int i = 0; i < GetItemCount(); ++i) {
    const CMenuBarElement* pElement = Element(i);
    if ((pElement->style & MEF_TRACKABLE) && pElement->rect.PtInRect(pt)) return i;
  }
  return -1;
}

int CMenuBar::GetNextOrPrevButton(int nIndex, BOOL bPrev) const {
  const int nCount = GetItemCount();
  int i = nIndex;
  for (int nStep = 0; nStep < nCount; ++nStep) {
    i += bPrev ? -1 : 1;
    if (i < 0) i = nCount - 1;
    if (i >= nCount) i = 0;
    const CMenuBarElement* pElement = Element(i);
    if ((pElement->style & MEF_TRACKABLE) && !(pElement->state & MES_HIDDEN)) return i;
  }
  return nIndex;
}

BOOL CMenuBar::MapAccessKey(char ch, int& nIndex) const {
  for (int i = 0; i < GetItemCount(); ++i) {
    if (Upper(Element(i)->accessKey) == static_cast<signed char>(ch)) {
      nIndex = i;
      return TRUE;
    }
  }
  return FALSE;
}

void CMenuBar::TrackPopup(int nIndex) {
  CWinApp* pApp = AfxGetApp();
  const DWORD dwThread = pApp != nullptr ? pApp->m_nThreadID : ::GetCurrentThreadId();
  m_nTracked = nIndex;
  m_bReopen = TRUE;
  m_bKeepSelected = FALSE;
  while (m_bReopen) {
    UpdateWindow();
    UpdateBar(tsPopup, m_nTracked);
    // The pointer where it rests now has been seen: only a move switches titles.
    ::GetCursorPos(&m_ptLastMouse);
    ScreenToClient(&m_ptLastMouse);
    g_pTrackingBar = this;
    m_bReopen = FALSE;
    g_hMsgFilterHook = ::SetWindowsHookEx(WH_MSGFILTER, MenuInputFilter, nullptr, dwThread);
    m_state = tsPopup;
    m_nOpenPopups = 0;
    Element(m_nTracked)->Activate(this, GetTopLevelParent());
    ::UnhookWindowsHookEx(g_hMsgFilterHook);
    g_hMsgFilterHook = nullptr;
    g_pTrackingBar = nullptr;
  }
  if (m_bKeepSelected && IsValidIndex(m_nTracked))
    UpdateBar(tsSelected, m_nTracked);
  else
    UpdateBar();
}

LRESULT CALLBACK CMenuBar::MenuInputFilter(int code, WPARAM wParam, LPARAM lParam) {
  if (code == MSGF_MENU && g_pTrackingBar != nullptr && g_pTrackingBar->OnMenuInput(*reinterpret_cast<MSG*>(lParam)))
    return 1;
  return ::CallNextHookEx(g_hMsgFilterHook, code, wParam, lParam);
}

BOOL CMenuBar::OnMenuInput(MSG& msg) {
  CPoint pt(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
  ScreenToClient(&pt);
  // The popup's owner runs the menu loop; taking its mode away ends it.
  auto closePopup = [this] { GetTopLevelParent()->PostMessage(WM_CANCELMODE); };
  switch (msg.message) {
    case WM_KEYDOWN: {
      const UINT vk = LOBYTE(msg.wParam);
      // Esc in the title's own popup leaves the title selected, as a menu bar does; in
      // a cascade it closes the cascade.
      if (vk == VK_ESCAPE && m_nOpenPopups <= 1) {
        closePopup();
        m_bReopen = FALSE;
        m_bKeepSelected = TRUE;
        return TRUE;
      }
      if (m_dwStyle & CBRS_ORIENT_VERT) return FALSE;
      if ((vk == VK_LEFT && m_bLeftMoves) || (vk == VK_RIGHT && m_bRightMoves)) {
        const int nNext = GetNextOrPrevButton(m_nTracked, vk == VK_LEFT);
        closePopup();
        UpdateBar();
        m_nTracked = nNext;
        m_bReopen = TRUE;
        return TRUE;
      }
      return FALSE;
    }
    case WM_SYSKEYDOWN:
      // The menu closes as usual; the release of that key starts no keyboard mode.
      m_bSkipAltUp = TRUE;
      return FALSE;
    case WM_MOUSEMOVE:
      if (pt != m_ptLastMouse) {
        const int nHit = HitTestOnTrack(pt);
        if (IsValidIndex(nHit) && nHit != m_nTracked) {
          closePopup();
          UpdateBar();
          m_nTracked = nHit;
          m_bReopen = TRUE;
        }
        m_ptLastMouse = pt;
      }
      return FALSE;
    case WM_LBUTTONDOWN: {
      const int nHit = HitTestOnTrack(pt);
      if (nHit != -1 && nHit == m_nTracked) {
        closePopup();
        UpdateBar(tsSelected, m_nTracked);
        m_bReopen = FALSE;
        return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}

void CMenuBar::OnMenuSelect(HMENU hMenu, UINT nItem) {
  if (m_state != tsPopup) return;
  // Right opens a cascade itself; on a plain item it moves on.
  m_bRightMoves = ::GetSubMenu(hMenu, static_cast<int>(nItem)) == nullptr;
  // Left moves only from the title's own popup; inside a cascade it closes the cascade.
  m_bLeftMoves = hMenu != nullptr && hMenu == TrackedPopup();
}

HMENU CMenuBar::TrackedPopup() {
  if (m_pChildIcon == nullptr) return ::GetSubMenu(m_hMenu, m_nTracked);
  if (m_nTracked == 0) {
    BOOL bMaximized = FALSE;
    HWND hChild = GetActiveChildWnd(bMaximized);
    return hChild != nullptr ? ::GetSystemMenu(hChild, FALSE) : nullptr;
  }
  return ::GetSubMenu(m_hMenu, m_nTracked - 1);
}

void CMenuBar::OnInitMenuPopup(HMENU) {
  if (m_state == tsPopup) ++m_nOpenPopups;
}

void CMenuBar::OnUninitMenuPopup(HMENU hMenu) {
  if (m_state != tsPopup || hMenu == nullptr) return;
  --m_nOpenPopups;
  // A cascade of the title's popup closed: the keyboard is back in the title's popup.
  const HMENU hTitlePopup = TrackedPopup();
  for (int i = 0; hTitlePopup != nullptr && i < ::GetMenuItemCount(hTitlePopup); ++i)
    if (::GetSubMenu(hTitlePopup, i) == hMenu) m_bLeftMoves = TRUE;
}

BOOL CMenuBar::TranslateFrameMessage(MSG* pMsg) {
  const UINT nMsg = pMsg->message;
  if (nMsg >= WM_LBUTTONDOWN && nMsg <= WM_MBUTTONDBLCLK) {
    if (pMsg->hwnd != m_hWnd && m_state != tsNone) UpdateBar();
    return FALSE;
  }
  if (nMsg != WM_KEYDOWN && nMsg != WM_SYSKEYDOWN && nMsg != WM_SYSKEYUP) return FALSE;
  // A bar without a title to go to leaves the keyboard alone.
  if (m_hWnd == nullptr || !IsValidIndex(GetNextOrPrevButton(-1, FALSE))) return FALSE;
  const UINT vk = LOBYTE(pMsg->wParam);
  const BOOL bAlt = (pMsg->lParam & (1 << 29)) != 0;
  const BOOL bMenuKey =
      vk == VK_MENU || (vk == VK_F10 && ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_CONTROL) >= 0 && !bAlt);
  if (bMenuKey) {
    // The press is spent, so the frame's own menu mode never starts.
    if (nMsg != WM_SYSKEYUP) return TRUE;
    if (m_state == tsNone) {
      if (m_bSkipAltUp)
        m_bSkipAltUp = FALSE;
      else
        UpdateBar(tsSelected, m_bMDI ? GetNextOrPrevButton(0, FALSE) : 0);
    } else if (m_state == tsSelected) {
      UpdateBar();
    }
    return TRUE;
  }
  if (nMsg == WM_SYSKEYUP) return FALSE;
  if (m_state == tsSelected) {
    const BOOL bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    const int nNext = GetNextOrPrevButton(m_nTracked, FALSE);
    const int nPrev = GetNextOrPrevButton(m_nTracked, TRUE);
    switch (vk) {
      case VK_ESCAPE:
        UpdateBar();
        return TRUE;
      case VK_SPACE:
        TrackPopup(m_nTracked);
        return TRUE;
      case VK_DOWN:
      case VK_UP:
        if (bHorz)
          TrackPopup(m_nTracked);
        else
          UpdateBar(tsSelected, vk == VK_DOWN ? nNext : nPrev);
        return TRUE;
      case VK_RIGHT:
      case VK_LEFT:
        if (bHorz)
          UpdateBar(tsSelected, vk == VK_RIGHT ? nNext : nPrev);
        else
          TrackPopup(m_nTracked);
        return TRUE;
    }
  }
  const signed char ch = static_cast<signed char>(vk);
  if ((bAlt || m_state == tsSelected) && ch >= 0 && _ismbcalnum(static_cast<unsigned char>(ch))) {
    int nIndex = -1;
    if (MapAccessKey(ch, nIndex)) {
      UpdateBar();
      TrackPopup(nIndex);
      // The release of the Alt held for the access key starts no keyboard mode, also
      // when a command title has run and no popup took the release.
      if (::GetKeyState(VK_MENU) < 0) m_bSkipAltUp = TRUE;
      return TRUE;
    }
    if (m_state == tsSelected && !bAlt) return TRUE;
  }
  if (m_state == tsSelected || m_state == tsPopup) UpdateBar();
  return FALSE;
}

// ---- Mouse ----

void CMenuBar::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_pChildButtons != nullptr && m_pChildButtons->OnMouseMessage(WM_MOUSEMOVE, nFlags, point)) {
    Default();
    return;
  }
  const int nHit = HitTestOnTrack(point);
  if (nHit == -1) {
    UpdateBar();
  } else if (m_nTracked == -1 || nHit != m_nTracked) {
    UpdateBar(tsHot, nHit);
    if (m_nHoverTimer == 0) m_nHoverTimer = SetTimer(kHoverTimer, kHoverPeriod, nullptr);
  }
  Default();
}

void CMenuBar::OnTimer(UINT nIDEvent) {
  if (m_state == tsHot) {
    CPoint pt;
    ::GetCursorPos(&pt);
    CRect rect;
    GetWindowRect(&rect);
    if (!rect.PtInRect(pt)) UpdateBar();
  }
  // A bar at rest has nothing to watch: no timer wakes the program then.
  if (m_state == tsNone && m_nHoverTimer != 0) {
    KillTimer(m_nHoverTimer);
    m_nHoverTimer = 0;
  }
  CControlBar::OnTimer(nIDEvent);
}

void CMenuBar::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_pChildButtons != nullptr && m_pChildButtons->OnMouseMessage(WM_LBUTTONDOWN, nFlags, point)) return;
  const int nHit = HitTestOnTrack(point);
  if (IsValidIndex(nHit) && (Element(nHit)->style & MEF_TRACKABLE))
    TrackPopup(nHit);
  else
    CControlBar::OnLButtonDown(nFlags, point);
}

void CMenuBar::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_pChildButtons != nullptr) m_pChildButtons->OnMouseMessage(WM_LBUTTONUP, nFlags, point);
  Default();
}

UINT CMenuBar::OnNcHitTest(CPoint) { return HTCLIENT; }

// ---- The frame ----

void CMenuBar::OnFrameNcActivate(BOOL bActive) {
  CFrameWnd* pTop = GetTopLevelFrame();
  BOOL bShown = pTop != nullptr && (pTop->m_nFlags & WF_STAYACTIVE) ? TRUE : bActive;
  if (pTop != nullptr && !pTop->IsWindowEnabled()) bShown = FALSE;
  if (bShown == m_bFrameActive) return;
  for (int i = 0; i < GetItemCount(); ++i)
    Element(i)->ModifyState(bShown ? MES_INACTIVE : 0, bShown ? 0 : MES_INACTIVE);
  m_bFrameActive = bShown;
  CClientDC dc(this);
  DoPaint(&dc);
}

LRESULT CMenuBar::OnSettingChange(WPARAM, LPARAM) {
  if (InitMenuBarMetrics()) {
    InitItems();
    if (CFrameWnd* pFrame = GetParentFrame()) pFrame->RecalcLayout(TRUE);
  }
  return 0;
}

void CMenuBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {
  // The titles have no command state; a maximized or restored child shows here.
  if (m_bMDI) CheckActiveChildWndMaximized();
}

void CMenuBar::DoPaint(CDC* pDC) {
  for (int i = 0; i < GetItemCount(); ++i) Element(i)->Draw(pDC);
  if (m_pChildButtons == nullptr) return;
  // The buttons stand at the far end of the room the bar has.
  CRect client;
  GetClientRect(&client);
  int cx = client.Width(), cy = client.Height();
  if (!IsFloating()) {
    if (m_dwStyle & CBRS_ORIENT_HORZ)
      cx = GetClipBoxLength(TRUE);
    else
      cy = GetClipBoxLength(FALSE);
  }
  m_pChildButtons->PlaceButtons(pDC, cx, cy);
}

// ---- The hook on the frame ----

CMenuBarFrameHook::~CMenuBarFrameHook() = default;

LRESULT CMenuBarFrameHook::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!::IsWindow(m_pMenuBar->m_hWnd)) return CSubclassWnd::WindowProc(msg, wParam, lParam);
  if (msg == CMenuBar::WM_GETMENU) return reinterpret_cast<LRESULT>(m_pMenuBar->m_hMenu);
  switch (msg) {
    case WM_SYSCOLORCHANGE:
    case WM_WININICHANGE:
      m_pMenuBar->OnSettingChange(wParam, lParam);
      break;
    case WM_NCACTIVATE:
      m_pMenuBar->OnFrameNcActivate(static_cast<BOOL>(wParam));
      break;
    case WM_MENUSELECT:
      m_pMenuBar->OnMenuSelect(reinterpret_cast<HMENU>(lParam), LOWORD(wParam));
      break;
    case WM_INITMENUPOPUP:
      if (HIWORD(lParam) != 0) break;
      m_pMenuBar->OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
      if (m_pMenuBar->m_bMDI && reinterpret_cast<HMENU>(wParam) == m_pMenuBar->m_hWindowMenu)
        m_pMenuBar->OnInitMenuPopup();
      break;
    case WM_UNINITMENUPOPUP:
      m_pMenuBar->OnUninitMenuPopup(reinterpret_cast<HMENU>(wParam));
      break;
  }
  return CSubclassWnd::WindowProc(msg, wParam, lParam);
}
