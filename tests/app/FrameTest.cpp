/*
 * Starts the whole program inside a test and ends it again, with its settings in a file that
 * outlasts a restart. Start writes that file before the application reads it; TearDown and Restart
 * destroy the main window and then let Quit clear what is left in the queue. Frame, Doc and View
 * look their objects up at each call, because a restart replaces them, and Doc and View need a
 * running program.
 */
#include "FrameTest.h"

#include <cstdlib>
#include <cstring>

#include "controls/listboxapi.h"
#include "framework/CommandLineInfo.h"
#include "framework/SingleDocTemplate.h"
#include "history/QuilletDoc.h"
#include "listview/QuilletView.h"
#include "res/resource.h"

namespace frametest {

void Inside(std::function<void(HWND active)> inside) {
  // The active window is looked up when the script reaches this step, not when it is queued; the
  // function is copied, so it may outlive the caller's.
  script::Headless().ScriptRun([inside] { inside(GetActiveWindow()); });
}

std::string TextOf(HWND hwnd) {
  char text[1024] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

void ClickOn(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  script::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void Retype(HWND edit, const std::string& utf8) {
  // Focus and selection are scripted as well, so they wait for the steps queued before them, such
  // as one that opens the dialog.
  script::Headless().ScriptRun([edit] {
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
  });
  script::Key(VK_DELETE);
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The first byte tells how long the character is: 0xC3 starts two bytes and 0xE3 three, so
    // each key press carries one whole character.
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    script::Key('A', utf8.substr(i, n));
    i += n;
  }
}

TestApp::TestApp(const std::string& ini) {
  std::free(const_cast<char*>(m_pszProfileName));
  m_pszProfileName = ::strdup(ini.c_str());
}

BOOL TestApp::Start(CCommandLineInfo* pCmdInfo) {
  // The names the framework's start gives the program: its title is the tray icon's tip.
  char name[] = "Quillet";
  char* argv[] = {name, nullptr};
  AfxWinInit(1, argv, SW_SHOWNORMAL);
  LoadStdProfileSettings(4);
  AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CQuilletDoc), RUNTIME_CLASS(CMainFrame),
                                        RUNTIME_CLASS(CQuilletView)));
  CCommandLineInfo newInfo;
  if (!StartHistory(pCmdInfo != nullptr ? *pCmdInfo : newInfo) || m_pMainWnd == nullptr) return FALSE;
  m_pMainWnd->UpdateWindow();
  m_pMainWnd->DragAcceptFiles(TRUE);
  return TRUE;
}

FrameTest::FrameTest() : app_(std::make_unique<TestApp>(dir_.File("Quillet.ini"))) {}

void FrameTest::SetUp() {
  script::Headless().ClearScript();
  apptest::EmptyTheClipboard();
  // A global outlasts the application object, so it is set again for each start.
  g_bFirstActivation = TRUE;
}

void FrameTest::TearDown() {
  if (app_->m_pMainWnd != nullptr) app_->m_pMainWnd->DestroyWindow();
  Quit();
  script::Headless().ClearScript();
  // Timers of this test are gone; the next starts from a settled clock.
  script::Headless().AdvanceClock(2000);
}

void FrameTest::Quit() {
  script::Pump();
  MSG m;
  // A WM_QUIT left in the queue would end the message loop of the next start at once.
  while (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  CWnd::DeleteTempMap();
}

void FrameTest::Restart() {
  if (app_->m_pMainWnd != nullptr) app_->m_pMainWnd->DestroyWindow();
  Quit();
  // One application object at a time: the old one goes first.
  app_.reset();
  app_ = std::make_unique<TestApp>(IniPath());
  g_bFirstActivation = TRUE;
  // A null text leaves the settings file alone, so the new program reads what the old one saved.
  Start(nullptr);
}

void FrameTest::Start(const char* ini) {
  if (ini != nullptr) apptest::WriteFile(IniPath(), ini);
  ASSERT_TRUE(app_->Start());
  script::Pump();
  ASSERT_NE(Frame(), nullptr);
}

// Null when there is no main window or it is of another class.
CMainFrame* FrameTest::Frame() const { return DYNAMIC_DOWNCAST(CMainFrame, app_->m_pMainWnd); }

CQuilletDoc* FrameTest::Doc() const { return static_cast<CQuilletDoc*>(Frame()->GetActiveDocument()); }

CQuilletView* FrameTest::View() const { return static_cast<CQuilletView*>(Frame()->GetActiveView()); }

void FrameTest::Idle() { app_->OnIdle(0); }

std::string FrameTest::Pane(int index) {
  Idle();
  return static_cast<LPCTSTR>(Frame()->m_wndStatusBar.GetPaneText(index));
}

void FrameTest::Fill(const std::vector<std::string>& texts) {
  BOOL modifyDoc = View()->m_bModifyDoc;
  // Keeps the additions from marking the document modified; the earlier value returns afterwards.
  View()->m_bModifyDoc = FALSE;
  for (const std::string& t : texts) View()->AddString(CString(t.data(), static_cast<int>(t.size())));
  View()->m_bModifyDoc = modifyDoc;
}

// Selecting from code sends no LBN_SELCHANGE, so handlers of that notification do not run.
void FrameTest::Select(int index) { View()->GetListBox().SetCurSel(index); }

}  // namespace frametest
