// The history view's commands as the user gives them: from the frame's menus, the
// context menu, the mouse, and the drops; what each does to the list, its selection,
// the clipboard, the status message and the document, and when each is offered.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppTest.h"
#include "history/QuilletDoc.h"
#include "listview/QuilletView.h"
#include "res/resource.h"
#include "vantle.h"

namespace {

using Texts = std::vector<std::string>;

const char kUpdated[] = "ｸﾘｯﾌﾟﾎﾞｰﾄﾞを更新しました";
const char kUndone[] = "直前の操作を元に戻しました";
const char kRedone[] = "前の未完了操作を繰り返しました";

// One item of a popup as it stood when the frame had updated it.
struct ShownItem {
  UINT id;
  std::string text;
  bool grayed;
};

// Watches the frame: the popups it was asked to update, the caption presses it was
// sent, its move loops, and the keyboard's asks for its menu bar.
class FrameSpy : public CSubclassWnd {
 public:
  std::vector<std::vector<ShownItem>> popups;
  int captionPresses = 0;
  int moveLoops = 0;
  int keyMenus = 0;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    LRESULT result = CSubclassWnd::WindowProc(msg, wParam, lParam);
    if (msg == WM_INITMENUPOPUP) {
      HMENU menu = reinterpret_cast<HMENU>(wParam);
      std::vector<ShownItem> items;
      for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        items.push_back({GetMenuItemID(menu, i), text, (state & MF_GRAYED) != 0});
      }
      popups.push_back(items);
    } else if (msg == WM_NCLBUTTONDOWN && wParam == HTCAPTION) {
      ++captionPresses;
    } else if (msg == WM_ENTERSIZEMOVE) {
      ++moveLoops;
    } else if (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU) {
      ++keyMenus;
    }
    return result;
  }
};

class QuilletViewCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    script::Headless().ClearScript();
    // Something on the clipboard before the view starts; it is not captured.
    script::Headless().SetClipboardFromOutside("outside");
    script::Pump();
    host_ = std::make_unique<apptest::Host>(app_, RUNTIME_CLASS(CQuilletView));
    view_ = host_->ViewAs<CQuilletView>();
    spy_.HookWindow(host_->Frame());
  }
  void TearDown() override {
    spy_.HookWindow(static_cast<HWND>(nullptr));
    host_.reset();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  void Fill(const Texts& texts) {
    host_->Fill(texts);
    host_->Doc()->SetModifiedFlag(FALSE);
    host_->ClearMessage();
  }
  void Select(int index) { SendMessageA(view_->m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0); }
  // The test's own writes of the clipboard are then no captures.
  void StopMonitoring() { host_->Command(ID_EDIT_STOP_MONITOR); }
  bool Grayed(UINT id) { return (host_->MenuState(id) & MF_GRAYED) != 0; }
  bool Modified() const { return host_->Doc()->IsModified() != FALSE; }
  // Far enough in time from the last click that the next is no double click.
  static void Pause() { script::Advance(2000); }

  apptest::TestApp app_;
  std::unique_ptr<apptest::Host> host_;
  CQuilletView* view_ = nullptr;
  FrameSpy spy_;
};

TEST_F(QuilletViewCommand, CopyOfTheTopItemWritesTheClipboardOnlyWhenItDiffers) {
  Fill({"a", "b"});
  Select(0);
  host_->Command(ID_EDIT_COPY);
  EXPECT_EQ(apptest::ClipboardText(), "a");
  EXPECT_EQ(host_->Message(), kUpdated);
  EXPECT_EQ(view_->m_history.GetCount(), 0);

  // Now the clipboard holds it: no write, and the message all the same.
  DWORD sequence = GetClipboardSequenceNumber();
  host_->ClearMessage();
  host_->Command(ID_EDIT_COPY);
  EXPECT_EQ(GetClipboardSequenceNumber(), sequence);
  EXPECT_FALSE(view_->m_bSelfCopy);
  EXPECT_EQ(host_->Message(), kUpdated);
  EXPECT_EQ(host_->Texts(), (Texts{"a", "b"}));
  EXPECT_FALSE(Modified());
}

