// The main frame's status panes at idle time over the largest history, 100000 texts of
// 400 to 600 bytes. The total pane reads the running total the view keeps; the item
// pane finds the selected text only after the list or the selection changed: an idle
// time without a change should cost a few microseconds, the first one after a change
// selecting deep in the list a fraction of a millisecond.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "backend/headless/HeadlessBackend.h"
#include "framework/SingleDocTemplate.h"
#include "framework/StatusBar.h"

#include "history/QuilletDoc.h"
#include "listview/QuilletView.h"
#include "res/resource.h"
#include "shell/MainFrame.h"
#include "shell/QuilletApp.h"

namespace {

constexpr int kTexts = 100000;

// The program started as it starts, its settings in a file of its own.
struct Program {
  Program() {
    char szDir[] = "/tmp/framebenchXXXXXX";
    if (mkdtemp(szDir) != nullptr) dir = szDir;
    ini = dir + "/Quillet.ini";
    std::free(const_cast<char*>(app.m_pszProfileName));
    app.m_pszProfileName = ::strdup(ini.c_str());
    app.AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CQuilletDoc), RUNTIME_CLASS(CMainFrame),
                                              RUNTIME_CLASS(CQuilletView)));
    app.OnFileNew();
    pFrame = static_cast<CMainFrame*>(app.m_pMainWnd);
    pView = static_cast<CQuilletView*>(pFrame->GetActiveView());
    pView->m_bModifyDoc = FALSE;
    for (int i = 0; i < kTexts; ++i) {
      CString s;
      s.Format("%06d ", i);
      int nLength = 400 + (i * 37) % 201;
      while (s.GetLength() < nLength) s += (i % 3 == 0) ? "クリップボード" : "clipboard text ";
      pView->AddString(s.Left(nLength));
    }
  }
  ~Program() {
    pFrame->DestroyWindow();
    unlink(ini.c_str());
    rmdir(dir.c_str());
  }

  std::string dir = "/tmp";
  std::string ini;
  CQuilletApp app;
  CMainFrame* pFrame = nullptr;
  CQuilletView* pView = nullptr;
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
