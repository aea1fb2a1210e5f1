// The headless backend: a virtual screen, a clock that tests advance, an input script
// fed to the user-interface thread whenever it waits, an in-memory clipboard, and
// screenshots to PNG.
#pragma once

#include <bitset>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "backend/Backend.h"
#include "seam/KeyEvents.h"

namespace backend {

// Thrown on the waiting thread when a loop waits on an empty input script: the test
// that forgot an event fails at once instead of hanging.
class ScriptExhausted : public std::runtime_error {
 public:
  explicit ScriptExhausted(const std::string& waiter)
      : std::runtime_error("'" + waiter + "' waits on an empty input script"), waiter_(waiter) {}
  const std::string& Waiter() const { return waiter_; }

 private:
  std::string waiter_;
};

class HeadlessBackend : public Backend {
 public:
  struct NativeWindow {
    RECT rect{};
    bool visible = false;
    bool popup = false;
    bool toolWindow = false;
    bool topmost = false;
    bool iconic = false;
    HWND owner = nullptr;
    std::string title;  // UTF-8
    gfx::Surface pixels;  // what was last presented
  };

  HeadlessBackend();

  // --- What tests use ---
  void SetScreenSize(int width, int height);
  // With a window manager, a press on a native window that does not have the focus
  // gives it the focus first and raises it, as a click-to-focus manager does on X11.
  void SetWindowManager(bool running);
  void AdvanceClock(DWORD ms);
  // Appends to the input script. Events are fed one per wait, in order.
  void Script(const Event& ev);
  // Appends an action run on the waiting thread when its turn comes.
  void ScriptRun(std::function<void()> action);
  // Appends a key press or release as the X11 backend delivers it (seam/KeyEvents.h);
  // a press of a key the script holds is its auto-repeat.
  void ScriptKey(KeyStroke key);
  // The keyboard as the script has pressed it so far: held keys, and the lock keys'
  // toggles (each press flips one).
  bool ScriptHolds(UINT vk);
  bool ScriptToggled(UINT vk);
  // Appends a clock advance that happens when its turn comes.
  void ScriptAdvance(DWORD ms);
  size_t ScriptPending();
  void ClearScript();
  // How long (real time) a wait on an empty script listens for other threads
  // before it fails.
  void SetIdleGrace(DWORD ms) { grace_ = ms; }

  // Events that arrive from outside without a script (a clipboard change, a setting
  // change): queued at once.
  void Inject(Event ev);

  const NativeWindow* Native(HWND hwnd);
  // Native windows bottom to top.
  std::vector<HWND> Stacking();
  HWND FocusedNative() const { return focused_; }
  HWND PointerGrab() const { return grab_; }
  const CursorShape& LastCursor() const { return cursor_; }

  // The desktop overlay as the screen shows it: like a real screen, only the parts
  // reported changed (when a desktop device context is let go).
  const gfx::Surface& ShownOverlay() const { return shownOverlay_; }
  gfx::Surface ComposeScreen();
  bool SaveScreenshot(const std::string& path);
  bool SaveWindowShot(HWND hwnd, const std::string& path);

  // --- Backend ---
  const char* Name() const override { return "headless"; }
  SIZE ScreenSize() override;
  bool WindowManagerRunning() override;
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

  // The in-memory clipboard as other programs see it; an outside change is also
  // reported as a ClipboardChanged event.
  void SetClipboardFromOutside(const std::string& utf8);
  void ClearClipboardFromOutside();
  // Another program's window, for drags out of the process: a rectangle of the screen
  // above the native windows that takes the effects it is given, and keeps what it saw.
  struct OutsideWindow {
    RECT rect{};
    DWORD takes = 0;
    int enters = 0;
    int leaves = 0;
    int positions = 0;
    POINT lastPt{};
    DWORD requested = 0;  // by the last position
    bool dropped = false;
    DWORD performed = 0;
    DragOffer data;  // what the drop gave it
  };
  // Its number, for Outside().
  size_t AddOutsideWindow(const RECT& rect, DWORD takes);
  OutsideWindow Outside(size_t n);
  // What the window system answered other programs' drags (AnswerDrag), in order.
  std::vector<std::pair<HWND, DWORD>> DragAnswers();
  // No other program's window remains, nor any answer.
  void ResetOutside();

  // Another program offers a text of `size` bytes, longer than kMaxClipboardText: it is
  // reported and answered without its text, as the x11 backend does.
  void OfferTooLargeTextFromOutside(size_t size);

  // The notification area: none at first. One that appears, or starts again having
  // forgotten its icons, reports TrayReset; one that goes takes its icons along.
  void SetTrayPresent(bool present);
  void RestartTray();
  // What the shell asked of it, in order: a shown icon (with its tip) or a removed one.
  struct TrayCall {
    bool show;
    HWND hwnd;
    UINT id;
    std::string tip;
    bool operator==(const TrayCall&) const = default;
  };
  std::vector<TrayCall> TrayCalls();
  void ClearTrayCalls();
  // The icons shown now, oldest first.
  std::vector<TrayIcon> TrayIcons();
  bool ShowTrayIcon(const TrayIcon& icon) override;
  void RemoveTrayIcon(HWND hwnd, UINT id) override;

 private:
  void Raise(HWND hwnd);
  void FocusClicked(POINT pt);

  std::mutex mutex_;
  std::condition_variable cv_;
  bool woken_ = false;
  DWORD clock_ = 100000;
  DWORD grace_ = 1000;
  SIZE screen_{1024, 768};
  bool windowManager_ = false;
  std::deque<Event> script_;
  std::bitset<256> held_;
  std::bitset<256> toggled_;
  std::deque<Event> queue_;
  std::map<HWND, NativeWindow> windows_;
  std::vector<HWND> stacking_;
  HWND focused_ = nullptr;
  HWND grab_ = nullptr;
  POINT cursorPos_{0, 0};
  CursorShape cursor_;
  gfx::Surface overlay_;
  gfx::Surface shownOverlay_;
  bool clipboardHasText_ = false;
  std::string clipboard_;
  size_t clipboardTooLarge_ = 0;
  std::vector<OutsideWindow> outside_;
  DragOffer offer_;
  size_t over_ = SIZE_MAX;  // the outside window a drag is over
  DWORD accepted_ = 0;
  std::vector<std::pair<HWND, DWORD>> answers_;
  bool trayPresent_ = false;
  std::vector<TrayIcon> trayIcons_;
  std::vector<TrayCall> trayCalls_;
};

// The installed backend when it is the headless one, else null.
HeadlessBackend* Headless();

}  // namespace backend
