// The history far beyond its usual size, through the program as it runs on the headless
// backend: a file of 1 000 000 texts of 110 bytes on average opened through the document
// and the view, and one of 10 000 000 texts of 20 bytes opened and scrolled; sorting,
// finding and saving the million; a 200 MiB text from another program captured through
// the clipboard and the view. Besides the time of each, the memory the history takes
// and the longest time the user-interface thread went without taking a message while
// the program's own loop ran the operation (another thread posts a message every
// millisecond, so a long gap is a stall the user would see).
//
// Targets: the million opens in under 0.3 s and takes under 1.3 x its bytes + 48 bytes
// an item; it sorts in under 1 s, finds nothing in under 100 ms and saves in under
// 200 ms; the 200 MiB capture stalls the loop under 50 ms and peaks under 1.5 x the
// text; no gap longer than 16 ms except the open.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "QuilletProgram.h"
#include "backend/headless/HeadlessBackend.h"
#include "base/mbstring.h"
#include "controls/scrollbarapi.h"
#include "controls/commdlgapi.h"
#include "framework/SingleDocTemplate.h"
#include "framework/StatusBar.h"

#include "history/QuilletDoc.h"
#include "listview/QuilletView.h"
#include "res/resource.h"
#include "shell/MainFrame.h"
#include "shell/QuilletApp.h"

namespace {

constexpr int kMillion = 1000000;
constexpr int kTenMillion = 10000000;

double Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// ---- Memory ----

double HeapInUse() {
  struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

// A field of /proc/self/status in bytes.
double StatusBytes(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
      return std::atof(line.c_str() + n + 1) * 1024;
  return -1;
}

long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Makes the peak resident size the current one.
void ResetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
}

// ---- History files ----

const char* const kWords[] = {"the", "clipboard", "holds", "a", "line", "of", "text", "copied", "from", "mail",
                              "会議は", "明日の", "十時から", "報告書", "関数が", "値を", "返す", "ｶﾀｶﾅ",
                              "meeting", "report", "function", "returns", "value", "key", "table"};

// A text of about `length` bytes, different for every i, never cut inside a character.
std::string MakeText(int i, int length) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%08d", i);
  std::string s = prefix;
  unsigned seed = static_cast<unsigned>(i) * 2654435761u;
  while (static_cast<int>(s.size()) < length) {
    seed = seed * 1103515245u + 12345u;
    s += ' ';
    s += kWords[(seed >> 8) % (sizeof kWords / sizeof kWords[0])];
  }
  size_t cut = 0;
  while (cut < static_cast<size_t>(length) && cut < s.size())
    cut += _ismbblead(static_cast<unsigned char>(s[cut])) ? 2 : 1;
  s.resize(std::min(cut, s.size()));
  return s;
}

void PutLength(std::string& out, size_t n) {
  auto put = [&](unsigned long long v, int bytes) {
    for (int k = 0; k < bytes; ++k) out += static_cast<char>(v >> (8 * k));
  };
  if (n < 255) {
    put(n, 1);
  } else if (n < 0xFFFE) {
    put(0xFF, 1);
    put(n, 2);
  } else {
    put(0xFF, 1);
    put(0xFFFF, 2);
    put(n, 4);
  }
}

struct HistoryFile {
  std::string path;
  int count = 0;
  double textBytes = 0;
};

