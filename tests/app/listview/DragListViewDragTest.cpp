// Dragging in, out of and inside the list, driven by the mouse and keys as a person
// drags, through the platform's drag-and-drop loop.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AppTest.h"
#include "TestWindow.h"
#include "commands/CmdDragListView.h"
#include "listview/TextTransfer.h"
#include "ole/afxole.h"

namespace {

using Texts = std::vector<std::string>;
using apptest::Brief;
using apptest::Drag;

const Texts kFive = {"i0", "i1", "i2", "i3", "i4"};

// A window of another program: a press in it drags its data source.
class OtherProgram {
 public:
  OtherProgram() {
    hwnd_ = testwin::Create(WS_POPUP | WS_VISIBLE, 600, 0, 200, 200, nullptr, 0, 0, false);
    testwin::SetHandler([this](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* result) {
      if (hwnd != hwnd_ || msg != WM_LBUTTONDOWN || source_ == nullptr) return false;
      CRect start(0, 0, 0, 0);
      effect_ = source_->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &start);
      *result = 0;
      return true;
    });
  }
  ~OtherProgram() {
    testwin::Reset();
    DestroyWindow(hwnd_);
  }
  // Offers the text as CF_TEXT, or in a format of its own only.
  void Offer(const std::string& text, bool asText = true) {
    source_ = std::make_unique<COleDataSource>();
    source_->CacheGlobalData(asText ? CLIPFORMAT(CF_TEXT) : CLIPFORMAT(RegisterClipboardFormatA("Other")),
                             Block(text.c_str(), text.size() + 1));
  }
  // Offers a text as a Unicode program does: as CF_UNICODETEXT, and as the CF_TEXT
  // made from it.
  void OfferUnicode(const std::string& utf8) {
    CHistoryText text = apptest::UnicodeText(utf8);
    std::u16string unicode = apptest::Utf16Of(utf8);
    source_ = std::make_unique<COleDataSource>();
    source_->CacheGlobalData(CF_TEXT, Block(static_cast<LPCTSTR>(text.GetAnsi()), text.GetLength() + 1));
    source_->CacheGlobalData(CF_UNICODETEXT, Block(unicode.c_str(), (unicode.size() + 1) * sizeof(char16_t)));
  }
  POINT Inside() const { return POINT{650, 50}; }
  DROPEFFECT Effect() const { return effect_; }

 private:
  static HGLOBAL Block(const void* p, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), p, size);
    GlobalUnlock(block);
    return block;
  }

  HWND hwnd_ = nullptr;
  std::unique_ptr<COleDataSource> source_;
  DROPEFFECT effect_ = 12345;
};

// A window of another program that takes drops and keeps the text dropped.
class DropSink : public COleDropTarget {
 public:
  // Shown only once its object is attached, so that no temporary object for the window
  // is made before.
  DropSink() : hwnd_(testwin::Create(WS_POPUP, 600, 300, 200, 200)) {
    wnd_.Attach(hwnd_);
    ShowWindow(hwnd_, SW_SHOW);
  }
  ~DropSink() override {
    Revoke();
    wnd_.Detach();
    DestroyWindow(hwnd_);
  }
  BOOL Register() { return COleDropTarget::Register(&wnd_); }
  DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_MOVE; }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_MOVE; }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint) override {
    CHistoryText text;
    GetTextFromData(data, text);
    dropped = std::string(text.GetAnsi(), static_cast<size_t>(text.GetLength()));
    droppedWhole = apptest::Utf8Of(text.ToUnicode());
    return TRUE;
  }
  POINT Inside() const { return POINT{650, 350}; }
  std::string dropped = "<nothing>";
  std::string droppedWhole = "<nothing>";  // in UTF-8, with its original

 private:
  HWND hwnd_;
  CWnd wnd_;
};

class DragListViewDrag : public ::testing::Test {
 protected:
  void SetUp() override {
    script::Headless().ClearScript();
    host_ = std::make_unique<apptest::Host>(app_, RUNTIME_CLASS(CCmdDragListView));
    view_ = host_->ViewAs<CCmdDragListView>();
  }
  void TearDown() override {
    host_.reset();
    script::Headless().ClearScript();
  }

  void Reset(const Texts& texts) {
    view_->ResetContent();
    view_->m_history.Clear();
    host_->Fill(texts);
    host_->ClearMessage();
  }

