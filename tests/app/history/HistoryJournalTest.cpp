// The journal's file: records queued on this thread are in it once flushed, a new base
// empties it, one process at a time holds it, and what a process left modified is held
// for the next one to bring back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "AppTest.h"
#include "history/HistoryJournal.h"

namespace {

using journal::Change;
using journal::Type;

class HistoryJournal : public ::testing::Test {
 protected:
  std::string File() const { return dir_.File("Quillet.journal"); }
  journal::Contents Read() const { return journal::Read(apptest::ReadFile(File())); }
  std::unique_ptr<CHistoryJournal> OpenJournal() {
    auto j = std::make_unique<CHistoryJournal>();
    EXPECT_TRUE(j->Open(dir_.Path().c_str()));
    return j;
  }
  // A journal left modified with these texts inserted, as a process that ended without
  // closing leaves it.
  void LeaveModified(const std::vector<const char*>& texts) {
    auto j = OpenJournal();
    j->Begin("/some/file.qlt", TRUE);
    j->OnModified(TRUE);
    for (const char* t : texts) j->OnInsert(0, t);
  }

  apptest::TempDir dir_;
};

TEST_F(HistoryJournal, RecordsAreInTheFileOnceFlushed) {
  auto j = OpenJournal();
  EXPECT_EQ(j->GetFilePath(), File());
  EXPECT_EQ(CHistoryJournal::GetOpen(), j.get());
  j->Begin("", TRUE);
  j->OnModified(TRUE);
  j->OnInsert(0, "a");
  j->OnInsert(-1, CString("b\0c", 3));
  // A text CP932 cannot hold goes with its original.
  j->OnInsert(1, CHistoryText::FromUnicode(u"\U0001F600 smile"));
  // Long texts, written from where they lie, with and without an original.
  const std::string longText(CHistoryJournal::kWriteInPlace, 'L');
  const std::u16string longOriginal = u"\U0001F600" + std::u16string(CHistoryJournal::kWriteInPlace, u'w');
  j->OnInsert(2, CString(longText.c_str()));
  j->OnInsert(3, CHistoryText::FromUnicode(longOriginal));
  j->OnSetOriginal(2, u"\u00E9t\u00E9");
  j->OnDelete(1);
  j->OnSort(TRUE);
  j->OnReset();
  // Told twice, recorded once.
  j->OnModified(TRUE);
  j->Flush();
  journal::Contents c = Read();
  EXPECT_TRUE(c.bHasBase);
  EXPECT_EQ(c.path, "");
  EXPECT_FALSE(c.bFromFile);
  EXPECT_EQ(c.changes, (std::vector<Change>{{Type::Insert, 0, false, "a", std::nullopt},
                                            {Type::Insert, -1, false, std::string("b\0c", 3), std::nullopt},
                                            {Type::Insert, 1, false, "? smile", u"\U0001F600 smile"},
                                            {Type::Insert, 2, false, longText, std::nullopt},
                                            {Type::Insert, 3, false, "?" + std::string(CHistoryJournal::kWriteInPlace, 'w'), longOriginal},
                                            {Type::Original, 2, false, "", u"\u00E9t\u00E9"},
                                            {Type::Delete, 1, false, "", std::nullopt},
                                            {Type::Sort, 0, true, "", std::nullopt},
                                            {Type::Reset, 0, false, "", std::nullopt}}));
  EXPECT_TRUE(c.bModified);
  EXPECT_FALSE(c.bDamagedTail);
  struct stat st;
  ASSERT_EQ(stat(File().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(HistoryJournal, ANewBaseEmptiesTheJournal) {
  auto j = OpenJournal();
  j->Begin("", TRUE);
  j->OnModified(TRUE);
  j->OnInsert(0, "before the save");
  j->Begin("/home/u/saved.qlt", TRUE);
  j->Flush();
  journal::Contents c = Read();
  EXPECT_EQ(c.path, "/home/u/saved.qlt");
  EXPECT_TRUE(c.bFromFile);
  EXPECT_TRUE(c.changes.empty());
  EXPECT_FALSE(c.bModified);

  // A list that is not the file's starts empty.
  j->Begin("/home/u/opened.qlt", FALSE);
  j->OnInsert(-1, "kept");
  j->Flush();
  c = Read();
  EXPECT_EQ(c.path, "/home/u/opened.qlt");
  EXPECT_FALSE(c.bFromFile);
  EXPECT_EQ(c.changes, (std::vector<Change>{{Type::Insert, -1, false, "kept", std::nullopt}}));
}

TEST_F(HistoryJournal, NothingIsTakenBeforeTheFirstBaseNorWhilePaused) {
  auto j = OpenJournal();
  j->OnInsert(0, "before any base");
  j->Begin("", TRUE);
  j->Pause();
  j->OnInsert(0, "while paused");
  j->OnModified(TRUE);
  j->Resume();
  j->OnInsert(0, "taken");
  j->Flush();
  journal::Contents c = Read();
  ASSERT_EQ(c.changes.size(), 1u);
  EXPECT_EQ(c.changes[0].text, "taken");
  EXPECT_FALSE(c.bModified);
}

TEST_F(HistoryJournal, OneProcessAtATimeHoldsTheFolder) {
  auto first = OpenJournal();
  first->Begin("", TRUE);
  first->OnModified(TRUE);
  first->OnInsert(0, "of the first");
  CHistoryJournal second;
  EXPECT_FALSE(second.Open(dir_.Path().c_str()));
  EXPECT_FALSE(second.IsOpen());
  // One that is not open takes nothing and touches no file.
  second.Begin("", TRUE);
  second.OnInsert(0, "of the second");
  second.Flush();
  first->Flush();
  EXPECT_EQ(Read().changes.size(), 1u);

  first.reset();
  EXPECT_TRUE(second.Open(dir_.Path().c_str()));
  ASSERT_NE(second.GetLeftover(), nullptr);
  EXPECT_EQ(second.GetLeftover()->changes[0].text, "of the first");
}

TEST_F(HistoryJournal, AModifiedHistoryIsHeldUntilContinued) {
  LeaveModified({"one", "two"});
  auto j = OpenJournal();
  ASSERT_NE(j->GetLeftover(), nullptr);
  EXPECT_EQ(j->GetLeftover()->path, "/some/file.qlt");
  EXPECT_EQ(j->GetLeftover()->changes.size(), 2u);
  // The start's own New must not lose it.
  j->Begin("", TRUE);
  j->OnInsert(0, "while held");
  j->Flush();
  EXPECT_EQ(Read().changes.size(), 2u);

  j->Continue();
  EXPECT_EQ(j->GetLeftover(), nullptr);
  j->OnInsert(0, "three");
  j->Flush();
  journal::Contents c = Read();
  EXPECT_EQ(c.path, "/some/file.qlt");
  ASSERT_EQ(c.changes.size(), 3u);
  EXPECT_EQ(c.changes[2].text, "three");
  EXPECT_TRUE(c.bModified);
}

TEST_F(HistoryJournal, AHistoryLeftUnmodifiedIsNotHeld) {
  {
    auto j = OpenJournal();
    j->Begin("", TRUE);
    j->OnModified(TRUE);
    j->OnInsert(0, "undone");
    j->OnDelete(0);
    j->OnModified(FALSE);
  }
  auto j = OpenJournal();
  EXPECT_EQ(j->GetLeftover(), nullptr);
  j->Begin("", TRUE);
  j->Flush();
  EXPECT_TRUE(Read().changes.empty());
}

TEST_F(HistoryJournal, ADamagedTailIsCutAtTheLastGoodRecord) {
  LeaveModified({"one", "two"});
  std::string good = apptest::ReadFile(File());
  // Half a record, as a write that never finished leaves it.
  std::string torn = good;
  std::string extra;
  journal::Append(extra, journal::RecordView{Type::Insert, 0, false, "never finished", std::nullopt});
  torn += extra.substr(0, extra.size() / 2);
  apptest::WriteFile(File(), torn);

  auto j = OpenJournal();
  ASSERT_NE(j->GetLeftover(), nullptr);
  EXPECT_EQ(j->GetLeftover()->changes.size(), 2u);
  EXPECT_EQ(apptest::ReadFile(File()), good);
  j->Continue();
  j->OnInsert(0, "three");
  j->Flush();
  journal::Contents c = Read();
  EXPECT_FALSE(c.bDamagedTail);
  EXPECT_EQ(c.changes.size(), 3u);
}

TEST_F(HistoryJournal, ANormalEndRemovesTheFileButNotAHistoryStillHeld) {
  auto j = OpenJournal();
  j->Begin("", TRUE);
  j->OnModified(TRUE);
  j->Close(TRUE);
  EXPECT_FALSE(j->IsOpen());
  EXPECT_EQ(CHistoryJournal::GetOpen(), nullptr);
  EXPECT_NE(access(File().c_str(), F_OK), 0);

  LeaveModified({"one"});
  // Opened again, the same journal goes on as a new one.
  ASSERT_TRUE(j->Open(dir_.Path().c_str()));
  ASSERT_NE(j->GetLeftover(), nullptr);
  j->Close(TRUE);
  EXPECT_EQ(access(File().c_str(), F_OK), 0);
  ASSERT_TRUE(j->Open(dir_.Path().c_str()));
  EXPECT_NE(j->GetLeftover(), nullptr);
  j->Continue();
  j->Flush();
  j->OnInsert(0, "after the reopening");
  j->Flush();
  EXPECT_EQ(Read().changes.size(), 2u);
}

}  // namespace