// A history file of `count` texts made by `text`, written once per run.
HistoryFile WriteHistory(const char* name, int count, const std::function<std::string(int)>& text) {
  HistoryFile file;
  file.path = std::string("/tmp/") + name + "-" + std::to_string(getpid()) + ".qlt";
  file.count = count;
  std::string out;
  std::string header = "Quillet version 1.00";
  PutLength(out, header.size());
  out += header;
  out += '\xFF';
  out += '\xFF';
  for (int k = 0; k < 4; ++k) out += static_cast<char>(static_cast<unsigned>(count) >> (8 * k));
  for (int i = 0; i < count; ++i) {
    std::string s = text(i);
    PutLength(out, s.size());
    out += s;
    file.textBytes += static_cast<double>(s.size());
  }
  std::ofstream(file.path, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
  return file;
}

const HistoryFile& MillionFile() {
  // 20 to 200 bytes, 110 on average.
  static HistoryFile file =
      WriteHistory("million", kMillion, [](int i) { return MakeText((i * 7919) % kMillion, 20 + (i * 37) % 181); });
  return file;
}

const HistoryFile& TenMillionFile() {
  static HistoryFile file = WriteHistory("tenmillion", kTenMillion, [](int i) { return MakeText(i, 20); });
  return file;
}

struct Cleanup {
  ~Cleanup() {
    for (const char* name : {"million", "tenmillion"})
      unlink((std::string("/tmp/") + name + "-" + std::to_string(getpid()) + ".qlt").c_str());
  }
} g_cleanup;

// ---- The program ----

// Started as it starts, its settings in a folder of its own, the main window shown.
struct Program : QuilletProgram {
  Program() : QuilletProgram("millionbench") {
    pDoc = static_cast<CQuilletDoc*>(pView->GetDocument());
    pFrame->ShowWindow(SW_SHOWNORMAL);
    pFrame->UpdateWindow();
    if (backend::HeadlessBackend* pHeadless = backend::Headless()) pHeadless->SetIdleGrace(60000);
  }

  // An empty history with nothing to undo, as at the start.
  void Empty() {
    pView->ResetContent();
    pView->ClearHistory();
    pDoc->SetModifiedFlag(FALSE);
  }

  // The history holds the file's texts, opened again unless it does.
  void Hold(const HistoryFile& file) {
    if (pView->GetCount() == file.count) return;
    Empty();
    Open(file);
  }

  // Opens the file into an empty history and shows it; the seconds it took.
  double Open(const HistoryFile& file) {
    double t0 = Now();
    BOOL bOpened = pDoc->OnOpenDocument(file.path.c_str());
    pDoc->SetPathName(file.path.c_str(), FALSE);
    pFrame->UpdateWindow();
    pView->UpdateWindow();
    double t = Now() - t0;
    return bOpened && pView->GetCount() == file.count ? t : -1;
  }

  CQuilletDoc* pDoc = nullptr;
};

Program* g_pProgram = nullptr;

Program& TheProgram() {
  if (g_pProgram == nullptr) g_pProgram = new Program;
  return *g_pProgram;
}

// The program's loop, as the application runs it, until `done`: the longest time
// between two messages taken, in seconds. Another thread posts a message to a window of
// its own every millisecond, so the queue never stays empty for long; the gaps are
// measured where each of those messages is handled, so that a loop of the program's
// own inside one message (a modal one, a work apart) counts with its messages.
struct GapClock {
  double last = 0;
  double longest = 0;
  void Tick() {
    double now = Now();
    longest = std::max(longest, now - last);
    last = now;
  }
} g_gaps;

LRESULT CALLBACK TickProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_APP) g_gaps.Tick();
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND TickWindow() {
  static HWND hwnd = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = TickProc;
    wc.lpszClassName = "MillionBenchTick";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "MillionBenchTick", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  }();
  return hwnd;
}

// How often the loop has done idle work.
long g_nIdleTimes = 0;

struct LoopRun {
  double longestGap = 0;
  double total = 0;
  bool done = false;
};

