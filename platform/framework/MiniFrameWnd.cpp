#include "framework/MiniFrameWnd.h"

IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

namespace {

// The window styles a mini frame's styles come to.
DWORD WindowStyle(DWORD dwStyle) {
  if (dwStyle & MFS_THICKFRAME) dwStyle |= WS_THICKFRAME;
  return (dwStyle & ~MFS_THICKFRAME) | WS_POPUP;
}

}  // namespace

CMiniFrameWnd::CMiniFrameWnd() = default;
CMiniFrameWnd::~CMiniFrameWnd() = default;

BOOL CMiniFrameWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                             const RECT& rect, CWnd* pParentWnd, UINT) {
  m_strTitle = lpWindowName != nullptr ? lpWindowName : "";
  int nWidth = static_cast<int>(static_cast<unsigned>(rect.right) - static_cast<unsigned>(rect.left));
  int nHeight = static_cast<int>(static_cast<unsigned>(rect.bottom) - static_cast<unsigned>(rect.top));
  return CWnd::CreateEx(dwExStyle | WS_EX_TOOLWINDOW, lpClassName, lpWindowName, WindowStyle(dwStyle), rect.left,
                        rect.top, nWidth, nHeight, pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, nullptr);
}

void CMiniFrameWnd::CalcBorders(LPRECT lpClientRect, DWORD dwStyle, DWORD dwExStyle) {
  ::AdjustWindowRectEx(lpClientRect, WindowStyle(dwStyle) | WS_CAPTION, FALSE, dwExStyle | WS_EX_TOOLWINDOW);
}

BOOL CMiniFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  // No sunken client edge inside the thin frame.
  cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
  return TRUE;
}
