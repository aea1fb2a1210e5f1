// The history's journal as the program feeds it: every way the user changes the list
// leaves records that play back to the list as it is, with the document's modified
// flag; New, Open and Save start it over on the history they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppTest.h"
#include "history/HistoryJournal.h"
#include "history/QuilletDoc.h"
#include "listview/QuilletView.h"
#include "res/resource.h"

namespace {

using Texts = std::vector<std::string>;
using journal::Type;

// The changes played onto the texts they start from. The texts of these tests are ASCII,
// whose order is that of their bytes.
Texts Play(Texts list, const std::vector<journal::Change>& changes) {
  for (const journal::Change& c : changes) {
    switch (c.type) {
      case Type::Insert:
        if (c.nIndex < 0 || c.nIndex >= static_cast<int>(list.size()))
          list.push_back(c.text);
        else
          list.insert(list.begin() + c.nIndex, c.text);
        break;
      case Type::Delete:
        if (c.nIndex >= 0 && c.nIndex < static_cast<int>(list.size())) list.erase(list.begin() + c.nIndex);
        break;
      case Type::Reset:
        list.clear();
        break;
      case Type::Sort:
        std::stable_sort(list.begin(), list.end(),
                         [&](const std::string& a, const std::string& b) { return c.bAscending ? a < b : b < a; });
        break;
      default:
        break;
    }
  }
  return list;
}

using apptest::ShortHistoryFile;

// The texts of a history file of a few short texts.
Texts HistoryTexts(const std::string& bytes) {
  Texts texts;
  size_t pos = 21;
  size_t n = static_cast<unsigned char>(bytes.at(pos));
  pos += 2;
  for (size_t i = 0; i < n; ++i) {
    size_t len = static_cast<unsigned char>(bytes.at(pos++));
    texts.push_back(bytes.substr(pos, len));
    pos += len;
  }
  EXPECT_EQ(pos, bytes.size());
  return texts;
}

class JournalledHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    script::Headless().ClearScript();
    apptest::EmptyTheClipboard();
    ASSERT_TRUE(journal_.Open(dir_.Path().c_str()));
    host_ = std::make_unique<apptest::Host>(app_, RUNTIME_CLASS(CQuilletView));
    view_ = host_->ViewAs<CQuilletView>();
    ASSERT_TRUE(Doc()->OnNewDocument());
  }
  void TearDown() override {
    host_.reset();
    script::Headless().ClearScript();
  }

  CQuilletDoc* Doc() const { return host_->Doc(); }
  journal::Contents Journal() {
    journal_.Flush();
    return journal::Read(apptest::ReadFile(journal_.GetFilePath()));
  }
  // The list the journal gives back: the base's texts and the changes after them.
  Texts Replayed() {
    journal::Contents c = Journal();
    EXPECT_TRUE(c.bHasBase);
    return Play(c.bFromFile ? HistoryTexts(apptest::ReadFile(c.path)) : Texts{}, c.changes);
  }
  void CopyOutside(const std::string& text) {
    script::Headless().SetClipboardFromOutside(text);
    script::Pump();
  }
  void Select(int index) { view_->GetListBox().SetCurSel(index); }

  apptest::TempDir dir_;
  CHistoryJournal journal_;
  apptest::TestApp app_;
  std::unique_ptr<apptest::Host> host_;
  CQuilletView* view_ = nullptr;
};

