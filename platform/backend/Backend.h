// The seam between the window system and the outside world. A backend only moves
// pixels and events across the edge; windows, messages, painting and input routing
// live above it and do not know which backend runs them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/wintypes.h"
#include "gdi/Surface.h"

namespace backend {

enum class EventType {
  MouseMove,
  ButtonDown,
  ButtonUp,
  Wheel,
  KeyDown,
  KeyUp,
  Text,          // typed characters, after the input method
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
  std::string text;     // Text: the characters in UTF-8; ClipboardChanged: the new text
  bool hasText = false;  // ClipboardChanged: whether the new owner offered text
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

class Backend {
 public:
  virtual ~Backend() = default;

  virtual const char* Name() const = 0;
  virtual SIZE ScreenSize() = 0;
  // Whether a window manager runs: it keeps minimized windows, and it may give the focus
  // to a window clicked. Without one the window system shows minimized windows itself.
  virtual bool WindowManagerRunning() = 0;
  // Milliseconds since an arbitrary start, the clock of GetTickCount and message times.
  virtual DWORD Now() = 0;

  // Blocks until an event can be taken, Wake() is called, or timeoutMs passes
  // (INFINITE: no limit). `waiter` names the loop that waits, for diagnostics.
  virtual void Wait(DWORD timeoutMs, const char* waiter) = 0;
  // Takes the next event without blocking.
  virtual bool NextEvent(Event& ev) = 0;
  // Ends a Wait in progress or the next one; callable from any thread.
  virtual void Wake() = 0;

  // Native windows exist for top-level and popup windows only.
  virtual void CreateNativeWindow(const NativeWindowParams& params) = 0;
  virtual void DestroyNativeWindow(HWND hwnd) = 0;
  virtual void SetNativeRect(HWND hwnd, const RECT& screenRect) = 0;
  virtual void ShowNativeWindow(HWND hwnd, bool visible, bool activate) = 0;
  virtual void SetNativeTitle(HWND hwnd, const std::string& utf8) = 0;
  virtual void SetNativeTopmost(HWND hwnd, bool topmost) = 0;
  virtual void SetNativeIcon(HWND, const gfx::Surface*) {}
  virtual void IconifyNativeWindow(HWND hwnd) = 0;
  virtual void FocusNativeWindow(HWND hwnd) = 0;
  // Puts the given rectangles (window coordinates) of the window's pixels on screen.
  virtual void Present(HWND hwnd, const gfx::Surface& pixels, const RECT* rects, int count) = 0;

  // Pointer.
  virtual void SetCursorShape(HWND hwnd, const CursorShape& shape) = 0;
  virtual POINT CursorPos() = 0;
  virtual void SetCursorPos(POINT pt) = 0;
  // Holds all pointer input for this window (null releases it).
  virtual void GrabPointer(HWND hwnd) = 0;

  // The desktop's overlay: what a desktop device context draws (drag outlines).
  // Starts all zero; drawing exclusive-or outlines twice returns it to zero.
  virtual gfx::Surface& DesktopOverlay() = 0;
  virtual void DesktopOverlayChanged(const RECT& dirty) = 0;

  // The system clipboard's text, in UTF-8. GetClipboardText answers false when the
  // clipboard holds no text (or the owner did not answer in time).
  virtual bool GetClipboardText(std::string& utf8) = 0;
  virtual bool SetClipboardText(const std::string& utf8) = 0;
};

// The process's backend. The first call chooses one if none was installed: headless
// when PLATFORM_BACKEND=headless, otherwise x11 when DISPLAY is set; with neither, the
// program is told in one line on stderr and exits with status 1.
Backend& Current();
bool HasCurrent();
void Install(std::unique_ptr<Backend> backend);
void Shutdown();

std::unique_ptr<Backend> CreateHeadless();
std::unique_ptr<Backend> CreateX11(std::string* error);  // null with a reason on failure

}  // namespace backend
