// The application's one view: the history list with undo. Every change of the list
// marks the document modified; its creation applies the undo buffer and the list width
// of the settings.
#pragma once

#include "../commands/CmdDragListView.h"

class CQuilletView : public CCmdDragListView {
  DECLARE_DYNCREATE(CQuilletView)

 public:
  CQuilletView();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()
};
