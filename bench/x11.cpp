// The X11 backend against a real display (DISPLAY); without one each benchmark is
// skipped with a message.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdlib>
#include <memory>

#include "backend/x11/X11Backend.h"
#include "backend/x11/X11Time.h"

namespace {

using backend::Event;
using backend::EventType;

// Chosen here rather than handed out by a window system; creating, showing and presenting all name
// the window by it.
const HWND kWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x4000));

// One backend and one full-screen window for all benchmarks.
backend::X11Backend* Backend() {
  static std::unique_ptr<backend::Backend> made;
  // Allows one attempt only: after a failure `made` stays null, and later calls return null at
  // once instead of trying again.
  static bool tried = false;
  if (!tried) {
    tried = true;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return nullptr;
    made = backend::CreateX11(nullptr);
    if (!made) return nullptr;
    backend::NativeWindowParams p;
    p.hwnd = kWindow;
    p.rect = RECT{0, 0, 1280, 1024};
    p.title = "bench";
    made->CreateNativeWindow(p);
    made->ShowNativeWindow(kWindow, true, true);
    DWORD start = made->Now();
    bool focused = false;
    // Key presses go to the window with the focus, so up to three seconds are spent waiting for
    // it. Running out of time is no failure: the backend is returned all the same. The unsigned
    // difference stays right when the clock wraps.
    while (!focused && made->Now() - start < 3000) {
      made->Wait(100, "bench");
      Event ev;
      while (made->NextEvent(ev)) focused |= ev.type == EventType::FocusIn;
    }
  }
  return static_cast<backend::X11Backend*>(made.get());
}

// Throws away the events already queued, so that a later wait does not take an old one for its
// own.
void Drain(backend::X11Backend& be) {
  Event ev;
  while (be.NextEvent(ev)) {
  }
}

void BM_PresentFullWindow(benchmark::State& state) {
  backend::X11Backend* be = Backend();
  if (!be) {
    state.SkipWithError("no X display: set DISPLAY");
    return;
  }
  gfx::Surface pixels(1280, 1024, 0x808080);
  RECT all{0, 0, 1280, 1024};
  gfx::Pixel shade = 0;
  for (auto _ : state) {
    // One pixel changes each time, so no two successive frames are the same.
    pixels.Set(0, 0, ++shade);
    be->Present(kWindow, pixels, &all, 1);
  }
  // Each present waits for the one before it, so the last one is waited for here.
  be->Present(kWindow, pixels, &all, 1);
  Drain(*be);
  state.counters["shm"] = be->UsesShm() ? 1 : 0;
  // Four bytes a pixel make 5242880 bytes a frame. The extra present after the loop is not
  // counted.
  state.SetBytesProcessed(state.iterations() * 1280 * 1024 * 4);
}
BENCHMARK(BM_PresentFullWindow)->Unit(benchmark::kMillisecond);

void BM_PresentSmallDamage(benchmark::State& state) {
  backend::X11Backend* be = Backend();
  if (!be) {
    state.SkipWithError("no X display: set DISPLAY");
    return;
  }
  gfx::Surface pixels(1280, 1024, 0x404040);
  // The surface is full size, but only this strip of 600 by 20 is passed as damaged.
  RECT line{100, 500, 700, 520};
  for (auto _ : state) be->Present(kWindow, pixels, &line, 1);
  Drain(*be);
}
BENCHMARK(BM_PresentSmallDamage)->Unit(benchmark::kMicrosecond);

// XTEST is reached at run time so that this program needs no X libraries of its own.
struct XTest {
  int (*fakeKey)(Display*, unsigned, int, unsigned long) = nullptr;
  int (*fakeButton)(Display*, unsigned, int, unsigned long) = nullptr;
  KeyCode (*keysymToKeycode)(Display*, KeySym) = nullptr;
  int (*flush)(Display*) = nullptr;

