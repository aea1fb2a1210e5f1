// The program's menu bar: from the key that opens a title (Alt+F, as the message loop
// hands it to the frame) to its popup on show, which must stay under 5 ms; and
// TranslateFrameMessage, which sees every message of the program, on the messages that
// pass it by: it must allocate nothing for them. A counting operator new counts every
// allocation of the process, the libraries' included.
#include <benchmark/benchmark.h>
#include <time.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "QuilletProgram.h"
#include "backend/headless/HeadlessBackend.h"

namespace {

std::atomic<long> g_allocations{0};

double NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

QuilletProgram& TheProgram() {
  static QuilletProgram* p = new QuilletProgram("menubarbench");
  return *p;
}

// A key as the message loop takes it off the queue for the view, Alt held or not.
MSG KeyMessage(HWND hwnd, UINT message, UINT vk, bool alt) {
  MSG m{};
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = vk;
  m.lParam = 1 | (alt ? 1 << 29 : 0) | (message == WM_KEYUP || message == WM_SYSKEYUP ? 3u << 30 : 0);
  return m;
}

// Alt+F handed to the frame's PreTranslateMessage, up to the moment the menu loop first
// waits with the File popup shown and painted; the popup is then closed, untimed.
void BM_KeyToPopup(benchmark::State& state) {
  QuilletProgram& p = TheProgram();
  backend::HeadlessBackend* headless = backend::Headless();
  HWND hView = p.pView->m_hWnd;
  long nShown = 0;
  for (auto _ : state) {
    double shown = 0;
    headless->ScriptRun([&] {
      shown = NowMs();
      HWND popup = FindWindowA("#32768", nullptr);
      nShown += popup != nullptr && IsWindowVisible(popup);
      EndMenu();
    });
    MSG m = KeyMessage(hView, WM_SYSKEYDOWN, 'F', true);
    const double start = NowMs();
    p.pFrame->PreTranslateMessage(&m);
    state.SetIterationTime((shown - start) / 1e3);
    p.app.OnIdle(1);
  }
  state.counters["shown"] = benchmark::Counter(static_cast<double>(nShown), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KeyToPopup)->UseManualTime()->Unit(benchmark::kMillisecond);

// The messages of an ordinary moment, none of them the menu bar's: the mouse over the
// list, a timer, painting, typing, a click in the list, Alt+F4 and Ctrl+C.
void BM_TranslateFrameMessagePassing(benchmark::State& state) {
  QuilletProgram& p = TheProgram();
  HWND hView = p.pView->m_hWnd;
  const MSG messages[] = {
      {hView, WM_MOUSEMOVE, 0, MAKELPARAM(40, 60), 0, {}},
      {hView, WM_TIMER, 1, 0, 0, {}},
      {hView, WM_PAINT, 0, 0, 0, {}},
      KeyMessage(hView, WM_KEYDOWN, 'A', false),
      {hView, WM_CHAR, 'a', 1, 0, {}},
      KeyMessage(hView, WM_KEYUP, 'A', false),
      {hView, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 60), 0, {}},
      {hView, WM_LBUTTONUP, 0, MAKELPARAM(40, 60), 0, {}},
      KeyMessage(hView, WM_SYSKEYDOWN, VK_F4, true),
      KeyMessage(hView, WM_KEYDOWN, 'C', false),
  };
  const long before = g_allocations.load();
  long nConsumed = 0, nMessages = 0;
  for (auto _ : state) {
    for (const MSG& message : messages) {
      MSG m = message;
      nConsumed += p.pFrame->m_wndMenuBar.TranslateFrameMessage(&m);
      ++nMessages;
    }
  }
  const long allocations = g_allocations.load() - before;
  state.counters["allocations_per_message"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(nMessages));
  state.counters["consumed"] = benchmark::Counter(static_cast<double>(nConsumed));
  state.SetItemsProcessed(nMessages);
}
BENCHMARK(BM_TranslateFrameMessagePassing)->Unit(benchmark::kNanosecond);

// The menu key pressed and released twice: keyboard mode on the first title and back,
// each change drawing the title again at once.
void BM_MenuKeyInAndOut(benchmark::State& state) {
  QuilletProgram& p = TheProgram();
  HWND hView = p.pView->m_hWnd;
  const long before = g_allocations.load();
  long nRounds = 0;
  for (auto _ : state) {
    for (int i = 0; i < 2; ++i) {
      MSG down = KeyMessage(hView, WM_SYSKEYDOWN, VK_MENU, true);
      MSG up = KeyMessage(hView, WM_SYSKEYUP, VK_MENU, false);
      p.pFrame->m_wndMenuBar.TranslateFrameMessage(&down);
      p.pFrame->m_wndMenuBar.TranslateFrameMessage(&up);
    }
    ++nRounds;
  }
  state.counters["allocations_per_round"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(nRounds));
}
BENCHMARK(BM_MenuKeyInAndOut)->Unit(benchmark::kMicrosecond);

}  // namespace

// Out of line, new and delete: inlined, the compiler takes the pair of malloc and the
// sized delete for a mismatch.
__attribute__((noinline)) void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
__attribute__((noinline)) void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

int main(int argc, char** argv) {
  backend::Install(backend::CreateHeadless());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