  apptest::TestApp app_;
  std::unique_ptr<apptest::Host> host_;
  CCmdDragListView* view_ = nullptr;
};

TEST_F(DragListViewDrag, DraggingAnItemOntoAnotherMovesItBeforeIt) {
  Reset(kFive);
  Drag(host_->ItemCentre(0), host_->ItemCentre(3));
  EXPECT_EQ(host_->Texts(), (Texts{"i1", "i2", "i0", "i3", "i4"}));
  EXPECT_EQ(host_->Shown(), host_->Texts());
  EXPECT_EQ(host_->Selection(), 2);
  EXPECT_EQ(host_->Message(), "1 番目のﾃｷｽﾄを 4 番目に移動しました");
  EXPECT_FALSE(view_->m_bDragging);
  EXPECT_EQ(view_->m_nDragItem, 0);
  // The move is an edit like any other.
  view_->m_history.Undo(1);
  EXPECT_EQ(host_->Texts(), kFive);
}

TEST_F(DragListViewDrag, DroppingBelowTheLastItemMovesToTheEnd) {
  Reset(kFive);
  Drag(host_->ItemCentre(1), host_->BelowItems());
  EXPECT_EQ(host_->Texts(), (Texts{"i0", "i2", "i3", "i4", "i1"}));
  EXPECT_EQ(host_->Selection(), 4);
  EXPECT_EQ(host_->Message(), "2 番目のﾃｷｽﾄを末尾に移動しました");
}

TEST_F(DragListViewDrag, DroppingOnItselfOrTheNextItemChangesNothing) {
  for (int target : {0, 1}) {
    SCOPED_TRACE(target);
    Reset(kFive);
    Drag(host_->ItemCentre(0), host_->ItemCentre(target));
    EXPECT_EQ(host_->Texts(), kFive);
    EXPECT_EQ(view_->m_history.GetCount(), 0);
    EXPECT_EQ(host_->Message(), "");
    EXPECT_EQ(host_->Selection(), 0);
  }
}

TEST_F(DragListViewDrag, WithCtrlHeldTheDropInsertsACopy) {
  Reset(kFive);
  Drag(host_->ItemCentre(0), host_->ItemCentre(3), true);
  EXPECT_EQ(host_->Texts(), (Texts{"i0", "i1", "i2", "i0", "i3", "i4"}));
  EXPECT_EQ(host_->Shown(), host_->Texts());
  EXPECT_EQ(host_->Selection(), 3);
  EXPECT_EQ(host_->Message(), "2 ﾊﾞｲﾄのﾃｷｽﾄを 4 番目に挿入しました");
}

