// The drag list view's list operations: string list and list box in step, the display
// copy, the sort, and the text transfer functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AppTest.h"
#include "base/mbstring.h"
#include "controls/listboxapi.h"
#include "framework/Archive.h"
#include "framework/File.h"
#include "history/QuilletDoc.h"
#include "listview/DragListView.h"
#include "listview/TextTransfer.h"
#include "ole/afxole.h"

namespace {

using Texts = std::vector<std::string>;
using apptest::Brief;

CString Cs(const std::string& s) { return CString(s.data(), static_cast<int>(s.size())); }

class DragListViewList : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<apptest::Host>(app_, RUNTIME_CLASS(CDragListView));
    view_ = host_->View();
    view_->m_bModifyDoc = TRUE;
  }
  void TearDown() override { host_.reset(); }
  BOOL Modified() { return host_->Doc()->IsModified(); }

  apptest::TestApp app_;
  std::unique_ptr<apptest::Host> host_;
  CDragListView* view_ = nullptr;
};

TEST_F(DragListViewList, ListOperationsKeepTheListAndTheListBoxInStep) {
  EXPECT_EQ(view_->AddString("a"), 0);
  EXPECT_EQ(view_->AddString("c"), 1);
  EXPECT_EQ(view_->InsertString(1, "b"), 1);
  EXPECT_EQ(view_->InsertString(-1, "d"), 3);
  EXPECT_EQ(view_->InsertString(9, "e"), 4);
  EXPECT_EQ(view_->InsertString(0, "top"), 0);
  EXPECT_EQ(host_->Texts(), (Texts{"top", "a", "b", "c", "d", "e"}));
  EXPECT_EQ(host_->Shown(), host_->Texts());
  EXPECT_TRUE(view_->DeleteString(0));
  EXPECT_TRUE(view_->DeleteString(4));
  EXPECT_FALSE(view_->DeleteString(4));
  EXPECT_FALSE(view_->DeleteString(-1));
  EXPECT_EQ(host_->Texts(), (Texts{"a", "b", "c", "d"}));
  EXPECT_EQ(host_->Shown(), host_->Texts());
  EXPECT_EQ(view_->GetCount(), 4);
  CString text = "untouched";
  EXPECT_FALSE(view_->GetText(4, text));
  EXPECT_EQ(std::string(text), "untouched");
  EXPECT_TRUE(view_->GetText(3, text));
  EXPECT_EQ(std::string(text), "d");
  view_->ResetContent();
  EXPECT_TRUE(host_->Texts().empty());
  EXPECT_TRUE(host_->Shown().empty());
}

// Items found by index while the list changes between the lookups: each lookup gives
// the item that is at that index now.
TEST_F(DragListViewList, EveryIndexFindsItsItemThroughAnyChanges) {
  Texts model;
  std::mt19937 random(3);
  for (int step = 0; step < 2000; ++step) {
    int n = static_cast<int>(model.size());
    int at = static_cast<int>(random() % static_cast<unsigned>(n + 1));
    std::string text = "t" + std::to_string(step);
    switch (random() % 4) {
      case 0:
        view_->InsertString(at, Cs(text));
        model.insert(model.begin() + std::min(at, n), text);
        break;
      case 1:
        if (at < n && view_->DeleteString(at)) model.erase(model.begin() + at);
        break;
      default: {
        CString got;
        ASSERT_EQ(view_->GetText(at, got), at < n);
        if (at < n) {
          ASSERT_EQ(std::string(got), model[static_cast<size_t>(at)]) << "step " << step;
        }
      }
    }
  }
  EXPECT_EQ(host_->Texts(), model);
}

