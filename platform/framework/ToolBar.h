// A toolbar: a control bar around the toolbar control, loaded from a toolbar resource
// and its bitmap, whose buttons take their states from the commands' update handlers
// at idle time. It lays its buttons out in rows for the side it is docked to, or the
// width it floats with, and shows each command's prompt and tooltip.
#pragma once

#include "controls/toolbarapi.h"
#include "framework/ControlBar.h"

// Button styles of SetButtonStyle and GetButtonInfo: the control's style byte, and its
// state byte above it with TBSTATE_ENABLED turned into a disabled bit.
#define TBBS_BUTTON MAKELONG(TBSTYLE_BUTTON, 0)
#define TBBS_SEPARATOR MAKELONG(TBSTYLE_SEP, 0)
#define TBBS_CHECKBOX MAKELONG(TBSTYLE_CHECK, 0)
#define TBBS_GROUP MAKELONG(TBSTYLE_GROUP, 0)
#define TBBS_CHECKGROUP MAKELONG(TBSTYLE_CHECKGROUP, 0)
#define TBBS_CHECKED MAKELONG(0, TBSTATE_CHECKED)
#define TBBS_PRESSED MAKELONG(0, TBSTATE_PRESSED)
#define TBBS_DISABLED MAKELONG(0, TBSTATE_ENABLED)
#define TBBS_INDETERMINATE MAKELONG(0, TBSTATE_INDETERMINATE)
#define TBBS_HIDDEN MAKELONG(0, TBSTATE_HIDDEN)
#define TBBS_WRAPPED MAKELONG(0, TBSTATE_WRAP)

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)

 public:
  CToolBar();
  ~CToolBar() override;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
  // dwCtrlStyle: the control's own styles (TBSTYLE_FLAT); rcBorders: the bar's margins.
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                UINT nID = AFX_IDW_TOOLBAR);

  // The buttons of a toolbar resource, their images from the bitmap of the same name,
  // buttons 7 pixels wider and higher than the images. FALSE for a missing resource,
  // one of another version than 1 or one whose buttons run past its end.
  BOOL LoadToolBar(LPCTSTR lpszResourceName);
  BOOL LoadToolBar(UINT nIDResource) { return LoadToolBar(MAKEINTRESOURCE(nIDResource)); }
  // The images, in the system's button colours.
  BOOL LoadBitmap(LPCTSTR lpszResourceName);
  BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }
  // The bar takes the bitmap over.
  BOOL SetBitmap(HBITMAP hbmImageWell);
  // One button per id, each with the next image; 0 makes a separator. A null array
  // makes nIDCount separators for SetButtonInfo to fill.
  BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
  void SetSizes(SIZE sizeButton, SIZE sizeImage);
  // The buttons centred in a bar cyHeight high.
  void SetHeight(int cyHeight);

  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  virtual void GetItemRect(int nIndex, LPRECT lpRect) const;
  UINT GetButtonStyle(int nIndex) const;
  void SetButtonStyle(int nIndex, UINT nStyle);
  void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
  void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  // The command of the button under the point (TOOLINFO filled when pTI is given), -1
  // off the buttons.
  int OnToolHitTest(CPoint point, void* pTI) const override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  void OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle) override;

  HRSRC m_hRsrcImageWell;
  HINSTANCE m_hInstImageWell;
  HBITMAP m_hbmImageWell;
  // The row breaks are out of date: the next paint lays the buttons out again.
  BOOL m_bDelayedButtonLayout;
  CSize m_sizeImage;
  CSize m_sizeButton;

 protected:
  // The row breaks (TBSTATE_WRAP) of the working array for a length: a width, or a
  // height when bVert. A width gives as many rows as it must, as narrow as that many
  // rows can be; a height gives the narrowest arrangement that fits it.
  void SizeToolBar(TBBUTTON* pData, int nCount, int nLength, BOOL bVert = FALSE);
  int WrapToolBar(TBBUTTON* pData, int nCount, int nWidth);
  CSize CalcSize(TBBUTTON* pData, int nCount);
  CSize CalcLayout(DWORD dwMode, int nLength = -1);
  // Lays the buttons out for where the bar is now.
  void Layout();
  // A button as the working arrays hold it: TBSTATE_ENABLED set means disabled.
  void _GetButton(int nIndex, TBBUTTON* pButton) const;
  void _SetButton(int nIndex, TBBUTTON* pButton);

  afx_msg void OnPaint();
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg void OnNcPaint();
  afx_msg UINT OnNcHitTest(CPoint point);
  afx_msg void OnWindowPosChanging(WINDOWPOS* lpWndPos);
  afx_msg void OnSysColorChange();
  DECLARE_MESSAGE_MAP()
};