TEST_F(JournalledHistory, EveryChangeOfTheListPlaysBack) {
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"texts copied in another program", [&] {
         for (const char* t : {"delta", "alpha", "charlie", "bravo"}) CopyOutside(t);
       }},
      {"a text copied again only selects it", [&] { CopyOutside("alpha"); }},
      {"Paste at the selection, capture stopped", [&] {
         host_->Command(ID_EDIT_STOP_MONITOR);
         CopyOutside("pasted");
         Select(2);
         host_->Command(ID_EDIT_PASTE);
         host_->Command(ID_EDIT_STOP_MONITOR);
       }},
      {"Delete", [&] {
         Select(1);
         host_->Command(ID_EDIT_CLEAR);
       }},
      {"Copy moves the item to the top", [&] {
         Select(3);
         host_->Command(ID_EDIT_COPY);
       }},
      {"an item dragged onto another", [&] { apptest::Drag(host_->ItemCentre(0), host_->ItemCentre(3)); }},
      {"an item dragged below the last", [&] { apptest::Drag(host_->ItemCentre(1), host_->BelowItems()); }},
      {"an item copied by dragging with Ctrl", [&] { apptest::Drag(host_->ItemCentre(2), host_->ItemCentre(0), true); }},
      {"a text dropped from another program", [&] { view_->OnDropText(1, "dropped"); }},
      {"Sort ascending", [&] { host_->Command(ID_EDIT_SORT_ASCENDING); }},
      {"Sort descending", [&] { host_->Command(ID_EDIT_SORT_DESCENDING); }},
      {"Undo twice", [&] {
         host_->Command(ID_EDIT_UNDO);
         host_->Command(ID_EDIT_UNDO);
       }},
      {"Redo", [&] { host_->Command(ID_EDIT_REDO); }},
      {"Delete All", [&] { host_->Command(ID_EDIT_CLEAR_ALL); }},
      {"Undo of Delete All", [&] { host_->Command(ID_EDIT_UNDO); }},
      {"a text longer than the list shows", [&] { CopyOutside(std::string(5000, 'L')); }},
      {"Undo down to the start", [&] {
         while (view_->m_history.CanUndo()) host_->Command(ID_EDIT_UNDO);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    DWORD nBefore = view_->GetChangeCount();
    step.act();
    // Each step but the repeated copy changes the list.
    EXPECT_EQ(view_->GetChangeCount() != nBefore, std::string(step.what) != "a text copied again only selects it");
    EXPECT_EQ(Replayed(), host_->Texts());
    EXPECT_EQ(Journal().bModified, Doc()->IsModified() != FALSE);
  }
  EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(JournalledHistory, ATextCp932CannotHoldGoesWithItsOriginal) {
  const std::string grin = script::Utf8(u8"grin \U0001F600");
  CopyOutside(grin);
  CopyOutside("? party");
  ASSERT_TRUE(view_->SetOriginal(0, apptest::Utf16Of(script::Utf8(u8"\U0001F389 party"))));
  journal::Contents c = Journal();
  ASSERT_EQ(c.changes.size(), 3u);
  EXPECT_EQ(c.changes[0].text, "grin ?");
  EXPECT_EQ(c.changes[0].original, apptest::Utf16Of(grin));
  EXPECT_EQ(c.changes[1].original, std::nullopt);
  EXPECT_EQ(c.changes[2].type, Type::Original);
  EXPECT_EQ(c.changes[2].nIndex, 0);
  EXPECT_EQ(c.changes[2].original, apptest::Utf16Of(script::Utf8(u8"\U0001F389 party")));
}

TEST_F(JournalledHistory, SaveOpenAndNewStartTheJournalOver) {
  CopyOutside("one");
  CopyOutside("two");
  std::string path = dir_.File("saved.qlt");
  ASSERT_TRUE(Doc()->DoSave(path.c_str()));
  journal::Contents c = Journal();
  EXPECT_EQ(c.path, path);
  EXPECT_TRUE(c.bFromFile);
  EXPECT_TRUE(c.changes.empty());
  EXPECT_FALSE(c.bModified);

  CopyOutside("three");
  EXPECT_EQ(Replayed(), (Texts{"three", "two", "one"}));
  EXPECT_TRUE(Journal().bModified);

  // Open: the file's texts are the base, the clipboard's text a change after it.
  apptest::WriteFile(dir_.File("other.qlt"), ShortHistoryFile({"x", "y"}));
  ASSERT_TRUE(Doc()->OnOpenDocument(dir_.File("other.qlt").c_str()));
  c = Journal();
  EXPECT_EQ(c.path, dir_.File("other.qlt"));
  EXPECT_TRUE(c.bFromFile);
  EXPECT_EQ(Replayed(), (Texts{"three", "x", "y"}));
  EXPECT_TRUE(c.bModified);

  // A file that does not open changes nothing.
  script::Headless().ScriptRun([] { script::Key(VK_RETURN); });
  EXPECT_FALSE(Doc()->OnOpenDocument(dir_.File("missing.qlt").c_str()));
  EXPECT_EQ(Journal().path, dir_.File("other.qlt"));
  EXPECT_EQ(Replayed(), (Texts{"three", "x", "y"}));

  ASSERT_TRUE(Doc()->OnNewDocument());
  c = Journal();
  EXPECT_EQ(c.path, "");
  EXPECT_EQ(Replayed(), (Texts{"three"}));
  EXPECT_FALSE(c.bModified);
}

TEST_F(JournalledHistory, TextsThatARefusedDeleteAllKeptAreNoFilesTexts) {
  CopyOutside("kept");
  view_->m_history.SetLimit(1);
  apptest::WriteFile(dir_.File("file.qlt"), ShortHistoryFile({"x"}));
  // Cancel at the delete-all's question: the old text stays before the file's.
  script::Headless().ScriptRun([] { script::Key(VK_ESCAPE); });
  ASSERT_TRUE(Doc()->OnOpenDocument(dir_.File("file.qlt").c_str()));
  ASSERT_EQ(host_->Texts(), (Texts{"kept", "x"}));
  journal::Contents c = Journal();
  EXPECT_EQ(c.path, dir_.File("file.qlt"));
  EXPECT_FALSE(c.bFromFile);
  EXPECT_EQ(Replayed(), host_->Texts());
}

}  // namespace
