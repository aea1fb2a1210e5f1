// The X11 backend: one X window per native window, pixels put through shared memory,
// X input turned into the events of a PC keyboard and mouse, the CLIPBOARD selection,
// and a wake-up descriptor polled together with the connection.
#pragma once

#include "backend/x11/X11Xlib.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/Backend.h"
#include "backend/x11/X11Atoms.h"
#include "backend/x11/X11Clipboard.h"
#include "backend/x11/X11Cursors.h"
#include "backend/x11/X11DragSource.h"
#include "backend/x11/X11DropTarget.h"
#include "backend/x11/X11Errors.h"
#include "backend/x11/X11Image.h"
#include "backend/x11/X11Keyboard.h"
#include "backend/x11/X11Overlay.h"
#include "backend/x11/X11StatusNotifier.h"
#include "backend/x11/X11Tray.h"
#include "seam/Region.h"

namespace backend {

class X11Backend : public Backend, private X11ErrorSink {
 public:
  // Takes the display; `visual` is a 24-bit TrueColor visual of 0x00RRGGBB pixels.
  X11Backend(Display* dpy, const XVisualInfo& visual);
  ~X11Backend() override;
  X11Backend(const X11Backend&) = delete;
  X11Backend& operator=(const X11Backend&) = delete;

  // --- For tests and tools ---
  Display* XDisplay() const { return dpy_; }
  Window XWindow(HWND hwnd) const;  // None when unknown
  Window ClipboardWindow() const { return selectionWindow_; }
  bool UsesShm() const { return shm_; }
  bool Lost() const { return errors_.lost; }
  std::vector<RECT> OverlayShown() const { return overlay_->Shown(); }
  size_t ClipboardTransfers() const { return clipboard_->TransfersInFlight(); }
  size_t ClipboardReads() const { return clipboard_->ReadsInFlight(); }

  // --- Backend ---
  const char* Name() const override { return "x11"; }
  SIZE ScreenSize() override;
  bool WindowManagerRunning() override { return WmRunning(); }
  DWORD Now() override;
  void Wait(DWORD timeoutMs, const char* waiter) override;
  bool NextEvent(Event& ev) override;
  void Wake() override;
  void CreateNativeWindow(const NativeWindowParams& params) override;
  void DestroyNativeWindow(HWND hwnd) override;
  void SetNativeRect(HWND hwnd, const RECT& screenRect) override;
  void ShowNativeWindow(HWND hwnd, bool visible, bool activate) override;
  void SetNativeTitle(HWND hwnd, const std::string& utf8) override;
  void SetNativeTopmost(HWND hwnd, bool topmost) override;
  void SetNativeIcon(HWND hwnd, const gfx::Surface* icon) override;
  void IconifyNativeWindow(HWND hwnd) override;
  void FocusNativeWindow(HWND hwnd) override;
  void Present(HWND hwnd, const gfx::Surface& pixels, const RECT* rects, int count) override;
  void SetCursorShape(HWND hwnd, const CursorShape& shape) override;
  POINT CursorPos() override;
  void SetCursorPos(POINT pt) override;
  void GrabPointer(HWND hwnd) override;
  gfx::Surface& DesktopOverlay() override;
  void DesktopOverlayChanged(const RECT& dirty) override;
  bool GetClipboardText(std::string& utf8, size_t* tooLarge = nullptr) override;
  bool SetClipboardText(const std::string& utf8) override;
  void BeginDragOut(const DragOffer& offer) override;
  bool DragOutOver(POINT pt, DWORD requested, DWORD allowed, DWORD* accepted) override;
  DWORD DragOutDrop() override;
  void EndDragOut() override;
  void AnswerDrag(HWND hwnd, DWORD effect) override;
  bool ShowTrayIcon(const TrayIcon& icon) override;
  void RemoveTrayIcon(HWND hwnd, UINT id) override;

