#include "SampleApp.h"

#include <cstdio>

#include "ChildFrame.h"
#include "MainFrame.h"
#include "TextDoc.h"
#include "TextView.h"
#include "base/mbstring.h"
#include "framework/MultiDocTemplate.h"
#include "resource.h"

CSampleApp::CSampleApp() : CWinApp("MdiSample") {}

BOOL CSampleApp::InitInstance() {
  m_pTextTemplate = new CMultiDocTemplate(IDR_TEXTTYPE, RUNTIME_CLASS(CTextDoc), RUNTIME_CLASS(CChildFrame),
                                          RUNTIME_CLASS(CTextView));
  AddDocTemplate(m_pTextTemplate);
  m_pMemoTemplate = new CMultiDocTemplate(IDR_MEMOTYPE, RUNTIME_CLASS(CMemoDoc), RUNTIME_CLASS(CChildFrame),
                                          RUNTIME_CLASS(CTextView));
  AddDocTemplate(m_pMemoTemplate);
  CMainFrame* pFrame = new CMainFrame;
  if (!pFrame->LoadFrame(IDR_MAINFRAME)) return FALSE;
  m_pMainWnd = pFrame;
  pFrame->MoveWindow(60, 40, 720, 520);
  pFrame->ShowWindow(SW_SHOW);
  pFrame->UpdateWindow();
  for (int i = 0; i < 3; ++i) m_pTextTemplate->OpenDocumentFile(nullptr);
  return TRUE;
}

BOOL CSampleApp::OnIdle(LONG lCount) {
  BOOL bMore = CWinApp::OnIdle(lCount);
  if (lCount == 0) Report();
  return bMore;
}

namespace {

CString Center(const RECT& r) {
  CString s;
  s.Format(" %d %d", static_cast<int>((r.left + r.right) / 2), static_cast<int>((r.top + r.bottom) / 2));
  return s;
}

// Where a window's maximize button lies on the screen: its caption's middle row asked
// from the right.
bool MaximizeButton(HWND hWnd, POINT* pt) {
  RECT r;
  ::GetWindowRect(hWnd, &r);
  int y = r.top + ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYCAPTION) / 2;
  for (int x = r.right - 1; x > r.left; --x)
    if (::SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTMAXBUTTON) {
      *pt = POINT{x - 4, y};
      return true;
    }
  return false;
}

}  // namespace

void CSampleApp::Report() {
  auto* pFrame = static_cast<CMDIFrameWnd*>(m_pMainWnd);
  if (pFrame == nullptr || pFrame->m_hWndMDIClient == nullptr) return;
  BOOL bMaximized = FALSE;
  CMDIChildWnd* pActive = pFrame->MDIGetActive(&bMaximized);
  CString strTitle = "-";
  if (pActive != nullptr) pActive->GetWindowText(strTitle);
  int nChildren = 0;
  for (HWND hChild = ::GetWindow(pFrame->m_hWndMDIClient, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    ++nChildren;
  CString strLine;
  strLine.Format("active %s maximized %d iconic %d children %d",
                 mbcs::Utf8FromAnsi(static_cast<LPCTSTR>(strTitle)).c_str(), bMaximized ? 1 : 0,
                 pActive != nullptr && pActive->IsIconic() ? 1 : 0, nChildren);
  POINT pt;
  if (pActive != nullptr && !bMaximized && !pActive->IsIconic() && MaximizeButton(pActive->m_hWnd, &pt)) {
    CString strAt;
    strAt.Format(" maxbutton %d %d", static_cast<int>(pt.x), static_cast<int>(pt.y));
    strLine += strAt;
  }
  // The maximized child's buttons, the last three items of the frame's menu bar.
  HMENU hMenu = ::GetMenu(pFrame->m_hWnd);
  int nItems = hMenu != nullptr ? ::GetMenuItemCount(hMenu) : 0;
  if (bMaximized && nItems >= 3 && ::GetMenuItemID(hMenu, nItems - 1) == SC_CLOSE) {
    strLine += " buttons";
    for (int i = nItems - 3; i < nItems; ++i) {
      RECT r;
      ::GetMenuItemRect(pFrame->m_hWnd, hMenu, static_cast<UINT>(i), &r);
      strLine += Center(r);
    }
  }
  if (strLine == m_strLast) return;
  m_strLast = strLine;
  std::printf("%s\n", static_cast<LPCTSTR>(strLine));
  std::fflush(stdout);
}

CSampleApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
