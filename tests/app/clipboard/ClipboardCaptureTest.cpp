// The history view in the clipboard-viewer chain: which changes of the clipboard it
// captures, how it passes notices on, and how it keeps the chain whole when it or the
// windows around it join and leave.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppTest.h"
#include "TestWindow.h"
#include "history/QuilletDoc.h"
#include "listview/QuilletView.h"
#include "res/resource.h"

namespace {

using Texts = std::vector<std::string>;

class ClipboardCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    // Left over from a case before, a text the view copies would already be there.
    apptest::EmptyTheClipboard();
    testwin::SetHandler([this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
      if (msg == WM_DRAWCLIPBOARD) {
        // What the history held when this viewer heard of the change.
        heard_[hwnd].push_back(host_ ? host_->Texts().size() : 0);
        if (next_[hwnd]) SendMessageA(next_[hwnd], msg, wParam, lParam);
      } else if (msg == WM_CHANGECBCHAIN) {
        if (reinterpret_cast<HWND>(wParam) == next_[hwnd])
          next_[hwnd] = reinterpret_cast<HWND>(lParam);
        else if (next_[hwnd])
          SendMessageA(next_[hwnd], msg, wParam, lParam);
      } else {
        return false;
      }
      *result = 0;
      return true;
    });
  }
  void TearDown() override {
    host_.reset();
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
  }

  void Start() {
    host_ = std::make_unique<apptest::Host>(app_, RUNTIME_CLASS(CQuilletView));
    view_ = host_->ViewAs<CQuilletView>();
  }
  // Another program's window in the chain, the way viewers should behave.
  HWND Viewer() {
    HWND hwnd = testwin::Create(WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
    next_[hwnd] = SetClipboardViewer(hwnd);
    heard_[hwnd].clear();
    return hwnd;
  }
  void Leave(HWND hwnd) { ChangeClipboardChain(hwnd, next_[hwnd]); }
  void CopyOutside(const std::string& utf8) {
    script::Headless().SetClipboardFromOutside(utf8);
    script::Pump();
  }
  HWND ViewWindow() const { return view_->m_hWnd; }
  bool Modified() const { return host_->Doc()->IsModified() != FALSE; }

  apptest::TestApp app_;
  std::unique_ptr<apptest::Host> host_;
  CQuilletView* view_ = nullptr;
  std::map<HWND, HWND> next_;
  std::map<HWND, std::vector<size_t>> heard_;
};

TEST_F(ClipboardCapture, StartAndResumeSkipTheTextAlreadyThere) {
  CopyOutside("before");
  Start();
  EXPECT_TRUE(view_->m_clipboardHook.IsHooked());
  EXPECT_EQ(GetClipboardViewer(), ViewWindow());
  EXPECT_TRUE(host_->Texts().empty());

  CopyOutside("one");
  EXPECT_EQ(host_->Texts(), (Texts{"one"}));
  EXPECT_EQ(host_->Selection(), 0);
  EXPECT_EQ(host_->Message(), "3 ﾊﾞｲﾄのﾃｷｽﾄを 1 番目に挿入しました");
  EXPECT_TRUE(Modified());
  EXPECT_TRUE(view_->m_history.CanUndo());

  host_->Command(ID_EDIT_STOP_MONITOR);
  EXPECT_FALSE(view_->m_clipboardHook.IsHooked());
  EXPECT_EQ(GetClipboardViewer(), nullptr);
  CopyOutside("while stopped");
  EXPECT_EQ(host_->Texts(), (Texts{"one"}));

  host_->Command(ID_EDIT_STOP_MONITOR);
  EXPECT_TRUE(view_->m_clipboardHook.IsHooked());
  EXPECT_EQ(GetClipboardViewer(), ViewWindow());
  EXPECT_EQ(host_->Texts(), (Texts{"one"}));
  CopyOutside("two");
  EXPECT_EQ(host_->Texts(), (Texts{"two", "one"}));
}

TEST_F(ClipboardCapture, ATextAlreadyInTheHistoryIsOnlySelected) {
  Start();
  host_->Fill({"zero", "one", "two", "three", "four", "five"});
  host_->Doc()->SetModifiedFlag(FALSE);
  CopyOutside("five");
  EXPECT_EQ(host_->Selection(), 5);
  EXPECT_EQ(host_->Texts(), (Texts{"zero", "one", "two", "three", "four", "five"}));
  EXPECT_EQ(host_->Message(), "");
  EXPECT_EQ(view_->m_history.GetCount(), 0);
  EXPECT_FALSE(Modified());

  // Twice the same new text: the second copy finds the first.
  CopyOutside("new");
  SendMessageA(ViewWindow(), LB_SETCURSEL, 3, 0);
  host_->ClearMessage();
  CopyOutside("new");
  EXPECT_EQ(host_->Selection(), 0);
  EXPECT_EQ(host_->Texts().size(), 7u);
  EXPECT_EQ(host_->Message(), "");
  EXPECT_EQ(view_->m_history.GetCount(), 1);

  // Letter case and width make a text new.
  CopyOutside("NEW");
  CopyOutside(script::Utf8(u8"ｎｅｗ"));
  EXPECT_EQ(host_->Texts(), (Texts{"ｎｅｗ", "NEW", "new", "zero", "one", "two", "three", "four", "five"}));
}