TEST_F(QuilletViewCommand, CopyMovesTheItemToTheTopAndUndoPutsItBack) {
  Fill({"a", "b", "c", "d", "e"});
  Select(3);
  host_->Command(ID_EDIT_COPY);
  EXPECT_EQ(host_->Texts(), (Texts{"d", "a", "b", "c", "e"}));
  EXPECT_EQ(host_->Selection(), 0);
  EXPECT_EQ(apptest::ClipboardText(), "d");
  EXPECT_EQ(host_->Message(), kUpdated);
  EXPECT_TRUE(Modified());
  // The notice of the write reached the capture, which let it pass.
  EXPECT_FALSE(view_->m_bSelfCopy);
  EXPECT_EQ(view_->m_history.GetCount(), 1);

  host_->Command(ID_EDIT_UNDO);
  EXPECT_EQ(host_->Texts(), (Texts{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(apptest::ClipboardText(), "a");
  EXPECT_EQ(host_->Message(), kUndone);
  EXPECT_FALSE(Modified());

  host_->Command(ID_EDIT_REDO);
  EXPECT_EQ(host_->Texts(), (Texts{"d", "a", "b", "c", "e"}));
  EXPECT_EQ(apptest::ClipboardText(), "d");
  EXPECT_EQ(host_->Message(), kRedone);
}

TEST_F(QuilletViewCommand, DeleteSelectsTheItemThatMovesUpAndRefreshesTheClipboardForTheTop) {
  StopMonitoring();
  struct Case {
    const char* name;
    int selected;
    Texts after;
    int selection;
    std::string clipboard;
  } cases[] = {
      {"the top item", 0, {"b", "c"}, 0, "b"},
      {"a middle item", 1, {"a", "c"}, 1, "outside"},
      {"the last item", 2, {"a", "b"}, -1, "outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view_->ResetContent();
    Fill({"a", "b", "c"});
    apptest::SetClipboardText("outside");
    Select(c.selected);
    host_->Command(ID_EDIT_CLEAR);
    EXPECT_EQ(host_->Texts(), c.after);
    EXPECT_EQ(host_->Selection(), c.selection);
    EXPECT_EQ(apptest::ClipboardText(), c.clipboard);
    EXPECT_TRUE(Modified());
  }
  // The only item: the list is empty and the clipboard keeps what it had.
  view_->ResetContent();
  Fill({"alone"});
  Select(0);
  host_->Command(ID_EDIT_CLEAR);
  EXPECT_TRUE(host_->Texts().empty());
  EXPECT_EQ(host_->Selection(), -1);
  EXPECT_EQ(apptest::ClipboardText(), "outside");
}

TEST_F(QuilletViewCommand, UndoingTheOldestStepLeavesTheDocumentUnmodified) {
  Fill({"a", "b", "c"});
  Select(2);
  host_->Command(ID_EDIT_CLEAR);
  Select(1);
  host_->Command(ID_EDIT_CLEAR);
  EXPECT_EQ(host_->Texts(), (Texts{"a"}));
  host_->Command(ID_EDIT_UNDO);
  EXPECT_EQ(host_->Texts(), (Texts{"a", "b"}));
  EXPECT_TRUE(Modified());
  EXPECT_FALSE(Grayed(ID_EDIT_UNDO));
  host_->Command(ID_EDIT_UNDO);
  EXPECT_EQ(host_->Texts(), (Texts{"a", "b", "c"}));
  EXPECT_FALSE(Modified());
  EXPECT_TRUE(Grayed(ID_EDIT_UNDO));
  EXPECT_FALSE(Grayed(ID_EDIT_REDO));
  host_->Command(ID_EDIT_REDO);
  EXPECT_TRUE(Modified());
  EXPECT_EQ(host_->Texts(), (Texts{"a", "b"}));
}

TEST_F(QuilletViewCommand, PasteInsertsBeforeTheSelectionWithoutDuplicates) {
  StopMonitoring();
  const Texts five = {"i0", "i1", "i2", "i3", "i4"};
  struct Case {
    const char* name;
    int selected;
    std::string clipboard;
    Texts after;
    int selection;
    int commands;
  } cases[] = {
      {"nothing selected", -1, "new", {"new", "i0", "i1", "i2", "i3", "i4"}, 0, 1},
      {"item 4 selected", 4, "new", {"i0", "i1", "i2", "i3", "new", "i4"}, 4, 1},
      {"a text already there", 0, "i2", five, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view_->ResetContent();
    view_->m_history.Clear();
    Fill(five);
    apptest::SetClipboardText(c.clipboard);
    Select(c.selected);
    EXPECT_FALSE(Grayed(ID_EDIT_PASTE));
    host_->Command(ID_EDIT_PASTE);
    EXPECT_EQ(host_->Texts(), c.after);
    EXPECT_EQ(host_->Selection(), c.selection);
    EXPECT_EQ(view_->m_history.GetCount(), c.commands);
    EXPECT_EQ(Modified(), c.commands != 0);
    EXPECT_EQ(apptest::ClipboardText(), c.clipboard);
  }
  apptest::EmptyTheClipboard();
  EXPECT_TRUE(Grayed(ID_EDIT_PASTE));
  apptest::SetClipboardText("");
  host_->Command(ID_EDIT_PASTE);
  EXPECT_EQ(host_->Texts(), five);
}

TEST_F(QuilletViewCommand, SortingLeavesTheClipboardAlone) {
  Fill({"b", "a", "c"});
  DWORD sequence = GetClipboardSequenceNumber();
  host_->Command(ID_EDIT_SORT_DESCENDING);
  EXPECT_EQ(host_->Texts(), (Texts{"c", "b", "a"}));
  host_->Command(ID_EDIT_SORT_ASCENDING);
  EXPECT_EQ(host_->Texts(), (Texts{"a", "b", "c"}));
  EXPECT_EQ(GetClipboardSequenceNumber(), sequence);
  EXPECT_EQ(apptest::ClipboardText(), "outside");
  host_->Command(ID_EDIT_UNDO);
  EXPECT_EQ(host_->Texts(), (Texts{"c", "b", "a"}));
  EXPECT_EQ(apptest::ClipboardText(), "c");
}

TEST_F(QuilletViewCommand, DeleteAllEmptiesTheListAndLeavesTheClipboardAlone) {
  Fill({"a", "b"});
  host_->Command(ID_EDIT_CLEAR_ALL);
  EXPECT_TRUE(host_->Texts().empty());
  EXPECT_EQ(apptest::ClipboardText(), "outside");
  EXPECT_TRUE(Modified());
  host_->Command(ID_EDIT_UNDO);
  EXPECT_EQ(host_->Texts(), (Texts{"a", "b"}));
}

TEST_F(QuilletViewCommand, EachCommandIsOfferedOnlyWhenItCanAct) {
  StopMonitoring();
  const UINT ids[] = {ID_EDIT_COPY,  ID_EDIT_CLEAR, ID_EDIT_CLEAR_ALL,      ID_EDIT_UNDO,
                      ID_EDIT_REDO,  ID_EDIT_FIND,  ID_EDIT_SORT_ASCENDING, ID_EDIT_SORT_DESCENDING,
                      ID_EDIT_PASTE, ID_EDIT_STOP_MONITOR};
  struct Case {
    const char* name;
    Texts texts;
    int selected;
    bool clipboardText;
    // Enabled or not, in the order of ids.
    std::vector<bool> enabled;
  } cases[] = {
      {"empty list, no text", {}, -1, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"one item selected", {"a"}, 0, true, {1, 1, 1, 0, 0, 1, 0, 0, 1, 1}},
      {"two items, none selected", {"a", "b"}, -1, true, {0, 0, 1, 0, 0, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view_->ResetContent();
    Fill(c.texts);
    if (c.clipboardText)
      apptest::SetClipboardText("x");
    else
      apptest::EmptyTheClipboard();
    Select(c.selected);
    for (size_t i = 0; i < std::size(ids); ++i) EXPECT_EQ(!Grayed(ids[i]), c.enabled[i]) << ids[i];
  }
  // The state of the history decides Undo and Redo.
  view_->ResetContent();
  Fill({"a", "b"});
  view_->m_history.Clear();
  Select(1);
  host_->Command(ID_EDIT_CLEAR);
  EXPECT_FALSE(Grayed(ID_EDIT_UNDO));
  EXPECT_TRUE(Grayed(ID_EDIT_REDO));
  host_->Command(ID_EDIT_UNDO);
  EXPECT_TRUE(Grayed(ID_EDIT_UNDO));
  EXPECT_FALSE(Grayed(ID_EDIT_REDO));
  // A disabled command does not run: Find on an empty list opens no dialog.
  view_->ResetContent();
  host_->Command(ID_EDIT_FIND);
  EXPECT_EQ(view_->m_hFindDialog, nullptr);
}

TEST_F(QuilletViewCommand, TheContextMenuOverNoItemOffersNeitherCopyNorDelete) {
  Fill({"a", "b", "c"});
  Select(1);
  POINT below = host_->BelowItems();
  script::Click(below.x, below.y, 3);
  script::Key(VK_ESCAPE);
  script::Pump();
  EXPECT_EQ(host_->Selection(), -1);
  ASSERT_EQ(spy_.popups.size(), 1u);
  const std::vector<ShownItem>& items = spy_.popups[0];
  ASSERT_EQ(items.size(), 5u);
  struct Want {
    UINT id;
    const char* text;
    bool grayed;
  } want[] = {
      {ID_EDIT_CLEAR, "削除(&D)\tDel", true},
      {ID_EDIT_COPY, "ｺﾋﾟｰ(&C)\tCtrl+C", true},
      {ID_EDIT_PASTE, "貼り付け(&P)\tCtrl+V", false},
      {0, "", false},
      {ID_EDIT_CLEAR_ALL, "すべて削除(&A)\tCtrl+A", false},
  };
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].id, want[i].id);
    EXPECT_EQ(items[i].text, want[i].text);
    EXPECT_EQ(items[i].grayed, want[i].grayed);
  }
  EXPECT_EQ(host_->Texts(), (Texts{"a", "b", "c"}));
}

TEST_F(QuilletViewCommand, TheContextMenuOverAnItemSelectsItAndItsCopyGoesToTheView) {
  Fill({"a", "b", "c"});
  POINT item = host_->ItemCentre(2);
  script::Click(item.x, item.y, 3);
  script::Key('C', "c");
  script::Pump();
  ASSERT_EQ(spy_.popups.size(), 1u);
  EXPECT_FALSE(spy_.popups[0][0].grayed);
  EXPECT_FALSE(spy_.popups[0][1].grayed);
  EXPECT_EQ(host_->Texts(), (Texts{"c", "a", "b"}));
  EXPECT_EQ(host_->Selection(), 0);
  EXPECT_EQ(apptest::ClipboardText(), "c");
}

TEST_F(QuilletViewCommand, TheKeyboardOpensTheContextMenuBelowTheSelectedItem) {
  Fill({"a", "b", "c"});
  Select(1);
  ::SetFocus(view_->m_hWnd);
  RECT item{};
  SendMessageA(view_->m_hWnd, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  POINT below{item.left, item.bottom};
  ClientToScreen(view_->m_hWnd, &below);
  struct Case {
    const char* name;
    bool shift;
    UINT vk;
  } cases[] = {{"the Application key", false, VK_APPS}, {"Shift+F10", true, VK_F10}};
  size_t shown = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RECT menu{};
    if (c.shift) script::KeyDown(VK_SHIFT);
    script::Key(c.vk);
    // While the menu is up: where it stands.
    script::Headless().ScriptRun([&] {
      if (HWND popup = FindWindowA("#32768", nullptr)) GetWindowRect(popup, &menu);
    });
    script::Key(VK_ESCAPE);
    if (c.shift) script::KeyUp(VK_SHIFT);
    script::Pump();
    ASSERT_EQ(spy_.popups.size(), ++shown);
    EXPECT_EQ(menu.left, below.x);
    EXPECT_EQ(menu.top, below.y);
    // The item stays selected, so Copy and Delete are offered.
    EXPECT_EQ(host_->Selection(), 1);
    EXPECT_FALSE(spy_.popups.back()[0].grayed);
  }
  // Neither asked for the menu bar; F10 alone still does.
  EXPECT_EQ(spy_.keyMenus, 0);
  script::Key(VK_F10);
  script::Key(VK_ESCAPE);
  script::Pump();
  EXPECT_EQ(spy_.keyMenus, 1);
  EXPECT_EQ(host_->Texts(), (Texts{"a", "b", "c"}));
}

TEST_F(QuilletViewCommand, DoubleClickingTheEmptyAreaMaximizesAndRestores) {
  Fill({"a", "b"});
  CFrameWnd* frame = host_->Frame();
  for (bool zoomedAfter : {true, false}) {
    SCOPED_TRACE(zoomedAfter);
    Select(1);
    Pause();
    POINT below = host_->BelowItems();
    script::Click(below.x, below.y);
    script::Click(below.x, below.y);
    script::Pump();
    EXPECT_EQ(frame->IsZoomed() != FALSE, zoomedAfter);
    EXPECT_EQ(host_->Selection(), -1);
  }
  EXPECT_EQ(host_->Texts(), (Texts{"a", "b"}));
}

TEST_F(QuilletViewCommand, DoubleClickingAnItemCopiesIt) {
  Fill({"a", "b", "c"});
  Pause();
  POINT item = host_->ItemCentre(2);
  script::Click(item.x, item.y);
  script::Click(item.x, item.y);
  script::Pump();
  EXPECT_EQ(host_->Texts(), (Texts{"c", "a", "b"}));
  EXPECT_EQ(apptest::ClipboardText(), "c");
  EXPECT_FALSE(host_->Frame()->IsZoomed());
}

TEST_F(QuilletViewCommand, PressingTheEmptyAreaMovesTheWindowUnlessItIsMaximized) {
  Fill({"a", "b"});
  CFrameWnd* frame = host_->Frame();
  CRect before;
  frame->GetWindowRect(&before);
  Select(1);
  Pause();
  POINT below = host_->BelowItems();
  script::MouseDown(below.x, below.y);
  script::MouseMove(below.x + 20, below.y + 10);
  script::MouseMove(below.x + 40, below.y + 30);
  script::MouseUp(below.x + 40, below.y + 30);
  script::Pump();
  CRect after;
  frame->GetWindowRect(&after);
  EXPECT_EQ(spy_.captionPresses, 1);
  EXPECT_EQ(spy_.moveLoops, 1);
  EXPECT_EQ(after.TopLeft(), CPoint(before.left + 40, before.top + 30));
  EXPECT_EQ(host_->Selection(), -1);

  frame->ShowWindow(SW_SHOWMAXIMIZED);
  script::Pump();
  frame->GetWindowRect(&before);
  Select(1);
  Pause();
  below = host_->BelowItems();
  script::MouseDown(below.x, below.y);
  script::MouseMove(below.x + 40, below.y - 30);
  script::MouseUp(below.x + 40, below.y - 30);
  script::Pump();
  frame->GetWindowRect(&after);
  EXPECT_EQ(spy_.captionPresses, 1);
  EXPECT_EQ(spy_.moveLoops, 1);
  EXPECT_EQ(after, before);
  EXPECT_TRUE(frame->IsZoomed());
  EXPECT_EQ(host_->Selection(), -1);
  EXPECT_EQ(host_->Texts(), (Texts{"a", "b"}));
}

TEST_F(QuilletViewCommand, DropsThatChangeTheTopRefreshTheClipboard) {
  StopMonitoring();
  const Texts five = {"i0", "i1", "i2", "i3", "i4"};
  struct Case {
    const char* name;
    int to, from;
    std::string clipboard;
  } moves[] = {
      {"an item to the top", 0, 3, "i3"},
      {"the top item further down", 3, 0, "i1"},
      {"the top item to the end", -1, 0, "i1"},
      {"onto its own place", 1, 0, "outside"},
      {"the last item to the end", -1, 4, "outside"},
      {"below the top", 2, 4, "outside"},
      {"from nowhere", 0, -1, "outside"},
  };
  for (const Case& c : moves) {
    SCOPED_TRACE(c.name);
    view_->ResetContent();
    Fill(five);
    apptest::SetClipboardText("outside");
    view_->OnDropMove(c.to, c.from);
    EXPECT_EQ(apptest::ClipboardText(), c.clipboard);
  }

  view_->ResetContent();
  Fill(five);
  apptest::SetClipboardText("outside");
  EXPECT_EQ(view_->OnDropText(2, "in"), 2);
  EXPECT_EQ(apptest::ClipboardText(), "outside");
  EXPECT_EQ(view_->OnDropText(0, "top"), 0);
  EXPECT_EQ(apptest::ClipboardText(), "top");
  // A text already there is only selected, and the clipboard follows the top.
  EXPECT_EQ(view_->OnDropText(0, "i4"), 6);
  EXPECT_EQ(apptest::ClipboardText(), "top");
  EXPECT_EQ(view_->OnDropCopy(3, "i0"), 3);
  EXPECT_EQ(apptest::ClipboardText(), "top");
  EXPECT_EQ(view_->OnDropCopy(0, "i0"), 0);
  EXPECT_EQ(apptest::ClipboardText(), "i0");
  EXPECT_EQ(host_->Texts(), (Texts{"i0", "top", "i0", "i1", "i0", "in", "i2", "i3", "i4"}));
}

TEST_F(QuilletViewCommand, DraggingAnItemToTheTopPutsItOnTheClipboard) {
  Fill({"i0", "i1", "i2"});
  Pause();
  POINT from = host_->ItemCentre(2), to = host_->ItemCentre(0);
  script::MouseDown(from.x, from.y);
  script::MouseMove(to.x, (from.y + to.y) / 2);
  script::MouseMove(to.x, to.y);
  script::MouseUp(to.x, to.y);
  script::Pump();
  EXPECT_EQ(host_->Texts(), (Texts{"i2", "i0", "i1"}));
  EXPECT_EQ(apptest::ClipboardText(), "i2");
}

TEST_F(QuilletViewCommand, CtrlAAsksBeforeADeleteAllThatCannotBeUndone) {
  ASSERT_TRUE(host_->Frame()->LoadAccelTable(MAKEINTRESOURCE(IDR_MAINFRAME)));
  view_->m_history.SetLimit(4);
  Fill({"abc", "de"});
  apptest::SetClipboardText("de");
  host_->View()->SetFocus();
  for (UINT answer : {UINT{VK_ESCAPE}, UINT{VK_RETURN}}) {
    SCOPED_TRACE(answer);
    std::string asked;
    script::KeyDown(VK_CONTROL);
    script::Key('A');
    script::Headless().ScriptRun([&asked] { asked = apptest::MessageBoxPrompt(GetActiveWindow()); });
    script::Key(answer);
    script::KeyUp(VK_CONTROL);
    apptest::RunLoop(app_);
    EXPECT_EQ(asked, "やり直しバッファオーバーのため、\nなり直しできませんがよろしいですか？");
    EXPECT_EQ(host_->Texts().empty(), answer == VK_RETURN);
  }
  EXPECT_EQ(apptest::ClipboardText(), "de");
  EXPECT_FALSE(view_->m_history.CanUndo());
}

}  // namespace
