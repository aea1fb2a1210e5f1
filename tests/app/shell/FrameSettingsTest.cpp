// The settings the frame applies at its first activation: the defaults when the file is
// missing or damaged, the nearest bound for a value edited out of its range, and the
// program's own file beside its executable, whatever the current directory.
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameTest.h"
#include "controls/listboxapi.h"
#include "controls/prshtapi.h"
#include "history/QuilletDoc.h"
#include "listview/QuilletView.h"
#include "res/resource.h"
#include "shell/GeneralOptionPage.h"
#include "shell/ViewOptionPage.h"
#include "user/metricsapi.h"

namespace {

// The settings text without the sections of the bars' layout, "[<ini>-Bar0]"...
std::string WithoutBarSections(const std::string& text, const std::string& ini) {
  std::string out;
  bool skipping = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The newline belongs to the line, and a last line without one ends with the text. Either way
    // end lies beyond start, so the loop moves on.
    end = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(start, end - start);
    // Only a section header changes the state, so the lines under a dropped header go with it
    // until the next header. The rfind from position 0 is a test for a prefix: "[<ini>-Bar0]"
    // starts skipping and "[View]" stops it.
    if (!line.empty() && line[0] == '[') skipping = line.rfind("[" + ini + "-", 0) == 0;
    if (!skipping) out += line;
    start = end;
  }
  return out;
}

using frametest::FrameTest;

// What the running program shows of its settings.
struct Applied {
  UINT timer;
  UINT undoLimit;
  int screens;
  BOOL fullDrag;
  CSize snap;
  int fontSize;
  std::string face;
  // Compares every field, so a single setting applied wrongly fails the whole comparison.
  bool operator==(const Applied& o) const {
    return timer == o.timer && undoLimit == o.undoLimit && screens == o.screens && fullDrag == o.fullDrag &&
           snap == o.snap && fontSize == o.fontSize && face == o.face;
  }
};

// Lets the test framework print both sides of a failed comparison by field name instead of as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Applied& a) {
  return os << "{timer " << a.timer << ", undo " << a.undoLimit << ", screens " << a.screens << ", full drag "
            << a.fullDrag << ", snap " << a.snap.cx << "x" << a.snap.cy << ", font " << a.fontSize << " " << a.face
            << "}";
}

// Reads the live frame, view and font, not the settings file, so a value that was read but not
// applied is noticed. The frame must have an active view.
Applied AppliedBy(CMainFrame* frame) {
  Applied a{};
  a.timer = frame->m_nAutoSaveTimer;
  auto* view = static_cast<CQuilletView*>(frame->GetActiveView());
  a.undoLimit = view->m_history.m_nLimit;
  // Turns pixels back into screens. The division drops any remainder, so only whole screens are
  // told apart.
  a.screens = static_cast<int>(view->SendMessage(LB_GETHORIZONTALEXTENT)) / GetSystemMetrics(SM_CXSCREEN);
  a.fullDrag = frame->m_fullDragger.m_bValid;
  a.snap = frame->m_fullDragger.m_sizeSnap;
  a.fontSize = frame->m_nFontSize;
  LOGFONT lf{};
  // If the font cannot be described, face stays empty and does not match an expected "system".
  if (frame->m_font.GetObject(sizeof lf, &lf)) a.face = lf.lfFaceName;
  return a;
}

// A timer of 0 means that no automatic save is running. The snap is a 15 by 15 grid.
const Applied kDefaults{0, 64 * 1024, 2, TRUE, CSize(15, 15), 0, "system"};

class FrameSettings : public FrameTest {};