// Texts CP932 cannot hold come in with their originals: their bytes alone would make
// different texts one, and a text that really is those bytes another one again.
TEST_F(ClipboardCapture, TextsTheCodePageCannotHoldAreToldApartByTheirOriginals) {
  const std::string cafe = script::Utf8(u8"café"), euro = script::Utf8(u8"€5 ½"),
                    grin = script::Utf8(u8"😀 smile"), hangul = script::Utf8(u8"안녕하세요"),
                    party = script::Utf8(u8"🎉 smile");
  Start();
  for (const std::string& text : {cafe, euro, grin, hangul, party}) CopyOutside(text);
  EXPECT_EQ(host_->Wholes(), (Texts{party, hangul, grin, euro, cafe}));
  EXPECT_EQ(host_->Texts(), (Texts{"? smile", "?????", "? smile", "?5 ?", "caf?"}));
  EXPECT_EQ(host_->Shown(), host_->Texts());
  EXPECT_EQ(host_->Lossy(), (std::vector<bool>{true, true, true, true, true}));
  EXPECT_EQ(host_->Message(), "7 ﾊﾞｲﾄのﾃｷｽﾄを 1 番目に挿入しました");

  // The same text again is only selected.
  host_->ClearMessage();
  CopyOutside(grin);
  EXPECT_EQ(host_->Selection(), 2);
  EXPECT_EQ(host_->Texts().size(), 5u);
  EXPECT_EQ(host_->Message(), "");
  // Bytes that are the whole text are a text of their own, and the lossy one is still
  // found beside them.
  CopyOutside("caf?");
  EXPECT_EQ(host_->Wholes().front(), "caf?");
  EXPECT_EQ(host_->Lossy().front(), false);
  CopyOutside(cafe);
  EXPECT_EQ(host_->Selection(), 5);
  EXPECT_EQ(host_->Texts().size(), 6u);
}

// Copy puts the original back on the system clipboard, and the text that comes back is
// the one the history holds.
TEST_F(ClipboardCapture, CopyGivesTheOriginalBack) {
  const std::string grin = script::Utf8(u8"😀 smile"), party = script::Utf8(u8"🎉 smile");
  Start();
  CopyOutside(grin);
  CopyOutside(party);
  CopyOutside("plain");
  SendMessageA(ViewWindow(), LB_SETCURSEL, 2, 0);
  host_->Command(ID_EDIT_COPY);
  script::Pump();
  EXPECT_EQ(apptest::SystemClipboardText(), grin);
  EXPECT_EQ(apptest::ClipboardText(), "? smile");
  EXPECT_EQ(host_->Wholes(), (Texts{grin, "plain", party}));
  // Copy of the top item finds the clipboard holding it already.
  DWORD sequence = GetClipboardSequenceNumber();
  host_->Command(ID_EDIT_COPY);
  EXPECT_EQ(GetClipboardSequenceNumber(), sequence);
  // The other text of the same bytes still differs from the clipboard's.
  SendMessageA(ViewWindow(), LB_SETCURSEL, 2, 0);
  host_->Command(ID_EDIT_COPY);
  script::Pump();
  EXPECT_EQ(apptest::SystemClipboardText(), party);
  EXPECT_EQ(host_->Wholes(), (Texts{party, grin, "plain"}));
  // The program's own copies were not taken in again.
  CopyOutside(grin);
  EXPECT_EQ(host_->Texts().size(), 3u);
  EXPECT_EQ(host_->Selection(), 1);
}

TEST_F(ClipboardCapture, AnEmptyClipboardOrOneWithoutTextIsIgnored) {
  Start();
  host_->Fill({"a"});
  host_->Doc()->SetModifiedFlag(FALSE);
  CopyOutside("");
  script::Headless().ClearClipboardFromOutside();
  script::Pump();
  EXPECT_EQ(host_->Texts(), (Texts{"a"}));
  EXPECT_EQ(host_->Message(), "");
  EXPECT_EQ(view_->m_history.GetCount(), 0);
  EXPECT_FALSE(Modified());
  // The notices were not lost: the next text is captured.
  CopyOutside("b");
  EXPECT_EQ(host_->Texts(), (Texts{"b", "a"}));
}

