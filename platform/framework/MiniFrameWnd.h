// A frame with a small caption and thin edges, owned by the window it belongs to:
// the frame of palettes and floating control bars.
#pragma once

#include "framework/FrameWnd.h"

// Styles of CreateEx besides the window styles. MFS_SYNCACTIVE: the caption looks
// active whenever the frame's owner does. MFS_THICKFRAME: sizable by its edges.
#define MFS_SYNCACTIVE 0x00000100L
#define MFS_THICKFRAME 0x00000400L

class CMiniFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMiniFrameWnd)

 public:
  CMiniFrameWnd();
  ~CMiniFrameWnd() override;

  BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd = nullptr, UINT nID = 0);
  // The window rectangle around a client rectangle for a mini frame of that style.
  static void CalcBorders(LPRECT lpClientRect, DWORD dwStyle = 0, DWORD dwExStyle = 0);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 protected:
  // With MFS_SYNCACTIVE: whether the owner, or a window it owns, is the active window.
  BOOL OwnerLooksActive();

  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg LRESULT OnFloatStatus(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
