// A program that ends without closing leaves its journal: the next start brings the
// unsaved history back onto the file it was made to, modified, and says so. A program
// that closes leaves none.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "FrameTest.h"
#include "framework/CommandLineInfo.h"
#include "history/QuilletDoc.h"
#include "listview/QuilletView.h"
#include "res/resource.h"

namespace {

using Texts = std::vector<std::string>;
using frametest::Inside;

const char kRecovered[] = "未保存の履歴を復元しました";

using apptest::ShortHistoryFile;

class HistoryRecovery : public frametest::FrameTest {
 protected:
  void TearDown() override {
    FrameTest::TearDown();
    apptest::EmptyTheClipboard();
  }

  // The program's start, its journal beside its settings, on a new history or the file.
  void StartOn(const std::string& file = "") {
    ASSERT_TRUE(app_->m_journal.Open(dir_.Path().c_str()));
    CCommandLineInfo info;
    if (!file.empty()) {
      info.m_nShellCommand = CCommandLineInfo::FileOpen;
      info.m_strFileName = file.c_str();
    }
    ASSERT_TRUE(app_->Start(&info));
    script::Pump();
    ASSERT_NE(Frame(), nullptr);
  }
  // The program ends without closing: the journal is what had been written, nothing of
  // the windows' end reaches it.
  void Crash() {
    app_->m_journal.Flush();
    std::string left = apptest::ReadFile(JournalFile());
    if (app_->m_pMainWnd != nullptr) app_->m_pMainWnd->DestroyWindow();
    Quit();
    app_.reset();
    apptest::WriteFile(JournalFile(), left);
    app_ = std::make_unique<frametest::TestApp>(IniPath());
    g_bFirstActivation = TRUE;
  }
  std::string JournalFile() const { return dir_.File("Quillet.journal"); }
  void CopyOutside(const std::string& text) {
    script::Headless().SetClipboardFromOutside(text);
    script::Pump();
  }
  Texts History() {
    Texts texts;
    CString text;
    for (int i = 0; View()->GetText(i, text); ++i) texts.emplace_back(text, static_cast<size_t>(text.GetLength()));
    return texts;
  }
  std::string Title() { return frametest::TextOf(Frame()->m_hWnd); }
};

TEST_F(HistoryRecovery, AnUntitledHistoryComesBack) {
  StartOn();
  for (const char* t : {"one", "two", "three"}) CopyOutside(t);
  Crash();
  apptest::EmptyTheClipboard();
  // A write that never finished: the history comes back up to its last good record.
  apptest::WriteFile(JournalFile(), apptest::ReadFile(JournalFile()) + "I\x40\x00");
  StartOn();
  EXPECT_EQ(History(), (Texts{"three", "two", "one"}));
  EXPECT_TRUE(Doc()->IsModified());
  EXPECT_EQ(Title(), "History - Quillet");
  EXPECT_EQ(Pane(0), kRecovered);
  // Nothing to undo: the brought-back history is where the undo history starts.
  EXPECT_FALSE(View()->m_history.CanUndo());

  // The journal goes on after what it brought back.
  CopyOutside("four");
  Crash();
  StartOn();
  // "four" is still on the clipboard and in the history: only selected.
  EXPECT_EQ(History(), (Texts{"four", "three", "two", "one"}));
  EXPECT_EQ(Pane(0), kRecovered);
}

TEST_F(HistoryRecovery, TextsCp932CannotHoldComeBackWhole) {
  const std::string grin = script::Utf8(u8"grin \U0001F600");
  const std::string party = script::Utf8(u8"\U0001F389 party");
  StartOn();
  CopyOutside(grin);
  CopyOutside("? party");
  ASSERT_TRUE(View()->SetOriginal(0, apptest::Utf16Of(party)));
  Crash();
  apptest::EmptyTheClipboard();
  StartOn();
  EXPECT_EQ(History(), (Texts{"? party", "grin ?"}));
  ASSERT_NE(View()->GetOriginal(0), nullptr);
  EXPECT_EQ(apptest::Utf8Of(*View()->GetOriginal(0)), party);
  ASSERT_NE(View()->GetOriginal(1), nullptr);
  EXPECT_EQ(apptest::Utf8Of(*View()->GetOriginal(1)), grin);
}

TEST_F(HistoryRecovery, AHistoryOnAFileComesBackOnThatFile) {
  std::string file = dir_.File("mine.qlt");
  apptest::WriteFile(file, ShortHistoryFile({"x", "y", "z"}));
  StartOn(file);
  CopyOutside("new");
  Select(2);
  Frame()->SendMessage(WM_COMMAND, ID_EDIT_CLEAR);
  Frame()->SendMessage(WM_COMMAND, ID_EDIT_SORT_DESCENDING);
  Crash();
  // The clipboard's text at the start goes on top, as at any start.
  CopyOutside("on the clipboard");
  StartOn(file);
  EXPECT_EQ(History(), (Texts{"on the clipboard", "z", "x", "new"}));
  EXPECT_EQ(std::string(Doc()->GetPathName()), file);
  EXPECT_EQ(Title(), "mine.qlt - Quillet");
  EXPECT_TRUE(Doc()->IsModified());
  EXPECT_EQ(Pane(0), kRecovered);

  // Saved, there is nothing left to bring back.
  ASSERT_TRUE(Doc()->DoFileSave());
  EXPECT_EQ(apptest::ReadFile(file), ShortHistoryFile({"on the clipboard", "z", "x", "new"}));
  Crash();
  StartOn(file);
  EXPECT_EQ(History(), (Texts{"on the clipboard", "z", "x", "new"}));
  EXPECT_FALSE(Doc()->IsModified());
  EXPECT_NE(Pane(0), kRecovered);
}

TEST_F(HistoryRecovery, AProgramThatClosesLeavesNoJournal) {
  StartOn();
  CopyOutside("not saved");
  // The user declines to save: that is the user's choice, not a loss.
  Inside([](HWND box) { frametest::ClickOn(GetDlgItem(box, IDNO)); });
  Frame()->SendMessage(WM_CLOSE);
  script::Pump();
  app_->ExitInstance();
  EXPECT_NE(access(JournalFile().c_str(), F_OK), 0);
  Crash();
  apptest::EmptyTheClipboard();
  StartOn();
  EXPECT_EQ(History(), Texts{});
  EXPECT_FALSE(Doc()->IsModified());
  EXPECT_NE(Pane(0), kRecovered);
}

TEST_F(HistoryRecovery, AFileNamedOnTheCommandLineOpensAfterTheHistoryComesBack) {
  StartOn();
  CopyOutside("unsaved");
  Crash();
  apptest::EmptyTheClipboard();
  std::string other = dir_.File("other.qlt");
  apptest::WriteFile(other, ShortHistoryFile({"other"}));
  // The open asks about the history it replaces; No lets it go.
  std::string prompt;
  Inside([&](HWND box) {
    prompt = apptest::MessageBoxPrompt(box);
    frametest::ClickOn(GetDlgItem(box, IDNO));
  });
  StartOn(other);
  EXPECT_NE(prompt.find("History"), std::string::npos) << prompt;
  EXPECT_EQ(History(), (Texts{"other"}));
  EXPECT_EQ(std::string(Doc()->GetPathName()), other);
  EXPECT_FALSE(Doc()->IsModified());
  // The journal is on the file now.
  Crash();
  StartOn(other);
  EXPECT_NE(Pane(0), kRecovered);
}

TEST_F(HistoryRecovery, WhenTheFileIsGoneTheChangesComeBackUntitled) {
  std::string file = dir_.File("gone.qlt");
  apptest::WriteFile(file, ShortHistoryFile({"in the file"}));
  StartOn(file);
  CopyOutside("added");
  Crash();
  apptest::EmptyTheClipboard();
  unlink(file.c_str());
  // The framework says that the file did not open.
  Inside([](HWND) { script::Key(VK_RETURN); });
  StartOn();
  EXPECT_EQ(History(), (Texts{"added"}));
  EXPECT_EQ(Title(), "History - Quillet");
  EXPECT_TRUE(Doc()->IsModified());
  EXPECT_EQ(Pane(0), kRecovered);
  // The journal started over on the untitled history: no question the next time.
  Crash();
  StartOn();
  EXPECT_EQ(History(), (Texts{"added"}));
}

}  // namespace
