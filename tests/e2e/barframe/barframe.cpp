// A sample frame with a status bar and a toolbar that docks and floats, for the
// end-to-end test of docking on a real X server. At idle time it reports on stdout,
// one line each time something changed, where its toolbar is:
//   bar docked|floating <x> <y> <w> <h> client <x> <y>
// with the bar's and the frame's client area's screen positions; and each command a
// button runs as "command <id>".
#include <cstdio>
#include <string>

#include "barframe.h"
#include "framework/FrameWnd.h"
#include "framework/StatusBar.h"
#include "framework/ToolBar.h"
#include "framework/WinApp.h"

namespace {

class CSampleFrame : public CFrameWnd {
 public:
  CStatusBar m_wndStatusBar;
  CToolBar m_wndToolBar;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    static const UINT indicators[] = {ID_SEPARATOR};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 1)) return -1;
    if (!m_wndToolBar.Create(this) || !m_wndToolBar.LoadToolBar(IDR_SAMPLEBAR)) return -1;
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    m_wndToolBar.SetWindowText("Standard");
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return 0;
  }
  afx_msg void OnSample(UINT nID) {
    std::printf("command %u\n", nID);
    std::fflush(stdout);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSampleFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND_RANGE(ID_SAMPLE_0, ID_SAMPLE_9, OnSample)
END_MESSAGE_MAP()

class CSampleApp : public CWinApp {
 public:
  CSampleApp() : CWinApp("BarFrame") {}

  BOOL InitInstance() override {
    CSampleFrame* pFrame = new CSampleFrame;
    if (!pFrame->Create(nullptr, "Bar Sample", WS_OVERLAPPEDWINDOW, CRect(100, 100, 700, 500))) return FALSE;
    m_pMainWnd = pFrame;
    pFrame->ShowWindow(SW_SHOW);
    pFrame->UpdateWindow();
    return TRUE;
  }

  BOOL OnIdle(LONG lCount) override {
    BOOL bMore = CWinApp::OnIdle(lCount);
    if (lCount == 0) Report();
    return bMore;
  }

 private:
  void Report() {
    auto* pFrame = static_cast<CSampleFrame*>(m_pMainWnd);
    if (pFrame == nullptr || pFrame->m_wndToolBar.m_hWnd == nullptr) return;
    CRect rect;
    pFrame->m_wndToolBar.GetWindowRect(&rect);
    CPoint client(0, 0);
    pFrame->ClientToScreen(&client);
    char szLine[160];
    std::snprintf(szLine, sizeof szLine, "bar %s %d %d %d %d client %d %d",
                  pFrame->m_wndToolBar.IsFloating() ? "floating" : "docked", rect.left, rect.top, rect.Width(),
                  rect.Height(), client.x, client.y);
    if (m_strLast == szLine) return;
    m_strLast = szLine;
    std::printf("%s\n", szLine);
    std::fflush(stdout);
  }

  std::string m_strLast;
};

CSampleApp theApp;

}  // namespace

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
