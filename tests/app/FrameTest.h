// What the main frame's tests share: the program's application object with its
// settings in a folder of the test's own, started as the program starts (document
// template, File New, dropped files accepted) with the frame's first activation still
// to come, and ways to read the status bar and answer the dialogs the frame opens.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppTest.h"
#include "shell/MainFrame.h"
#include "shell/QuilletApp.h"

class CCommandLineInfo;
class CQuilletDoc;
class CQuilletView;

namespace frametest {

// Runs `inside` with the active window (the dialog or message box up) at this point of
// the input script.
void Inside(std::function<void(HWND active)> inside);
std::string TextOf(HWND hwnd);
// Clicks the middle of a window.
void ClickOn(HWND hwnd);
// Replaces the text of an edit control through the keyboard with this UTF-8 text, in
// turn after what the script holds.
void Retype(HWND edit, const std::string& utf8);

// The program's application object, its settings in the file given.
class TestApp : public CQuilletApp {
 public:
  explicit TestApp(const std::string& ini);
  // The program's start-up, but for where the settings lie (and the journal, which is
  // only kept when the test opened it), on a new history or the command line given.
  BOOL Start(CCommandLineInfo* pCmdInfo = nullptr);
};

class FrameTest : public ::testing::Test {
 protected:
  FrameTest();
  void SetUp() override;
  void TearDown() override;

  // Writes the settings file (none for a null text) and starts the program.
  void Start(const char* ini);
  std::string IniPath() const { return dir_.File("Quillet.ini"); }
  std::string Ini() const { return apptest::ReadFile(IniPath()); }

  CMainFrame* Frame() const;
  CQuilletDoc* Doc() const;
  CQuilletView* View() const;
  // The pane's text after the idle time that updates the panes.
  std::string Pane(int index);
  // Appends texts without marking the document modified.
  void Fill(const std::vector<std::string>& texts);
  void Select(int index);
  // What the program's loop does when it has nothing else to do.
  void Idle();
  // Ends the program as its loop would after the main window went.
  void Quit();
  // Ends the program and starts it again with the settings it left.
  void Restart();

  apptest::TempDir dir_;
  std::unique_ptr<TestApp> app_;
};

}  // namespace frametest