LoopRun RunLoopUntil(Program& p, const std::function<bool()>& done, double timeout) {
  HWND hTick = TickWindow();
  std::atomic<bool> stop{false};
  std::thread ticker([&] {
    while (!stop.load()) {
      PostMessageA(hTick, WM_APP, 0, 0);
      timespec ts{0, 1000000};
      nanosleep(&ts, nullptr);
    }
  });
  LoopRun run;
  CWinApp& app = p.app;
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  double start = Now(), last = start;
  g_gaps = GapClock{start, 0};
  while (!(run.done = done()) && last - start < timeout) {
    MSG msg;
    while (bIdle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
      if (++g_nIdleTimes, !app.OnIdle(lIdleCount++)) bIdle = FALSE;
    if (!app.PumpMessage()) break;
    if (app.IsIdleMessage(&app.m_msgCur)) {
      bIdle = TRUE;
      lIdleCount = 0;
    }
    g_gaps.Tick();
    last = g_gaps.last;
  }
  run.total = last - start;
  run.longestGap = g_gaps.longest;
  stop = true;
  ticker.join();
  // What the ticker left behind.
  MSG msg;
  while (::PeekMessageA(&msg, hTick, WM_APP, WM_APP, PM_REMOVE)) {
  }
  return run;
}

void ReportLoop(benchmark::State& state, const LoopRun& run) {
  if (!run.done) state.SkipWithError("the operation did not end within the time allowed");
  state.SetIterationTime(run.total);
  state.counters["longest_gap_ms"] = run.longestGap * 1000;
}

CString MessagePane(Program& p) { return p.pFrame->m_wndStatusBar.GetPaneText(0); }

// ---- The million ----

void BM_OpenMillion(benchmark::State& state) {
  Program& p = TheProgram();
  const HistoryFile& file = MillionFile();
  double heapPerItem = 0, rssPerItem = 0, seconds = 0;
  bool first = true;
  for (auto _ : state) {
    p.Empty();
    // The memory goes back to the system, so that each open takes it afresh as the
    // program's first open does; with the argument 1 it stays, which leaves the cost of
    // the open's own work.
    if (state.range(0) == 0) malloc_trim(0);
    double heap = HeapInUse(), rss = StatusBytes("VmRSS");
    long faults = PageFaults();
    double t = p.Open(file);
    if (t < 0) {
      state.SkipWithError("the file did not open whole");
      return;
    }
    state.SetIterationTime(t);
    seconds = t;
    if (first) {
      heapPerItem = (HeapInUse() - heap) / file.count;
      rssPerItem = (StatusBytes("VmRSS") - rss) / file.count;
      state.counters["page_faults"] = static_cast<double>(PageFaults() - faults);
      first = false;
    }
  }
  double bytesPerItem = file.textBytes / file.count;
  state.counters["text_bytes_per_item"] = bytesPerItem;
  // The allocator's figure leaves out the texts, which come from pools of their own: the
  // resident size is the one that counts.
  state.counters["heap_per_item"] = heapPerItem;
  state.counters["rss_per_item"] = rssPerItem;
  state.counters["target_per_item"] = 1.3 * bytesPerItem + 48;
  state.counters["rss_MiB"] = rssPerItem * file.count / 1048576;
  state.counters["last_s"] = seconds;
}
BENCHMARK(BM_OpenMillion)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The list box filled from the million texts, as after the file was read: the part of
// the open that is the list box's.
void BM_FillListBoxMillion(benchmark::State& state) {
  Program& p = TheProgram();
  const HistoryFile& file = MillionFile();
  p.Hold(file);
  for (auto _ : state) {
    state.PauseTiming();
    p.pView->GetListBox().ResetContent();
    state.ResumeTiming();
    p.pView->FillListBox();
  }
  if (p.pView->GetListBox().GetCount() != file.count) state.SkipWithError("the list box does not show the list");
}
BENCHMARK(BM_FillListBoxMillion)->Iterations(5)->Unit(benchmark::kMillisecond);

// The undoable sort as the user asks for it, through the program's loop.
void BM_SortMillion(benchmark::State& state) {
  Program& p = TheProgram();
  const HistoryFile& file = MillionFile();
  for (auto _ : state) {
    state.PauseTiming();
    p.Empty();
    p.Open(file);
    DWORD nChanges = p.pView->GetChangeCount();
    state.ResumeTiming();
    p.pFrame->PostMessage(WM_COMMAND, state.range(0) ? ID_EDIT_SORT_ASCENDING : ID_EDIT_SORT_DESCENDING);
    ReportLoop(state, RunLoopUntil(p, [&] { return p.pView->GetChangeCount() != nChanges; }, 60));
  }
}
BENCHMARK(BM_SortMillion)->Arg(1)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The sort of the list itself, without the copy the undoable command keeps.
void BM_SortStringsMillion(benchmark::State& state) {
  Program& p = TheProgram();
  const HistoryFile& file = MillionFile();
  for (auto _ : state) {
    state.PauseTiming();
    p.Empty();
    p.Open(file);
    state.ResumeTiming();
    p.pView->SortStrings(TRUE);
  }
}
BENCHMARK(BM_SortStringsMillion)->Iterations(1)->Unit(benchmark::kMillisecond);

// The find dialog's request for a text no item holds: every item is tried.
void BM_FindNothingInMillion(benchmark::State& state) {
  Program& p = TheProgram();
  const HistoryFile& file = MillionFile();
  p.Hold(file);
  static const UINT nFindMessage = ::RegisterWindowMessageA(FINDMSGSTRING);
  // Starting with a byte few texts hold, or with a letter most hold many times.
  char szRare[] = "履歴 of nothing", szCommon[] = "the text nothing holds";
  char* szWhat = state.range(1) ? szCommon : szRare;
  FINDREPLACEA record{};
  record.lStructSize = sizeof record;
  record.Flags = FR_DOWN | FR_FINDNEXT | static_cast<DWORD>(state.range(0));
  record.lpstrFindWhat = szWhat;
  for (auto _ : state) {
    p.pFrame->SetMessageText("");
    p.pView->PostMessage(nFindMessage, 0, reinterpret_cast<LPARAM>(&record));
    ReportLoop(state, RunLoopUntil(p, [&] { return MessagePane(p) == "見つかりませんでした"; }, 60));
  }
}
BENCHMARK(BM_FindNothingInMillion)
    ->ArgsProduct({{0, FR_MATCHCASE}, {0, 1}})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// File Save as the user asks for it, of the million as read from the file (0) and after
// it was sorted (1), which puts the texts far from their order in memory.
void BM_SaveMillion(benchmark::State& state) {
  Program& p = TheProgram();
  const HistoryFile& file = MillionFile();
  if (state.range(0)) {
    p.Empty();
    p.Open(file);
    p.pView->SortStrings(TRUE);
  } else {
    p.Hold(file);
  }
  std::string path = p.dir + "/saved.qlt";
  // Gone, the file would be asked for a name again.
  std::ofstream(path).put('x');
  p.pDoc->SetPathName(path.c_str(), FALSE);
  for (auto _ : state) {
    p.pDoc->SetModifiedFlag(TRUE);
    p.pFrame->SetMessageText("");
    p.pFrame->PostMessage(WM_COMMAND, ID_FILE_SAVE);
    ReportLoop(state, RunLoopUntil(p, [&] { return MessagePane(p) == "ﾌｧｲﾙを保存しました"; }, 60));
  }
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || st.st_size < static_cast<off_t>(file.textBytes))
    state.SkipWithError("the file was not saved whole");
  unlink(path.c_str());
  // The next benchmark finds the file's order again.
  if (state.range(0)) p.Empty();
}
BENCHMARK(BM_SaveMillion)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- A 200 MiB text from another program ----

