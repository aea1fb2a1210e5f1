// The tooltip control ("tooltips_class32") as a window object.
#pragma once

#include "controls/tooltipapi.h"
#include "framework/Wnd.h"

class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)

 public:
  CToolTipCtrl() = default;

  // A popup owned by pParentWnd's top-level window.
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
  // A tool of pWnd: its client area, or lpRectTool of it with the id given.
  BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
  void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
  int GetToolCount() const;
  void RelayEvent(LPMSG lpMsg);
  void Activate(BOOL bActivate);

 private:
  void FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const;
};
