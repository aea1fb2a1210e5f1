// The undo history on its own, with commands that only record what is done to them:
// the position, the running total, the redo tail and eviction from the front.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/CommandHistory.h"
#include "commands/ListCommand.h"

namespace {

// What happened to the commands of one test, in order: "x3" executed, "u3" undone,
// "d3" destroyed.
std::vector<std::string> g_events;

// Stands in for a real edit and touches no list, so the base class gets a null view. It counts as
// done from the start, because the history takes commands that were already executed and does not
// execute them on adding. Its size stays the same when undone, which keeps the expected totals
// simple.
class FakeCommand : public CListCommand {
 public:
  FakeCommand(int id, int size, BOOL done = TRUE) : CListCommand(nullptr), id_(id), size_(size), done_(done) {}
  ~FakeCommand() override { g_events.push_back("d" + std::to_string(id_)); }
  void Execute() override {
    g_events.push_back("x" + std::to_string(id_));
    done_ = TRUE;
  }
  BOOL Unexecute() override {
    g_events.push_back("u" + std::to_string(id_));
    done_ = FALSE;
    return TRUE;
  }
  BYTE IsDone() override { return done_ ? TRUE : FALSE; }
  int GetDataSize() override { return size_; }

 private:
  int id_;
  int size_;
  BOOL done_;
};

using Events = std::vector<std::string>;

class CommandHistory : public ::testing::Test {
 protected:
  // Clearing here is needed besides TearDown: history_ is a member of the fixture and is destroyed
  // after TearDown, so its commands still log their "d" events then, and the next test would start
  // with them.
  void SetUp() override { g_events.clear(); }
  void TearDown() override { g_events.clear(); }
  // The history takes ownership of the command, also of one it refuses or evicts at once, so no
  // test deletes any.
  void Add(int id, int size, BOOL done = TRUE) { history_.AddCommand(new FakeCommand(id, size, done)); }
  CCommandHistory history_;
};

TEST_F(CommandHistory, StartsEmptyWithTheDefaultBuffer) {
  EXPECT_EQ(history_.m_nLimit, 65536u);
  EXPECT_EQ(history_.m_nTotal, 0);
  // The index points at the last command that is done; -1 means that there is none to undo.
  EXPECT_EQ(history_.m_nIndex, -1);
  EXPECT_EQ(history_.GetCount(), 0);
  EXPECT_FALSE(history_.CanUndo());
  EXPECT_FALSE(history_.CanRedo());
}

// 40000 + 30000 = 70000 is above 65536, so command 1 goes and 30000 remain. The index moves down
// with the removed command, from 1 to 0, and still points at command 2.
TEST_F(CommandHistory, TheOldestCommandsGoWhenTheBufferOverflows) {
  Add(1, 40000);
  Add(2, 30000);
  EXPECT_EQ(g_events, (Events{"d1"}));
  EXPECT_EQ(history_.GetCount(), 1);
  EXPECT_EQ(history_.m_nTotal, 30000);
  EXPECT_EQ(history_.m_nIndex, 0);
  EXPECT_TRUE(history_.CanUndo());
  history_.Undo(1);
  EXPECT_FALSE(history_.CanUndo());
  EXPECT_TRUE(history_.CanRedo());
}

// Eviction starts at the front and does not spare the new command: without command 1 the total is
// still 70000, so command 2 goes as well.
TEST_F(CommandHistory, ACommandLargerThanTheBufferLeavesTheHistoryEmpty) {
  Add(1, 100);
  Add(2, 70000);
  EXPECT_EQ(g_events, (Events{"d1", "d2"}));
  EXPECT_EQ(history_.GetCount(), 0);
  EXPECT_EQ(history_.m_nTotal, 0);
  EXPECT_EQ(history_.m_nIndex, -1);
  EXPECT_FALSE(history_.CanUndo());
  EXPECT_FALSE(history_.CanRedo());
}

TEST_F(CommandHistory, ExactlyTheLimitStays) {
  Add(1, 65536);
  EXPECT_EQ(history_.GetCount(), 1);
  Add(2, 0);
  EXPECT_EQ(history_.GetCount(), 2);
  // The total becomes 65537, one above the limit. Evicting command 1 brings it down to 1, and
  // command 2 with its size of 0 can stay.
  Add(3, 1);
  EXPECT_EQ(g_events, (Events{"d1"}));
  EXPECT_EQ(history_.m_nTotal, 1);
  EXPECT_EQ(history_.m_nIndex, 1);
}

TEST_F(CommandHistory, ANewCommandCutsTheUndoneOnes) {
  Add(1, 10);
  Add(2, 20);
  Add(3, 30);
  history_.Undo(1);
  history_.Undo(1);
  g_events.clear();
  Add(4, 40);
  // The undone commands are destroyed in list order, and their sizes leave the total: 10 + 40 =
  // 50.
  EXPECT_EQ(g_events, (Events{"d2", "d3"}));
  EXPECT_EQ(history_.GetCount(), 2);
  EXPECT_EQ(history_.m_nTotal, 50);
  EXPECT_EQ(history_.m_nIndex, 1);
  EXPECT_FALSE(history_.CanRedo());
}

TEST_F(CommandHistory, ACommandThatDidNothingIsDestroyedAndKeepsTheRedoTail) {
  Add(1, 10);
  Add(2, 20);
  history_.Undo(1);
  g_events.clear();
  Add(3, 30, FALSE);
  EXPECT_EQ(g_events, (Events{"d3"}));
  EXPECT_EQ(history_.GetCount(), 2);
  // An undone command still counts in the total: 10 + 20, with the refused 30 never added.
  EXPECT_EQ(history_.m_nTotal, 30);
  EXPECT_TRUE(history_.CanRedo());
}

TEST_F(CommandHistory, UndoAndRedoWalkThePositionAndStopAtTheEnds) {
  for (int id = 1; id <= 3; ++id) Add(id, 1);
  g_events.clear();
  struct Step {
    bool undo;
    int steps;
    Events events;
    int index;
  } steps[] = {
      {true, 2, {"u3", "u2"}, 0},
      {true, 5, {"u1"}, -1},
      {true, 1, {}, -1},
      {false, 0, {}, -1},
      {false, -1, {}, -1},
      {false, 1, {"x1"}, 0},
      {false, 5, {"x2", "x3"}, 2},
      {false, 1, {}, 2},
      {true, 0, {}, 2},
  };
  // The steps share one history, so each starts at the index the one before left. Too many steps
  // stop at the end of the list, and zero or negative counts do nothing.
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.undo ? "undo " : "redo ") + std::to_string(s.steps));
    g_events.clear();
    if (s.undo)
      history_.Undo(s.steps);
    else
      history_.Redo(s.steps);
    EXPECT_EQ(g_events, s.events);
    EXPECT_EQ(history_.m_nIndex, s.index);
    EXPECT_EQ(history_.CanUndo(), s.index >= 0);
    // Three commands have 2 as their last index, so below that there is something to redo.
    EXPECT_EQ(history_.CanRedo(), s.index < 2);
  }
}

