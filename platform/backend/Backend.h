// The seam between the window system and the outside world. A backend only moves
// pixels and events across the edge; windows, messages, painting and input routing
// live above it and do not know which backend runs them.
#pragma once

#include <memory>
#include <string>

#include "base/wintypes.h"
#include "seam/Event.h"
#include "seam/Surface.h"
#include "seam/TrayIcon.h"

namespace backend {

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
  // clipboard holds no text, when the owner did not answer in time, and when its text
  // is longer than kMaxClipboardText (`tooLarge` then gets its size, else 0).
  virtual bool GetClipboardText(std::string& utf8, size_t* tooLarge = nullptr) = 0;
  virtual bool SetClipboardText(const std::string& utf8) = 0;

  // A drag of this process, for the windows of other programs. BeginDragOut offers the
  // data; the data stays offered after the drag, for a program that reads it late.
  virtual void BeginDragOut(const DragOffer& offer) = 0;
  // True when the point lies over another program's window: the drag is then over that
  // window, asking for the `requested` effect, and `accepted` gets the one that window
  // takes as far as it has said (0 for none). False over this process's windows and
  // over none: another program's window the drag was over is left.
  virtual bool DragOutOver(POINT pt, DWORD requested, DWORD allowed, DWORD* accepted) = 0;
  // Drops on the window of the last DragOutOver and waits for it; the effect it
  // performed, 0 when it took nothing.
  virtual DWORD DragOutDrop() = 0;
  virtual void EndDragOut() = 0;
  // Another program's drag: the effect the window takes at the DragOver event last
  // taken, or the one the drop performed after the DragDrop event (0 for none).
  virtual void AnswerDrag(HWND hwnd, DWORD effect) = 0;

  // The desktop's notification area. ShowTrayIcon puts the icon there, or changes the
  // one of the same window and id; false when the desktop has no notification area or
  // it refused the icon. Input on an icon and the area's coming back arrive as events.
  virtual bool ShowTrayIcon(const TrayIcon& icon) = 0;
  virtual void RemoveTrayIcon(HWND hwnd, UINT id) = 0;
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
