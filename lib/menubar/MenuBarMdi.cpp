// The menu bar on an MDI frame: the maximized child's icon and caption buttons, the
// window menu's list of children, and the menus the frame asks its client to set.
#include "framework/ClientDC.h"
#include "framework/ControlBar.h"
#include "framework/DC.h"
#include "framework/MDIFrameWnd.h"
#include "menubar/MenuBar.h"
#include "controls/mdiapi.h"
#include "user/metricsapi.h"

namespace {

// Ids from here on are the MDI children's, the client's extra items included; an item
// that opens a popup reads as 0xFFFFFFFF and counts too.
const UINT kFirstChildId = 0xFF00;

struct ButtonLook {
  UINT nCommand;
  UINT nState;
};
const ButtonLook kButtonLooks[CChildButtonsElement::kButtons] = {
    {SC_CLOSE, DFCS_CAPTIONCLOSE},
    {SC_RESTORE, DFCS_CAPTIONRESTORE},
    {SC_MINIMIZE, DFCS_CAPTIONMIN},
};

// The active child of the MDI frame the bar belongs to; NULL without one.
HWND ActiveChild(CWnd* pBar, BOOL* pbMaximized) {
  CMDIFrameWnd* pFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, pBar->GetTopLevelFrame());
  if (pFrame == nullptr || pFrame->m_hWndMDIClient == nullptr) return nullptr;
  return reinterpret_cast<HWND>(
      ::SendMessage(pFrame->m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(pbMaximized)));
}

void ShowWhileMaximized(CMenuBarElement* pElement, BOOL bMaximized) {
  pElement->ModifyState(bMaximized ? MES_HIDDEN : 0, bMaximized ? 0 : MES_HIDDEN);
}

// The caption buttons' size, from the metrics as they are now.
CSize ButtonSize() {
  NONCLIENTMETRICS ncm{};
  ncm.cbSize = sizeof ncm;
  ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
  return CSize(ncm.iMenuHeight - 2 * ncm.iBorderWidth, ncm.iMenuHeight - 4 * ncm.iBorderWidth);
}

}  // namespace

// ---- The child's icon ----

