// A long history is sorted and saved on a thread of its own while the window goes on:
// the results are those of the work done in place, input to the frame is held as a
// modal dialog holds it, and what would change the list meanwhile (a capture, another
// history, a close, an auto-save) waits until the work is done.
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FrameTest.h"
#include "framework/Archive.h"
#include "framework/FileException.h"
#include "framework/FrameworkIds.h"
#include "framework/MirrorFile.h"
#include "history/QuilletDoc.h"
#include "listview/QuilletView.h"
#include "res/resource.h"

namespace {

using frametest::FrameTest;
using frametest::Inside;
using Texts = std::vector<std::string>;

const DWORD kMinute = 60000;

class WorkApart : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    Start(nullptr);
    // Every list counts as long.
    View()->m_nWorkApartFrom = 1;
  }

  Texts ListTexts() {
    Texts texts;
    for (int i = 0; i < View()->GetCount(); ++i) {
      CString text;
      View()->GetText(i, text);
      texts.emplace_back(text);
    }
    return texts;
  }
  Texts BoxTexts() {
    Texts texts;
    for (int i = 0; i < View()->GetListBox().GetCount(); ++i) {
      CString text;
      View()->GetListBox().GetText(i, text);
      texts.emplace_back(text);
    }
    return texts;
  }

  // Sorts ascending with the work held until the input script has run to its end, so
  // that all it holds comes while the work runs; `during` is scripted first.
  void SortHeld(const std::function<void()>& during) {
    std::atomic<bool> release{false};
    during();
    script::Headless().ScriptRun([&] {
      busyAtEnd = View()->IsBusy();
      frameEnabledAtEnd = Frame()->IsWindowEnabled();
      textsAtEnd = ListTexts();
      release = true;
    });
    View()->SortStrings(TRUE, [&] {
      while (!release.load()) std::this_thread::yield();
    });
  }

  BOOL busyAtEnd = FALSE;
  BOOL frameEnabledAtEnd = TRUE;
  Texts textsAtEnd;
};

// The undoable sort as the user gives it, apart: the order, the list box, the originals
// of texts whose bytes lost part of them, the message, and its undo.
TEST_F(WorkApart, ASortApartGivesTheOrderAndTheUndoOfASortInPlace) {
  struct Case {
    UINT command;
    Texts sorted;
    int nLossy;  // where the text whose bytes lost part of it ends up
  };
  // The last text's bytes are "?x".
  const Texts before = {"b", "B", "a", "ｱ", "あ", "a", "?x"};
  for (const Case& c : {Case{ID_EDIT_SORT_ASCENDING, {"?x", "B", "a", "a", "b", "ｱ", "あ"}, 0},
                        Case{ID_EDIT_SORT_DESCENDING, {"あ", "ｱ", "b", "a", "a", "B", "?x"}, 6}}) {
    SCOPED_TRACE(c.command);
    View()->ResetContent();
    View()->ClearHistory();
    Fill(Texts(before.begin(), before.end() - 1));
    View()->AddString(CHistoryText::FromUnicode(u"\U0001F600x"));
    Doc()->SetModifiedFlag(FALSE);
    Frame()->SendMessage(WM_COMMAND, c.command);
    script::Pump();
    EXPECT_EQ(ListTexts(), c.sorted);
    EXPECT_EQ(BoxTexts(), c.sorted);
    ASSERT_NE(View()->GetOriginal(c.nLossy), nullptr);
    EXPECT_EQ(*View()->GetOriginal(c.nLossy), u"\U0001F600x");
    EXPECT_EQ(View()->GetListBox().GetCurSel(), LB_ERR);
    EXPECT_EQ(Pane(0), "並べ替えました");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_TRUE(Frame()->IsWindowEnabled());
    Frame()->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    EXPECT_EQ(ListTexts(), before);
    EXPECT_EQ(BoxTexts(), before);
    ASSERT_NE(View()->GetOriginal(6), nullptr);
    EXPECT_FALSE(Doc()->IsModified());
  }
}

