// The five edit commands as the undoable view runs them: what each does to the list,
// its selection, its status message, its data size, and its undo and redo.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppTest.h"
#include "commands/CmdDragListView.h"
#include "commands/DeleteAllCommand.h"
#include "commands/DeleteCommand.h"
#include "commands/InsertCommand.h"
#include "commands/MoveCommand.h"
#include "commands/SortCommand.h"

namespace {

using Texts = std::vector<std::string>;
using apptest::Brief;

// Runs the edit commands on a real list view inside a test host. The view belongs to the host, so
// view_ must not be used once host_ is reset, and app_ is declared first so that it outlives the
// host built on it.
class CommandEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<apptest::Host>(app_, RUNTIME_CLASS(CCmdDragListView));
    view_ = host_->ViewAs<CCmdDragListView>();
  }
  void TearDown() override {
    host_.reset();
    script::Headless().ClearScript();
  }
  // The message is cleared after filling, so that a later check for an empty message speaks only
  // of the command under test. Filling leaves the undo history empty.
  void Fill(const Texts& texts) {
    host_->Fill(texts);
    host_->ClearMessage();
  }
  CCommandHistory& History() { return view_->m_history; }

  apptest::TestApp app_;
  std::unique_ptr<apptest::Host> host_;
  CCmdDragListView* view_ = nullptr;
};

// A size equal to a boundary still belongs to the smaller unit: 1024 stays in bytes, and 1025 /
// 1024 = 1.0009 becomes 1.00K. In the same way 1048576 shows as 1024.00K, and one byte more as
// 1.00M.
TEST_F(CommandEdit, SizeTextsChangeUnitAboveEachBoundary) {
  struct Case {
    int bytes;
    const char* text;
  } cases[] = {
      {0, "0 ﾊﾞｲﾄ"},
      {12, "12 ﾊﾞｲﾄ"},
      {1024, "1024 ﾊﾞｲﾄ"},
      {1025, "1.00Kﾊﾞｲﾄ"},
      {1536, "1.50Kﾊﾞｲﾄ"},
      {1048576, "1024.00Kﾊﾞｲﾄ"},
      {1048577, "1.00Mﾊﾞｲﾄ"},
      {3145728, "3.00Mﾊﾞｲﾄ"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(CInsertCommand::SizeText(c.bytes)), c.text) << c.bytes;
  }
}

TEST_F(CommandEdit, AnInsertShowsItsSizeAndPlace) {
  Fill({"a", "b", "c"});
  // Beyond the end it is appended, and the message tells where it landed.
  EXPECT_EQ(view_->InsertText(10, "far"), 3);
  // Messages count from 1, so the returned index 3 shows as the 4th place, not the 10 that was
  // asked for.
  EXPECT_EQ(host_->Message(), "3 ﾊﾞｲﾄのﾃｷｽﾄを 4 番目に挿入しました");
  EXPECT_EQ(view_->InsertText(0, "twelve bytes"), 0);
  EXPECT_EQ(host_->Message(), "12 ﾊﾞｲﾄのﾃｷｽﾄを 1 番目に挿入しました");
  EXPECT_EQ(view_->InsertText(2, std::string(1025, 'k').c_str()), 2);
  EXPECT_EQ(host_->Message(), "1.00Kﾊﾞｲﾄのﾃｷｽﾄを 3 番目に挿入しました");
  EXPECT_EQ(host_->Selection(), 2);
  EXPECT_EQ(Brief(host_->Texts()), Brief({"twelve bytes", "a", std::string(1025, 'k'), "b", "c", "far"}));
  EXPECT_EQ(History().GetCount(), 3);
}

