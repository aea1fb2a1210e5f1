// One scroll bar: its range, page and position, the arrows that are disabled, where
// its parts lie along a rectangle, and how it is drawn. The window scroll bars and the
// "SCROLLBAR" control both keep their state in it.
#pragma once

#include "controls/scrollbarapi.h"
#include "user/winuser.h"

namespace controls {

// What a press on a scroll bar can hit, in the order the parts lie along it.
enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

class ScrollBar {
 public:
  explicit ScrollBar(int max = 0) : max_(max) {}

  // Applies the fields `info.fMask` names and returns the position after clamping.
  int SetInfo(const SCROLLINFO& info);
  // Fills the fields `info->fMask` names.
  void GetInfo(SCROLLINFO* info) const;
  int Pos() const { return pos_; }
  // The page does not cover the whole range: there is something to scroll.
  bool Scrollable() const;
  UINT DisabledArrows() const { return disabled_; }
  // Returns false when the arrows were already in that state.
  bool SetDisabledArrows(UINT arrows);

  struct Layout {
    int length = 0;      // along the bar
    int arrow = 0;       // length of each arrow
    int thumbStart = 0;  // from the start of the bar
    int thumbLength = 0;  // 0: no thumb
  };
  Layout LayoutIn(const RECT& bar, bool vertical) const;
  ScrollPart HitTest(const RECT& bar, bool vertical, POINT pt) const;
  // The position whose thumb starts `thumbStart` pixels from the start of the bar.
  int PosForThumbAt(const RECT& bar, bool vertical, int thumbStart) const;
  RECT PartRect(const RECT& bar, bool vertical, ScrollPart part) const;

  // `page` paints the page area; null gives the classic halftone.
  void Draw(HDC dc, const RECT& bar, bool vertical, HBRUSH page) const;

  // What the pointer holds while the bar is tracked.
  ScrollPart pressed = ScrollPart::None;
  bool pressedOver = false;  // the pointer is still over the pressed part
  bool dragging = false;     // the thumb follows trackPos instead of the position
  int trackPos = 0;

 private:
  int MaxPos() const;

  int min_ = 0;
  int max_ = 0;
  UINT page_ = 0;
  int pos_ = 0;
  UINT disabled_ = ESB_ENABLE_BOTH;
};

}  // namespace controls

namespace user {

// The bars of one window, kept by the window record (Window::scrollBars).
struct ScrollBars {
  controls::ScrollBar horz{100};  // standard bars start with the range 0..100
  controls::ScrollBar vert{100};
  controls::ScrollBar ctl;        // the bar of a "SCROLLBAR" control
  bool control = false;
};

}  // namespace user
