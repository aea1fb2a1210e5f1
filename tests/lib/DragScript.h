// A caption drag through the input script, shared by the dragger's tests.
#pragma once

#include <functional>
#include <vector>

#include "Script.h"
#include "framework/Point.h"

namespace dragscript {

// Presses at `press`, moves the mouse by each offset from the press in turn, and
// releases where the last move went (or runs `end` instead); `during` runs after each
// move.
inline void Drag(CPoint press, const std::vector<CPoint>& offsets, std::function<void()> during = nullptr,
                 std::function<void()> end = nullptr) {
  // Long enough after the last press that this one is no double click.
  script::Advance(1000);
  script::MouseDown(press.x, press.y);
  CPoint at = press;
  for (CPoint d : offsets) {
    at = press + d;
    script::MouseMove(at.x, at.y);
    if (during) script::Headless().ScriptRun(during);
  }
  if (end) end();
  else script::MouseUp(at.x, at.y);
  script::Pump();
}

}  // namespace dragscript