void BM_Capture200MiB(benchmark::State& state) {
  Program& p = TheProgram();
  backend::HeadlessBackend* pHeadless = backend::Headless();
  constexpr size_t kSize = 200u * 1024 * 1024;
  std::string text;
  text.reserve(kSize);
  // Another program's text comes as UTF-8.
  for (int line = 0; text.size() < kSize; ++line) text += mbcs::Utf8FromAnsi(MakeText(line, 100)) + "\n";
  // Cut at a character: the end of the last one is made of letters.
  size_t nCut = kSize;
  while (nCut > 0 && (static_cast<unsigned char>(text[nCut]) & 0xC0) == 0x80) --nCut;
  text.resize(nCut);
  text.resize(kSize, 'x');
  // A short history in front of it, so that the figures are the text's own.
  p.Empty();
  for (int i = 0; i < 1000; ++i) p.pView->AddString(MakeText(i, 110).c_str());
  // The other program's copy lives in this process too: made once here, it stays out
  // of the figures, which count the text transferred and what the program does with it.
  pHeadless->SetClipboardText(text);
  double peak = 0, held = 0;
  for (auto _ : state) {
    // The text before goes out of the history and off the clipboard first, so that
    // letting it go is not counted.
    p.pView->DeleteString(0);
    pHeadless->ClearClipboardFromOutside();
    RunLoopUntil(p, [&] { return false; }, 0.1);
    // Different every time, so that each is a new text.
    text[0] = static_cast<char>('A' + state.iterations() % 26);
    int nBefore = p.pView->GetCount();
    malloc_trim(0);
    double rss = StatusBytes("VmRSS");
    ResetPeak();
    pHeadless->SetClipboardFromOutside(text);
    LoopRun run = RunLoopUntil(p, [&] { return p.pView->GetCount() == nBefore + 1; }, 60);
    // What the program keeps once it is done with the text.
    RunLoopUntil(p, [&] { return false; }, 0.3);
    ReportLoop(state, run);
    peak = StatusBytes("VmHWM") - rss;
    malloc_trim(0);
    held = StatusBytes("VmRSS") - rss;
  }
  state.counters["peak_x_text"] = peak / kSize;
  state.counters["held_x_text"] = held / kSize;
  // Nothing of it is left for the benchmarks after this one.
  p.pView->DeleteString(0);
  pHeadless->ClearClipboardFromOutside();
  RunLoopUntil(p, [&] { return false; }, 0.1);
}
BENCHMARK(BM_Capture200MiB)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Ten million ----