TEST_F(CommandHistory, RedoFiveWithOneUndoneRedoesThatOne) {
  Add(1, 1);
  history_.Undo(1);
  g_events.clear();
  history_.Redo(5);
  EXPECT_EQ(g_events, (Events{"x1"}));
  EXPECT_EQ(history_.m_nIndex, 0);
}

// A new limit is not applied by evicting: the whole history goes, done and undone steps alike,
// even if the value does not change.
TEST_F(CommandHistory, SettingTheLimitEmptiesTheHistoryEvenWhenItIsTheSame) {
  Add(1, 10);
  Add(2, 20);
  history_.SetLimit(65536);
  EXPECT_EQ(g_events, (Events{"d1", "d2"}));
  EXPECT_EQ(history_.GetCount(), 0);
  EXPECT_EQ(history_.m_nTotal, 0);
  EXPECT_EQ(history_.m_nIndex, -1);
  EXPECT_EQ(history_.m_nLimit, 65536u);
}

TEST_F(CommandHistory, WithALimitOfZeroOnlyEmptyCommandsStay) {
  history_.SetLimit(0);
  // 1 is above a limit of 0, so this command is destroyed on adding; a size of 0 is not above it
  // and stays.
  Add(1, 1);
  EXPECT_FALSE(history_.CanUndo());
  Add(2, 0);
  EXPECT_TRUE(history_.CanUndo());
  EXPECT_EQ(g_events, (Events{"d1"}));
}

TEST_F(CommandHistory, ClearAndTheDestructorDestroyEveryCommandOldestFirst) {
  Add(1, 1);
  Add(2, 1);
  // One command is undone, to show that clearing destroys the redo tail too.
  history_.Undo(1);
  g_events.clear();
  history_.Clear();
  EXPECT_EQ(g_events, (Events{"d1", "d2"}));
  EXPECT_FALSE(history_.CanUndo());
  EXPECT_FALSE(history_.CanRedo());
  g_events.clear();
  {
    // The inner block ends the life of this history, so that the events of its destructor can be
    // checked within the test.
    CCommandHistory other;
    other.AddCommand(new FakeCommand(7, 1));
    other.AddCommand(new FakeCommand(8, 1));
  }
  EXPECT_EQ(g_events, (Events{"d7", "d8"}));
}

}  // namespace
