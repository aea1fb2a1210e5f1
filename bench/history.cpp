// The history at its largest: 100000 texts of 400 to 600 bytes (about 50 MB) opened from
// and saved to a history file, inserted into without a duplicate, sorted, and what each
// item costs in memory; and 100000 texts of 50 to 200 bytes captured into and searched.
// Opening, saving and sorting should each take well under a second; an insert or a
// capture a few microseconds; a search of the whole history well under 100 ms.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "base/mbstring.h"
#include "framework/CreateContext.h"
#include "framework/FrameWnd.h"
#include "framework/WinApp.h"

#include "commands/CmdDragListView.h"
#include "controls/commdlgapi.h"
#include "history/QuilletDoc.h"
#include "listview/QuilletView.h"
#include "user/clipboardapi.h"

namespace {

constexpr int kTexts = 100000;

// Texts of 400 to 600 bytes, all different, a mix of single- and double-byte
// characters, in no order.
const std::vector<CString>& Texts() {
  static std::vector<CString>* pTexts = [] {
    auto* p = new std::vector<CString>;
    for (int i = 0; i < kTexts; ++i) {
      CString s;
      s.Format("%06d ", (i * 7919) % kTexts);
      int nLength = 400 + (i * 37) % 201;
      while (s.GetLength() < nLength) s += (i % 3 == 0) ? "クリップボード" : "clipboard text ";
      p->push_back(s.Left(nLength));
    }
    return p;
  }();
  return *pTexts;
}

// Texts of 50 to 200 bytes, as most copied texts are: all different, mixed single- and
// double-byte characters, in no order.
const std::vector<CString>& ShortTexts() {
  static std::vector<CString>* pTexts = [] {
    auto* p = new std::vector<CString>;
    const char* pieces[] = {"Clipboard history ", "クリップボードの履歴", "text 42, ", "日本語テキスト ", "ｶﾀｶﾅ "};
    for (int i = 0; i < kTexts; ++i) {
      CString s;
      s.Format("%06d ", (i * 7919) % kTexts);
      int nLength = 50 + (i * 37) % 151;
      for (int k = i; s.GetLength() < nLength; k += 3) s += pieces[k % 5];
      // Never cut inside a double-byte character.
      int nCut = 0;
      while (nCut < nLength) nCut += _ismbblead(static_cast<unsigned char>(s[nCut])) ? 2 : 1;
      p->push_back(s.Left(nCut));
    }
    return p;
  }();
  return *pTexts;
}

// The view of the program's history in a frame, over a document, with an undo buffer
// that never asks before a delete-all.
struct History {
  explicit History(CRuntimeClass* pViewClass = RUNTIME_CLASS(CCmdDragListView)) {
    CCreateContext context;
    context.m_pNewViewClass = pViewClass;
    pDoc = new CQuilletDoc;
    context.m_pCurrentDoc = pDoc;
    pFrame = new CFrameWnd;
    pFrame->Create(nullptr, "bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, nullptr, 0, &context);
    pFrame->InitialUpdateFrame(pDoc, FALSE);
    pView = static_cast<CCmdDragListView*>(pFrame->GetActiveView());
    pView->m_history.SetLimit(0xFFFFFFFF);
  }
  ~History() { pFrame->DestroyWindow(); }
  void Fill(const std::vector<CString>& texts = Texts()) {
    pView->ResetContent();
    for (const CString& text : texts) pView->AddString(text);
  }

  CWinApp app;
  CFrameWnd* pFrame;
  CQuilletDoc* pDoc;
  CCmdDragListView* pView;
};

// A folder of its own for the file, removed when the program ends.
struct TempFolder {
  TempFolder() {
    char szDir[] = "/tmp/historybenchXXXXXX";
    if (mkdtemp(szDir) != nullptr) dir = szDir;
    path = dir + "/history.qlt";
  }
  ~TempFolder() {
    unlink(path.c_str());
    rmdir(dir.c_str());
  }
  std::string dir = "/tmp";
  std::string path;
};

const std::string& FilePath() {
  static TempFolder folder;
  return folder.path;
}

void BM_SaveHistory(benchmark::State& state) {
  History history;
  history.Fill();
  for (auto _ : state) benchmark::DoNotOptimize(history.pDoc->OnSaveDocument(FilePath().c_str()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 50000000);
}
BENCHMARK(BM_SaveHistory)->Unit(benchmark::kMillisecond);

void BM_OpenHistory(benchmark::State& state) {
  History history;
  history.Fill();
  history.pDoc->OnSaveDocument(FilePath().c_str());
  for (auto _ : state) {
    state.PauseTiming();
    history.pView->ResetContent();
    state.ResumeTiming();
    benchmark::DoNotOptimize(history.pDoc->OnOpenDocument(FilePath().c_str()));
  }
  if (history.pView->GetCount() != kTexts) state.SkipWithError("the file did not open whole");
}
BENCHMARK(BM_OpenHistory)->Unit(benchmark::kMillisecond);

// A new text at the top of a full history, through the undoable insert; the undo
// takes it out again.
void BM_InsertNewText(benchmark::State& state) {
  History history;
  history.Fill();
  CString text = "a text that the history does not hold yet";
  for (auto _ : state) {
    benchmark::DoNotOptimize(history.pView->InsertText(0, text));
    history.pView->m_history.Undo(1);
  }
}
BENCHMARK(BM_InsertNewText)->Unit(benchmark::kMicrosecond);

// The unique check alone, for a text the history does not hold: the index answers it
// without a walk.
void BM_UniqueCheckOfANewText(benchmark::State& state) {
  History history;
  history.Fill();
  CString text = Texts().front() + "!";
  for (auto _ : state) benchmark::DoNotOptimize(history.pView->FindExactText(text));
}
BENCHMARK(BM_UniqueCheckOfANewText);

// The text of the last item inserted again: the walk to the equal item.
void BM_InsertTextOfTheLastItem(benchmark::State& state) {
  History history;
  history.Fill();
  CString text = Texts().back();
  for (auto _ : state) benchmark::DoNotOptimize(history.pView->InsertText(0, text));
}
BENCHMARK(BM_InsertTextOfTheLastItem)->Unit(benchmark::kMicrosecond);

void BM_SortHistory(benchmark::State& state) {
  History history;
  for (auto _ : state) {
    state.PauseTiming();
    history.Fill();
    state.ResumeTiming();
    history.pView->SortStrings(state.range(0) != 0);
  }
}
BENCHMARK(BM_SortHistory)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void SetClipboardText(const CString& text) {
  HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(text.GetLength()) + 1);
  std::memcpy(::GlobalLock(h), static_cast<LPCTSTR>(text), static_cast<size_t>(text.GetLength()) + 1);
  ::GlobalUnlock(h);
  ::OpenClipboard(nullptr);
  ::EmptyClipboard();
  ::SetClipboardData(CF_TEXT, h);
  ::CloseClipboard();
}

// The capture of a new text into the full history: the clipboard read, the unique
// check, the insert at the top, its status message and undo step; the undo that takes
// it out again is counted too.
void BM_CaptureNewText(benchmark::State& state) {
  History history(RUNTIME_CLASS(CQuilletView));
  history.Fill(ShortTexts());
  CQuilletView* pView = static_cast<CQuilletView*>(history.pView);
  // Out of the chain, so that writing the clipboard here is no capture yet.
  pView->m_clipboardHook.LeaveChain();
  SetClipboardText("a text that another program has just copied");
  for (auto _ : state) {
    pView->OnClipboardChange();
    pView->m_history.Undo(1);
  }
  if (pView->GetCount() != kTexts) state.SkipWithError("the capture was not undone");
}
BENCHMARK(BM_CaptureNewText)->Unit(benchmark::kMicrosecond);

// A search that matches nothing, so that every item is tried: upper-cased first unless
// case matters.
void BM_FindText(benchmark::State& state) {
  History history(RUNTIME_CLASS(CQuilletView));
  history.Fill(ShortTexts());
  CQuilletView* pView = static_cast<CQuilletView*>(history.pView);
  DWORD dwFlags = FR_DOWN | static_cast<DWORD>(state.range(0));
  CString text = "履歴 of nothing";
  for (auto _ : state) benchmark::DoNotOptimize(pView->FindText(text, 500, dwFlags));
  if (pView->FindText(ShortTexts().back(), -1, dwFlags) != kTexts - 1) state.SkipWithError("the last text was not found");
}
BENCHMARK(BM_FindText)->Arg(0)->Arg(FR_MATCHCASE)->Unit(benchmark::kMillisecond);

// Heap bytes per item beyond the text itself, which the string list and the list box
// share.
void BM_MemoryPerItem(benchmark::State& state) {
  History history;
  size_t nTextBytes = 0;
  for (const CString& text : Texts()) nTextBytes += static_cast<size_t>(text.GetLength());
  for (auto _ : state) {
    history.pView->ResetContent();
    size_t before = mallinfo2().uordblks;
    // Copies of the texts, as the program gets them from a file or the clipboard.
    for (const CString& text : Texts()) history.pView->AddString(CString(static_cast<LPCTSTR>(text)));
    size_t after = mallinfo2().uordblks;
    state.counters["overhead_per_item"] =
        (static_cast<double>(after - before) - static_cast<double>(nTextBytes)) / kTexts;
    state.counters["text_bytes_per_item"] = static_cast<double>(nTextBytes) / kTexts;
  }
}
BENCHMARK(BM_MemoryPerItem)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  backend::Install(backend::CreateHeadless());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
