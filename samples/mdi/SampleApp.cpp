/*
 * Starts the MDI sample and writes its state to standard output as text lines. InitInstance
 * registers two document templates, creates the frame and opens three documents. From then on the
 * idle loop calls Report, which prints one line about the active child and the menu bar when that
 * line has changed, while the frame calls ReportPopup and ReportPopupsClosed for its menus.
 * Coordinates are printed in screen pixels.
 */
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
  // AddDocTemplate hands the template to the application; the member only keeps it in reach for
  // opening documents later.
  m_pTextTemplate = new CMultiDocTemplate(IDR_TEXTTYPE, RUNTIME_CLASS(CTextDoc), RUNTIME_CLASS(CChildFrame),
                                          RUNTIME_CLASS(CTextView));
  AddDocTemplate(m_pTextTemplate);
  m_pMemoTemplate = new CMultiDocTemplate(IDR_MEMOTYPE, RUNTIME_CLASS(CMemoDoc), RUNTIME_CLASS(CChildFrame),
                                          RUNTIME_CLASS(CTextView));
  AddDocTemplate(m_pMemoTemplate);
  CMainFrame* pFrame = new CMainFrame;
  if (!pFrame->LoadFrame(IDR_MAINFRAME)) return FALSE;
  // Report finds the frame through this member and does nothing while it is null.
  m_pMainWnd = pFrame;
  pFrame->MoveWindow(60, 40, 720, 520);
  pFrame->ShowWindow(SW_SHOW);
  pFrame->UpdateWindow();
  for (int i = 0; i < 3; ++i) m_pTextTemplate->OpenDocumentFile(nullptr);
  return TRUE;
}

BOOL CSampleApp::OnIdle(LONG lCount) {
  BOOL bMore = CWinApp::OnIdle(lCount);
  // Only on the first idle pass after messages were handled, when their effects are in place.
  if (lCount == 0) Report();
  return bMore;
}

namespace {

CString Center(const RECT& r) {
  CString s;
  // Integer midpoints: left 10 and right 31 give 20. The leading space lets the result be appended
  // to a line as it is.
  s.Format(" %d %d", static_cast<int>((r.left + r.right) / 2), static_cast<int>((r.top + r.bottom) / 2));
  return s;
}

// Where a window's maximize button lies on the screen: its caption's middle row asked
// from the right.
bool MaximizeButton(HWND hWnd, POINT* pt) {
  RECT r;
  ::GetWindowRect(hWnd, &r);
  int y = r.top + ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYCAPTION) / 2;
  // The first hit from the right is the button's last column, so the point is moved 4 pixels in to
  // lie on the button: a hit at 500 gives 496.
  for (int x = r.right - 1; x > r.left; --x)
    if (::SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTMAXBUTTON) {
      *pt = POINT{x - 4, y};
      return true;
    }
  return false;
}

}  // namespace

void CSampleApp::Report() {
  auto* pFrame = static_cast<CMainFrame*>(m_pMainWnd);
  if (pFrame == nullptr || pFrame->m_hWndMDIClient == nullptr) return;
  BOOL bMaximized = FALSE;
  CMDIChildWnd* pActive = pFrame->MDIGetActive(&bMaximized);
  CString strTitle = "-";
  if (pActive != nullptr) pActive->GetWindowText(strTitle);
  int nChildren = 0;
  for (HWND hChild = ::GetWindow(pFrame->m_hWndMDIClient, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    ++nChildren;
  CString strLine;
  // The title is converted to UTF-8 here, because the finished line is printed without further
  // conversion.
  strLine.Format("active %s maximized %d iconic %d children %d",
                 mbcs::Utf8FromAnsi(static_cast<LPCTSTR>(strTitle)).c_str(), bMaximized ? 1 : 0,
                 pActive != nullptr && pActive->IsIconic() ? 1 : 0, nChildren);
  POINT pt;
  if (pActive != nullptr && !bMaximized && !pActive->IsIconic() && MaximizeButton(pActive->m_hWnd, &pt)) {
    CString strAt;
    strAt.Format(" maxbutton %d %d", static_cast<int>(pt.x), static_cast<int>(pt.y));
    strLine += strAt;
  }
  // The maximized child's buttons and icon in the menu bar.
  CSampleMenuBar& bar = pFrame->m_wndMenuBar;
  // Takes the rectangle by value, so the element's own stays in client coordinates.
  auto onScreen = [&bar](CRect r) {
    bar.ClientToScreen(&r);
    return Center(r);
  };
  const CChildButtonsElement* pButtons = bar.ChildButtons();
  const CChildIconElement* pIcon = bar.ChildIcon();
  if (pButtons != nullptr && pIcon != nullptr && !(pButtons->state & MES_HIDDEN) && !(pIcon->state & MES_HIDDEN)) {
    strLine += " buttons";
    for (int i : {CChildButtonsElement::kMinimize, CChildButtonsElement::kRestore, CChildButtonsElement::kClose})
      strLine += onScreen(pButtons->buttonRects[i]);
    strLine += " icon" + onScreen(pIcon->rect);
  }
  const CRect window = bar.TitleRect("ウィンドウ(&W)");
  // The window field is printed even without such a title, as -1 -1, so the fields after it keep
  // their places.
  strLine += " window" + (window.IsRectEmpty() ? CString(" -1 -1") : onScreen(window));
  strLine += ::GetMenu(pFrame->m_hWnd) != nullptr ? " framemenu 1" : " framemenu 0";
  // Idle passes come often; an unchanged state prints nothing.
  if (strLine == m_strLast) return;
  m_strLast = strLine;
  std::printf("%s\n", static_cast<LPCTSTR>(strLine));
  // Output to a pipe is buffered in blocks, so without this a reading program would wait for the
  // line.
  std::fflush(stdout);
}

void CSampleApp::ReportPopup(HMENU hMenu, BOOL bSysMenu) {
  CString strLine = bSysMenu ? "popup sys" : "popup menu";
  for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
    const UINT nState = ::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION);
    // Cleared for each item, so an item without text does not repeat the one before.
    char text[256] = "";
    if (!(nState & MF_SEPARATOR)) ::GetMenuStringA(hMenu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    // For a separator between two items, the second checked, the line reads "popup menu Open | - |
    // Wrap *".
    strLine += i == 0 ? " " : " | ";
    strLine += (nState & MF_SEPARATOR) ? "-" : text;
    if (nState & MF_CHECKED) strLine += " *";
  }
  std::printf("%s\n", mbcs::Utf8FromAnsi(static_cast<LPCTSTR>(strLine)).c_str());
  std::fflush(stdout);
}

void CSampleApp::ReportPopupsClosed() {
  std::printf("closed\n");
  std::fflush(stdout);
}

// Constructed before main runs, which is how AfxWinMain finds the application object.
CSampleApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
