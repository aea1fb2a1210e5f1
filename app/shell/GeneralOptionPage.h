// The General page of the options sheet: auto-save and its interval, the undo buffer,
// the width of the list's working area. It reads its settings when it is made and
// writes them, and has the main frame apply them, when it is applied.
#pragma once

#include "framework/PropertyPage.h"

#include "../res/resource.h"

class CGeneralOptionPage : public CPropertyPage {
  DECLARE_DYNCREATE(CGeneralOptionPage)

 public:
  enum { IDD = IDD_GENERAL_OPTIONS };

  CGeneralOptionPage();

  void WriteSettings();

  int m_bAutoSave;
  UINT m_nAutoSavePerSec;  // minutes
  UINT m_nUndoBufSize;     // kilobytes
  UINT m_nHScrollSize;     // screen widths

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnApply() override;
  afx_msg void OnChanged();
  DECLARE_MESSAGE_MAP()

 private:
  BOOL m_bFilling;  // the controls are being given the fields' values
};
