// Finding a text in the history: the order in which the items are tried, letter case,
// whole texts, double-byte characters, and the find dialog as the user drives it.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "AppTest.h"
#include "controls/CommonDialogIds.h"
#include "listview/QuilletView.h"
#include "res/resource.h"

namespace {

using Texts = std::vector<std::string>;

class QuilletViewFind : public ::testing::Test {
 protected:
  void SetUp() override {
    script::Headless().ClearScript();
    host_ = std::make_unique<apptest::Host>(app_, RUNTIME_CLASS(CQuilletView));
    view_ = host_->ViewAs<CQuilletView>();
  }
  void TearDown() override {
    if (IsWindow(view_->m_hFindDialog)) DestroyWindow(view_->m_hFindDialog);
    host_.reset();
    script::Headless().ClearScript();
  }
  void Fill(const Texts& texts) {
    view_->ResetContent();
    host_->Fill(texts);
    host_->ClearMessage();
  }

  apptest::TestApp app_;
  std::unique_ptr<apptest::Host> host_;
  CQuilletView* view_ = nullptr;
};

TEST_F(QuilletViewFind, TheSearchGoesRoundFromTheStartAndTriesItLast) {
  struct Case {
    const char* text;
    int start;
    DWORD flags;
    int found;
  } cases[] = {
      // Letter case ignored: both items hold "ab".
      {"ab", -1, FR_DOWN, 0},
      {"ab", 0, FR_DOWN, 1},
      {"ab", 1, FR_DOWN, 0},
      {"ab", -1, 0, 1},
      {"ab", 1, 0, 0},
      {"ab", 0, 0, 1},
      // Only the second holds it in this case; from itself it is found again, last.
      {"ab", -1, FR_DOWN | FR_MATCHCASE, 1},
      {"ab", 1, FR_DOWN | FR_MATCHCASE, 1},
      {"ab", 1, FR_MATCHCASE, 1},
      {"AB", 0, FR_DOWN | FR_MATCHCASE, 0},
      // A whole text: only the first is "ab", and only when case does not matter.
      {"ab", -1, FR_DOWN | FR_WHOLEWORD, 0},
      {"ab", 0, FR_WHOLEWORD, 0},
      {"ab", -1, FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE, -1},
      {"xab", -1, FR_DOWN | FR_WHOLEWORD, -1},
      {"AB", -1, FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE, 0},
      {"ba", -1, FR_DOWN, -1},
      // A start beyond the list counts as none.
      {"ab", 7, FR_DOWN, 0},
  };
  Fill({"AB", "xaby"});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.start) + " flags " + std::to_string(c.flags));
    EXPECT_EQ(view_->FindText(c.text, c.start, c.flags), c.found);
  }
  Fill({});
  EXPECT_EQ(view_->FindText("ab", -1, FR_DOWN), -1);
}

TEST_F(QuilletViewFind, EveryItemIsTriedOnceInEitherDirection) {
  Fill({"k0", "k1", "k2", "k3", "k4"});
  for (int start = -1; start < 5; ++start) {
    for (DWORD flags : {DWORD{FR_DOWN}, DWORD{0}}) {
      SCOPED_TRACE(std::to_string(start) + (flags ? " down" : " up"));
      for (int target = 0; target < 5; ++target) {
        std::string text = "k" + std::to_string(target);
        EXPECT_EQ(view_->FindText(text.c_str(), start, flags), target);
      }
    }
  }
}