TEST_F(ClipboardCapture, TheViewsOwnCopyIsNotCapturedAndTheNextChangeIs) {
  Start();
  HWND front = Viewer();
  host_->Fill({"a", "b", "c"});
  SendMessageA(ViewWindow(), LB_SETCURSEL, 2, 0);
  host_->Command(ID_EDIT_COPY);
  script::Pump();
  EXPECT_EQ(apptest::ClipboardText(), "c");
  // The notice of that copy came round through the viewer in front and was spent.
  EXPECT_EQ(heard_[front].size(), 1u);
  EXPECT_FALSE(view_->m_bSelfCopy);
  EXPECT_EQ(host_->Texts(), (Texts{"c", "a", "b"}));
  EXPECT_EQ(view_->m_history.GetCount(), 1);  // the move alone

  CopyOutside("d");
  EXPECT_EQ(host_->Texts(), (Texts{"d", "c", "a", "b"}));
}

TEST_F(ClipboardCapture, AnotherProgramCopyingTheViewsOwnTextIsARepeatedCopy) {
  Start();
  host_->Fill({"a", "b", "c"});
  SendMessageA(ViewWindow(), LB_SETCURSEL, 2, 0);
  host_->Command(ID_EDIT_COPY);
  script::Pump();
  ASSERT_EQ(apptest::ClipboardText(), "c");
  SendMessageA(ViewWindow(), LB_SETCURSEL, 2, 0);
  host_->ClearMessage();
  // The view still owns the clipboard when the other program copies the same text.
  CopyOutside("c");
  EXPECT_EQ(host_->Selection(), 0);
  EXPECT_EQ(host_->Texts(), (Texts{"c", "a", "b"}));
  EXPECT_EQ(host_->Message(), "");
  EXPECT_EQ(view_->m_history.GetCount(), 1);  // the move alone
}

TEST_F(ClipboardCapture, ATextTooLongForAStringIsRefusedWithItsSize) {
  const struct {
    size_t size;
    const char* message;
  } cases[] = {
      {size_t{1} << 31, "2048.00Mﾊﾞｲﾄのﾃｷｽﾄは大きすぎるので取り込めませんでした"},
      {(size_t{3} << 30) + (size_t{1} << 19), "3072.50Mﾊﾞｲﾄのﾃｷｽﾄは大きすぎるので取り込めませんでした"},
  };
  Start();
  host_->Fill({"a"});
  host_->Doc()->SetModifiedFlag(FALSE);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    host_->ClearMessage();
    script::Headless().OfferTooLargeTextFromOutside(c.size);
    script::Pump();
    EXPECT_EQ(host_->Message(), c.message);
    EXPECT_EQ(host_->Texts(), (Texts{"a"}));
    EXPECT_EQ(view_->m_history.GetCount(), 0);
    EXPECT_FALSE(Modified());
  }
  CopyOutside("b");
  EXPECT_EQ(host_->Texts(), (Texts{"b", "a"}));
}

TEST_F(ClipboardCapture, ACopyWhileStoppedSkipsTheFirstOutsideChangeAfterResuming) {
  Start();
  host_->Fill({"a", "b"});
  host_->Command(ID_EDIT_STOP_MONITOR);
  SendMessageA(ViewWindow(), LB_SETCURSEL, 1, 0);
  host_->Command(ID_EDIT_COPY);
  EXPECT_EQ(apptest::ClipboardText(), "b");
  // Nobody took the notice of that copy.
  EXPECT_TRUE(view_->m_bSelfCopy);
  host_->Command(ID_EDIT_STOP_MONITOR);
  EXPECT_TRUE(view_->m_bSelfCopy);

  CopyOutside("first");
  EXPECT_FALSE(view_->m_bSelfCopy);
  EXPECT_EQ(host_->Texts(), (Texts{"b", "a"}));
  CopyOutside("second");
  EXPECT_EQ(host_->Texts(), (Texts{"second", "b", "a"}));
}