TEST_F(DragListViewList, EveryChangeMarksTheDocumentOnlyWhenAsked) {
  struct Case {
    const char* name;
    void (*change)(CDragListView*);
  } cases[] = {
      {"add", [](CDragListView* v) { v->AddString("x"); }},
      {"insert", [](CDragListView* v) { v->InsertString(0, "x"); }},
      {"delete", [](CDragListView* v) { v->DeleteString(0); }},
      {"move", [](CDragListView* v) { v->MoveString(0, 2); }},
      {"sort", [](CDragListView* v) { v->SortStrings(TRUE); }},
      {"reset", [](CDragListView* v) { v->ResetContent(); }},
  };
  for (BOOL modifyDoc : {TRUE, FALSE}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (modifyDoc ? " marking" : " not marking"));
      view_->m_bModifyDoc = FALSE;
      view_->ResetContent();
      view_->AddString("1");
      view_->AddString("2");
      view_->AddString("3");
      view_->m_bModifyDoc = modifyDoc;
      host_->Doc()->SetModifiedFlag(FALSE);
      c.change(view_);
      EXPECT_EQ(Modified(), modifyDoc);
    }
  }
  // Filling the list box adds lines, no texts, and marks nothing.
  view_->m_bModifyDoc = FALSE;
  view_->ResetContent();
  view_->AddString("a");
  view_->AddString("b");
  view_->m_bModifyDoc = TRUE;
  host_->Doc()->SetModifiedFlag(FALSE);
  view_->FillListBox();
  EXPECT_FALSE(Modified());
  EXPECT_EQ(host_->Texts(), (Texts{"a", "b"}));
  EXPECT_EQ(host_->Shown(), (Texts{"a", "b", "a", "b"}));
}

TEST_F(DragListViewList, TheListBoxShowsTheFirst4000BytesOfAText) {
  std::string ascii = std::string(4000, 'a') + std::string(1000, 'b');
  // あ would straddle the cut: it is left out whole.
  std::string straddling = std::string(3999, 'c') + "あ" + "d";
  std::string exact = std::string(3998, 'e') + "い";
  view_->AddString(Cs(ascii));
  view_->InsertString(0, Cs(straddling));
  view_->AddString(Cs(exact));
  EXPECT_EQ(Brief(host_->Texts()), Brief({straddling, ascii, exact}));
  EXPECT_EQ(Brief(host_->Shown()), Brief({std::string(3999, 'c'), std::string(4000, 'a'), exact}));
  CString full;
  ASSERT_TRUE(view_->GetText(1, full));
  EXPECT_EQ(full.GetLength(), 5000);
}

TEST_F(DragListViewList, ADeleteTheListBoxRefusesChangesNothing) {
  view_->AddString("a");
  view_->AddString("b");
  // The list box loses its last line behind the view's back.
  SendMessageA(view_->m_hWnd, LB_DELETESTRING, 1, 0);
  host_->Doc()->SetModifiedFlag(FALSE);
  EXPECT_FALSE(view_->DeleteString(1));
  EXPECT_EQ(host_->Texts(), (Texts{"a", "b"}));
  EXPECT_FALSE(Modified());
}

TEST_F(DragListViewList, MoveStringLandsBeforeTheTargetKeepingItsItemData) {
  for (const char* t : {"i0", "i1", "i2", "i3", "i4"}) view_->AddString(t);
  SendMessageA(view_->m_hWnd, LB_SETITEMDATA, 0, 77);
  EXPECT_TRUE(view_->MoveString(3, 0));
  EXPECT_EQ(host_->Texts(), (Texts{"i1", "i2", "i0", "i3", "i4"}));
  EXPECT_EQ(host_->Shown(), host_->Texts());
  EXPECT_EQ(host_->Selection(), 2);
  EXPECT_EQ(SendMessageA(view_->m_hWnd, LB_GETITEMDATA, 2, 0), 77);
  EXPECT_TRUE(view_->MoveString(-1, 0));
  EXPECT_EQ(host_->Texts(), (Texts{"i2", "i0", "i3", "i4", "i1"}));
  struct Case {
    int to;
    int from;
  } nothing[] = {{2, 2}, {3, 2}, {-1, 4}, {0, -1}, {0, 9}};
  for (const Case& c : nothing) {
    EXPECT_FALSE(view_->MoveString(c.to, c.from)) << c.from << " to " << c.to;
    EXPECT_EQ(host_->Texts(), (Texts{"i2", "i0", "i3", "i4", "i1"}));
  }
}

TEST_F(DragListViewList, SortingFollowsTheMultibyteCodes) {
  // The half-width katakana byte is smaller than any double-byte character.
  for (const char* t : {"b", "B", "a", "ｱ", "あ"}) view_->AddString(t);
  view_->GetListBox().SetCurSel(2);
  view_->SortStrings(TRUE);
  EXPECT_EQ(host_->Texts(), (Texts{"B", "a", "b", "ｱ", "あ"}));
  EXPECT_EQ(host_->Shown(), host_->Texts());
  EXPECT_EQ(host_->Selection(), -1);
  view_->SortStrings(FALSE);
  EXPECT_EQ(host_->Texts(), (Texts{"あ", "ｱ", "b", "a", "B"}));
}

