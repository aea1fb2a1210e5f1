/*
 * Drives the framework's file, font, find and file-name dialogs on a headless backend and checks
 * what they hand back. Keys and callbacks are queued before DoModal, because that call returns
 * only once the dialog has closed; the dialog's own message loop works through the queue. The
 * callbacks note what the open dialog shows in locals, which are compared afterwards. The find
 * dialog is modeless, so its test pumps messages through Loop and collects the owner's
 * notifications in a handler.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "controls/CommonDialogIds.h"
#include "controls/comboboxapi.h"
#include "controls/listboxapi.h"
#include "framework/DocManager.h"
#include "framework/FileDialog.h"
#include "framework/FrameworkIds.h"
#include "framework/FrameworkStrings.h"
#include "framework/FindReplaceDialog.h"
#include "framework/FontDialog.h"
#include "framework/WinApp.h"

namespace {

std::string TextOf(HWND hwnd) {
  char text[256] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// Sends each byte as a key of its own, with 'A' as the virtual key throughout and the real
// character beside it. A multi-byte character would be split, so the texts typed here are plain
// ASCII.
void Type(const std::string& text) {
  for (char c : text) script::Key('A', std::string(1, c));
}

void AltKey(UINT vk) {
  script::KeyDown(VK_MENU);
  script::Key(vk);
  script::KeyUp(VK_MENU);
}

// The active window is looked up when the callback runs, not when it is queued, so it is the
// dialog opened in the meantime.
void Inside(std::function<void(HWND active)> inside) {
  script::Headless().ScriptRun([inside] { inside(GetActiveWindow()); });
}

// The items of a list box, or of a combo box's list.
std::vector<std::string> ListItems(HWND list, bool combo = false) {
  std::vector<std::string> out;
  int n = static_cast<int>(SendMessageA(list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    // LB_GETTEXT and CB_GETLBTEXT are told no buffer size, so an item has to fit in 255 bytes and
    // its terminator.
    char text[256] = "";
    SendMessageA(list, combo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    out.push_back(text);
  }
  return out;
}

class FrameworkDialogCommon : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    owner_ = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 600, 450);
    script::Pump();
  }
  void TearDown() override {
    testwin::DestroyAll();
    CWnd::DeleteTempMap();
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  // The program's loop: every message passes the thread's PreTranslateMessage.
  void Loop() {
    backend::HeadlessBackend& h = script::Headless();
    MSG m;
    for (;;) {
      while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (app_.PreTranslateMessage(&m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
      // The message queue is drained here; with no script step pending either, the work is done
      // and the caller can check results.
      if (h.ScriptPending() == 0) break;
      h.Wait(0, "the program's loop");
    }
  }
  CWinApp app_{"Quillet"};
  HWND owner_ = nullptr;
};

TEST_F(FrameworkDialogCommon, TheFileDialogTakesTheBarFilterAndAnswersWithThePathsParts) {
  char root[] = "/tmp/fwfileXXXXXX";
  ASSERT_TRUE(mkdtemp(root));
  std::string folder = root;
  std::string files[] = {folder + "/old.qlt", folder + "/note.txt"};
  for (const std::string& f : files)
    if (FILE* fp = std::fopen(f.c_str(), "w")) std::fclose(fp);

  // The filter holds pairs of label and pattern and ends with a double bar. The first pattern is
  // in force at the start, so of the two files made above just old.qlt is listed, and the default
  // extension turns the typed report into report.qlt.
  CFileDialog dlg(FALSE, "qlt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  "Quillet(*.qlt)|*.qlt|すべてのファイル(*.*)|*.*||", CWnd::FromHandle(owner_));
  dlg.m_ofn.lpstrInitialDir = root;
  std::vector<std::string> types, entries;
  HWND owner = nullptr;
  Inside([&](HWND d) {
    owner = GetWindow(d, GW_OWNER);
    types = ListItems(GetDlgItem(d, cmb1), true);
    entries = ListItems(GetDlgItem(d, lst1));
    Type("report");
    script::Key(VK_RETURN);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(owner, owner_);
  EXPECT_EQ(types, (std::vector<std::string>{"Quillet(*.qlt)", "すべてのファイル(*.*)"}));
  EXPECT_EQ(entries, std::vector<std::string>{"old.qlt"});
  EXPECT_EQ(dlg.GetPathName(), CString((folder + "/report.qlt").c_str()));
  EXPECT_EQ(dlg.GetFileName(), CString("report.qlt"));
  EXPECT_EQ(dlg.GetFileExt(), CString("qlt"));
  EXPECT_EQ(dlg.GetFileTitle(), CString("report"));
  EXPECT_FALSE(dlg.GetReadOnlyPref());

  CFileDialog open(TRUE, nullptr, "old.qlt");
  open.m_ofn.lpstrInitialDir = root;
  script::Key(VK_ESCAPE);
  EXPECT_EQ(open.DoModal(), IDCANCEL);
  // A failed dialog would give IDCANCEL too; an extended error of 0 tells that this one was
  // cancelled.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  for (const std::string& f : files) unlink(f.c_str());
  rmdir(root);
}

TEST_F(FrameworkDialogCommon, TheFontDialogRoundTripsItsLogFont) {
  LOGFONTA lf{};
  std::strcpy(lf.lfFaceName, "ＭＳ ゴシック");
  // A negative height is the character height in pixels: 14 * 72 / 96 = 10.5 points, which the
  // size box shows and GetSize gives in tenths as 105.
  lf.lfHeight = -14;
  lf.lfWeight = FW_BOLD;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  CFontDialog dlg(&lf);
  std::string size;
  Inside([&](HWND d) {
    size = TextOf(GetDlgItem(d, edt3));
    script::Key(VK_RETURN);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(size, "10.5");
  EXPECT_EQ(dlg.GetSize(), 105);
  EXPECT_EQ(dlg.m_lf.lfHeight, -14);
  EXPECT_EQ(dlg.GetFaceName(), CString("ＭＳ ゴシック"));
  EXPECT_TRUE(dlg.IsBold());
  EXPECT_FALSE(dlg.IsItalic());
  EXPECT_EQ(dlg.GetWeight(), FW_BOLD);
  LOGFONTA out{};
  dlg.GetCurrentFont(&out);
  EXPECT_EQ(std::memcmp(&out, &dlg.m_lf, sizeof out), 0);

  CFontDialog typed;
  Inside([&](HWND) {
    AltKey('S');
    // Lands in the size box reached with Alt+S: 12 points are 120 tenths, and 12 * 96 / 72 = 16
    // pixels makes the height -16.
    Type("12");
    script::Key(VK_RETURN);
  });
  ASSERT_EQ(typed.DoModal(), IDOK);
  EXPECT_EQ(typed.GetSize(), 120);
  EXPECT_EQ(typed.m_lf.lfHeight, -16);
}

// Global because it is read after the dialog object is gone; it is cleared before each dialog is
// made.
bool g_findDeleted = false;

class CWatchedFind : public CFindReplaceDialog {
 public:
  ~CWatchedFind() override { g_findDeleted = true; }
};

// A snapshot taken during the notification, since the dialog is deleted before the checks run.
// Afterwards pDialog is only compared as an address, never followed.
struct FindNotice {
  CFindReplaceDialog* pDialog;
  bool findNext, down, matchCase, wholeWord, terminating;
  std::string what;
};

TEST_F(FrameworkDialogCommon, TheFindDialogTellsItsOwnerAndDeletesItself) {
  UINT message = RegisterWindowMessageA(FINDMSGSTRING);
  std::vector<FindNotice> notices;
  testwin::SetHandler([&](HWND hwnd, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
    if (hwnd != owner_ || msg != message) return false;
    CFindReplaceDialog* p = CFindReplaceDialog::GetNotifier(lParam);
    notices.push_back({p, p->FindNext() != FALSE, p->SearchDown() != FALSE, p->MatchCase() != FALSE,
                       p->MatchWholeWord() != FALSE, p->IsTerminating() != FALSE,
                       static_cast<const char*>(p->GetFindString())});
    return true;
  });
  g_findDeleted = false;
  // Has to come from new, as the dialog deletes itself when its window goes; the handle is kept in
  // hFind for the same reason.
  auto* pFind = new CWatchedFind;
  ASSERT_TRUE(pFind->Create(TRUE, "abc", nullptr, FR_DOWN, CWnd::FromHandle(owner_)));
  HWND hFind = pFind->m_hWnd;
  ASSERT_TRUE(hFind);
  EXPECT_EQ(CWnd::FromHandlePermanent(hFind), pFind);
  Loop();
  EXPECT_EQ(GetFocus(), GetDlgItem(hFind, edt1));
  // Each key passes PreTranslateMessage, and so the dialog manager.
  AltKey('C');
  script::Key(VK_RETURN);
  Loop();
  AltKey('W');
  AltKey('U');
  // Moves to the text field, where xy replaces abc. Whole words and upward search are set by now,
  // so Alt+F sends them with the second notice.
  AltKey('N');
  Type("xy");
  AltKey('F');
  Loop();
  script::Key(VK_ESCAPE);
  Loop();
  ASSERT_EQ(notices.size(), 3u);
  for (const FindNotice& n : notices) EXPECT_EQ(n.pDialog, pFind);
  EXPECT_TRUE(notices[0].findNext);
  EXPECT_TRUE(notices[0].down);
  EXPECT_TRUE(notices[0].matchCase);
  EXPECT_FALSE(notices[0].wholeWord);
  EXPECT_EQ(notices[0].what, "abc");
  EXPECT_TRUE(notices[1].findNext);
  EXPECT_FALSE(notices[1].down);
  EXPECT_TRUE(notices[1].wholeWord);
  EXPECT_EQ(notices[1].what, "xy");
  EXPECT_TRUE(notices[2].terminating);
  EXPECT_FALSE(notices[2].findNext);
  EXPECT_FALSE(IsWindow(hFind));
  EXPECT_TRUE(g_findDeleted);
  // The handler refers to locals of this test, so it is removed before they go out of scope.
  testwin::SetHandler(nullptr);

  g_findDeleted = false;
  // A failed Create deletes the object as well, so pOrphan must be neither used nor deleted
  // afterwards.
  auto* pOrphan = new CWatchedFind;
  EXPECT_FALSE(pOrphan->Create(TRUE, "x", nullptr, FR_DOWN, nullptr));  // no owner: no dialog
  EXPECT_TRUE(g_findDeleted);
}

TEST_F(FrameworkDialogCommon, TheDocumentManagerAsksForFileNamesWithTheFileDialog) {
  char root[] = "/tmp/fwpromptXXXXXX";
  ASSERT_TRUE(mkdtemp(root));
  std::string want = std::string(root) + "/history.qlt";
  CDocManager manager;
  CString name;
  std::string title;
  Inside([&](HWND d) {
    title = TextOf(d);
    Type(want);
    script::Key(VK_RETURN);
  });
  EXPECT_TRUE(manager.DoPromptFileName(name, AFX_IDS_SAVEFILE, 0, FALSE, nullptr));
  EXPECT_EQ(name, CString(want.c_str()));
  CString saveTitle;
  AfxLoadFrameworkString(AFX_IDS_SAVEFILE, saveTitle);
  EXPECT_EQ(title, std::string(static_cast<LPCTSTR>(saveTitle)));
  script::Key(VK_ESCAPE);
  CString none;
  EXPECT_FALSE(manager.DoPromptFileName(none, AFX_IDS_OPENFILE, 0, TRUE, nullptr));
  rmdir(root);
}

}  // namespace
