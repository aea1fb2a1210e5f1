// The program's start: the settings file beside the executable, the document template,
// the command line, and the settings the view applies when it is made.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppTest.h"
#include "Child.h"
#include "base/Module.h"
#include "controls/listboxapi.h"
#include "framework/DocTemplate.h"
#include "framework/RecentFileList.h"
#include "history/QuilletDoc.h"
#include "listview/QuilletView.h"
#include "shell/MainFrame.h"
#include "shell/QuilletApp.h"

namespace {

using Texts = std::vector<std::string>;

// The result keeps its final slash, so a file name can be appended directly: "/a/b/prog" gives
// "/a/b/". readlink writes no terminator, so the string is built from the returned length. If the
// link cannot be read the result is empty, since rfind then gives npos and npos + 1 is 0.
std::string ExecutableDirectory() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string exe(path, n > 0 ? static_cast<size_t>(n) : 0);
  return exe.substr(0, exe.rfind('/') + 1);
}

std::string WindowText(CWnd* wnd) {
  CString text;
  wnd->GetWindowText(text);
  return static_cast<LPCTSTR>(text);
}

// Runs the real CQuilletApp from a temporary current directory. Members are destroyed in reverse
// order, so app_ goes before the folder that holds its journal.
class AppStartup : public ::testing::Test {
 protected:
  void SetUp() override {
    script::Headless().ClearScript();
    apptest::EmptyTheClipboard();
    char cwd[4096];
    // If the directory cannot be read, "/" gives TearDown somewhere to go back to.
    cwd_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
    // Started from elsewhere: the settings must not follow the current directory.
    ASSERT_EQ(chdir(elsewhere_.Path().c_str()), 0);
    // Tests run side by side: each keeps its journal in a folder of its own.
    ASSERT_TRUE(app_.m_journal.Open(elsewhere_.Path().c_str()));
  }
  void TearDown() override {
    // The pointer is null when a test's start failed before making a window.
    if (app_.m_pMainWnd != nullptr) app_.m_pMainWnd->DestroyWindow();
    // The main window's end asks the loop to end; no loop runs here.
    MSG m;
    // Takes only WM_QUIT off the queue. Left there, it would end the first message loop of a later
    // test in this process.
    while (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    script::Pump();
    CWnd::DeleteTempMap();
    // Leaves the temporary folder before elsewhere_ is destroyed along with the fixture.
    ASSERT_EQ(chdir(cwd_.c_str()), 0);
    script::Headless().ClearScript();
  }

  // Usable only after InitInstance has made the main window. The casts are unchecked, which is why
  // the first test confirms the classes with IsKindOf before it relies on them.
  CQuilletDoc* Doc() {
    CFrameWnd* frame = static_cast<CFrameWnd*>(app_.m_pMainWnd);
    return static_cast<CQuilletDoc*>(frame->GetActiveDocument());
  }
  CQuilletView* View() { return static_cast<CQuilletView*>(static_cast<CFrameWnd*>(app_.m_pMainWnd)->GetActiveView()); }

  apptest::TempDir elsewhere_;
  std::string cwd_;
  CQuilletApp app_;
};

TEST_F(AppStartup, StartsANewHistoryWithTheSettingsBesideTheExecutable) {
  // The clipboard is filled before the start, because the new history takes its first text from
  // there.
  apptest::SetClipboardText("copied");
  ASSERT_TRUE(app_.InitInstance());
  // An absolute path is expected although SetUp moved the current directory elsewhere, which a
  // bare file name would have followed.
  EXPECT_EQ(std::string(app_.m_pszProfileName), ExecutableDirectory() + "Quillet.ini");
  EXPECT_FALSE(app_.m_bAboutOpen);

  ASSERT_NE(app_.m_pMainWnd, nullptr);
  EXPECT_TRUE(app_.m_pMainWnd->IsKindOf(RUNTIME_CLASS(CMainFrame)));
  EXPECT_TRUE(app_.m_pMainWnd->GetExStyle() & WS_EX_ACCEPTFILES);
  EXPECT_EQ(WindowText(app_.m_pMainWnd), "History - Quillet");
  ASSERT_TRUE(Doc()->IsKindOf(RUNTIME_CLASS(CQuilletDoc)));
  ASSERT_TRUE(View()->IsKindOf(RUNTIME_CLASS(CQuilletView)));
  EXPECT_TRUE(View()->m_bModifyDoc);

  // File New put the clipboard's text in, and the history is not modified.
  CString text;
  // The count must hold before item 0 is read.
  ASSERT_EQ(View()->GetCount(), 1);
  View()->GetText(0, text);
  EXPECT_EQ(std::string(text), "copied");
  EXPECT_FALSE(Doc()->IsModified());

  // The document template's strings.
  CDocTemplate* docTemplate = Doc()->GetDocTemplate();
  // In the order of DocStringIndex, so the loop counter doubles as the index: 1 is "History". They
  // are the seven lines of string 128 in the string table.
  const char* want[] = {"Quillet", "History", "Quil", "Quillet(*.qlt)", ".qlt", "Quillet2.Document", "Quil Document"};
  for (int i = 0; i < 7; ++i) {
    CString part;
    docTemplate->GetDocString(part, static_cast<CDocTemplate::DocStringIndex>(i));
    EXPECT_EQ(std::string(part), want[i]) << i;
  }
}

TEST_F(AppStartup, TheJournalLiesBesideTheSettings) {
  // SetUp opened a journal in the temporary folder. It is closed so that the one found open after
  // InitInstance is the program's own choice.
  app_.m_journal.Close(TRUE);
  std::string journal = ExecutableDirectory() + "Quillet.journal";
  // The build folder's journal, of no user's history.
  unlink(journal.c_str());
  ASSERT_TRUE(app_.InitInstance());
  EXPECT_TRUE(app_.m_journal.IsOpen());
  EXPECT_EQ(app_.m_journal.GetFilePath(), journal);
  app_.m_journal.Close(TRUE);
}

TEST_F(AppStartup, AnExecutableInAFolderDeeperThanMaxPathKeepsItsSettingsBesideIt) {
  std::string deep = elsewhere_.Path();
  // Each name is short enough for a file system, but together they pass MAX_PATH: 10 names of 8
  // characters and 30 of 9, slashes included, add 350 to the temporary path.
  for (int i = 0; i < 40; ++i) deep += "/folder" + std::to_string(i);
  ASSERT_GT(deep.size(), static_cast<size_t>(MAX_PATH));
  std::filesystem::create_directories(deep);
  // The program finds its folder through its module handle, so registering a module under this
  // path stands for an executable there. No such file is created, and the handle must be set
  // before InitInstance.
  app_.m_hInstance = base::RegisterBuiltinModule((deep + "/Quillet").c_str(), {});
  ASSERT_TRUE(app_.InitInstance());
  EXPECT_EQ(std::string(app_.m_pszProfileName), deep + "/Quillet.ini");
}

TEST_F(AppStartup, AnExecutableInAFolderItCannotWriteKeepsItsSettingsInTheConfigurationFolder) {
  // The folders are the user's, as an installed program's settings are, and the
  // program's own is not writable.
  ASSERT_EQ(chmod(elsewhere_.Path().c_str(), 0777), 0);
  std::string installed = elsewhere_.File("installed");
  std::string home = elsewhere_.File("home");
  std::string config = elsewhere_.File("config");
  for (const std::string& dir : {installed, home, config}) {
    ASSERT_EQ(mkdir(dir.c_str(), 0777), 0);
    // mkdir's mode is cut down by the umask, so it is set again explicitly. Mode 0555 takes the
    // write permission from the program's folder. Root is not bound by these bits, hence the
    // unprivileged run below.
    ASSERT_EQ(chmod(dir.c_str(), dir == installed ? 0555 : 0777), 0);
  }
  app_.m_hInstance = base::RegisterBuiltinModule((installed + "/Quillet").c_str(), {});
  struct Case {
    const char* name;
    const char* xdgConfigHome;  // null: unset
    // The last two cases expect the same path: a relative XDG_CONFIG_HOME is ignored just as an
    // unset one is, and .config under HOME is used.
    std::string ini;
  } cases[] = {
      {"XDG_CONFIG_HOME", config.c_str(), config + "/quillet/Quillet.ini"},
      {"a relative XDG_CONFIG_HOME counts for none", "relative", home + "/.config/quillet/Quillet.ini"},
      {"HOME alone", nullptr, home + "/.config/quillet/Quillet.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The body answers with a text: empty when all is well, otherwise the first thing that was
    // wrong, which then shows up in the failed comparison.
    EXPECT_EQ(child::Run(
                  [&]() -> std::string {
                    setenv("HOME", home.c_str(), 1);
                    if (c.xdgConfigHome) setenv("XDG_CONFIG_HOME", c.xdgConfigHome, 1);
                    else unsetenv("XDG_CONFIG_HOME");
                    if (!app_.InitInstance()) return "did not start";
                    std::string ini = app_.m_pszProfileName;
                    if (ini != c.ini) return "settings in " + ini;
                    std::string folder = ini.substr(0, ini.rfind('/'));
                    // The test made only the home and config folders, so the quillet folder below
                    // them must come from InitInstance.
                    if (access(folder.c_str(), W_OK) != 0) return "no folder to write them in";
                    // The file itself comes with the first setting written.
                    if (access(ini.c_str(), F_OK) == 0) return "a file made before any setting";
                    return "";
                  },
                  {.unprivileged = true}),
              "");
  }
  // After the three starts, no settings file may have appeared in the read-only folder either.
  EXPECT_NE(access((installed + "/Quillet.ini").c_str(), F_OK), 0);
}

TEST_F(AppStartup, TheRecentFileListHoldsFourFiles) {
  ASSERT_TRUE(app_.InitInstance());
  ASSERT_NE(app_.m_pRecentFileList, nullptr);
  EXPECT_EQ(app_.m_pRecentFileList->GetSize(), 4);
  // Five names go into four places. The newest comes first, so 5.qlt is at index 0, 2.qlt at index
  // 3, and 1.qlt has dropped out.
  for (const char* name : {"1.qlt", "2.qlt", "3.qlt", "4.qlt", "5.qlt"})
    app_.m_pRecentFileList->Add(elsewhere_.File(name).c_str());
  EXPECT_EQ(std::string((*app_.m_pRecentFileList)[0]), elsewhere_.File("5.qlt"));
  EXPECT_EQ(std::string((*app_.m_pRecentFileList)[3]), elsewhere_.File("2.qlt"));
}

TEST_F(AppStartup, AFileNamedOnTheCommandLineIsOpenedAndTheClipboardsTextPutOnTop) {
  std::string path = elsewhere_.File("start.qlt");
  // A history file by hand: 0x14 is 20, the length of the version text, the bytes 01 00 go with
  // the single entry, and 05 is the length of "saved". The zero byte is added as a character
  // because a string literal converted to std::string would end at it.
  apptest::WriteFile(path, std::string("\x14") + "Quillet version 1.00" + "\x01" + '\0' + "\x05" "saved");
  apptest::SetClipboardText("copied");
  // Must be set before InitInstance, which acts on the arguments.
  app_.m_arguments = {CString(path.c_str())};
  ASSERT_TRUE(app_.InitInstance());
  std::vector<std::string> texts;
  for (int i = 0; i < View()->GetCount(); ++i) {
    CString text;
    View()->GetText(i, text);
    texts.emplace_back(text);
  }
  // Index 0 is the top of the list. The clipboard's text is not in the file, so the document
  // counts as modified although it has just been opened.
  EXPECT_EQ(texts, (Texts{"copied", "saved"}));
  EXPECT_TRUE(Doc()->IsModified());
  EXPECT_EQ(std::string(Doc()->GetPathName()), path);
  EXPECT_EQ(WindowText(app_.m_pMainWnd), "start.qlt - Quillet");
}

TEST_F(AppStartup, AFileThatDoesNotOpenEndsTheStart) {
  app_.m_arguments = {CString(elsewhere_.File("missing.qlt").c_str())};
  // Queued beforehand, because the message box is modal and InitInstance would otherwise wait in
  // it.
  script::Key(VK_RETURN);  // the framework's message that the file did not open
  EXPECT_FALSE(app_.InitInstance());
  script::Pump();
}

// The view applies the undo buffer and the list width when it is made.
class AppSettings : public ::testing::Test {
 protected:
  void TearDown() override { host_.reset(); }
  // The file is written before the host is made, since the view reads its settings while it is
  // being created. A later change to the file would not reach that view.
  void Make(const std::string& ini) {
    apptest::WriteFile(app_.IniPath(), ini);
    host_ = std::make_unique<apptest::Host>(app_, RUNTIME_CLASS(CQuilletView));
  }
  CQuilletView* View() { return host_->ViewAs<CQuilletView>(); }
  // The list's horizontal extent in pixels, compared below with whole screen widths.
  int Extent() { return static_cast<int>(SendMessageA(View()->m_hWnd, LB_GETHORIZONTALEXTENT, 0, 0)); }

  apptest::TestApp app_;
  std::unique_ptr<apptest::Host> host_;
};

TEST_F(AppSettings, TheViewTakesTheUndoBufferAndTheListWidthFromTheSettings) {
  // The undo limit is given in kilobytes in the file and held in bytes: 8 becomes 8192. The list
  // width counts screens. The bounds seen here are 0 to 1024 KB and 0 to 20 screens, so 5000 gives
  // 1024 * 1024 and 99 gives 20.
  struct Case {
    const char* ini;
    UINT limit;
    int screens;
  } cases[] = {
      {"", 64 * 1024, 2},
      {"[General]\nUndoBufSize=8\nHScrollSize=3\n", 8 * 1024, 3},
      {"[General]\nUndoBufSize=0\nHScrollSize=0\n", 0, 0},
      // Edited by hand beyond the ranges: the nearest bound.
      {"[General]\nUndoBufSize=5000\nHScrollSize=99\n", 1024 * 1024, 20},
      {"[General]\nUndoBufSize=-3\nHScrollSize=-1\n", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    // Without this, the next host would be built while the old one still existed, because Make
    // assigns to host_ only after the new one is complete.
    host_.reset();
    Make(c.ini);
    EXPECT_EQ(View()->m_history.m_nLimit, c.limit);
    EXPECT_EQ(Extent(), c.screens * GetSystemMetrics(SM_CXSCREEN));
  }
}

}  // namespace