// The sort as the history defines it: each text carried towards the front past every
// preceding text that is not smaller (descending: not greater) than it.
Texts InsertionSorted(Texts texts, bool ascending) {
  auto cmp = [](const std::string& a, const std::string& b) {
    return _mbscmp(reinterpret_cast<const unsigned char*>(a.c_str()), reinterpret_cast<const unsigned char*>(b.c_str()));
  };
  for (size_t i = 1; i < texts.size(); ++i) {
    std::string t = texts[i];
    size_t j = i;
    while (j > 0 && (ascending ? cmp(texts[j - 1], t) >= 0 : cmp(texts[j - 1], t) <= 0)) {
      texts[j] = texts[j - 1];
      --j;
    }
    texts[j] = t;
  }
  return texts;
}

TEST_F(DragListViewList, SortingGivesTheOrderOfTheInsertionSortAlsoForTextsThatCompareEqual) {
  // Pieces that make texts compare equal while their bytes differ: a lead byte at the
  // very end counts as the end, and so does everything after a zero byte.
  const std::vector<std::string> pieces = {"a", "b", "@", "\x81", "\x81\x40", "\x9F", "あ", "ｱ", "B",
                                           std::string(1, '\0')};
  std::mt19937 random(7);
  // Also behind a start all the texts share, longer than what tells most texts apart at
  // a glance.
  for (std::string start : {"", "共通の start あ "}) {
    for (bool ascending : {true, false}) {
      SCOPED_TRACE((ascending ? "ascending" : "descending") + std::string(start.empty() ? "" : ", behind a shared start"));
      Texts texts;
      for (int i = 0; i < 1000; ++i) {
        std::string t = start;
        for (int n = static_cast<int>(random() % 6); n >= 0; --n) t += pieces[random() % pieces.size()];
        texts.push_back(t);
      }
      view_->ResetContent();
      for (const std::string& t : texts) view_->AddString(Cs(t));
      view_->SortStrings(ascending);
      EXPECT_EQ(host_->Texts(), InsertionSorted(texts, ascending));
    }
  }
}

TEST_F(DragListViewList, LoadingFillsTheListBoxFromTheList) {
  apptest::TempDir dir;
  std::string file = dir.File("list");
  apptest::WriteFile(file, std::string("\x02") + '\0' + "\x01" "p" + "\x01" "q");
  view_->AddString("kept");
  // Lines that the list does not hold go: the list box then shows just the list.
  SendMessageA(view_->m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("stray"));
  CFile f;
  ASSERT_TRUE(f.Open(file.c_str(), CFile::modeRead));
  CArchive ar(&f, CArchive::load);
  host_->Doc()->SetModifiedFlag(FALSE);
  view_->m_bModifyDoc = TRUE;
  view_->Serialize(ar);
  ar.Close();
  EXPECT_EQ(host_->Texts(), (Texts{"kept", "p", "q"}));
  EXPECT_EQ(host_->Shown(), (Texts{"kept", "p", "q"}));
  EXPECT_FALSE(Modified());
  // The texts read count for the unique check like the others.
  EXPECT_EQ(view_->FindExactText("q"), 2);
  EXPECT_EQ(view_->FindExactText("r"), -1);
}

// The list box shows the list's own texts, not copies of them, whichever way they came;
// only a text longer than it shows has a copy, of the part shown.
TEST_F(DragListViewList, TheListBoxHoldsTheListsOwnTexts) {
  apptest::TempDir dir;
  std::string file = dir.File("list");
  apptest::WriteFile(file, std::string("\x01") + '\0' + "\x04" "read");
  view_->AddString("added");
  view_->InsertString(0, "inserted");
  view_->AddString(Cs(std::string(5000, 'x')));
  CFile f;
  ASSERT_TRUE(f.Open(file.c_str(), CFile::modeRead));
  CArchive ar(&f, CArchive::load);
  view_->Serialize(ar);
  ar.Close();
  ASSERT_EQ(Brief(host_->Shown()), Brief({"inserted", "added", std::string(4000, 'x'), "read"}));
  std::vector<int> holders;
  const CStringList* pList = view_->GetList();
  for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;)
    holders.push_back(base::StringBlockHolders(pList->GetNext(pos).GetBlock()));
  EXPECT_EQ(holders, (std::vector<int>{2, 2, 1, 2}));
}