TEST_F(QuilletViewFind, DoubleByteCharactersAreComparedWhole) {
  // ヂ ends in the byte of 'a', ア in that of 'A': neither is a letter to upper-case
  // or to find.
  Fill({"ヂ", "ア", "日本語のテキスト", "Quillet ｸﾘｯﾌﾟ"});
  struct Case {
    const char* text;
    DWORD flags;
    int found;
  } cases[] = {
      {"ア", FR_DOWN, 1},
      {"a", FR_DOWN, -1},
      {"A", FR_DOWN | FR_MATCHCASE, -1},
      {"テキ", FR_DOWN, 2},
      {"quillet ｸﾘ", FR_DOWN, 3},
      {"quillet", FR_DOWN | FR_MATCHCASE, -1},
      {"日本語のテキスト", FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(view_->FindText(c.text, -1, c.flags), c.found);
  }
}

// The characters an item's bytes lost are found by nothing, not even by the '?' that
// stands for them; the rest of the item is found as in any other.
TEST_F(QuilletViewFind, ALostCharacterMatchesNothing) {
  view_->ResetContent();
  host_->FillUnicode({script::Utf8(u8"Café ok?"), "caf?", script::Utf8(u8"😀 smile"), script::Utf8(u8"¥100")});
  struct Case {
    const char* text;
    DWORD flags;
    int found;
  } cases[] = {
      {"caf", FR_DOWN, 0},
      {"caf", FR_DOWN | FR_MATCHCASE, 1},
      {"caf?", FR_DOWN, 1},
      {"?", FR_DOWN, 0},
      {"? ", FR_DOWN, -1},
      {" smile", FR_DOWN, 2},
      {"\\", FR_DOWN, -1},
      {"100", FR_DOWN, 3},
      {"caf?", FR_DOWN | FR_WHOLEWORD, 1},
      {"? smile", FR_DOWN | FR_WHOLEWORD, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(view_->FindText(c.text, -1, c.flags), c.found);
  }
}

void AltKey(UINT vk) {
  script::KeyDown(VK_MENU);
  script::Key(vk);
  script::KeyUp(VK_MENU);
}

void Type(const std::string& ascii) {
  for (char ch : ascii) script::Key(static_cast<UINT>(std::toupper(static_cast<unsigned char>(ch))), std::string(1, ch));
}

TEST_F(QuilletViewFind, TheFindDialogSelectsEachMatchAndClosingItSearchesNoMore) {
  Fill({"AB", "xaby", "c"});
  ASSERT_TRUE(host_->Frame()->LoadAccelTable(MAKEINTRESOURCE(IDR_MAINFRAME)));
  host_->View()->SetFocus();
  EXPECT_FALSE(host_->MenuState(ID_EDIT_FIND) & MF_GRAYED);
  script::KeyDown(VK_CONTROL);
  script::Key('F');
  script::KeyUp(VK_CONTROL);
  apptest::RunLoop(app_);
  HWND dialog = view_->m_hFindDialog;
  ASSERT_TRUE(IsWindow(dialog));
  // One dialog at a time.
  EXPECT_TRUE(host_->MenuState(ID_EDIT_FIND) & MF_GRAYED);
  host_->Command(ID_EDIT_FIND);
  EXPECT_EQ(view_->m_hFindDialog, dialog);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, edt1));

  struct Step {
    const char* name;
    void (*act)();
    int selection;
    const char* message;
  } steps[] = {
      {"ab", [] { Type("ab"); script::Key(VK_RETURN); }, 0, "1 番目に見つかりました"},
      {"again", [] { script::Key(VK_RETURN); }, 1, "2 番目に見つかりました"},
      {"round to the top", [] { script::Key(VK_RETURN); }, 0, "1 番目に見つかりました"},
      {"match case", [] { AltKey('C'); script::Key(VK_RETURN); }, 1, "2 番目に見つかりました"},
      {"and whole word", [] { AltKey('W'); script::Key(VK_RETURN); }, 1, "見つかりませんでした"},
      {"whole word alone", [] { AltKey('C'); script::Key(VK_RETURN); }, 0, "1 番目に見つかりました"},
      {"up, any part", [] { AltKey('W'); AltKey('U'); script::Key(VK_RETURN); }, 1, "2 番目に見つかりました"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    host_->ClearMessage();
    s.act();
    apptest::RunLoop(app_);
    EXPECT_EQ(host_->Selection(), s.selection);
    EXPECT_EQ(host_->Message(), s.message);
  }

  host_->ClearMessage();
  script::Key(VK_ESCAPE);
  apptest::RunLoop(app_);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(host_->Selection(), 1);
  EXPECT_EQ(host_->Message(), "");
  EXPECT_FALSE(host_->MenuState(ID_EDIT_FIND) & MF_GRAYED);

  // The keys go to the history again: Ctrl+C copies the item found.
  EXPECT_EQ(GetActiveWindow(), host_->Frame()->m_hWnd);
  EXPECT_EQ(GetFocus(), view_->m_hWnd);
  script::KeyDown(VK_CONTROL);
  script::Key('C');
  script::KeyUp(VK_CONTROL);
  apptest::RunLoop(app_);
  EXPECT_EQ(apptest::ClipboardText(), "xaby");
}

// A search of more text than one part looks through goes on between messages: its
// result shows when it ends, and a change of the list meanwhile starts it again.
TEST_F(QuilletViewFind, ALongSearchGoesOnBetweenMessages) {
  Texts texts;
  for (int i = 0; i < 120; ++i) texts.push_back(std::string(100000, 'x') + (i == 100 ? " needle" : " hay"));
  Fill(texts);
  static const UINT nFind = RegisterWindowMessageA(FINDMSGSTRING);
  char szWhat[] = "needle";
  FINDREPLACEA record{};
  record.lStructSize = sizeof record;
  record.Flags = FR_DOWN | FR_FINDNEXT;
  record.lpstrFindWhat = szWhat;
  SendMessageA(view_->m_hWnd, nFind, 0, reinterpret_cast<LPARAM>(&record));
  EXPECT_EQ(host_->Selection(), -1);
  EXPECT_EQ(host_->Message(), "");
  apptest::RunLoop(app_);
  EXPECT_EQ(host_->Selection(), 100);
  EXPECT_EQ(host_->Message(), "101 番目に見つかりました");

  host_->ClearMessage();
  view_->GetListBox().SetCurSel(-1);
  SendMessageA(view_->m_hWnd, nFind, 0, reinterpret_cast<LPARAM>(&record));
  view_->InsertString(0, "new first");
  apptest::RunLoop(app_);
  EXPECT_EQ(host_->Selection(), 101);
  EXPECT_EQ(host_->Message(), "102 番目に見つかりました");
}

}  // namespace