TEST_F(CommandEdit, AnInsertAtTheEndSaysSoAndUndoRemovesTheLastItem) {
  // The default limit of 65536 bytes would drop the insert of 3145728 bytes from the history at
  // once, and there would be nothing to undo. Setting the limit also empties the history, so it is
  // done before the edit.
  History().SetLimit(4 * 1048576);
  Fill({"a", "b"});
  std::string big(3145728, 'm');
  EXPECT_EQ(view_->AppendText(big.c_str()), 2);
  EXPECT_EQ(host_->Message(), "3.00Mﾊﾞｲﾄのﾃｷｽﾄを末尾に挿入しました");
  EXPECT_EQ(host_->Selection(), 2);
  ASSERT_TRUE(History().CanUndo());
  History().Undo(1);
  EXPECT_EQ(host_->Texts(), (Texts{"a", "b"}));
  EXPECT_EQ(host_->Shown(), (Texts{"a", "b"}));
}

// The unique check comes before the insert: a text already in the list has its index returned and
// is selected, whatever place was asked for, and no command stays in the history.
TEST_F(CommandEdit, AUniqueInsertOfAnExistingTextOnlySelectsIt) {
  Fill({"zero", "one", "two", "three", "four", "five"});
  EXPECT_EQ(view_->InsertText(0, "four"), 4);
  EXPECT_EQ(host_->Selection(), 4);
  EXPECT_EQ(host_->Texts().size(), 6u);
  EXPECT_EQ(host_->Message(), "");
  EXPECT_EQ(History().GetCount(), 0);
  // Equal means every byte: a text that is only a prefix, or differs past a zero
  // byte, is new.
  EXPECT_EQ(view_->InsertText(0, "fou"), 0);
  // The explicit length of 6 keeps the zero byte and the x behind it; built from the bare literal,
  // the string would end at the zero and equal the "four" in the list.
  EXPECT_EQ(view_->InsertText(0, CString("four\0x", 6)), 0);
  // Index 0 would be returned for a new insert as well as for the item found there. The count
  // below tells them apart: 6 items, "fou" and a single "four\0x" make 8.
  EXPECT_EQ(view_->InsertText(0, CString("four\0x", 6)), 0);
  EXPECT_EQ(host_->Texts().size(), 8u);
}

TEST_F(CommandEdit, TheFirstEqualItemFromTheTopIsTheOneSelected) {
  // Copies dragged inside the list may duplicate a text.
  Fill({"a", "dup", "b", "dup"});
  // A dropped copy skips the unique check, so "b" now stands at 0 and at 3.
  EXPECT_EQ(view_->OnDropCopy(0, "b"), 0);
  EXPECT_EQ(host_->Texts(), (Texts{"b", "a", "dup", "b", "dup"}));
  // "dup" stands at 2 and 4. The lower index is returned, although 4 was the place asked for.
  EXPECT_EQ(view_->InsertText(4, "dup"), 2);
  EXPECT_EQ(view_->InsertText(4, "b"), 0);
  // With the copy at the top gone the list is a, dup, b, dup again, and the search reaches "b" at
  // 2.
  view_->DeleteItem(0);
  EXPECT_EQ(view_->InsertText(0, "b"), 2);
}

TEST_F(CommandEdit, ADeleteSaysWhichItemAndUndoPutsItBack) {
  Fill({"a", "b", "c"});
  EXPECT_TRUE(view_->DeleteItem(1));
  EXPECT_EQ(host_->Message(), "2 番目の項目が削除されました");
  EXPECT_EQ(host_->Texts(), (Texts{"a", "c"}));
  // The history is charged for the text the command keeps for undo, here the one byte of "b".
  EXPECT_EQ(History().m_nTotal, 1);
  History().Undo(1);
  EXPECT_EQ(host_->Texts(), (Texts{"a", "b", "c"}));
  EXPECT_EQ(host_->Shown(), (Texts{"a", "b", "c"}));
  History().Redo(1);
  EXPECT_EQ(host_->Texts(), (Texts{"a", "c"}));
}

