// The main frame's status panes at idle time over the largest history, 100000 texts of
// 400 to 600 bytes. The total pane reads the running total the view keeps; the item
// pane finds the selected text only after the list or the selection changed: an idle
// time without a change should cost a few microseconds, the first one after a change
// selecting deep in the list a fraction of a millisecond.
#include <benchmark/benchmark.h>

#include "QuilletProgram.h"
#include "backend/headless/HeadlessBackend.h"
#include "framework/StatusBar.h"

namespace {

constexpr int kTexts = 100000;

// The program over the largest history.
struct Program : QuilletProgram {
  Program() : QuilletProgram("framebench") {
    pView->m_bModifyDoc = FALSE;
    for (int i = 0; i < kTexts; ++i) {
      CString s;
      s.Format("%06d ", i);
      int nLength = 400 + (i * 37) % 201;
      while (s.GetLength() < nLength) s += (i % 3 == 0) ? "クリップボード" : "clipboard text ";
      pView->AddString(s.Left(nLength));
    }
  }
};

Program& TheProgram() {
  static Program* p = new Program;
  return *p;
}

// All three information panes, as one idle time updates them; the argument is the
// selected item (-1 for none).
void BM_IdlePaneUpdate(benchmark::State& state) {
  Program& p = TheProgram();
  p.pView->GetListBox().SetCurSel(static_cast<int>(state.range(0)));
  for (auto _ : state) p.pFrame->m_wndStatusBar.OnUpdateCmdUI(p.pFrame, FALSE);
  benchmark::DoNotOptimize(p.pFrame->m_wndStatusBar.GetPaneText(3));
}
BENCHMARK(BM_IdlePaneUpdate)->Arg(-1)->Arg(0)->Arg(kTexts / 2)->Arg(kTexts - 1)->Unit(benchmark::kMicrosecond);

// The first idle time after a change of the list: the selected text is looked up again.
void BM_IdlePaneUpdateAfterAChange(benchmark::State& state) {
  Program& p = TheProgram();
  p.pView->GetListBox().SetCurSel(kTexts - 1);
  for (auto _ : state) {
    state.PauseTiming();
    p.pView->InsertString(0, "changed");
    p.pView->DeleteString(0);
    state.ResumeTiming();
    p.pFrame->m_wndStatusBar.OnUpdateCmdUI(p.pFrame, FALSE);
  }
}
BENCHMARK(BM_IdlePaneUpdateAfterAChange)->Unit(benchmark::kMicrosecond);

// The whole idle time of the program, menus and bars included.
void BM_IdleTime(benchmark::State& state) {
  Program& p = TheProgram();
  p.pView->GetListBox().SetCurSel(kTexts - 1);
  for (auto _ : state) p.app.OnIdle(0);
}
BENCHMARK(BM_IdleTime)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  backend::Install(backend::CreateHeadless());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
