// Tells the main frame's panes that the history may have changed, so that they add up
// the texts again only then. The view keeps its string list and its list box in step:
// every change of its texts adds, inserts or deletes list-box items or empties the list
// box, and each of those messages passes this hook on the view's window.
#pragma once

#include "vantle.h"

class CListChangeHook : public CSubclassWnd {
 public:
  CListChangeHook();

  BOOL m_bChanged;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};