// An item's original is read and set as a text restored from elsewhere needs it: only
// an original whose bytes the item has is taken, and the unique check follows it.
TEST_F(DragListViewList, AnItemsOriginalIsSetOnlyOverItsOwnBytes) {
  const std::string grin = script::Utf8(u8"😀 smile"), party = script::Utf8(u8"🎉 smile");
  host_->Fill({"? smile", "plain"});
  host_->Doc()->SetModifiedFlag(FALSE);
  EXPECT_EQ(view_->GetOriginal(0), nullptr);
  EXPECT_EQ(view_->GetOriginal(5), nullptr);

  EXPECT_FALSE(view_->SetOriginal(1, apptest::Utf16Of(grin)));
  EXPECT_FALSE(view_->SetOriginal(2, apptest::Utf16Of(grin)));
  EXPECT_FALSE(Modified());
  ASSERT_TRUE(view_->SetOriginal(0, apptest::Utf16Of(grin)));
  ASSERT_NE(view_->GetOriginal(0), nullptr);
  EXPECT_EQ(*view_->GetOriginal(0), apptest::Utf16Of(grin));
  EXPECT_TRUE(Modified());
  EXPECT_EQ(host_->Wholes(), (Texts{grin, "plain"}));
  EXPECT_EQ(view_->FindExactText(apptest::UnicodeText(grin)), 0);
  EXPECT_EQ(view_->FindExactText("? smile"), -1);
  EXPECT_EQ(view_->FindExactText(apptest::UnicodeText(party)), -1);

  // Another original of the same bytes replaces it; one the bytes hold exactly leaves
  // the item its bytes alone.
  ASSERT_TRUE(view_->SetOriginal(0, apptest::Utf16Of(party)));
  EXPECT_EQ(view_->FindExactText(apptest::UnicodeText(party)), 0);
  EXPECT_EQ(view_->FindExactText(apptest::UnicodeText(grin)), -1);
  ASSERT_TRUE(view_->SetOriginal(0, u"? smile"));
  EXPECT_EQ(view_->GetOriginal(0), nullptr);
  EXPECT_EQ(view_->FindExactText("? smile"), 0);
  EXPECT_EQ(host_->Texts(), (Texts{"? smile", "plain"}));
  EXPECT_EQ(host_->Shown(), host_->Texts());
}

TEST_F(DragListViewList, TextsCrossTheClipboardWholeAndInTheAnsiCodePage) {
  std::string text = std::string(5000, 'x') + "テキスト";
  COleDataSource* source = CreateTextSource(Cs(text));
  ASSERT_NE(source, nullptr);
  source->SetClipboard();
  EXPECT_EQ(Brief({apptest::ClipboardText()}), Brief({text}));
  COleDataObject data;
  data.AttachClipboard();
  CHistoryText read = "before";
  EXPECT_TRUE(GetTextFromData(&data, read));
  EXPECT_EQ(Brief({std::string(read.GetAnsi())}), Brief({text}));

  apptest::EmptyTheClipboard();
  read = "before";
  EXPECT_FALSE(GetTextFromData(&data, read));
  EXPECT_EQ(std::string(read.GetAnsi()), "before");
  EXPECT_FALSE(GetTextFromData(nullptr, read));
}

TEST_F(DragListViewList, ATextBlockWithoutItsZeroByteIsReadNoFurther) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3);
  std::memcpy(GlobalLock(block), "abc", 3);
  GlobalUnlock(block);
  COleDataSource source;
  source.CacheGlobalData(CF_TEXT, block);
  COleDataObject data;
  data.Attach(source.GetDataObject(), FALSE);
  CHistoryText read;
  EXPECT_TRUE(GetTextFromData(&data, read));
  EXPECT_EQ(read.GetLength(), 3);
  EXPECT_EQ(std::string(read.GetAnsi()), "abc");
}

}  // namespace
