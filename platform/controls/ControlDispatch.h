// The window procedure of a control whose state is a C++ object kept at offset 0 of
// the window's extra bytes: made at WM_NCCREATE, deleted after WM_NCDESTROY once no
// call on it is left (a handler may destroy its own window).
#pragma once

#include "user/winuser.h"

namespace controls {

template <class Control>
LRESULT DispatchToControl(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<Control*>(GetWindowLongPtrA(hwnd, 0));
  if (!self) {
    if (msg != WM_NCCREATE) return DefWindowProcA(hwnd, msg, wParam, lParam);
    self = new Control(hwnd);
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(self));
  }
  ++self->depth_;
  LRESULT r = self->Handle(msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    self->dead_ = true;
    SetWindowLongPtrA(hwnd, 0, 0);
  }
  if (--self->depth_ == 0 && self->dead_) delete self;
  return r;
}

}  // namespace controls
