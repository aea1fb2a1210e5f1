// The undoable view's operations against the undo buffer: eviction of real edits and
// the question before a delete-all that could not be undone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppTest.h"
#include "commands/CmdDragListView.h"

namespace {

using Texts = std::vector<std::string>;
using apptest::Brief;

const char kQuestion[] = "やり直しバッファオーバーのため、\nなり直しできませんがよろしいですか？";

class CommandUndoBuffer : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<apptest::Host>(app_, RUNTIME_CLASS(CCmdDragListView));
    view_ = host_->ViewAs<CCmdDragListView>();
  }
  void TearDown() override {
    host_.reset();
    script::Headless().ClearScript();
  }
  CCommandHistory& History() { return view_->m_history; }

  // Runs DeleteAll; when it asks, the question is read and answered with the key.
  std::string DeleteAllAnswering(UINT vk) {
    std::string asked;
    script::Headless().ScriptRun([&asked] { asked = apptest::MessageBoxPrompt(GetActiveWindow()); });
    script::Key(vk);
    view_->DeleteAll();
    script::Pump();
    return asked;
  }

  apptest::TestApp app_;
  std::unique_ptr<apptest::Host> host_;
  CCmdDragListView* view_ = nullptr;
};

TEST_F(CommandUndoBuffer, TheFirstOfTwoLargeInsertsIsForgotten) {
  ASSERT_EQ(History().m_nLimit, 65536u);
  view_->InsertText(0, std::string(40000, 'a').c_str());
  view_->InsertText(0, std::string(30000, 'b').c_str());
  EXPECT_EQ(History().GetCount(), 1);
  EXPECT_TRUE(History().CanUndo());
  History().Undo(1);
  EXPECT_FALSE(History().CanUndo());
  EXPECT_TRUE(History().CanRedo());
  EXPECT_EQ(Brief(host_->Texts()), Brief({std::string(40000, 'a')}));
}

TEST_F(CommandUndoBuffer, AnInsertLargerThanTheBufferIsCarriedOutButCannotBeUndone) {
  view_->InsertText(0, "small");
  view_->InsertText(0, std::string(70000, 'c').c_str());
  EXPECT_EQ(host_->Message(), "68.36Kﾊﾞｲﾄのﾃｷｽﾄを 1 番目に挿入しました");
  EXPECT_EQ(host_->Texts().size(), 2u);
  EXPECT_FALSE(History().CanUndo());
  EXPECT_EQ(History().GetCount(), 0);
}

TEST_F(CommandUndoBuffer, DeleteAllAsksOnlyAboveTheBuffer) {
  struct Case {
    const char* name;
    int extra;  // bytes beyond the limit
    UINT key;
    bool asks;
    bool deletes;
  } cases[] = {
      {"one byte more, Cancel", 1, VK_ESCAPE, true, false},
      {"one byte more, OK", 1, VK_RETURN, true, true},
      {"exactly the limit", 0, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view_->ResetContent();
    History().Clear();
    // An earlier step in the history, one byte of the total, shows whether it survives.
    host_->Fill({std::string(60000, 'x'), std::string(static_cast<size_t>(5535 + c.extra), 'y')});
    view_->InsertText(0, "z");
    std::string asked;
    if (c.asks) {
      asked = DeleteAllAnswering(c.key);
    } else {
      view_->DeleteAll();
    }
    EXPECT_EQ(asked, c.asks ? kQuestion : "");
    EXPECT_EQ(host_->Texts().empty(), c.deletes);
    EXPECT_EQ(host_->Shown().empty(), c.deletes);
    // A refusal changes nothing; a delete-all above the buffer leaves no history, one at
    // the limit is the one step left.
    EXPECT_EQ(History().GetCount(), c.deletes ? (c.extra ? 0 : 1) : 1);
  }
  // At the limit itself the delete-all can be undone.
  History().Undo(1);
  EXPECT_EQ(host_->Texts().size(), 3u);
}

TEST_F(CommandUndoBuffer, DeleteAllOfAnEmptyListDoesNothingAndKeepsTheRedoTail) {
  host_->Fill({"a"});
  view_->DeleteItem(0);
  History().Undo(1);
  view_->ResetContent();
  host_->ClearMessage();
  view_->DeleteAll();
  EXPECT_EQ(host_->Message(), "");
  EXPECT_TRUE(History().CanRedo());
  EXPECT_EQ(History().GetCount(), 1);
}

TEST_F(CommandUndoBuffer, AMoveThatDoesNothingKeepsTheRedoTail) {
  host_->Fill({"a", "b", "c"});
  view_->MoveItem(0, 2);
  History().Undo(1);
  ASSERT_TRUE(History().CanRedo());
  EXPECT_FALSE(view_->MoveItem(1, 1));
  EXPECT_TRUE(History().CanRedo());
  History().Redo(1);
  EXPECT_EQ(host_->Texts(), (Texts{"c", "a", "b"}));
}

TEST_F(CommandUndoBuffer, AppliedEditsShowTheirMessagesAndThoseThatDidNothingShowNone) {
  host_->Fill({"a", "b"});
  view_->m_bShowStatus = FALSE;
  view_->InsertText(0, "c");
  EXPECT_EQ(host_->Message(), "");
  view_->m_bShowStatus = TRUE;
  view_->InsertText(0, "a");
  EXPECT_EQ(host_->Message(), "");
  view_->DeleteItem(0);
  EXPECT_EQ(host_->Message(), "1 番目の項目が削除されました");
}

}  // namespace
