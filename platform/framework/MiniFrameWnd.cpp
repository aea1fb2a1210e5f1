/*
 * Creates owned popup windows with a tool window caption and keeps that caption's active look in
 * step with the owner. The MFS_ flags travel in the window style: one is translated at creation,
 * the other stays there and is read back by the message handlers. These handlers change the
 * drawing alone, by passing WM_NCACTIVATE to DefWindowProc; real activation is not touched.
 */
#include "framework/MiniFrameWnd.h"

IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniFrameWnd, CFrameWnd)
  ON_WM_NCACTIVATE()
  ON_WM_SHOWWINDOW()
  ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
END_MESSAGE_MAP()

namespace {

// The window styles a mini frame's styles come to.
DWORD WindowStyle(DWORD dwStyle) {
  // 0x400 is swapped for WS_THICKFRAME, but MFS_SYNCACTIVE must survive for GetStyle to find it:
  // 0x500 becomes 0x100 with WS_THICKFRAME and WS_POPUP added.
  if (dwStyle & MFS_THICKFRAME) dwStyle |= WS_THICKFRAME;
  return (dwStyle & ~MFS_THICKFRAME) | WS_POPUP;
}

}  // namespace

CMiniFrameWnd::CMiniFrameWnd() = default;
CMiniFrameWnd::~CMiniFrameWnd() = default;

BOOL CMiniFrameWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                             const RECT& rect, CWnd* pParentWnd, UINT) {
  m_strTitle = lpWindowName != nullptr ? lpWindowName : "";
  // Unsigned arithmetic, because a left of CW_USEDEFAULT (0x80000000) with a right of 0 would
  // overflow as int; here it wraps to 0x80000000, which is CW_USEDEFAULT again.
  int nWidth = static_cast<int>(static_cast<unsigned>(rect.right) - static_cast<unsigned>(rect.left));
  int nHeight = static_cast<int>(static_cast<unsigned>(rect.bottom) - static_cast<unsigned>(rect.top));
  return CWnd::CreateEx(dwExStyle | WS_EX_TOOLWINDOW, lpClassName, lpWindowName, WindowStyle(dwStyle), rect.left,
                        rect.top, nWidth, nHeight, pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, nullptr);
}

// Uses the same style translation as CreateEx, so the computed borders match the real window. The
// rectangle is grown in place.
void CMiniFrameWnd::CalcBorders(LPRECT lpClientRect, DWORD dwStyle, DWORD dwExStyle) {
  ::AdjustWindowRectEx(lpClientRect, WindowStyle(dwStyle) | WS_CAPTION, FALSE, dwExStyle | WS_EX_TOOLWINDOW);
}

BOOL CMiniFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  // No sunken client edge inside the thin frame.
  cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
  return TRUE;
}

BOOL CMiniFrameWnd::OwnerLooksActive() {
  HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
  if (hOwner == nullptr) return FALSE;
  CWnd* pOwner = CWnd::FromHandlePermanent(hOwner);
  // WF_STAYACTIVE settles the matter before the active window is looked at.
  if (pOwner != nullptr && (pOwner->m_nFlags & WF_STAYACTIVE)) return TRUE;
  HWND hActive = ::GetActiveWindow();
  // Ownership is followed one level: a palette of the same owner counts, a window owned by that
  // palette does not.
  return hActive != nullptr && (hActive == hOwner || ::GetWindow(hActive, GW_OWNER) == hOwner);
}

BOOL CMiniFrameWnd::OnNcActivate(BOOL bActive) {
  if (GetStyle() & MFS_SYNCACTIVE) bActive = OwnerLooksActive();
  return static_cast<BOOL>(DefWindowProc(WM_NCACTIVATE, static_cast<WPARAM>(bActive), 0));
}

// A frame shown while its owner is active is drawn active from its first paint on.
void CMiniFrameWnd::OnShowWindow(BOOL bShow, UINT nStatus) {
  CFrameWnd::OnShowWindow(bShow, nStatus);
  if (bShow && (GetStyle() & MFS_SYNCACTIVE)) DefWindowProc(WM_NCACTIVATE, static_cast<WPARAM>(OwnerLooksActive()), 0);
}

LRESULT CMiniFrameWnd::OnFloatStatus(WPARAM wParam, LPARAM) {
  // Other float status bits are ignored. If both bits were set, FS_ACTIVATE would win.
  if ((GetStyle() & MFS_SYNCACTIVE) && (wParam & (FS_ACTIVATE | FS_DEACTIVATE)))
    DefWindowProc(WM_NCACTIVATE, static_cast<WPARAM>((wParam & FS_ACTIVATE) != 0), 0);
  return 0;
}