TEST_F(CommandEdit, ADeleteOfNoItemIsNotApplied) {
  Fill({"a", "b", "c"});
  // 3 is the first index past the end, and -1 does not stand for the last item here, though a move
  // takes it as the end of the list.
  for (int index : {7, 3, -1}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(view_->DeleteItem(index));
    EXPECT_EQ(host_->Texts(), (Texts{"a", "b", "c"}));
    EXPECT_EQ(host_->Message(), "");
    EXPECT_EQ(History().GetCount(), 0);
  }
}

TEST_F(CommandEdit, AMoveLandsBeforeItsTargetAndUndoBringsItBack) {
  Fill({"i0", "i1", "i2", "i3", "i4"});
  // The target comes before the source in the arguments: item 0 goes in front of item 3. The
  // target is counted while the item is still in its old place, so once i0 is taken out it lands
  // at index 2.
  CMoveCommand move(view_, 3, 0);
  move.Execute();
  ASSERT_TRUE(move.IsDone());
  EXPECT_EQ(host_->Texts(), (Texts{"i1", "i2", "i0", "i3", "i4"}));
  EXPECT_EQ(host_->Shown(), (Texts{"i1", "i2", "i0", "i3", "i4"}));
  EXPECT_EQ(host_->Selection(), 2);
  // A move counts its text twice: the two bytes of "i0" make 4. Once undone it reports 0.
  EXPECT_EQ(move.GetDataSize(), 4);
  move.ShowStatus();
  // The message names the target as it was given, 3 + 1 = 4, while the selection shows the index
  // where the item really landed, 2.
  EXPECT_EQ(host_->Message(), "1 番目のﾃｷｽﾄを 4 番目に移動しました");
  move.Unexecute();
  EXPECT_EQ(host_->Texts(), (Texts{"i0", "i1", "i2", "i3", "i4"}));
  EXPECT_EQ(move.GetDataSize(), 0);
  // Redone, it moves again the same way.
  move.Execute();
  EXPECT_EQ(host_->Texts(), (Texts{"i1", "i2", "i0", "i3", "i4"}));
}

TEST_F(CommandEdit, MovesUpAndToTheEnd) {
  Fill({"i0", "i1", "i2", "i3", "i4"});
  EXPECT_TRUE(view_->MoveItem(0, 3));
  EXPECT_EQ(host_->Texts(), (Texts{"i3", "i0", "i1", "i2", "i4"}));
  EXPECT_EQ(host_->Message(), "4 番目のﾃｷｽﾄを 1 番目に移動しました");
  EXPECT_EQ(host_->Selection(), 0);
  // A target of -1 means the end of the list. After the first move i0 stands at index 1, which is
  // why the message speaks of the 2nd text.
  EXPECT_TRUE(view_->MoveItem(-1, 1));
  EXPECT_EQ(host_->Texts(), (Texts{"i3", "i1", "i2", "i4", "i0"}));
  EXPECT_EQ(host_->Message(), "2 番目のﾃｷｽﾄを末尾に移動しました");
  EXPECT_EQ(host_->Selection(), 4);
  History().Undo(2);
  EXPECT_EQ(host_->Texts(), (Texts{"i0", "i1", "i2", "i3", "i4"}));
}

// Because the target is counted before the item is taken out, both its own index and the next one
// leave it in place: c at 2 put before 3 is again at 2. The last item sent to the end does not
// move either. Such a move returns FALSE and never enters the history.
TEST_F(CommandEdit, AMoveThatWouldLeaveTheItemInPlaceIsNotApplied) {
  struct Case {
    int to;
    int from;
    Texts texts;
  } cases[] = {
      {2, 2, {"a", "b", "c", "d"}},
      {3, 2, {"a", "b", "c", "d"}},
      {-1, 3, {"a", "b", "c", "d"}},
      {-1, -1, {"a", "b", "c", "d"}},
      {-1, 0, {"only"}},
      {5, 0, {"only"}},
      {0, 9, {"a", "b", "c", "d"}},  // no such item
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    // Items of the case before are removed first, so that the list holds just the texts of this
    // one.
    view_->ResetContent();
    Fill(c.texts);
    EXPECT_FALSE(view_->MoveItem(c.to, c.from));
    EXPECT_EQ(host_->Texts(), c.texts);
    EXPECT_EQ(host_->Message(), "");
    EXPECT_EQ(History().GetCount(), 0);
  }
}

