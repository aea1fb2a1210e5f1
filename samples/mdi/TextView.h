// The view of a text: a multi-line edit control filling its frame.
#pragma once

#include "framework/CtrlView.h"

class CTextView : public CCtrlView {
  DECLARE_DYNCREATE(CTextView)

 public:
  CTextView();
  void OnInitialUpdate() override;

 protected:
  afx_msg void OnEditCut() { SendMessage(WM_CUT); }
  afx_msg void OnEditCopy() { SendMessage(WM_COPY); }
  afx_msg void OnEditPaste() { SendMessage(WM_PASTE); }
  afx_msg void OnMemoStamp();
  DECLARE_MESSAGE_MAP()
};
