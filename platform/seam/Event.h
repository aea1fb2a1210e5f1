// The records that cross the seam between the window system and a backend: events
// coming in, and what a native window and a cursor are asked to be.
#pragma once

#include <climits>
#include <functional>
#include <string>

#include "base/wintypes.h"
#include "seam/Surface.h"

namespace backend {

// The longest text a backend takes from another program: lengths in the window system
// above are ints.
constexpr size_t kMaxClipboardText = INT_MAX;

enum class EventType {
  MouseMove,
  ButtonDown,
  ButtonUp,
  Wheel,
  KeyDown,
  KeyUp,
  Text,          // characters typed without a key of their own (seam/KeyEvents.h)
  FocusIn,       // the native window got the keyboard focus
  FocusOut,
  Expose,        // part of a native window must be painted again
  CloseRequest,  // the window manager asks the window to close
  Configured,    // the window manager moved or sized the window
  Iconified,     // the window manager minimized the window
  Deiconified,
  SettingChange,  // system colours or metrics changed
  ClipboardChanged,
  DisplayLost,   // the connection to the display is gone
  Run,           // a scripted action: `run` is called on the waiting thread
};

struct Event {
  EventType type = EventType::MouseMove;
  HWND hwnd = nullptr;  // the top-level or popup window concerned, null when none
  POINT pt{};           // pointer position in screen coordinates
  int button = 0;       // 1 left, 2 middle, 3 right
  int wheel = 0;        // in WHEEL_DELTA units (120), positive away from the user
  UINT vk = 0;          // virtual-key code
  UINT scan = 0;        // scan code of a US keyboard
  bool extended = false;
  bool repeat = false;  // an auto-repeated key press
  std::string text;     // UTF-8. KeyDown: what the press typed (printable characters only);
                        // Text: characters no key typed; ClipboardChanged: the new text
  bool hasText = false;  // ClipboardChanged: whether the new owner offered text
  // ClipboardChanged without text: the size in bytes of a text offered that was longer
  // than kMaxClipboardText and so not read; 0 otherwise.
  size_t tooLarge = 0;
  RECT rect{};          // Expose: window coordinates; Configured: screen rectangle
  DWORD time = 0;       // backend clock, milliseconds
  std::function<void()> run;
};

struct NativeWindowParams {
  HWND hwnd = nullptr;
  RECT rect{};               // screen rectangle of the whole window
  bool popup = false;        // menus, tooltips, drag feedback: no window manager frame
  HWND owner = nullptr;      // top-level owner, for transient stacking
  bool toolWindow = false;
  bool topmost = false;
  std::string title;         // UTF-8
};

// A cursor shape: a standard IDC_ id, or an image with its hot spot.
struct CursorShape {
  int standardId = 0;
  const gfx::Surface* image = nullptr;  // colour with the mask applied: 0 alpha unused
  const gfx::Surface* mask = nullptr;   // white where transparent
  POINT hotspot{};
};

}  // namespace backend