TEST_F(CommandEdit, DeleteAllThenUndoAndRedo) {
  Fill({"a", "bb", "ccc"});
  view_->DeleteAll();
  EXPECT_TRUE(host_->Texts().empty());
  EXPECT_TRUE(host_->Shown().empty());
  EXPECT_EQ(host_->Message(), "全ての項目が削除されました");
  // All texts are kept for undo: 1 + 2 + 3 bytes.
  EXPECT_EQ(History().m_nTotal, 6);
  History().Undo(1);
  EXPECT_EQ(host_->Texts(), (Texts{"a", "bb", "ccc"}));
  EXPECT_EQ(host_->Shown(), (Texts{"a", "bb", "ccc"}));
  History().Redo(1);
  EXPECT_TRUE(host_->Texts().empty());
}

TEST_F(CommandEdit, SortAndItsUndoAndAFreshCopyOnRedo) {
  Fill({"b", "c", "a"});
  view_->SortItems(TRUE);
  EXPECT_EQ(host_->Texts(), (Texts{"a", "b", "c"}));
  EXPECT_EQ(host_->Shown(), (Texts{"a", "b", "c"}));
  // A sort leaves no item selected.
  EXPECT_EQ(host_->Selection(), -1);
  EXPECT_EQ(host_->Message(), "並べ替えました");
  view_->SortItems(FALSE);
  EXPECT_EQ(host_->Texts(), (Texts{"c", "b", "a"}));
  History().Undo(1);
  EXPECT_EQ(host_->Texts(), (Texts{"a", "b", "c"}));
  History().Undo(1);
  EXPECT_EQ(host_->Texts(), (Texts{"b", "c", "a"}));
  // Both sorts run again, ascending and then descending. The undo that follows must give the
  // ascending order, the one the second sort found when it was redone, and not the unsorted list.
  History().Redo(2);
  EXPECT_EQ(host_->Texts(), (Texts{"c", "b", "a"}));
  History().Undo(1);
  EXPECT_EQ(host_->Texts(), (Texts{"a", "b", "c"}));
}

// A sort counts as applied as soon as there is an item, even if the order cannot change. It then
// takes a history step and the 3 bytes of "one"; on an empty list it leaves neither step nor
// message.
TEST_F(CommandEdit, ASortOfOneItemIsAppliedAndOfNoneIsNot) {
  view_->SortItems(TRUE);
  EXPECT_EQ(History().GetCount(), 0);
  EXPECT_EQ(host_->Message(), "");
  Fill({"one"});
  view_->SortItems(TRUE);
  EXPECT_EQ(History().GetCount(), 1);
  EXPECT_EQ(History().m_nTotal, 3);
  History().Undo(1);
  EXPECT_EQ(host_->Texts(), (Texts{"one"}));
}

