// The message pane's worker over the main frame's status bar: the processor time one
// message's slide costs the worker thread (a fill and a line of text per frame, a sleep
// between frames), with the built-in glyphs and with FreeType. The wall time of a slide
// is its frames times the step time; the processor time should stay well under 10 ms.
#include <benchmark/benchmark.h>
#include <time.h>

#include "QuilletProgram.h"
#include "backend/headless/HeadlessBackend.h"
#include "gdi/FontEngine.h"

namespace {

double CpuMs(clockid_t clock) {
  timespec ts;
  clock_gettime(clock, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Program : QuilletProgram {
  Program() : QuilletProgram("panebench") { Pump(); }
  void Pump() {
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&m);
  }
  // Shows a message and waits for its slide to end; answers the processor time the
  // process spent meanwhile beyond this thread's own.
  double Slide(int n) {
    CString text;
    text.Format("%d ﾊﾞｲﾄのﾃｷｽﾄを 1 番目に挿入しました", n);
    double process = CpuMs(CLOCK_PROCESS_CPUTIME_ID), self = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    pFrame->SetMessageText(text);
    HANDLE hThread = pFrame->m_wndScrollPane.m_hThread;
    if (hThread != nullptr) ::WaitForSingleObject(hThread, INFINITE);
    double worker = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - process) - (CpuMs(CLOCK_THREAD_CPUTIME_ID) - self);
    Pump();
    return worker;
  }
};

void BM_SlideWorkerCpu(benchmark::State& state) {
  gdi::SetFontEngine(state.range(0) ? gdi::FontEngineKind::FreeType : gdi::FontEngineKind::Builtin);
  Program p;
  // The first slide realises the font.
  p.Slide(0);
  double total = 0;
  int n = 1;
  for (auto _ : state) {
    double start = CpuMs(CLOCK_MONOTONIC);
    total += p.Slide(n++);
    state.SetIterationTime((CpuMs(CLOCK_MONOTONIC) - start) / 1e3);
  }
  state.counters["worker_cpu_ms"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
  CRect rect;
  p.pFrame->m_wndScrollPane.GetClientRect(&rect);
  state.counters["frames"] = rect.Height() + 1;
  state.SetLabel(state.range(0) ? "FreeType" : "built-in glyphs");
}
BENCHMARK(BM_SlideWorkerCpu)->Arg(0)->Arg(1)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  backend::Install(backend::CreateHeadless());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
