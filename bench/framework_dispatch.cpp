// What the framework adds to a message: the way through AfxWndProc and the message map,
// the default path of a message without a handler, a temporary window object, and the
// update of a command routed along view, document, frame and application.
#include <benchmark/benchmark.h>

#include "backend/headless/HeadlessBackend.h"
#include "framework/CmdUI.h"
#include "framework/CreateContext.h"
#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/View.h"
#include "framework/WinApp.h"

namespace {

// A window with a message map of the size a program's windows have.
class MappedWnd : public CWnd {
 public:
  // The result depends on the argument, wParam 5 giving 6, so each reply differs from the last
  // when the sender counts up.
  LRESULT OnLast(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam + 1); }

 protected:
  afx_msg void OnSize(UINT, int, int) {}
  afx_msg void OnMove(int, int) {}
  // Default() lets the default procedure validate the window; an empty handler would leave it
  // invalid and WM_PAINT would keep coming.
  afx_msg void OnPaint() { Default(); }
  afx_msg void OnTimer(UINT) {}
  afx_msg void OnLButtonDown(UINT, CPoint) {}
  afx_msg void OnLButtonUp(UINT, CPoint) {}
  afx_msg void OnMouseMove(UINT, CPoint) {}
  afx_msg void OnKeyDown(UINT, UINT, UINT) {}
  afx_msg void OnChar(UINT, UINT, UINT) {}
  afx_msg void OnSetFocus(CWnd*) {}
  afx_msg void OnKillFocus(CWnd*) {}
  afx_msg BOOL OnSetCursor(CWnd*, UINT, UINT) { return TRUE; }
  DECLARE_MESSAGE_MAP()
};

// The WM_APP + 1 entry stands behind the twelve ON_WM entries, so a lookup reading from the top
// passes all of them first.
BEGIN_MESSAGE_MAP(MappedWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_MOVE()
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_SETCURSOR()
  ON_MESSAGE(WM_APP + 1, OnLast)
END_MESSAGE_MAP()

MappedWnd& Mapped() {
  // Created on the first call and shared by both message benchmarks. It is never deleted, so no
  // window is torn down during static destruction.
  static MappedWnd* pWnd = [] {
    auto* p = new MappedWnd;
    p->CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    return p;
  }();
  return *pWnd;
}

void BM_MappedMessage(benchmark::State& state) {
  HWND hWnd = Mapped().m_hWnd;
  WPARAM i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(hWnd, WM_APP + 1, i++, 0));
}
BENCHMARK(BM_MappedMessage);

// WM_APP + 2 has no entry in MappedWnd's map, so the search goes on to the base class before the
// message falls to the default procedure.
void BM_UnmappedMessageToDefault(benchmark::State& state) {
  HWND hWnd = Mapped().m_hWnd;
  for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(hWnd, WM_APP + 2, 0, 0));
}
BENCHMARK(BM_UnmappedMessageToDefault);

// The window comes straight from CreateWindowExA, so no CWnd is attached to it and FromHandle has
// to supply a temporary one. Emptying the temporary map in each pass matters: otherwise later
// passes would just find the object made by the first.
void BM_TemporaryObjectForAForeignWindow(benchmark::State& state) {
  HWND hWnd = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  for (auto _ : state) {
    benchmark::DoNotOptimize(CWnd::FromHandle(hWnd));
    CWnd::DeleteTempMap();
  }
  DestroyWindow(hWnd);
}
BENCHMARK(BM_TemporaryObjectForAForeignWindow);

class BenchDoc : public CDocument {
  DECLARE_DYNCREATE(BenchDoc)
};
IMPLEMENT_DYNCREATE(BenchDoc, CDocument)

class BenchView : public CView {
  // The frame creates the view from the runtime class in the create context, which needs dynamic
  // creation; the document is made with new.
  DECLARE_DYNCREATE(BenchView)

 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(BenchView, CView)

class BenchApp : public CWinApp {
 protected:
  afx_msg void OnUpdateAppCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
  afx_msg void OnAppCommand() {}
  DECLARE_MESSAGE_MAP()
};

// The number 44100 must match m_nID in the benchmark below, or the update finds no handler.
// OnAppCommand does not run there, as the loop only updates the command.
BEGIN_MESSAGE_MAP(BenchApp, CWinApp)
  ON_UPDATE_COMMAND_UI(44100, OnUpdateAppCommand)
  ON_COMMAND(44100, OnAppCommand)
END_MESSAGE_MAP()

// One command whose update handler is at the end of the route, the application.
void BM_UpdateRoutedToTheApplication(benchmark::State& state) {
  BenchApp app;
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(BenchView);
  context.m_pCurrentDoc = new BenchDoc;
  CFrameWnd* pFrame = new CFrameWnd;
  pFrame->Create(nullptr, "bench", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, nullptr, 0, &context);
  pFrame->InitialUpdateFrame(context.m_pCurrentDoc, FALSE);
  CCmdUI cmdUI;
  cmdUI.m_nID = 44100;
  for (auto _ : state) benchmark::DoNotOptimize(cmdUI.DoUpdate(pFrame, TRUE));
  // Destroying the window is the only cleanup: the frame is on the heap and, as usual in MFC,
  // deletes itself with its window, so a delete here would be a second one.
  pFrame->DestroyWindow();
}
BENCHMARK(BM_UpdateRoutedToTheApplication);

}  // namespace

int main(int argc, char** argv) {
  // The backend has to be in place before the benchmarks run, since they create windows.
  backend::Install(backend::CreateHeadless());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