TEST_F(CommandEdit, DataSizesCountTheFullTexts) {
  std::string big(5000, 'x');
  Fill({big, "ab"});
  struct Case {
    const char* name;
    std::unique_ptr<CListCommand> cmd;
    int applied;
  };
  // The commands are all built before the first one runs. Their indexes stay right because each is
  // undone before the next is executed, which brings the same two items back.
  std::vector<Case> cases;
  cases.push_back({"delete", std::make_unique<CDeleteCommand>(view_, 0), 5000});
  // With FALSE the insert is applied even though the same text already stands at index 0.
  cases.push_back({"insert", std::make_unique<CInsertCommand>(view_, 0, big.c_str(), FALSE), 5000});
  // Twice the 5000 bytes, as a move counts its text two times.
  cases.push_back({"move", std::make_unique<CMoveCommand>(view_, -1, 0), 10000});
  cases.push_back({"sort", std::make_unique<CSortCommand>(view_, TRUE), 5002});
  cases.push_back({"delete all", std::make_unique<CDeleteAllCommand>(view_), 5002});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.cmd->Execute();
    ASSERT_TRUE(c.cmd->IsDone());
    EXPECT_EQ(c.cmd->GetDataSize(), c.applied);
    c.cmd->Unexecute();
    EXPECT_FALSE(c.cmd->IsDone());
    EXPECT_EQ(Brief(host_->Texts()), Brief({big, "ab"}));
  }
}

// Every command keeps the originals of the texts it takes out or puts back, so that
// undo and redo give back the very texts, and the unique check still tells them apart.
TEST_F(CommandEdit, UndoAndRedoCarryTheOriginals) {
  // In CP932 bytes grin and party are both "? smile", so only their originals can show whether the
  // right one came back.
  const std::string grin = script::Utf8(u8"😀 smile"), party = script::Utf8(u8"🎉 smile"),
                    cafe = script::Utf8(u8"café"), hangul = script::Utf8(u8"안녕하세요");
  host_->FillUnicode({grin, "b", party, cafe});
  const Texts start = {grin, "b", party, cafe};
  struct Case {
    const char* name;
    std::function<void()> run;
    Texts after;
  };
  const Case cases[] = {
      {"delete", [&] { view_->DeleteItem(2); }, {grin, "b", cafe}},
      {"move", [&] { view_->MoveItem(0, 2); }, {party, grin, "b", cafe}},
      {"move to the end", [&] { view_->MoveItem(-1, 0); }, {"b", party, cafe, grin}},
      {"sort", [&] { view_->SortItems(TRUE); }, {party, grin, "b", cafe}},
      {"delete all", [&] { view_->DeleteAll(); }, {}},
      {"insert", [&] { view_->InsertText(1, apptest::UnicodeText(hangul)); }, {grin, hangul, "b", party, cafe}},
  };
  // Undo, redo and undo again: the second undo shows that the redone command took the originals
  // along too. Each round ends with the list as it began, and the next case's command cuts off the
  // undone one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run();
    EXPECT_EQ(host_->Wholes(), c.after);
    History().Undo(1);
    EXPECT_EQ(host_->Wholes(), start);
    History().Redo(1);
    EXPECT_EQ(host_->Wholes(), c.after);
    History().Undo(1);
    EXPECT_EQ(host_->Wholes(), start);
    EXPECT_EQ(host_->Texts(), (Texts{"? smile", "b", "? smile", "caf?"}));
    // Each text is found as itself, and its twin in bytes is not it.
    EXPECT_EQ(view_->FindExactText(apptest::UnicodeText(party)), 2);
    // Neither item is just these bytes, so the plain text is not found although two items show it.
    EXPECT_EQ(view_->FindExactText("? smile"), -1);
  }
  // A text the list holds is found by its original, and only selected.
  EXPECT_EQ(view_->InsertText(0, apptest::UnicodeText(cafe)), 3);
  EXPECT_EQ(host_->Wholes(), start);
}

// The commands are executed directly instead of through the view's operations. If one of them
// changed the list by way of those operations, it would add a step to the history, which would
// nest commands and upset undo.
TEST_F(CommandEdit, CommandsNeverMakeCommandsOfTheirOwn) {
  Fill({"a", "b", "c"});
  CMoveCommand move(view_, 0, 2);
  move.Execute();
  CSortCommand sort(view_, TRUE);
  sort.Execute();
  CDeleteAllCommand all(view_);
  all.Execute();
  EXPECT_EQ(History().GetCount(), 0);
}

}  // namespace