CChildIconElement::CChildIconElement(CWnd* pBarWnd)
    : pBar(pBarWnd), hIcon(nullptr), hDefaultIcon(::LoadIcon(nullptr, IDI_WINLOGO)) {
  style = MEF_TRACKABLE;
  state = MES_HIDDEN;
  size = CSize(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
}

void CChildIconElement::UpdateFromChild() {
  BOOL bMaximized = FALSE;
  HWND hChild = ActiveChild(pBar, &bMaximized);
  ShowWhileMaximized(this, hChild != nullptr && bMaximized);
  hIcon = hChild != nullptr ? reinterpret_cast<HICON>(::GetClassLong(hChild, GCL_HICONSM)) : nullptr;
  if (hIcon == nullptr) hIcon = hDefaultIcon;
}

void CChildIconElement::Draw(CDC* pDC) {
  if (state & MES_HIDDEN) return;
  ::DrawIconEx(pDC->m_hDC, rect.left, rect.top, hIcon, rect.Width(), rect.Height(), 0, nullptr, DI_NORMAL);
}

void CChildIconElement::Place(int x, int y, BOOL bHorz) {
  ModifyState(bHorz ? 0 : MES_HORZ, bHorz ? MES_HORZ : 0);
  if (state & MES_HIDDEN)
    rect.SetRectEmpty();
  else
    rect = CRect(x, y, x + ::GetSystemMetrics(SM_CXSMICON), y + ::GetSystemMetrics(SM_CYSMICON));
}

void CChildIconElement::Activate(CWnd* pBarWnd, CWnd* pOwner) {
  HWND hChild = ActiveChild(pBarWnd, nullptr);
  if (hChild == nullptr) return;
  HMENU hSysMenu = ::GetSystemMenu(hChild, FALSE);
  if (hSysMenu == nullptr) return;
  CRect rcScreen = rect;
  pBarWnd->ClientToScreen(&rcScreen);
  CControlBar* pControlBar = DYNAMIC_DOWNCAST(CControlBar, pBarWnd);
  CMenuPopupPosition pos = CalcPopupPosition(rcScreen, pControlBar != nullptr ? pControlBar->GetBarStyle() : 0);
  ::TrackPopupMenuEx(hSysMenu, pos.nFlags, pos.pt.x, pos.pt.y, pOwner->m_hWnd, &pos.params);
}

// ---- The child's caption buttons ----

CChildButtonsElement::CChildButtonsElement(CWnd* pBarWnd) : pBar(pBarWnd), bPressedInside(FALSE), nPressed(-1) {
  state = MES_HIDDEN;
  const CSize button = ButtonSize();
  size = CSize((button.cx + 1) * kButtons, button.cy + 2);
  for (CRect& r : buttonRects) r.SetRectEmpty();
}

void CChildButtonsElement::UpdateFromChild() {
  BOOL bMaximized = FALSE;
  HWND hChild = ActiveChild(pBar, &bMaximized);
  ShowWhileMaximized(this, hChild != nullptr && bMaximized);
}

void CChildButtonsElement::Draw(CDC*) {}

void CChildButtonsElement::Place(int x, int y, BOOL bHorz) { PlaceBySize(x, y, bHorz); }

void CChildButtonsElement::Activate(CWnd*, CWnd*) {}

void CChildButtonsElement::PlaceButtons(CDC* pDC, int cx, int cy) {
  const CSize button = ButtonSize();
  const int bw = button.cx, bh = button.cy;
  CRect& close = buttonRects[kClose];
  CRect& restore = buttonRects[kRestore];
  CRect& minimize = buttonRects[kMinimize];
  // The close button stands apart; restore and minimize touch.
  if (state & MES_HORZ) {
    close = CRect(cx - bw, cy - bh, cx, cy);
    restore = close;
    restore.OffsetRect(-(bw + 2), 0);
    minimize = restore;
    minimize.OffsetRect(-bw, 0);
  } else {
    close = CRect(0, cy - bh, bw, cy);
    restore = close;
    restore.OffsetRect(0, -(bh + 2));
    minimize = restore;
    minimize.OffsetRect(0, -bh);
  }
  rect = CRect(minimize.left, minimize.top, close.right, close.bottom);
  DrawButtons(pDC);
}

void CChildButtonsElement::DrawButtons(CDC* pDC) {
  if (state & MES_HIDDEN) return;
  for (int i = 0; i < kButtons; ++i) DrawButton(pDC, i, FALSE);
}

void CChildButtonsElement::DrawButton(CDC* pDC, int i, BOOL bPressed) {
  RECT rc = buttonRects[i];
  ::DrawFrameControl(pDC->m_hDC, &rc, DFC_CAPTION, kButtonLooks[i].nState | (bPressed ? DFCS_PUSHED : 0));
}

BOOL CChildButtonsElement::OnMouseMessage(UINT msg, UINT, CPoint pt) {
  if (state & MES_HIDDEN) return FALSE;
  switch (msg) {
    case WM_LBUTTONDOWN: {
      nPressed = -1;
      for (int i = 0; i < kButtons && nPressed < 0; ++i)
        if (buttonRects[i].PtInRect(pt)) nPressed = i;
      if (nPressed < 0) return FALSE;
      CClientDC dc(pBar);
      DrawButton(&dc, nPressed, TRUE);
      bPressedInside = TRUE;
      pBar->SetCapture();
      return TRUE;
    }
    case WM_MOUSEMOVE: {
      if (nPressed < 0) return FALSE;
      const BOOL bInside = buttonRects[nPressed].PtInRect(pt);
      if (bInside != bPressedInside) {
        bPressedInside = bInside;
        CClientDC dc(pBar);
        DrawButton(&dc, nPressed, bInside);
      }
      return TRUE;
    }
    case WM_LBUTTONUP: {
      if (nPressed < 0) return FALSE;
      ::ReleaseCapture();
      if (bPressedInside) {
        CClientDC dc(pBar);
        DrawButton(&dc, nPressed, FALSE);
        CFrameWnd* pTop = pBar->GetTopLevelFrame();
        CFrameWnd* pActive = pTop != nullptr ? pTop->GetActiveFrame() : nullptr;
        if (pActive != nullptr) pActive->PostMessage(WM_SYSCOMMAND, kButtonLooks[nPressed].nCommand, 0);
      }
      nPressed = -1;
      return TRUE;
    }
  }
  return FALSE;
}

// ---- The bar ----

HWND CMenuBar::GetActiveChildWnd(BOOL& bMaximized) {
  if (m_hMDIClient == nullptr) return nullptr;
  return reinterpret_cast<HWND>(
      ::SendMessage(m_hMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&bMaximized)));
}

