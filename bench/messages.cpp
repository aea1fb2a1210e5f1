// How fast messages travel: a same-thread send, and a post followed by its retrieval.
#include <benchmark/benchmark.h>

#include "backend/headless/HeadlessBackend.h"
#include "win32.h"

static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Answered without reaching the default handling, so a send costs little beyond its delivery; a
  // wParam of 4 gives 5.
  if (msg == WM_USER) return static_cast<LRESULT>(wParam + 1);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Made once and shared by both benchmarks; without WS_VISIBLE it brings no paint messages into the
// queue.
static HWND Window() {
  static HWND w = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "BenchWindow";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "BenchWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }();
  return w;
}

static void BM_SendMessageSameThread(benchmark::State& state) {
  HWND w = Window();
  WPARAM i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(w, WM_USER, i++, 0));
}
BENCHMARK(BM_SendMessageSameThread);

static void BM_PostThenGetMessage(benchmark::State& state) {
  HWND w = Window();
  MSG m;
  for (auto _ : state) {
    // The post comes first, so GetMessageA finds a message waiting and does not block. The message
    // is never dispatched, so Proc does not run for it.
    PostMessageA(w, WM_USER, 1, 0);
    GetMessageA(&m, nullptr, 0, 0);
    benchmark::DoNotOptimize(m.wParam);
  }
}
BENCHMARK(BM_PostThenGetMessage);

int main(int argc, char** argv) {
  backend::Install(backend::CreateHeadless());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
