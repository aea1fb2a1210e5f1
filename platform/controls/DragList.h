// The drag-list functions of COMCTL32: a list box whose items the user drags, with the
// parent told through the registered DRAGLISTMSGSTRING message.
#pragma once

#include "controls/listboxapi.h"

namespace controls {

class DragList {
 public:
  static BOOL Make(HWND listBox);
  static void DrawInsert(HWND parent, HWND listBox, int item);
  static int ItemFromPt(HWND listBox, POINT pt, BOOL autoScroll);
  // The registered message that carries the notifications.
  static UINT Message();

 private:
  DragList(HWND hwnd, WNDPROC old) : hwnd_(hwnd), old_(old) {}
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT Notify(UINT code, POINT screen);
  void ShowCursorFor(LRESULT answer);
  // Ends the drag; the parent hears `code` (DL_DROPPED or DL_CANCELDRAG) at `screen`.
  void Finish(UINT code, POINT screen);

  HWND hwnd_;
  WNDPROC old_;
  bool dragging_ = false;
};

}  // namespace controls
