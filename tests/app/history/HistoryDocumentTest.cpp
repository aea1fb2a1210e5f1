// The document: New and Open put the clipboard's text at the top, and the modified
// flag follows what happened to the history.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppTest.h"
#include "history/QuilletDoc.h"
#include "listview/QuilletView.h"

namespace {

using Texts = std::vector<std::string>;

const std::string kHeader = std::string("\x14") + "Quillet version 1.00";

class HistoryDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::EmptyTheClipboard();
    host_ = std::make_unique<apptest::Host>(app_, RUNTIME_CLASS(CQuilletView));
  }
  void TearDown() override {
    host_.reset();
    apptest::EmptyTheClipboard();
  }

  CQuilletDoc* Doc() { return host_->Doc(); }
  CQuilletView* View() { return host_->ViewAs<CQuilletView>(); }

  std::string FileOf(const Texts& texts) {
    std::string bytes = kHeader + static_cast<char>(texts.size()) + '\0';
    for (const std::string& t : texts) bytes += static_cast<char>(t.size()) + t;
    std::string path = dir_.File("history.qlt");
    apptest::WriteFile(path, bytes);
    return path;
  }

  apptest::TempDir dir_;
  apptest::TestApp app_;
  std::unique_ptr<apptest::Host> host_;
};

TEST_F(HistoryDocument, NewHoldsJustTheClipboardsTextAndIsNotModified) {
  host_->Fill({"old", "older"});
  apptest::SetClipboardText("x");
  ASSERT_TRUE(Doc()->OnNewDocument());
  EXPECT_EQ(host_->Texts(), Texts{"x"});
  EXPECT_EQ(host_->Selection(), 0);
  EXPECT_FALSE(Doc()->IsModified());
  // The insert is the one step to undo, and it takes x away again.
  ASSERT_TRUE(View()->m_history.CanUndo());
  View()->m_history.Undo(1);
  EXPECT_TRUE(host_->Texts().empty());
  EXPECT_FALSE(View()->m_history.CanUndo());
}

TEST_F(HistoryDocument, NewWithoutTextOnTheClipboardIsEmpty) {
  for (bool emptyText : {false, true}) {
    SCOPED_TRACE(emptyText);
    host_->Fill({"old"});
    if (emptyText)
      apptest::SetClipboardText("");
    else
      apptest::EmptyTheClipboard();
    ASSERT_TRUE(Doc()->OnNewDocument());
    EXPECT_TRUE(host_->Texts().empty());
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_FALSE(View()->m_history.CanUndo());
  }
}

TEST_F(HistoryDocument, OpenSelectsTheClipboardsTextWhenTheFileHasIt) {
  std::string path = FileOf({"one", "two", "three"});
  apptest::SetClipboardText("two");
  host_->ClearMessage();
  ASSERT_TRUE(Doc()->OnOpenDocument(path.c_str()));
  EXPECT_EQ(host_->Texts(), (Texts{"one", "two", "three"}));
  EXPECT_EQ(host_->Selection(), 1);
  EXPECT_FALSE(Doc()->IsModified());
  EXPECT_FALSE(View()->m_history.CanUndo());
  EXPECT_EQ(host_->Message(), "ﾌｧｲﾙを読み込みました");
}

TEST_F(HistoryDocument, OpenPutsANewClipboardTextAtTheTopAndIsModified) {
  std::string path = FileOf({"one", "two"});
  apptest::SetClipboardText("クリップ");
  ASSERT_TRUE(Doc()->OnOpenDocument(path.c_str()));
  EXPECT_EQ(host_->Texts(), (Texts{"クリップ", "one", "two"}));
  EXPECT_EQ(host_->Shown(), (Texts{"クリップ", "one", "two"}));
  EXPECT_EQ(host_->Selection(), 0);
  EXPECT_TRUE(Doc()->IsModified());
  EXPECT_EQ(host_->Message(), "8 ﾊﾞｲﾄのﾃｷｽﾄを 1 番目に挿入しました");
  EXPECT_TRUE(View()->m_history.CanUndo());
}

TEST_F(HistoryDocument, EveryChangeOfTheListMarksTheDocumentButLoadingDoesNot) {
  std::string path = FileOf({"a", "b", "c"});
  ASSERT_TRUE(Doc()->OnOpenDocument(path.c_str()));
  ASSERT_FALSE(Doc()->IsModified());
  CDragListView* view = host_->View();
  struct Case {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"insert", [view] { view->InsertText(0, "new"); }},
      {"delete", [view] { view->DeleteItem(0); }},
      {"move", [view] { view->MoveItem(0, 2); }},
      {"sort", [view] { view->SortItems(FALSE); }},
      {"delete all", [view] { view->DeleteAll(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Doc()->SetModifiedFlag(FALSE);
    c.change();
    EXPECT_TRUE(Doc()->IsModified());
  }
}

}  // namespace