  // If either library fails to load, all four pointers stay null and Usable() is false. The
  // libraries are not closed, since the pointers lead into them.
  XTest() {
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    if (!xtst || !x11) return;
    fakeKey = reinterpret_cast<decltype(fakeKey)>(dlsym(xtst, "XTestFakeKeyEvent"));
    fakeButton = reinterpret_cast<decltype(fakeButton)>(dlsym(xtst, "XTestFakeButtonEvent"));
    keysymToKeycode = reinterpret_cast<decltype(keysymToKeycode)>(dlsym(x11, "XKeysymToKeycode"));
    flush = reinterpret_cast<decltype(flush)>(dlsym(x11, "XFlush"));
  }
  bool Usable() const { return fakeKey && fakeButton && keysymToKeycode && flush; }
};

// Only differences between two readings mean anything; the monotonic clock does not jump when the
// time of day is set. 2 s and 500000000 ns give 2.5.
double Seconds() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Waits for an event of `type`; false after a second without one.
bool Await(backend::X11Backend& be, EventType type) {
  DWORD start = be.Now();
  while (be.Now() - start < 1000) {
    be.Wait(1000, "bench");
    Event ev;
    // Events of other types met on the way are dropped; those behind the match stay queued for the
    // next call.
    while (be.NextEvent(ev))
      if (ev.type == type) return true;
  }
  return false;
}

void BM_KeyPressToEvent(benchmark::State& state) {
  backend::X11Backend* be = Backend();
  static XTest xtest;
  if (!be || !xtest.Usable()) {
    state.SkipWithError(be ? "libXtst.so.6 is not installed" : "no X display: set DISPLAY");
    return;
  }
  Display* dpy = be->XDisplay();
  // The key code depends on the keyboard mapping, so it is looked up from the symbol, once and
  // outside the timing.
  unsigned key = xtest.keysymToKeycode(dpy, XK_a);
  Drain(*be);
  for (auto _ : state) {
    double start = Seconds();
    xtest.fakeKey(dpy, key, True, CurrentTime);
    // Xlib buffers requests; the flush sends the press now, so the wait is not spent on one still
    // in the buffer.
    xtest.flush(dpy);
    if (!Await(*be, EventType::KeyDown)) {
      state.SkipWithError("the key press did not arrive (no focus?)");
      break;
    }
    state.SetIterationTime(Seconds() - start);
    // The time is already recorded, so the release is not measured. Waiting for it leaves the key
    // up before the next press.
    xtest.fakeKey(dpy, key, False, CurrentTime);
    xtest.flush(dpy);
    Await(*be, EventType::KeyUp);
  }
}
BENCHMARK(BM_KeyPressToEvent)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ButtonPressToEvent(benchmark::State& state) {
  backend::X11Backend* be = Backend();
  static XTest xtest;
  if (!be || !xtest.Usable()) {
    state.SkipWithError(be ? "libXtst.so.6 is not installed" : "no X display: set DISPLAY");
    return;
  }
  Display* dpy = be->XDisplay();
  // The middle of the 1280 by 1024 window, so that the click lands inside it. The move comes
  // before the drain, which discards any events it has already queued.
  be->SetCursorPos(POINT{640, 512});
  Drain(*be);
  for (auto _ : state) {
    double start = Seconds();
    xtest.fakeButton(dpy, 1, True, CurrentTime);
    xtest.flush(dpy);
    if (!Await(*be, EventType::ButtonDown)) {
      state.SkipWithError("the click did not arrive");
      // SkipWithError does not leave the loop by itself, so the break is needed.
      break;
    }
    state.SetIterationTime(Seconds() - start);
    xtest.fakeButton(dpy, 1, False, CurrentTime);
    xtest.flush(dpy);
    Await(*be, EventType::ButtonUp);
  }
}
// With manual time the result is what SetIterationTime was given, from just before the press to
// its event, without the release.
BENCHMARK(BM_ButtonPressToEvent)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