// Keys and clicks while the work runs do nothing, the list stays as it was, and a text
// copied meanwhile is taken then and goes to the top once the list is sorted, as its
// own undoable insert.
TEST_F(WorkApart, InputIsHeldAndACaptureWaitsForTheSort) {
  Fill({"c", "a", "b"});
  Select(0);
  RECT item;
  View()->GetListBox().GetItemRect(2, &item);
  View()->ClientToScreen(&item);
  SortHeld([&] {
    script::Key(VK_DELETE);
    script::Click(item.left + 2, item.top + 2);
    script::Headless().ScriptRun([] { script::Headless().SetClipboardFromOutside("copied"); });
    // The capture is told of it before the script goes on.
    script::Headless().ScriptRun([] {});
  });
  EXPECT_TRUE(busyAtEnd);
  EXPECT_FALSE(frameEnabledAtEnd);
  EXPECT_EQ(textsAtEnd, (Texts{"c", "a", "b"}));
  EXPECT_EQ(ListTexts(), (Texts{"a", "b", "c"}));
  script::Pump();
  EXPECT_FALSE(View()->IsBusy());
  EXPECT_TRUE(Frame()->IsWindowEnabled());
  EXPECT_EQ(ListTexts(), (Texts{"copied", "a", "b", "c"}));
  EXPECT_EQ(BoxTexts(), (Texts{"copied", "a", "b", "c"}));
  Frame()->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
  EXPECT_EQ(ListTexts(), (Texts{"a", "b", "c"}));
}

// An auto-save tick while the work runs waits for the next tick, and a close comes once
// the work is done, asking about the changes then.
TEST_F(WorkApart, AnAutoSaveAndACloseWaitForTheWork) {
  Frame()->DestroyWindow();
  Quit();
  app_ = std::make_unique<frametest::TestApp>(IniPath());
  Start("[General]\nAutoSave=1\nAutoSavePerSec=1\n");
  View()->m_nWorkApartFrom = 1;
  std::string path = dir_.File("auto.qlt");
  apptest::WriteFile(path, "stale");
  Doc()->SetPathName(path.c_str(), FALSE);
  Fill({"b", "a"});
  SortHeld([&] {
    script::Advance(kMinute);
    script::Headless().ScriptRun([this] { Frame()->PostMessage(WM_CLOSE); });
    script::Headless().ScriptRun([] {});
  });
  EXPECT_EQ(apptest::ReadFile(path), "stale");
  ASSERT_NE(app_->m_pMainWnd, nullptr);
  std::string prompt;
  Inside([&](HWND box) {
    prompt = apptest::MessageBoxPrompt(box);
    frametest::ClickOn(GetDlgItem(box, IDNO));
  });
  Quit();
  EXPECT_EQ(prompt, "auto.qlt への変更を保存しますか?");
  EXPECT_EQ(app_->m_pMainWnd, nullptr);
  EXPECT_EQ(apptest::ReadFile(path), "stale");
}

// Saved apart, the file holds the same bytes as one saved in place, and the document is
// saved as before; a write that fails apart fails the save as it would in place, with
// the old file left whole.
TEST_F(WorkApart, ASaveApartWritesTheSameFileAndFailsAsBefore) {
  Fill({"one", std::string(5000, 't'), ""});
  View()->AddString(CHistoryText::FromUnicode(u"\U0001F600"));
  std::string inPlace = dir_.File("inplace.qlt"), apart = dir_.File("apart.qlt");
  View()->m_nWorkApartFrom = 1000;
  ASSERT_TRUE(Doc()->OnSaveDocument(inPlace.c_str()));
  View()->m_nWorkApartFrom = 1;
  Doc()->SetModifiedFlag(TRUE);
  Frame()->SetMessageText("");
  ASSERT_TRUE(Doc()->OnSaveDocument(apart.c_str()));
  EXPECT_EQ(apptest::ReadFile(apart), apptest::ReadFile(inPlace));
  EXPECT_FALSE(Doc()->IsModified());
  EXPECT_EQ(Pane(0), "ﾌｧｲﾙを保存しました");
  EXPECT_TRUE(Frame()->IsWindowEnabled());

  // Files may not grow past a few bytes: the texts' write fails on the worker.
  apptest::WriteFile(apart, "old");
  signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limited = saved;
  limited.rlim_cur = 64;
  CMirrorFile file;
  ASSERT_TRUE(file.Open(apart.c_str(), CFile::modeCreate | CFile::modeWrite));
  BOOL bThrown = FALSE;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  try {
    CArchive ar(&file, CArchive::store);
    ar.WriteCount(0);
    View()->Serialize(ar);
    ar.Close();
  } catch (CFileException* e) {
    bThrown = TRUE;
    e->Delete();
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  file.Abort();
  EXPECT_TRUE(bThrown);
  EXPECT_EQ(apptest::ReadFile(apart), "old");
  EXPECT_FALSE(View()->IsBusy());
  EXPECT_TRUE(Frame()->IsWindowEnabled());
}

}  // namespace