void CMenuBar::CheckActiveChildWndMaximized() {
  BOOL bMaximized = FALSE;
  GetActiveChildWnd(bMaximized);
  if (bMaximized == m_bChildMaximized) return;
  m_bChildMaximized = bMaximized;
  if (m_pChildButtons != nullptr) m_pChildButtons->UpdateFromChild();
  if (m_pChildIcon != nullptr) m_pChildIcon->UpdateFromChild();
  RefreshBar();
}

void CMenuBar::OnSetMenu(HMENU hMenu, HMENU hWindowMenu) {
  BOOL bMaximized = FALSE;
  HWND hChild = GetActiveChildWnd(bMaximized);
  if (m_hLastActiveChild == nullptr || m_hLastActiveChild != hChild) {
    m_hLastActiveChild = hChild;
    if (m_pChildIcon != nullptr) {
      m_pChildIcon->UpdateFromChild();
      // Another maximized child may bring another icon.
      InvalidateRect(m_pChildIcon->rect);
    }
  }
  if (m_hMenu != nullptr && hMenu == m_hMenu) return;
  // A menu the bar loaded itself stays its own to destroy, also once another is on show.
  const HMENU hOwnMenu = m_hOwnMenu;
  LoadMenu(hMenu, hWindowMenu);
  m_hOwnMenu = hOwnMenu;
  CWnd* pOwner = GetOwner();
  if (pOwner != nullptr) ::SetMenu(pOwner->m_hWnd, nullptr);
}

void CMenuBar::OnInitMenuPopup() {
  const HMENU hMenu = m_hWindowMenu;
  if (!::IsMenu(hMenu)) return;
  // The list of an earlier opening, or the one an MDI client keeps in this popup, is
  // replaced; a separator goes in front only of a list that had none.
  const int nItems = ::GetMenuItemCount(hMenu);
  int nStart = nItems;
  for (int i = 0; i < nItems; ++i) {
    if (static_cast<UINT>(::GetMenuItemID(hMenu, i)) >= kFirstChildId) {
      nStart = i;
      break;
    }
  }
  BOOL bSeparator = nStart == nItems;
  while (::GetMenuItemCount(hMenu) > nStart) ::RemoveMenu(hMenu, static_cast<UINT>(nStart), MF_BYPOSITION);
  const HWND hActive = reinterpret_cast<HWND>(::SendMessage(m_hMDIClient, WM_MDIGETACTIVE, 0, 0));
  UINT nPos = static_cast<UINT>(nStart);
  int nNumber = 0;
  for (HWND hChild = ::GetWindow(m_hMDIClient, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
    if (bSeparator) {
      ::InsertMenu(hMenu, nPos++, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
      bSeparator = FALSE;
    }
    CString strTitle;
    CWnd::FromHandle(hChild)->GetWindowText(strTitle);
    CString strItem;
    strItem.Format("&%d  %s", ++nNumber, static_cast<LPCTSTR>(strTitle));
    ::InsertMenu(hMenu, nPos, MF_BYPOSITION | MF_STRING, static_cast<UINT_PTR>(::GetDlgCtrlID(hChild)), strItem);
    if (hChild == hActive) ::CheckMenuItem(hMenu, nPos, MF_BYPOSITION | MF_CHECKED);
    ++nPos;
  }
}

// ---- The hook on the MDI client ----

CMenuBarClientHook::~CMenuBarClientHook() = default;

LRESULT CMenuBarClientHook::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Once the bar took the frame's menus, the client never sets one on the frame again,
  // also while the frame goes after the bar's window.
  if (msg == WM_MDISETMENU) {
    if (wParam != 0 && ::IsWindow(m_pMenuBar->m_hWnd))
      m_pMenuBar->OnSetMenu(reinterpret_cast<HMENU>(wParam), reinterpret_cast<HMENU>(lParam));
    return 0;
  }
  if (msg == WM_MDIREFRESHMENU) return 0;
  return CSubclassWnd::WindowProc(msg, wParam, lParam);
}
