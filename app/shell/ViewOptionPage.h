// The View page of the options sheet: full-window dragging, snapping to the screen's
// edges and its distance, always on top. The always-on-top box shows the main window's
// state and sets it; the page does not store it.
#pragma once

#include "framework/PropertyPage.h"

#include "../res/resource.h"

class CViewOptionPage : public CPropertyPage {
  DECLARE_DYNCREATE(CViewOptionPage)

 public:
  enum { IDD = IDD_VIEW_OPTIONS };

  CViewOptionPage();

  void WriteSettings();

  int m_bFullDrag;
  int m_bSnap;
  int m_bTopMost;
  int m_nSnapSize;  // pixels

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnApply() override;
  afx_msg void OnChanged();
  DECLARE_MESSAGE_MAP()

 private:
  BOOL m_bFilling;  // the controls are being given the fields' values
};
