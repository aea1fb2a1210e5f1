// Auto-save: the frame's timer saves the history every few minutes and says so, asks for
// a name while the history has none, stops and starts again with the options, and
// stops while a close asks about the changes.
#include <functional>
#include <string>
#include <vector>

#include "FrameTest.h"
#include "controls/CommonDialogIds.h"
#include "history/QuilletDoc.h"
#include "listview/QuilletView.h"
#include "shell/GeneralOptionPage.h"

namespace {

using frametest::FrameTest;
using frametest::Inside;
using frametest::TextOf;

const DWORD kMinute = 60000;

class MainFrameAutoSave : public FrameTest {
 protected:
  // Lets the clock run on by ms and the program handle what comes due.
  void Wait(DWORD ms) {
    script::Advance(ms);
    script::Pump();
  }
  // A history with a file of its own and a text in it; the file holds something else.
  void Name(const std::string& path) {
    Fill({"saved text"});
    apptest::WriteFile(path, kStale);
    Doc()->SetPathName(path.c_str(), FALSE);
  }
  void ClearMessage() { Frame()->SetMessageText(""); }
  // Saved since the last call: the file holds the history (and is made stale again).
  bool Saved(const std::string& path) {
    std::string bytes = apptest::ReadFile(path);
    if (bytes == kStale) return false;
    EXPECT_NE(bytes.find("saved text"), std::string::npos);
    apptest::WriteFile(path, kStale);
    return true;
  }
  const std::string kStale = "stale";
};

TEST_F(MainFrameAutoSave, SavesEveryIntervalAndSaysSo) {
  Start("[General]\nAutoSave=1\nAutoSavePerSec=1\n");
  EXPECT_EQ(Frame()->m_nAutoSaveTimer, 1u);
  std::string path = dir_.File("auto.qlt");
  Name(path);
  ClearMessage();
  for (int minute = 1; minute <= 3; ++minute) {
    SCOPED_TRACE(minute);
    Wait(kMinute - 1);
    EXPECT_FALSE(Saved(path));
    EXPECT_EQ(Pane(0), "");
    Wait(1);
    EXPECT_TRUE(Saved(path));
    EXPECT_EQ(Pane(0), "自動保存しました");
    ClearMessage();
  }
}

TEST_F(MainFrameAutoSave, AnUntitledHistoryAsksForANameEachTimeUntilItHasOne) {
  Start("[General]\nAutoSave=1\nAutoSavePerSec=1\n");
  Fill({"saved text"});
  std::string path = dir_.File("named.qlt");
  std::vector<std::string> captions, messages;
  auto message = [&] { messages.push_back(static_cast<LPCTSTR>(Frame()->m_wndStatusBar.GetPaneText(0))); };
  // Twice refused, then answered; each round's input goes in once the last is done.
  std::function<void(int)> round = [&](int n) {
    script::Advance(kMinute);
    Inside([&, n](HWND d) {
      captions.push_back(TextOf(d));
      if (n < 2) {
        frametest::ClickOn(GetDlgItem(d, IDCANCEL));
      } else {
        SetWindowTextA(GetDlgItem(d, edt1), path.c_str());
        script::Key(VK_RETURN);
      }
      script::Headless().ScriptRun([&, n] {
        message();
        if (n < 2) round(n + 1);
      });
    });
  };
  round(0);
  script::Pump();
  EXPECT_EQ(captions, (std::vector<std::string>(3, "名前を付けて保存")));
  EXPECT_EQ(messages, (std::vector<std::string>(3, "自動保存しました")));
  EXPECT_EQ(std::string(Doc()->GetPathName()), path);
  EXPECT_NE(apptest::ReadFile(path).find("saved text"), std::string::npos);
  apptest::WriteFile(path, kStale);

  // Named now: the next save asks nothing (a dialog would find the script empty).
  Wait(kMinute);
  EXPECT_TRUE(Saved(path));
}

TEST_F(MainFrameAutoSave, WhileTheNameIsAskedForNoOtherSaveBegins) {
  Start("[General]\nAutoSave=1\nAutoSavePerSec=1\n");
  HWND first = nullptr, during = nullptr, after = nullptr;
  script::Advance(kMinute);
  Inside([&](HWND d) {
    first = d;
    // Three more ticks come due while the dialog is up.
    script::Advance(3 * kMinute);
    Inside([&](HWND d) {
      during = d;
      frametest::ClickOn(GetDlgItem(d, IDCANCEL));
      script::Headless().ScriptRun([&] { after = GetActiveWindow(); });
    });
  });
  script::Pump();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(during, first);
  EXPECT_EQ(after, Frame()->m_hWnd);
  EXPECT_EQ(Pane(0), "自動保存しました");
}

TEST_F(MainFrameAutoSave, TurnedOffItStopsAndTurnedOnItRunsWithTheNewInterval) {
  Start("[General]\nAutoSave=1\nAutoSavePerSec=1\n");
  std::string path = dir_.File("auto.qlt");
  Name(path);
  CGeneralOptionPage page;
  ASSERT_EQ(page.m_bAutoSave, 1);
  page.m_bAutoSave = 0;
  Frame()->ApplyGeneralOptions(&page);
  EXPECT_EQ(Frame()->m_nAutoSaveTimer, 0u);
  Wait(10 * kMinute);
  EXPECT_FALSE(Saved(path));

  page.m_bAutoSave = 1;
  page.m_nAutoSavePerSec = 2;
  Frame()->ApplyGeneralOptions(&page);
  EXPECT_EQ(Frame()->m_nAutoSaveTimer, 1u);
  Wait(kMinute);
  EXPECT_FALSE(Saved(path));
  Wait(kMinute);
  EXPECT_TRUE(Saved(path));

  // Applied again, the interval starts afresh.
  Wait(kMinute);
  Frame()->ApplyGeneralOptions(&page);
  Wait(kMinute);
  EXPECT_FALSE(Saved(path));
  Wait(kMinute);
  EXPECT_TRUE(Saved(path));
}

TEST_F(MainFrameAutoSave, AClosingWindowSavesNothingAndACancelledCloseGoesOnSaving) {
  Start("[General]\nAutoSave=1\nAutoSavePerSec=1\n");
  std::string path = dir_.File("auto.qlt");
  Name(path);
  Doc()->SetModifiedFlag(TRUE);
  // While the question is up a minute passes: no save comes in between.
  std::string prompt;
  Inside([&](HWND box) {
    prompt = apptest::MessageBoxPrompt(box);
    script::Advance(2 * kMinute);
    Inside([](HWND box) { frametest::ClickOn(GetDlgItem(box, IDCANCEL)); });
  });
  Frame()->SendMessage(WM_CLOSE);
  script::Pump();
  EXPECT_EQ(prompt, "auto.qlt への変更を保存しますか?");
  EXPECT_FALSE(Saved(path));
  ASSERT_NE(Frame(), nullptr);
  EXPECT_TRUE(Frame()->IsWindowVisible());
  EXPECT_EQ(Frame()->m_nAutoSaveTimer, 1u);
  Wait(kMinute);
  EXPECT_TRUE(Saved(path));

  // Closed for good, without saving the changes.
  Inside([](HWND box) { frametest::ClickOn(GetDlgItem(box, IDNO)); });
  Frame()->SendMessage(WM_CLOSE);
  Quit();
  EXPECT_EQ(app_->m_pMainWnd, nullptr);
  EXPECT_FALSE(Saved(path));
}

}  // namespace
