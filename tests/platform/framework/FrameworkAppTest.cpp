/*
 * Tests the application side of the framework: settings kept in an ini file, the recent file list,
 * path helpers, command line parsing, the message loop, worker threads and resource lookup across
 * modules. Most tests build an application object on the stack, set its public fields and then
 * check either those fields or the ini file on disk. The loop tests go further and run the real
 * start-up or loop, with a scripted callback that acts once the loop has nothing left to do and
 * waits. Whatever such a test leaves in the thread's queue is drained before the next one.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "base/Module.h"
#include "framework/CommandLineInfo.h"
#include "framework/DynLinkLibrary.h"
#include "framework/FilePaths.h"
#include "framework/FrameWnd.h"
#include "framework/HandleMap.h"
#include "framework/ModuleChain.h"
#include "framework/RecentFileList.h"
#include "framework/WaitCursor.h"
#include "framework/WinApp.h"

namespace {

namespace fs = std::filesystem;

// A directory of its own for each test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char templ[] = "/tmp/fwapp-XXXXXX";
    m_path = ::mkdtemp(templ);
  }
  // Tests declare the directory before the application object. Locals are destroyed in reverse
  // order, so the application is gone before its ini file is removed.
  ~TempDir() { fs::remove_all(m_path); }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

// Points the application at an ini file of the test's own. The field holds a string from malloc,
// so the old one is freed and the new one comes from strdup; a literal stored here would break a
// later free.
void SetProfile(CWinApp& app, const std::string& path) {
  std::free(const_cast<char*>(app.m_pszProfileName));
  app.m_pszProfileName = ::strdup(path.c_str());
}

// Reads the file directly and not through the application, so it checks what was really written.
// The default tells a missing key from one with an empty value.
std::string IniValue(const std::string& ini, const char* section, const char* key) {
  char buffer[512];
  GetPrivateProfileStringA(section, key, "<none>", buffer, sizeof buffer, ini.c_str());
  return buffer;
}

TEST(FrameworkAppProfile, IntegersAndStringsLiveInTheIniFile) {
  TempDir dir;
  CWinApp app("Test");
  SetProfile(app, dir / "Test.ini");
  EXPECT_TRUE(app.WriteProfileInt("General", "Width", -12));
  EXPECT_TRUE(app.WriteProfileInt("General", "Height", 480));
  EXPECT_TRUE(app.WriteProfileString("View", "Font", "ＭＳ ゴシック"));
  EXPECT_EQ(IniValue(dir / "Test.ini", "General", "Width"), "-12");
  // GetProfileInt returns an unsigned value, so the negative number has to be cast back before it
  // is compared.
  EXPECT_EQ(static_cast<int>(app.GetProfileInt("General", "Width", 5)), -12);
  EXPECT_EQ(app.GetProfileInt("General", "Height", 5), 480u);
  EXPECT_EQ(app.GetProfileInt("General", "Missing", 5), 5u);
  EXPECT_STREQ(app.GetProfileString("View", "Font"), "ＭＳ ゴシック");
  EXPECT_STREQ(app.GetProfileString("View", "Missing", "default"), "default");
  EXPECT_STREQ(app.GetProfileString("View", "Missing"), "");
  // A value longer than the first buffer comes back whole.
  std::string strLong(6000, 'x');
  EXPECT_TRUE(app.WriteProfileString("View", "Long", strLong.c_str()));
  EXPECT_EQ(app.GetProfileString("View", "Long").GetLength(), 6000);
}

TEST(FrameworkAppRecentFiles, TheListKeepsTheLastFourNewestFirstInTheIniFile) {
  TempDir dir;
  std::string ini = dir / "Test.ini";
  {
    CWinApp app("Test");
    SetProfile(app, ini);
    // An entry beyond the list's size from an older run must go.
    WritePrivateProfileStringA("Recent File List", "File5", "/stale.qlt", ini.c_str());
    app.LoadStdProfileSettings(4);
    ASSERT_NE(app.m_pRecentFileList, nullptr);
    // Five names go into four places: the newest takes the front and /data/a.qlt drops off the
    // end.
    for (const char* name : {"/data/a.qlt", "/data/b.qlt", "/data/c.qlt", "/data/d.qlt", "/data/e.qlt"})
      app.AddToRecentFileList(name);
    CRecentFileList& list = *app.m_pRecentFileList;
    ASSERT_EQ(list.GetSize(), 4);
    EXPECT_STREQ(list[0], "/data/e.qlt");
    EXPECT_STREQ(list[3], "/data/b.qlt");
    // A file already in the list moves up instead of appearing twice.
    app.AddToRecentFileList("/data/c.qlt");
    EXPECT_STREQ(list[0], "/data/c.qlt");
    EXPECT_STREQ(list[1], "/data/e.qlt");
    EXPECT_STREQ(list[2], "/data/d.qlt");
    EXPECT_STREQ(list[3], "/data/b.qlt");
    // Removes e; the entries behind it close the gap and the last place becomes empty.
    list.Remove(1);
    EXPECT_STREQ(list[1], "/data/d.qlt");
    EXPECT_TRUE(list[3].IsEmpty());
    // Writes the list to the ini file. Only three names are left, so File4 must not be there, and
    // the old File5 entry must be gone as well.
    app.ExitInstance();
  }
  EXPECT_EQ(IniValue(ini, "Recent File List", "File1"), "/data/c.qlt");
  EXPECT_EQ(IniValue(ini, "Recent File List", "File2"), "/data/d.qlt");
  EXPECT_EQ(IniValue(ini, "Recent File List", "File3"), "/data/b.qlt");
  EXPECT_EQ(IniValue(ini, "Recent File List", "File4"), "<none>");
  EXPECT_EQ(IniValue(ini, "Recent File List", "File5"), "<none>");
  // The next run reads it back.
  CWinApp app("Test");
  SetProfile(app, ini);
  app.LoadStdProfileSettings(4);
  EXPECT_STREQ((*app.m_pRecentFileList)[0], "/data/c.qlt");
  EXPECT_STREQ((*app.m_pRecentFileList)[2], "/data/b.qlt");
  EXPECT_TRUE((*app.m_pRecentFileList)[3].IsEmpty());
}

TEST(FrameworkAppRecentFiles, ANameHoldingALineBreakReachesNeitherTheListNorTheSettings) {
  TempDir dir;
  std::string ini = dir / "Test.ini";
  CWinApp app("Test");
  SetProfile(app, ini);
  app.LoadStdProfileSettings(4);
  app.AddToRecentFileList("/data/a.qlt");
  // Written out as it stands, the first name would end its own line and start a [General] section
  // with a setting in it. The second does the same with a bare carriage return, so both characters
  // must be refused.
  for (const char* name : {"/data/x\n[General]\nAutoSave=1\n.qlt", "/data/y\r[View]\r.qlt"})
    app.AddToRecentFileList(name);
  CRecentFileList& list = *app.m_pRecentFileList;
  EXPECT_STREQ(list[0], "/data/a.qlt");
  EXPECT_TRUE(list[1].IsEmpty());
  app.ExitInstance();
  // The good name is still saved, which shows that the refused names did not disturb the rest of
  // the list.
  EXPECT_EQ(IniValue(ini, "Recent File List", "File1"), "/data/a.qlt");
  EXPECT_EQ(IniValue(ini, "General", "AutoSave"), "<none>");
  // The profile operations refuse such texts themselves.
  EXPECT_FALSE(app.WriteProfileString("Recent File List", "File2", "/data/x\n[General]"));
  // A section name with a line break is refused just like a value.
  EXPECT_FALSE(app.WriteProfileInt("General\n[View]", "Snap", 0));
  EXPECT_EQ(IniValue(ini, "Recent File List", "File2"), "<none>");
  EXPECT_EQ(IniValue(ini, "View", "Snap"), "<none>");
}

TEST(FrameworkAppRecentFiles, DisplayNamesShortenPathsOutsideTheCurrentDirectory) {
  CRecentFileList list(0, "Recent File List", "File%d", 4);
  list[0] = "/home/user/projects/quillet/history.qlt";
  list[1] = "/work/here/short.qlt";
  CString strName;
  // The current directory is passed with its length, 11 characters including the closing slash.
  // The file lies elsewhere, so its path is shortened, just as a limit of 30 shortens it in the
  // table of the next test.
  EXPECT_TRUE(list.GetDisplayName(strName, 0, "/elsewhere/", 11));
  EXPECT_STREQ(strName, "/home/.../quillet/history.qlt");
  EXPECT_TRUE(list.GetDisplayName(strName, 1, "/work/here/", 11));
  EXPECT_STREQ(strName, "short.qlt");
  // Nothing was stored at index 2, and an empty entry has no display name.
  EXPECT_FALSE(list.GetDisplayName(strName, 2, "/work/here/", 11));
}

TEST(FrameworkAppPaths, AbbreviationKeepsTheVolumeTheFirstDirectoryAndTheName) {
  // The limit counts bytes without the terminator, and a result of exactly that length fits. The
  // full path in the first rows is 26 long: a limit of 25 keeps dir3 and fills all 25, and 20
  // leaves just the volume, the first directory and the name. At 12 not even that fits, and the
  // bare name comes back even when it is longer than the limit, unless bAtLeastName is false.
  struct Case {
    const char* path;
    int cchMax;
    BOOL bAtLeastName;
    const char* want;
  } cases[] = {
      {"C:\\dir1\\dir2\\dir3\\file.qlt", 40, TRUE, "C:\\dir1\\dir2\\dir3\\file.qlt"},
      {"C:\\dir1\\dir2\\dir3\\file.qlt", 20, TRUE, "C:\\dir1\\...\\file.qlt"},
      {"C:\\dir1\\dir2\\dir3\\file.qlt", 25, TRUE, "C:\\dir1\\...\\dir3\\file.qlt"},
      {"C:\\dir1\\dir2\\dir3\\file.qlt", 12, TRUE, "file.qlt"},
      {"C:\\dir1\\dir2\\dir3\\file.qlt", 5, TRUE, "file.qlt"},
      {"C:\\dir1\\dir2\\dir3\\file.qlt", 5, FALSE, ""},
      {"\\\\server\\share\\dir\\deeper\\file.qlt", 32, TRUE, "\\\\server\\share\\...\\file.qlt"},
      {"/home/user/projects/quillet/history.qlt", 30, TRUE, "/home/.../quillet/history.qlt"},
      // ソ ends in 0x5C: that byte is no separator.
      {"/ソフト/ソフト/ソフト/ソ.qlt", 25, TRUE, "/ソフト/.../ソフト/ソ.qlt"},
      {"/ソフト/ソフト/ソフト/ソ.qlt", 24, TRUE, "/ソフト/.../ソ.qlt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " in " + std::to_string(c.cchMax));
    EXPECT_STREQ(AfxAbbreviatePath(c.path, c.cchMax, c.bAtLeastName), c.want);
  }
  EXPECT_STREQ(AfxGetFileName("C:\\ソ\\a.txt"), "a.txt");
  // If the second byte of ソ were taken for a backslash, the name found here would be empty.
  EXPECT_STREQ(AfxGetFileName("/dir/ソ"), "ソ");
  // The two kinds of slash compare as equal, but upper and lower case do not.
  EXPECT_TRUE(AfxComparePath("/a/b/c.qlt", "\\a\\b\\c.qlt"));
  EXPECT_FALSE(AfxComparePath("/a/b/c.qlt", "/a/b/C.qlt"));
}

TEST(FrameworkAppPaths, AModulesFileNameAndAFullPathAreTakenWholeBeyondMaxPath) {
  std::string deep;
  // Ten names of 8 characters and thirty of 9 make 350, beyond the 260 of MAX_PATH.
  for (int i = 0; i < 40; ++i) deep += "/folder" + std::to_string(i);
  ASSERT_GT(deep.size(), static_cast<size_t>(MAX_PATH));
  HMODULE hModule = base::RegisterBuiltinModule((deep + "/Quillet").c_str(), {});
  CString strName;
  AfxGetModuleFileName(hModule, strName);
  EXPECT_EQ(std::string(strName), deep + "/Quillet");
  // A handle that belongs to no module must clear the string, which still holds the name from the
  // call before.
  AfxGetModuleFileName(reinterpret_cast<HMODULE>(0x10), strName);
  EXPECT_TRUE(strName.IsEmpty());

  char szCwd[4096];
  ASSERT_NE(getcwd(szCwd, sizeof szCwd), nullptr);
  // Nothing exists at this path: the full path is made from the text and the current directory
  // alone.
  std::string relative = "a" + deep + "/file.qlt";
  EXPECT_EQ(std::string(AfxFullPath(relative.c_str())), std::string(szCwd) + "/" + relative);
}

TEST(FrameworkAppCommandLine, APathOpensAFileAndNothingMakesANewDocument) {
  struct Case {
    std::vector<const char*> args;
    int command;
    const char* file;
  } cases[] = {
      {{}, CCommandLineInfo::FileNew, ""},
      {{"history.qlt"}, CCommandLineInfo::FileOpen, "history.qlt"},
      {{"/home/u/history.qlt"}, CCommandLineInfo::FileOpen, "/home/u/history.qlt"},
      {{"-p", "history.qlt"}, CCommandLineInfo::FilePrint, "history.qlt"},
      {{"/p", "history.qlt"}, CCommandLineInfo::FilePrint, "history.qlt"},
      {{"-Embedding"}, CCommandLineInfo::FileNew, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "no arguments" : c.args[0]);
    CWinApp app("Test");
    // Fills the argument list directly, as start-up would, without the program name.
    for (const char* arg : c.args) app.m_arguments.emplace_back(arg);
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    EXPECT_EQ(info.m_nShellCommand, c.command);
    EXPECT_STREQ(info.m_strFileName, c.file);
  }
}

TEST(FrameworkAppCommandLine, ArgumentsArriveInUtf8AndBecomeTheCodePage) {
  // With no name given, the application takes its name from the executable and its ini file name
  // from that. AfxWinInit is not told which application to fill in; it works on the one
  // constructed here.
  CWinApp app(nullptr);
  char argv0[] = "/usr/bin/Quillet";
  char argv1[] = "\xe6\x97\xa5\xe6\x9c\xac.qlt";  // 日本.qlt in UTF-8
  char argv2[] = "with space";
  char* argv[] = {argv0, argv1, argv2, nullptr};
  ASSERT_TRUE(AfxWinInit(3, argv, SW_SHOWMINIMIZED));
  // The program name is not among the arguments. In the joined command line the argument with a
  // space is quoted, so that it can still be told apart.
  ASSERT_EQ(app.m_arguments.size(), 2u);
  EXPECT_STREQ(app.m_arguments[0], "日本.qlt");
  EXPECT_STREQ(app.m_lpCmdLine, "日本.qlt \"with space\"");
  EXPECT_EQ(app.m_nCmdShow, SW_SHOWMINIMIZED);
  EXPECT_EQ(app.m_hInstance, GetModuleHandleA(nullptr));
  ASSERT_NE(app.m_pszExeName, nullptr);
  EXPECT_STREQ(app.m_pszAppName, app.m_pszExeName);
  EXPECT_STREQ(app.m_pszProfileName, (std::string(app.m_pszExeName) + ".INI").c_str());
}

// A main window with one child that counts the idle updates it is sent.
class IdleCounter : public CWnd {
 public:
  int nUpdates = 0;

 protected:
  // Reached through the message map below when idle work sends WM_IDLEUPDATECMDUI to the window.
  LRESULT OnIdleUpdate(WPARAM, LPARAM) {
    ++nUpdates;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(IdleCounter, CWnd)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
END_MESSAGE_MAP()

class LoopApp : public CWinApp {
 public:
  LoopApp() : CWinApp("Loop") {}
  int nIdleCalls = 0;
  // Set to FALSE to make start-up fail after the main window already exists.
  BOOL bInitResult = TRUE;
  BOOL bRan = FALSE;
  // A member and not a heap object, so it can still be read after its window is gone.
  IdleCounter child;

  BOOL InitInstance() override {
    // On the heap because a frame window deletes itself when its window is destroyed; no test
    // deletes it.
    CFrameWnd* pFrame = new CFrameWnd;
    if (!pFrame->Create(nullptr, "loop", WS_OVERLAPPEDWINDOW | WS_VISIBLE)) return FALSE;
    // Stored before the result is returned, so that a failed start also leaves a main window to be
    // cleaned up.
    m_pMainWnd = pFrame;
    child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), pFrame, 1);
    return bInitResult;
  }
  BOOL OnIdle(LONG lCount) override {
    ++nIdleCalls;
    return CWinApp::OnIdle(lCount);
  }
  int Run() override {
    bRan = TRUE;
    return CWinApp::Run();
  }
  int ExitInstance() override {
    CWinApp::ExitInstance();
    // After a normal run the last message is WM_QUIT, whose wParam is the exit code. The 7 marks a
    // failed start, so that a test can see that its exit code came from here.
    return bInitResult ? static_cast<int>(m_msgCur.wParam) : 7;
  }
};

class FrameworkAppLoop : public ::testing::Test {
 protected:
  void SetUp() override { script::Headless().ClearScript(); }
  void TearDown() override {
    script::Headless().ClearScript();
    testwin::DestroyAll();
    // The main window's end asked the thread to quit: that belongs to the loop only.
    MSG msg;
    // Takes out every quit message that is left. With one still in the queue, the loop of the next
    // test would end at once.
    while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
};

TEST_F(FrameworkAppLoop, TheLoopDoesIdleWorkAndEndsWithTheMainWindow) {
  LoopApp app;
  char argv0[] = "/usr/bin/Loop";
  char* argv[] = {argv0, nullptr};
  HWND hTemp = testwin::Create(WS_POPUP, 0, 0, 5, 5);
  // Makes a temporary CWnd for a window that has none. Such objects live only until idle work
  // frees them, which the callback checks.
  CWnd::FromHandle(hTemp);
  // The callback runs from inside the loop and captures locals by reference, so they must live
  // until AfxWinMain returns. Its last step closes the main window, which ends the loop with code
  // 0.
  script::Headless().ScriptRun([&] {
    // By the time the loop waits, it has been idle: the child was updated and the
    // temporary object freed.
    EXPECT_GE(app.child.nUpdates, 1);
    EXPECT_EQ(AfxMapHWND()->LookupTemporary(hTemp), nullptr);
    app.m_pMainWnd->PostMessage(WM_CLOSE);
  });
  EXPECT_EQ(AfxWinMain(1, argv), 0);
  EXPECT_TRUE(app.bRan);
  EXPECT_GE(app.nIdleCalls, 2);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(FrameworkAppLoop, AFailedInitInstanceEndsWithExitInstanceAndNoLoop) {
  LoopApp app;
  app.bInitResult = FALSE;
  char argv0[] = "/usr/bin/Loop";
  char* argv[] = {argv0, nullptr};
  EXPECT_EQ(AfxWinMain(1, argv), 7);
  EXPECT_FALSE(app.bRan);
  // The window that InitInstance had already made is destroyed and the pointer cleared, although
  // the loop never ran.
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(FrameworkAppLoop, TheQuitCodeIsTheExitCode) {
  LoopApp app;
  // Called directly, without AfxWinMain, so the test has to do the clean-up at the end itself.
  ASSERT_TRUE(app.InitInstance());
  script::Headless().ScriptRun([] { PostQuitMessage(3); });
  EXPECT_EQ(app.Run(), 3);
  CWnd* pMain = app.m_pMainWnd;
  // Cleared first, so that the frame is no longer the main window when it is destroyed and its end
  // does not ask the thread to quit again.
  app.m_pMainWnd = nullptr;
  pMain->DestroyWindow();
}

TEST_F(FrameworkAppLoop, OnlyMessagesThatMayChangeTheInterfaceStartIdleWorkAgain) {
  CWinApp app("Test");
  // The application remembers where the last mouse move was. The same point again starts no idle
  // work, while a change of one pixel does.
  MSG move{nullptr, WM_MOUSEMOVE, 0, 0, 0, {10, 20}};
  MSG paint{nullptr, WM_PAINT, 0, 0, 0, {}};
  MSG key{nullptr, WM_KEYDOWN, 'A', 0, 0, {}};
  EXPECT_TRUE(app.IsIdleMessage(&move));
  EXPECT_FALSE(app.IsIdleMessage(&move));  // the pointer did not move
  move.pt.x = 11;
  EXPECT_TRUE(app.IsIdleMessage(&move));
  EXPECT_FALSE(app.IsIdleMessage(&paint));
  EXPECT_TRUE(app.IsIdleMessage(&key));
}

// Takes one message meant for its child before the child sees it.
class Interceptor : public CFrameWnd {
 public:
  int nTaken = 0;
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_APP + 3) {
      ++nTaken;
      // TRUE means the message is dealt with and must not be dispatched. Other messages go on to
      // the base class.
      return TRUE;
    }
    return CFrameWnd::PreTranslateMessage(pMsg);
  }
};

TEST_F(FrameworkAppLoop, MessagesPassTheirWindowsAncestorsBeforeDispatch) {
  CWinApp app("Test");
  Interceptor* pFrame = new Interceptor;
  ASSERT_TRUE(pFrame->Create(nullptr, "f"));
  app.m_pMainWnd = pFrame;
  // A plain window without a CWnd of its own: the frame is asked because it is the parent.
  HWND hChild = testwin::Create(WS_CHILD, 0, 0, 10, 10, pFrame->m_hWnd, 9);
  script::Pump();
  // Forgets the messages of window creation, so the counts below cover just the two posted here.
  testwin::ClearLog();
  PostMessageA(hChild, WM_APP + 3, 0, 0);
  PostMessageA(hChild, WM_APP + 4, 0, 0);
  // Each call handles one message, so two calls take both: the first stops at the frame and the
  // second reaches the child.
  EXPECT_TRUE(app.PumpMessage());
  EXPECT_TRUE(app.PumpMessage());
  EXPECT_EQ(pFrame->nTaken, 1);
  EXPECT_EQ(testwin::Count(hChild, WM_APP + 3), 0);
  EXPECT_EQ(testwin::Count(hChild, WM_APP + 4), 1);
  app.m_pMainWnd = nullptr;
  pFrame->DestroyWindow();
}

TEST(FrameworkAppCursor, TheWaitCursorShowsForTheLongestWaitAndThenGoesBack) {
  CWinApp app("Test");
  HCURSOR hArrow = LoadCursorA(nullptr, IDC_ARROW);
  HCURSOR hWait = LoadCursorA(nullptr, IDC_WAIT);
  SetCursor(hArrow);
  {
    CWaitCursor outer;
    EXPECT_EQ(GetCursor(), hWait);
    {
      CWaitCursor inner;
      // Stands for code that changes the cursor in the middle of a wait; Restore brings the wait
      // cursor back.
      SetCursor(hArrow);
      inner.Restore();
      EXPECT_EQ(GetCursor(), hWait);
    }
    // The end of the inner wait must not bring back the arrow while the outer one still lasts.
    EXPECT_EQ(GetCursor(), hWait);
  }
  EXPECT_EQ(GetCursor(), hArrow);
}

}  // namespace

namespace {

// The parameter is the address of a variable in the test, which stays valid because the test waits
// for the thread to end. The return value becomes the thread's exit code.
UINT WorkerProc(LPVOID pParam) {
  auto* pSeen = static_cast<CWinThread**>(pParam);
  *pSeen = AfxGetThread();
  return 42;
}

TEST(FrameworkAppThreads, AWorkerThreadRunsItsFunctionAsItsOwnFrameworkThread) {
  CWinThread* pSeen = nullptr;
  // Created suspended, so that automatic deletion can be switched off before the thread runs.
  // Otherwise the object could delete itself at the end, and its handle could no longer be read
  // here.
  CWinThread* pThread = AfxBeginThread(WorkerProc, &pSeen, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(pThread, nullptr);
  pThread->m_bAutoDelete = FALSE;
  pThread->ResumeThread();
  ASSERT_EQ(WaitForSingleObject(pThread->m_hThread, 5000), WAIT_OBJECT_0);
  DWORD dwExitCode = 0;
  EXPECT_TRUE(GetExitCodeThread(pThread->m_hThread, &dwExitCode));
  EXPECT_EQ(dwExitCode, 42u);
  EXPECT_EQ(pSeen, pThread);
  // The test's own thread is a different framework thread from the worker.
  EXPECT_NE(AfxGetThread(), pThread);
  // With automatic deletion off, the object belongs to the test.
  delete pThread;
}

TEST(FrameworkAppModules, ResourcesAreFoundInTheProgramFirstThenInTheExtensionModules) {
  // Static, so that the data handed to AddResource stays valid after the test returns.
  static std::vector<WORD> appBlock, extBlock;
  // Builds a string table block as Windows lays it out: sixteen strings in a row, each a length
  // word followed by that many UTF-16 units without a terminator. An id that is not in the map
  // becomes a length of 0.
  auto makeBlock = [](std::vector<WORD>& block, std::map<UINT, std::u16string> strings) {
    for (UINT nID = 44000; nID < 44016; ++nID) {
      std::u16string text = strings.count(nID) ? strings[nID] : u"";
      block.push_back(static_cast<WORD>(text.size()));
      for (char16_t c : text) block.push_back(static_cast<WORD>(c));
    }
  };
  makeBlock(appBlock, {{44001, u"プログラム"}});
  makeBlock(extBlock, {{44001, u"拡張"}, {44002, u"拡張だけ"}});
  HMODULE hExt = base::RegisterBuiltinModule("fwapp-extension.dll", {});
  // The string with a given id lives in block id / 16 + 1, here 2751. 44000 is a multiple of 16,
  // so the block covers 44000 to 44015.
  base::AddResource(hExt, RT_STRING, MAKEINTRESOURCE(44000 / 16 + 1), extBlock.data(),
                    static_cast<DWORD>(extBlock.size() * sizeof(WORD)));
  CString strText;
  // The module is registered and has the string, but it is not yet on the chain of extension
  // modules, so the search does not reach it.
  EXPECT_FALSE(strText.LoadString(44002));

  AFX_EXTENSION_MODULE state = {FALSE, nullptr, nullptr};
  EXPECT_FALSE(AfxInitExtensionModule(state, nullptr));
  ASSERT_TRUE(AfxInitExtensionModule(state, hExt));
  // No pointer is kept: the object puts itself on the module chain when it is constructed.
  new CDynLinkLibrary(state);
  EXPECT_TRUE(strText.LoadString(44002));
  EXPECT_STREQ(strText, "拡張だけ");
  EXPECT_TRUE(strText.LoadString(44001));
  EXPECT_STREQ(strText, "拡張");
  // The program's own string of the same id comes first.
  base::AddResource(nullptr, RT_STRING, MAKEINTRESOURCE(44000 / 16 + 1), appBlock.data(),
                    static_cast<DWORD>(appBlock.size() * sizeof(WORD)));
  EXPECT_TRUE(strText.LoadString(44001));
  EXPECT_STREQ(strText, "プログラム");
  // The search goes by block and not by single string. The program now has block 2751, so it is
  // the answer even for 44002, whose place in the program's block is empty.
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(44002 / 16 + 1), RT_STRING), GetModuleHandleA(nullptr));

  // Takes the module off the chain again, so later lookups no longer reach it.
  AfxTermExtensionModule(state);
  std::vector<HMODULE> chain = AfxGetExtensionModules();
  EXPECT_EQ(std::find(chain.begin(), chain.end(), hExt), chain.end());
}

}  // namespace
