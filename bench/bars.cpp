// Control bars: the frame's layout with a toolbar docked on each of its four sides,
// which runs at every resize and every docking; and a flat toolbar's hover, which must
// repaint the one button whose look changes and nothing else.
#include <benchmark/benchmark.h>

#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "framework/DockBar.h"
#include "framework/FrameWnd.h"
#include "framework/ToolBar.h"

namespace {

const UINT kIDs[] = {40000, 40001, 40002, 0, 40003, 40004, 40005, 0, 40006, 40007, 0, 40008, 40009};

HBITMAP Images() {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 16 * 10, 15);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

// A toolbar of ten buttons and three separators, made for pFrame.
BOOL MakeBar(CToolBar& bar, CFrameWnd* pFrame, UINT nID, DWORD dwCtrlStyle = 0) {
  if (!bar.CreateEx(pFrame, dwCtrlStyle, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(6, 3, 6, 3), nID)) return FALSE;
  if (!bar.SetButtons(kIDs, 13)) return FALSE;
  bar.SetSizes(CSize(23, 22), CSize(16, 15));
  return bar.SetBitmap(Images());
}

void BM_RecalcLayoutFourDockedBars(benchmark::State& state) {
  CFrameWnd* pFrame = new CFrameWnd;
  pFrame->Create(nullptr, "bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600));
  pFrame->EnableDocking(CBRS_ALIGN_ANY);
  std::vector<CToolBar> bars(4);
  const UINT kSides[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};
  for (int i = 0; i < 4; ++i) {
    if (!MakeBar(bars[i], pFrame, AFX_IDW_TOOLBAR + i)) {
      state.SkipWithError("no toolbar");
      return;
    }
    bars[i].EnableDocking(CBRS_ALIGN_ANY);
    pFrame->DockControlBar(&bars[i], kSides[i]);
  }
  pFrame->RecalcLayout();
  for (auto _ : state) pFrame->RecalcLayout();
  pFrame->DestroyWindow();
}
BENCHMARK(BM_RecalcLayoutFourDockedBars)->Unit(benchmark::kMicrosecond);

// The pointer comes onto a button of a flat toolbar from the bar's empty end and leaves
// again: each move changes one button's look. The counter is the area each move leaves
// to repaint, which is that button's.
void BM_FlatToolBarHover(benchmark::State& state) {
  CFrameWnd* pFrame = new CFrameWnd;
  pFrame->Create(nullptr, "bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600));
  CToolBar bar;
  if (!MakeBar(bar, pFrame, AFX_IDW_TOOLBAR, TBSTYLE_FLAT)) {
    state.SkipWithError("no toolbar");
    return;
  }
  pFrame->RecalcLayout();
  bar.UpdateWindow();
  CRect button;
  bar.GetItemRect(4, &button);
  const CPoint on = button.CenterPoint(), off(700, on.y);
  long nArea = 0, nMoves = 0;
  bool bOn = false;
  for (auto _ : state) {
    bOn = !bOn;
    CPoint pt = bOn ? on : off;
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    state.PauseTiming();
    CRect update;
    bar.GetUpdateRect(&update);
    nArea += update.Width() * update.Height();
    ++nMoves;
    state.ResumeTiming();
    bar.UpdateWindow();
  }
  state.counters["repainted_px"] = benchmark::Counter(static_cast<double>(nArea) / static_cast<double>(nMoves));
  state.counters["button_px"] = benchmark::Counter(button.Width() * button.Height());
  pFrame->DestroyWindow();
}
BENCHMARK(BM_FlatToolBarHover)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  backend::Install(backend::CreateHeadless());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