void BM_OpenTenMillion(benchmark::State& state) {
  Program& p = TheProgram();
  const HistoryFile& file = TenMillionFile();
  for (auto _ : state) {
    p.Empty();
    malloc_trim(0);
    double rss = StatusBytes("VmRSS");
    double t = p.Open(file);
    if (t < 0) {
      state.SkipWithError("the file did not open whole");
      return;
    }
    state.SetIterationTime(t);
    state.counters["rss_per_item"] = (StatusBytes("VmRSS") - rss) / file.count;
    state.counters["text_bytes_per_item"] = file.textBytes / file.count;
  }
}
BENCHMARK(BM_OpenTenMillion)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Keys, the wheel and the scroll bar over the ten million, one step at a time through
// the loop, each until the list is painted and the status panes brought up to date: the
// selection goes to the end and pages up, the wheel turns, the bar pages down and goes
// to the top.
void BM_ScrollTenMillion(benchmark::State& state) {
  Program& p = TheProgram();
  const HistoryFile& file = TenMillionFile();
  p.Hold(file);
  HWND hList = p.pView->m_hWnd;
  ::SetFocus(hList);
  struct Step {
    UINT msg;
    WPARAM wParam;
  };
  std::vector<Step> steps = {{WM_KEYDOWN, VK_END}};
  for (int i = 0; i < 20; ++i) steps.push_back({WM_KEYDOWN, VK_PRIOR});
  for (int i = 0; i < 20; ++i) steps.push_back({WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA)});
  for (int i = 0; i < 10; ++i) steps.push_back({WM_VSCROLL, SB_PAGEDOWN});
  steps.push_back({WM_VSCROLL, SB_TOP});
  double longest = 0, slowest = 0;
  for (auto _ : state) {
    p.pView->GetListBox().SetCurSel(0);
    double total = 0;
    for (const Step& step : steps) {
      long nIdle = g_nIdleTimes;
      p.pView->PostMessage(step.msg, step.wParam);
      LoopRun run = RunLoopUntil(p, [&] {
        MSG msg;
        return g_nIdleTimes > nIdle && !::PeekMessageA(&msg, hList, 0, 0, PM_NOREMOVE) &&
               !::GetUpdateRect(hList, nullptr, FALSE);
      }, 60);
      if (!run.done) state.SkipWithError("a step did not end within the time allowed");
      total += run.total;
      longest = std::max(longest, run.longestGap);
      slowest = std::max(slowest, run.total);
    }
    state.SetIterationTime(total);
  }
  state.counters["longest_gap_ms"] = longest * 1000;
  state.counters["slowest_step_ms"] = slowest * 1000;
  state.counters["steps"] = static_cast<double>(steps.size());
  state.counters["selection"] = p.pView->GetListBox().GetCurSel();
  state.counters["top"] = p.pView->GetListBox().GetTopIndex();
}
BENCHMARK(BM_ScrollTenMillion)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  backend::Install(backend::CreateHeadless());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The frame's own threads (the message pane's) end with its windows, before the
  // process does.
  if (g_pProgram != nullptr) g_pProgram->pFrame->DestroyWindow();
  return 0;
}