TEST_F(DragListViewDrag, APressBelowTheLastItemStartsNothing) {
  Reset(kFive);
  view_->GetListBox().SetCurSel(2);
  Drag(host_->BelowItems(), host_->ItemCentre(0));
  EXPECT_EQ(host_->Texts(), kFive);
  EXPECT_EQ(view_->m_nDragItem, -1);
  EXPECT_EQ(host_->Selection(), 2);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DragListViewDrag, EscapeCancelsTheDrag) {
  Reset(kFive);
  POINT from = host_->ItemCentre(0), to = host_->ItemCentre(3);
  script::Advance(2000);
  script::MouseDown(from.x, from.y);
  script::MouseMove(to.x, to.y);
  script::Key(VK_ESCAPE);
  script::MouseUp(to.x, to.y);
  script::Pump();
  EXPECT_EQ(host_->Texts(), kFive);
  EXPECT_FALSE(view_->m_bDragging);
  EXPECT_EQ(host_->Selection(), 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DragListViewDrag, TheWindowMayGoWhileTheDragRuns) {
  Reset(kFive);
  POINT from = host_->ItemCentre(0), to = host_->ItemCentre(3);
  CFrameWnd* frame = host_->Frame();
  script::Advance(2000);
  script::MouseDown(from.x, from.y);
  script::MouseMove(to.x, to.y);
  script::Headless().ScriptRun([frame] { frame->DestroyWindow(); });
  script::MouseMove(to.x + 1, to.y);
  script::MouseUp(to.x + 1, to.y);
  script::Pump();
  EXPECT_EQ(GetCapture(), nullptr);
  // The main window's end asks the loop to end; no loop runs here.
  MSG m;
  while (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

TEST_F(DragListViewDrag, AnItemDraggedOutGivesItsWholeTextAndStaysInTheList) {
  std::string big(5000, 'w');
  Reset({"a", big, "b"});
  DropSink sink;
  ASSERT_TRUE(sink.Register());
  Drag(host_->ItemCentre(1), sink.Inside());
  EXPECT_EQ(Brief({sink.dropped}), Brief({big}));
  EXPECT_EQ(Brief(host_->Texts()), Brief({"a", big, "b"}));
  EXPECT_EQ(host_->Selection(), 1);
}

TEST_F(DragListViewDrag, ATextFromAnotherProgramIsInsertedWhereItIsDropped) {
  Reset(kFive);
  OtherProgram other;
  other.Offer("from outside");
  Drag(other.Inside(), host_->ItemCentre(2));
  EXPECT_EQ(host_->Texts(), (Texts{"i0", "i1", "from outside", "i2", "i3", "i4"}));
  EXPECT_EQ(host_->Selection(), 2);
  // The view takes it without reporting a move: the other program keeps its text.
  EXPECT_EQ(other.Effect(), static_cast<DROPEFFECT>(DROPEFFECT_NONE));

  // A text the list holds already is only selected, and an empty one is an item too.
  other.Offer("i4");
  Drag(other.Inside(), host_->ItemCentre(0));
  EXPECT_EQ(host_->Texts().size(), 6u);
  EXPECT_EQ(host_->Selection(), 5);
  other.Offer("");
  Drag(other.Inside(), host_->BelowItems());
  EXPECT_EQ(host_->Texts().size(), 7u);
  EXPECT_EQ(host_->Texts().back(), "");
  EXPECT_EQ(host_->Selection(), 6);
}

// A text with an original crosses a drag whole both ways: a Unicode window's text is
// dropped in with its original, and the item dragged out offers it again.
TEST_F(DragListViewDrag, TextsWithOriginalsAreDroppedInAndDraggedOutWhole) {
  const std::string grin = script::Utf8(u8"😀 smile"), party = script::Utf8(u8"🎉 smile");
  Reset({"i0", "i1"});
  OtherProgram other;
  other.OfferUnicode(grin);
  Drag(other.Inside(), host_->ItemCentre(1));
  // A text of the same bytes is a text of its own; the same one is only selected.
  other.OfferUnicode(party);
  Drag(other.Inside(), host_->ItemCentre(0));
  other.OfferUnicode(grin);
  Drag(other.Inside(), host_->BelowItems());
  EXPECT_EQ(host_->Wholes(), (Texts{party, "i0", grin, "i1"}));
  EXPECT_EQ(host_->Texts(), (Texts{"? smile", "i0", "? smile", "i1"}));
  EXPECT_EQ(host_->Selection(), 2);

  // Copied inside the list with Ctrl, it keeps its original too.
  Drag(host_->ItemCentre(2), host_->BelowItems(), true);
  EXPECT_EQ(host_->Wholes(), (Texts{party, "i0", grin, "i1", grin}));

  DropSink sink;
  ASSERT_TRUE(sink.Register());
  Drag(host_->ItemCentre(2), sink.Inside());
  EXPECT_EQ(sink.dropped, "? smile");
  EXPECT_EQ(sink.droppedWhole, grin);
  Drag(host_->ItemCentre(1), sink.Inside());
  EXPECT_EQ(sink.droppedWhole, "i0");
}

TEST_F(DragListViewDrag, DataWithoutTextCannotBeDropped) {
  Reset(kFive);
  OtherProgram other;
  other.Offer("not text", false);
  POINT from = other.Inside(), to = host_->ItemCentre(2);
  int cursorOverTheList = 0;
  script::Advance(2000);
  script::MouseDown(from.x, from.y);
  script::MouseMove(to.x, to.y - 1);
  script::MouseMove(to.x, to.y);
  script::Headless().ScriptRun([&] { cursorOverTheList = script::Headless().LastCursor().standardId; });
  script::MouseUp(to.x, to.y);
  script::Pump();
  EXPECT_EQ(cursorOverTheList, 32648);  // IDC_NO
  EXPECT_EQ(host_->Texts(), kFive);
  EXPECT_EQ(other.Effect(), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
}

}  // namespace
