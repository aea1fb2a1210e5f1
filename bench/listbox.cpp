// The list box with many items: filling it, and painting a full client area of it at a
// new top index each time. Painting must cost the same for a hundred items as for a
// hundred thousand.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "controls/listboxapi.h"
#include "win32.h"

namespace {

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Made on the first call and never destroyed, so every list of the run shares this one visible
// parent.
HWND Frame() {
  static HWND w = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "BenchFrame";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "BenchFrame", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 700, nullptr, nullptr, nullptr,
                           nullptr);
  }();
  return w;
}

HWND MakeList(DWORD style) {
  return CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | style, 0, 0, 400, 700,
                         Frame(), nullptr, nullptr, nullptr);
}

// The texts are made once, so that the timings are the list box's alone.
const std::vector<std::string>& Names() {
  static std::vector<std::string> names = [] {
    std::vector<std::string> v;
    char name[32];
    for (int i = 0; i < 100000; ++i) {
      // Sixteen characters of text and six digits make 22, or 23 with the terminator, so 32 bytes
      // are enough. The zero padding makes text order the same as number order.
      wsprintfA(name, "clipboard entry %06d", i);
      v.push_back(name);
    }
    return v;
  }();
  return names;
}

// `count` may be at most 100000, the number of texts in Names(); the index is not checked.
void Fill(HWND lb, int count) {
  const std::vector<std::string>& names = Names();
  for (int i = 0; i < count; ++i) SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i].c_str()));
}

// A new list of the style filled each time; in bulk, with WM_SETREDRAW off and room laid
// out ahead, as a long list is filled, which leaves the cost of the message itself.
void TimeFill(benchmark::State& state, DWORD style, bool bulk) {
  int count = static_cast<int>(state.range(0));
  Names();
  for (auto _ : state) {
    state.PauseTiming();
    HWND lb = MakeList(style);
    state.ResumeTiming();
    if (bulk) {
      SendMessageA(lb, WM_SETREDRAW, FALSE, 0);
      SendMessageA(lb, LB_INITSTORAGE, static_cast<WPARAM>(count), 0);
    }
    Fill(lb, count);
    if (bulk) SendMessageA(lb, WM_SETREDRAW, TRUE, 0);
    state.PauseTiming();
    DestroyWindow(lb);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_ListBoxAddString(benchmark::State& state) { TimeFill(state, LBS_NOTIFY, false); }
BENCHMARK(BM_ListBoxAddString)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ListBoxAddStringInBulk(benchmark::State& state) { TimeFill(state, LBS_NOTIFY, true); }
BENCHMARK(BM_ListBoxAddStringInBulk)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ListBoxAddStringSorted(benchmark::State& state) { TimeFill(state, LBS_SORT, false); }
BENCHMARK(BM_ListBoxAddStringSorted)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ListBoxPaintFullClient(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  HWND lb = MakeList(0);
  Fill(lb, count);
  SendMessageA(lb, LB_SETCURSEL, static_cast<WPARAM>(count / 2), 0);
  // Gets pending painting done, parent first, so that the first timed pass pays only for its own.
  UpdateWindow(Frame());
  UpdateWindow(lb);
  int page = 20;
  int top = 0;
  for (auto _ : state) {
    // Steps by a page and wraps: with 100 items the tops run 20, 40, 60, 0. `count` must exceed
    // `page`, as equal values would divide by zero.
    top = (top + page) % (count - page);
    SendMessageA(lb, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    // Marks the whole client area, so that a full repaint is due whatever the new top index alone
    // would redraw; UpdateWindow then paints within the iteration.
    InvalidateRect(lb, nullptr, FALSE);
    UpdateWindow(lb);
  }
  DestroyWindow(lb);
}
BENCHMARK(BM_ListBoxPaintFullClient)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Goes before the run, since the benchmarks create their windows as they run.
  backend::Install(backend::CreateHeadless());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