TEST_F(ClipboardCapture, NoticesGoOnToTheViewerAfterTheViewOnceCaptured) {
  HWND after = Viewer();
  Start();
  EXPECT_EQ(view_->m_clipboardHook.m_hWndNext, after);
  HWND before = Viewer();
  EXPECT_EQ(next_[before], ViewWindow());

  CopyOutside("one");
  EXPECT_EQ(host_->Texts(), (Texts{"one"}));
  EXPECT_EQ(heard_[before], (std::vector<size_t>{0}));
  // Posted after the capture: the viewer after the view finds the text in the history.
  EXPECT_EQ(heard_[after], (std::vector<size_t>{1}));

  // The window in front leaves: the view is first and still passes notices on.
  Leave(before);
  EXPECT_EQ(GetClipboardViewer(), ViewWindow());
  EXPECT_EQ(view_->m_clipboardHook.m_hWndNext, after);
  CopyOutside("two");
  EXPECT_EQ(host_->Texts(), (Texts{"two", "one"}));
  EXPECT_EQ(heard_[before].size(), 1u);
  EXPECT_EQ(heard_[after], (std::vector<size_t>{1, 2}));

  // The window after it leaves: the view is the last viewer.
  Leave(after);
  EXPECT_EQ(view_->m_clipboardHook.m_hWndNext, nullptr);
  CopyOutside("three");
  EXPECT_EQ(host_->Texts(), (Texts{"three", "two", "one"}));
  EXPECT_EQ(heard_[after].size(), 2u);
}

TEST_F(ClipboardCapture, AWindowLeavingFurtherOnIsReportedDownTheChain) {
  HWND last = Viewer();
  HWND middle = Viewer();
  Start();
  HWND front = Viewer();
  EXPECT_EQ(view_->m_clipboardHook.m_hWndNext, middle);
  // The view passes the notice of a window it does not follow on.
  Leave(last);
  EXPECT_EQ(next_[middle], nullptr);
  EXPECT_EQ(view_->m_clipboardHook.m_hWndNext, middle);
  Leave(middle);
  EXPECT_EQ(view_->m_clipboardHook.m_hWndNext, nullptr);
  EXPECT_EQ(next_[front], ViewWindow());
  CopyOutside("x");
  EXPECT_EQ(host_->Texts(), (Texts{"x"}));
  EXPECT_EQ(heard_[front].size(), 1u);
  EXPECT_TRUE(heard_[middle].empty());
}

TEST_F(ClipboardCapture, StoppingOrClosingLinksTheViewersOnEitherSide) {
  HWND after = Viewer();
  Start();
  HWND before = Viewer();

  host_->Command(ID_EDIT_STOP_MONITOR);
  EXPECT_EQ(next_[before], after);
  EXPECT_EQ(view_->m_clipboardHook.m_hWndNext, nullptr);
  EXPECT_TRUE(view_->m_clipboardHook.m_bFirst);
  CopyOutside("while stopped");
  EXPECT_TRUE(host_->Texts().empty());
  EXPECT_EQ(heard_[before].size(), 1u);
  EXPECT_EQ(heard_[after].size(), 1u);

  // Resumed, the view is first again, in front of both.
  host_->Command(ID_EDIT_STOP_MONITOR);
  EXPECT_EQ(view_->m_clipboardHook.m_hWndNext, before);
  CopyOutside("resumed");
  EXPECT_EQ(host_->Texts(), (Texts{"resumed"}));
  EXPECT_EQ(heard_[before].size(), 2u);
  EXPECT_EQ(heard_[after].size(), 2u);

  // The view closes while in the chain, between the two.
  HWND front = Viewer();
  EXPECT_EQ(next_[front], ViewWindow());
  host_.reset();
  EXPECT_EQ(next_[front], before);
  CopyOutside("closed");
  EXPECT_EQ(heard_[front].size(), 1u);
  EXPECT_EQ(heard_[before].size(), 3u);
  EXPECT_EQ(heard_[after].size(), 3u);
}

TEST_F(ClipboardCapture, CtrlTTogglesMonitoringAndItsCheckMark) {
  Start();
  ASSERT_TRUE(host_->Frame()->LoadAccelTable(MAKEINTRESOURCE(IDR_MAINFRAME)));
  host_->View()->SetFocus();
  EXPECT_EQ(host_->MenuState(ID_EDIT_STOP_MONITOR) & (MF_CHECKED | MF_GRAYED), 0u);

  auto ctrlT = [] {
    script::KeyDown(VK_CONTROL);
    script::Key('T');
    script::KeyUp(VK_CONTROL);
  };
  ctrlT();
  apptest::RunLoop(app_);
  EXPECT_FALSE(view_->m_clipboardHook.IsHooked());
  EXPECT_EQ(host_->MenuState(ID_EDIT_STOP_MONITOR) & (MF_CHECKED | MF_GRAYED), static_cast<UINT>(MF_CHECKED));
  CopyOutside("stopped");
  EXPECT_TRUE(host_->Texts().empty());

  ctrlT();
  apptest::RunLoop(app_);
  EXPECT_TRUE(view_->m_clipboardHook.IsHooked());
  EXPECT_EQ(host_->MenuState(ID_EDIT_STOP_MONITOR) & (MF_CHECKED | MF_GRAYED), 0u);
  CopyOutside("monitored");
  EXPECT_EQ(host_->Texts(), (Texts{"monitored"}));
}

}  // namespace