 private:
  struct Native {
    HWND hwnd = nullptr;
    Window xid = None;
    bool popup = false;
    bool toolWindow = false;
    bool topmost = false;
    XIC ic = nullptr;
    std::unique_ptr<X11Image> image;
    RECT asked{};                 // where the window system wants it
    RECT actual{};                // where the server last said it is
    bool reportDue = false;       // `actual` differs and is reported once it settles
    DWORD reportAt = 0;
    bool wantVisible = false;
    bool mapped = false;
    bool mapRequested = false;    // mapped by us since we last unmapped it
    int ourUnmaps = 0;            // UnmapNotify events still to come from our own requests
    bool iconic = false;
    DWORD iconicSettleUntil = 0;  // our own change of `iconic` is still being carried out
    bool focusWhenViewable = false;
    bool reparented = false;
    bool focused = false;         // as last reported
    bool outForGrab = false;      // FocusOut reported because another client grabbed the pointer
    // Until a first frame is shown: what of the window is not on the screen since its map.
    std::optional<gfx::Region> unpresented;
  };

  void OnXError(const XErrorEvent& error) override;
  static void OnConnectionLost(Display* dpy, void* self);
  // At the process's exit the clipboard's text goes to a clipboard manager.
  static void AtExit();

  Native* Find(HWND hwnd);
  Native* FindX(Window xid);
  void Pump();
  void Translate(XEvent& xev);
  void Post(Event ev, Native* w, DWORD time, POINT pt);
  void PostFocus(Native& w, bool in, DWORD time);
  void OnConfigure(Native& w, const XConfigureEvent& ce);
  void ReportSettledMoves(DWORD now);
  int MsUntilDeadline(DWORD now);
  void OnUnmap(Native& w);
  void ReadIconic(Native& w);
  void Unmap(Native& w, bool withdraw);
  void SetIconic(Native& w, bool iconic, DWORD time);
  void TakeFocus(Native& w);
  bool WmRunning();
  Window CheckWindow(Window on);
  void SendWmState(Native& w, bool add, Atom state);
  void WriteWmState(Native& w);
  void SetTitleProperties(Window xid, const std::string& utf8);
  DWORD ServerToClock(Time t);
  void ProcessStatusNotifier(DWORD now);
  // Opens the input method and gives every window its input context.
  void OpenInputMethod();
  void NoteFirstFrame(Native& w, const gfx::Surface& pixels, const RECT* rects, int count);

  Display* dpy_;
  int screen_;
  Window root_;
  Visual* visual_;
  int depth_;
  Colormap colormap_;
  bool ownColormap_;
  GC gc_;
  X11Atoms atoms_;
  X11ErrorLog errors_;
  bool lostReported_ = false;
  int wakeFd_ = -1;
  bool shm_ = false;
  int shmCompletion_ = -1;
  Window selectionWindow_ = None;

  std::unique_ptr<X11Keyboard> keyboard_;
  std::unique_ptr<X11Clipboard> clipboard_;
  std::unique_ptr<X11Cursors> cursors_;
  std::unique_ptr<X11Overlay> overlay_;
  std::unique_ptr<X11DragSource> dragSource_;
  std::unique_ptr<X11DropTarget> dropTarget_;
  std::unique_ptr<X11Tray> tray_;
  std::unique_ptr<X11StatusNotifier> notifier_;

  std::map<HWND, std::unique_ptr<Native>> windows_;
  std::unordered_map<Window, Native*> byXid_;
  std::deque<Event> queue_;
  std::vector<Event> keyEvents_;
  POINT pointer_{};
  HWND grab_ = nullptr;  // the window holding our pointer grab
  Window grabProxy_ = None;  // holds the grab of a window that is not mapped
  bool haveTimeOffset_ = false;
  DWORD timeOffset_ = 0;
  // PLATFORM_PRESENT_TRACE: the file that is told when the first top-level window is
  // wholly on the screen; empty when nobody asked.
  std::string presentTrace_;
  bool firstFrameShown_ = false;
  // The first frame is on the screen: the input method is opened at the next idle moment.
  bool imDue_ = false;
};

}  // namespace backend
