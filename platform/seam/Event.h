// The records that cross the seam between the window system and a backend: events
// coming in, and what a native window and a cursor are asked to be.
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/wintypes.h"
#include "seam/Surface.h"

namespace backend {

class SharedClipboardText;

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
  SettingChange,  // system colours or metrics changed; `text`: the desktop's font, if known
  ClipboardChanged,
  // Another program's drag: over a native window (answered with AnswerDrag), gone
  // from it, dropped on it (answered too).
  DragOver,
  DragLeave,
  DragDrop,
  DisplayLost,   // the connection to the display is gone
  // The pointer on a notification-area icon (`hwnd` and `trayId` name it): a button
  // pressed or released, or a move.
  TrayButtonDown,
  TrayButtonUp,
  TrayMouseMove,
  TrayMouseLeave,
  TrayReset,     // a notification area appeared or came back, showing none of our icons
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
                        // Text: characters no key typed; ClipboardChanged: the new text;
                        // SettingChange: the desktop's font as a description ("Sans 10")
  bool hasText = false;  // ClipboardChanged: whether the new owner offered text
  // ClipboardChanged: a long text, held here instead of in `text`, which is empty
  // (seam/SharedClipboardText.h); null otherwise.
  std::shared_ptr<SharedClipboardText> sharedText;
  // ClipboardChanged without text: the size in bytes of a text offered that was longer
  // than kMaxClipboardText and so not read; 0 otherwise.
  size_t tooLarge = 0;
  RECT rect{};          // Expose: window coordinates; Configured: screen rectangle
  // DragOver, DragDrop: what another program's drag offers. DragDrop: `text` holds the
  // text when hasText.
  struct Drag {
    bool text = false;   // a text
    bool files = false;  // a list of files
    DWORD effects = 0;   // the effects its source allows, kDrag* bits
    DWORD keys = 0;      // the mouse buttons and keys held, kDrag* bits
    std::vector<std::string> paths;  // DragDrop: the files, in UTF-8
  } drag;
  UINT trayId = 0;      // Tray*: the icon's id
  DWORD time = 0;       // backend clock, milliseconds
  std::function<void()> run;
};

// Drag effects, with the values of DROPEFFECT_COPY, _MOVE and _LINK.
constexpr DWORD kDragCopy = 1;
constexpr DWORD kDragMove = 2;
constexpr DWORD kDragLink = 4;
// The buttons and keys held during a drag, with the values of the MK_ bits and MK_ALT.
constexpr DWORD kDragLButton = 0x01;
constexpr DWORD kDragRButton = 0x02;
constexpr DWORD kDragShift = 0x04;
constexpr DWORD kDragControl = 0x08;
constexpr DWORD kDragMButton = 0x10;
constexpr DWORD kDragAlt = 0x20;

// What a drag of this process offers other programs.
struct DragOffer {
  bool hasText = false;
  std::string text;                // UTF-8
  std::vector<std::string> paths;  // files, UTF-8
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
