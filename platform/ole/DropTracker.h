// The drop targets of this process that a drag passes over: the registered target
// under the pointer, or, for a drag of files, a window that takes dropped files. Each
// is told as the drag enters it, moves over it, leaves it and drops on it. The drag
// loop runs one for a drag of this process, and one follows each drag of another
// program.
#pragma once

#include "framework/Point.h"
#include "ole/oleapi.h"

class CWnd;
class COleDataObject;
class COleDropTarget;

namespace ole {

class DropTracker {
 public:
  DropTracker(COleDataObject* data, DWORD allowedEffects) : data_(data), allowed_(allowedEffects) {}
  ~DropTracker() { Leave(); }
  DropTracker(const DropTracker&) = delete;
  DropTracker& operator=(const DropTracker&) = delete;

  // The effect the target under the point takes, within the allowed ones, with
  // DROPEFFECT_SCROLL when it scrolled. A target is asked as the drag enters it, and
  // again while the drag stays over it when `ask` is set.
  DROPEFFECT Track(POINT pt, DWORD keys, bool ask);
  void Leave();
  // Drops on the target of the last Track and leaves it: the effect the drop performed.
  DROPEFFECT Drop();
  DROPEFFECT Effect() const { return effect_; }

 private:
  DROPEFFECT Answer(bool entering);
  CPoint ClientPoint() const;
  bool Lost() const;

  COleDataObject* data_;
  DWORD allowed_;
  POINT pt_{};
  DWORD keys_ = 0;
  COleDropTarget* target_ = nullptr;
  HWND window_ = nullptr;  // the target's window, or the window under a drag of files
  CWnd* wnd_ = nullptr;
  bool files_ = false;     // window_ takes the files dropped on it (WM_DROPFILES)
  DROPEFFECT effect_ = DROPEFFECT_NONE;
};

}  // namespace ole