TEST_F(FrameSettings, AMissingOrDamagedFileGivesTheDefaults) {
  // There are zero bytes inside, so the case below passes the length from sizeof, less the
  // terminator. Measured as a C string it would end after the first 8 bytes.
  static const char kRandom[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe[General";
  struct Case {
    const char* name;
    std::string ini;  // empty: no file
  } cases[] = {
      {"no file", ""},
      {"random bytes", std::string(kRandom, sizeof kRandom - 1)},
      {"broken lines", "[General\nAutoSave=1\n=5\nUndoBufSize\nView]\nFullDrag=0\nFormat\nFontSize=12\n"},
      {"other sections", "[general2]\nAutoSave=1\n[Views]\nSnap=0\n"},
      {"empty values", "[General]\nAutoSave=\nUndoBufSize=\n[Format]\nFontFace=\nFontSize=\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the previous case left, without which the case with no file would read old
    // settings. The new file has to be in place before Restart.
    unlink(IniPath().c_str());
    if (!c.ini.empty()) apptest::WriteFile(IniPath(), c.ini);
    Restart();
    EXPECT_EQ(AppliedBy(Frame()), kDefaults);
    EXPECT_FALSE(Frame()->GetExStyle() & WS_EX_TOPMOST);
  }
}

TEST_F(FrameSettings, ValuesEditedOutOfTheirRangesCountAsTheNearestBound) {
  // Each value misses its range on one side: 7 and 2 for switches count as 1, an undo buffer of
  // 5000 as 1024 KB, a width of -4 as 0, a snap of 99 as 30, and a font size of -12 as 0.
  Start("[General]\nAutoSave=7\nAutoSavePerSec=0\nUndoBufSize=5000\nHScrollSize=-4\n"
        "[View]\nFullDrag=-1\nSnap=2\nSnapSize=99\n[Format]\nFontSize=-12\n");
  EXPECT_EQ(AppliedBy(Frame()), (Applied{1, 1024 * 1024, 0, TRUE, CSize(30, 30), 0, "system"}));
  // The option pages pick up the settings as they are constructed, so they must arrive at the same
  // bounds as the frame; otherwise the dialog would show values that are not in force.
  CGeneralOptionPage general;
  EXPECT_EQ(general.m_bAutoSave, 1);
  EXPECT_EQ(general.m_nAutoSavePerSec, 1u);
  EXPECT_EQ(general.m_nUndoBufSize, 1024u);
  EXPECT_EQ(general.m_nHScrollSize, 0u);
  CViewOptionPage view;
  EXPECT_EQ(view.m_bFullDrag, 1);
  EXPECT_EQ(view.m_bSnap, 1);
  EXPECT_EQ(view.m_nSnapSize, 30);
  // An interval of none would save without end: it is one minute.
  Fill({"text"});
  std::string path = dir_.File("bound.qlt");
  apptest::WriteFile(path, "");
  // Gives the document a file for the automatic save to write to. FALSE keeps the path out of the
  // recent file list.
  Doc()->SetPathName(path.c_str(), FALSE);
  // Exactly one minute in milliseconds, the lower bound of the interval, so the timer is due once.
  script::Advance(60000);
  script::Pump();
  EXPECT_NE(apptest::ReadFile(path).find("text"), std::string::npos);

  // A font size no list could use, and one that would overflow in tenths of a point.
  for (const char* size : {"5000", "400000000"}) {
    apptest::WriteFile(IniPath(), std::string("[Format]\nFontSize=") + size + "\n");
    Restart();
    // The size is held in tenths of a point, so 9990 is 999 points. Unbounded, 400000000 times ten
    // is 4000000000, more than the 2147483647 a 32-bit int can hold.
    EXPECT_EQ(Frame()->m_nFontSize, 9990) << size;
  }
}

// The program's own start-up: its settings file lies beside the executable.
class FrameSettingsBesideTheExecutable : public ::testing::Test {
 protected:
  void SetUp() override {
    script::Headless().ClearScript();
    apptest::EmptyTheClipboard();
    // The frame applies its settings only at the first activation, and this flag is global, so an
    // earlier test in the same process would have used it up.
    g_bFirstActivation = TRUE;
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    ASSERT_GT(n, 0);
    std::string exe(path, static_cast<size_t>(n));
    ini_ = exe.substr(0, exe.rfind('/') + 1) + "Quillet.ini";
    // The file lies in the real folder of the test program, so its content is kept here and
    // TearDown puts it back, or deletes the file if there was none.
    hadIni_ = access(ini_.c_str(), F_OK) == 0;
    if (hadIni_) saved_ = apptest::ReadFile(ini_);
    char cwd[4096];
    cwd_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
    ASSERT_EQ(chdir(elsewhere_.Path().c_str()), 0);
  }
  void TearDown() override {
    // app_ is still null if SetUp or the test stopped before making it.
    if (app_ && app_->m_pMainWnd != nullptr) app_->m_pMainWnd->DestroyWindow();
    script::Pump();
    MSG m;
    while (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    CWnd::DeleteTempMap();
    // The program is gone before the settings file is restored, so nothing it writes at its end
    // can land on top of the restored content.
    app_.reset();
    if (hadIni_)
      apptest::WriteFile(ini_, saved_);
    else
      unlink(ini_.c_str());
    ASSERT_EQ(chdir(cwd_.c_str()), 0);
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  // Null when there is no main window or it is of another class, which the test asserts against
  // before using it.
  CMainFrame* Frame() { return DYNAMIC_DOWNCAST(CMainFrame, app_->m_pMainWnd); }

  apptest::TempDir elsewhere_;
  std::string ini_, saved_, cwd_;
  bool hadIni_ = false;
  std::unique_ptr<CQuilletApp> app_;
};

TEST_F(FrameSettingsBesideTheExecutable, TheSettingsGoBackToTheFileTheyCameFrom) {
  apptest::WriteFile(ini_,
                     "[General]\nAutoSave=1\nAutoSavePerSec=4\nUndoBufSize=16\nHScrollSize=3\n"
                     "[View]\nFullDrag=0\nSnap=0\nSnapSize=8\n");
  app_ = std::make_unique<CQuilletApp>();
  // Opened in the temporary folder before the start, which keeps this test's journal away from the
  // executable's folder.
  ASSERT_TRUE(app_->m_journal.Open(elsewhere_.Path().c_str()));
  ASSERT_TRUE(app_->InitInstance());
  ASSERT_NE(Frame(), nullptr);
  script::Pump();
  // With Snap=0 the grid is 0 by 0, whatever SnapSize says. The undo buffer of 16 KB becomes 16 *
  // 1024 bytes.
  EXPECT_EQ(AppliedBy(Frame()), (Applied{1, 16 * 1024, 3, FALSE, CSize(0, 0), 0, "system"}));

  // Changed in the options, and the font written on close.
  frametest::Inside([](HWND sheet) {
    // Runs while the options sheet is up, so it is registered before the command that opens it.
    // Return then accepts the sheet with the new interval.
    frametest::Retype(GetDlgItem(PropSheet_GetCurrentPageHwnd(sheet), IDC_AUTOSAVE_INTERVAL), "9");
    script::Key(VK_RETURN);
  });
  Frame()->SendMessage(WM_COMMAND, ID_EDIT_OPTIONS);
  script::Pump();
  Frame()->SendMessage(WM_CLOSE);
  script::Pump();
  EXPECT_EQ(app_->m_pMainWnd, nullptr);
  // The bars' layout is kept in sections named after the settings file.
  std::string written = apptest::ReadFile(ini_);
  EXPECT_NE(written.find("[" + ini_ + "-Summary]\nBars="), std::string::npos);
  // The interval has gone from 4 to 9 and the other six values are as they were, including the
  // SnapSize of 8 that was not in use. The bar sections are taken out first and only their
  // presence is checked above.
  EXPECT_EQ(WithoutBarSections(written, ini_),
            "[General]\nAutoSave=1\nAutoSavePerSec=9\nUndoBufSize=16\nHScrollSize=3\n"
            "AppWindow=0,0\nAppWindowSize=768,576\nMaximizeApp=0\nMinimizeApp=0\nHideApp=0\nTopMostApp=0\n"
            "[View]\nFullDrag=0\nSnap=0\nSnapSize=8\n[Format]\nFontFace=system\nFontSize=0\n");
  // Nothing may have been written to the current directory, which SetUp moved to the temporary
  // folder.
  EXPECT_NE(access(elsewhere_.File("Quillet.ini").c_str(), F_OK), 0);
}

}  // namespace
