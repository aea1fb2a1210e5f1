// The headless backend: a virtual screen, a clock that tests advance, an input script
// fed to the user-interface thread whenever it waits, an in-memory clipboard, and
// screenshots to PNG.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "backend/Backend.h"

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
  void AdvanceClock(DWORD ms);
  // Appends to the input script. Events are fed one per wait, in order.
  void Script(const Event& ev);
  // Appends an action run on the waiting thread when its turn comes.
  void ScriptRun(std::function<void()> action);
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

  gfx::Surface ComposeScreen();
  bool SaveScreenshot(const std::string& path);
  bool SaveWindowShot(HWND hwnd, const std::string& path);

  // --- Backend ---
  const char* Name() const override { return "headless"; }
  SIZE ScreenSize() override;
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

  // The in-memory clipboard as other programs see it; an outside change is also
  // reported as a ClipboardChanged event.
  void SetClipboardFromOutside(const std::string& utf8);
  void ClearClipboardFromOutside();
  // Another program offers a text of `size` bytes, longer than kMaxClipboardText: it is
  // reported and answered without its text, as the x11 backend does.
  void OfferTooLargeTextFromOutside(size_t size);

 private:
  void Raise(HWND hwnd);

  std::mutex mutex_;
  std::condition_variable cv_;
  bool woken_ = false;
  DWORD clock_ = 100000;
  DWORD grace_ = 1000;
  SIZE screen_{1024, 768};
  std::deque<Event> script_;
  std::deque<Event> queue_;
  std::map<HWND, NativeWindow> windows_;
  std::vector<HWND> stacking_;
  HWND focused_ = nullptr;
  HWND grab_ = nullptr;
  POINT cursorPos_{0, 0};
  CursorShape cursor_;
  gfx::Surface overlay_;
  bool clipboardHasText_ = false;
  std::string clipboard_;
  size_t clipboardTooLarge_ = 0;
};

// The installed backend when it is the headless one, else null.
HeadlessBackend* Headless();

}  // namespace backend
