// The menu bar driven as a person does, on the headless backend: the menu key alone,
// Alt with access keys, the arrows between titles with a popup open and in keyboard
// mode, Esc, clicks and moves over the titles, hovering, a command title, the frame's
// activation, and the frame's own menu giving way to the bar.
#include <gtest/gtest.h>

#include <algorithm>

#include "MenuBarFrame.h"
#include "Script.h"
#include "TestWindow.h"
#include "framework/ClientDC.h"
#include "user/HandleCounts.h"

using namespace menubartest;

namespace {

class MenuBarTracking : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    frame_ = NewFrame();
    ASSERT_NE(frame_, nullptr);
    bar_ = &frame_->m_wndMenuBar;
    // The list the keys go to while the bar does not take them.
    CRect client;
    frame_->GetClientRect(&client);
    list_ = testwin::Create(WS_CHILD | WS_VISIBLE, 0, 100, client.Width(), 100, frame_->m_hWnd, AFX_IDW_PANE_FIRST);
    SetFocus(list_);
    // The pointer starts away from the frame, whatever the last test left.
    script::MouseMove(900, 700);
    Pump();
    testwin::ClearLog();
  }
  void TearDown() override {
    if (frame_ != nullptr && frame_->GetSafeHwnd() != nullptr) frame_->DestroyWindow();
    ReleaseCapture();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
    testwin::DestroyAll();
    testwin::Reset();
  }

  // Where the bar is: its state, the tracked title, and the open popup's menu (NULL
  // when none is open).
  void Expect(Bar::TrackingState state, int nTracked, HMENU hOpen) {
    EXPECT_EQ(bar_->m_state, state);
    EXPECT_EQ(bar_->m_nTracked, nTracked);
    if (hOpen == nullptr) {
      EXPECT_EQ(PopupWindow(), nullptr);
    } else {
      EXPECT_NE(PopupWindow(), nullptr);
      ASSERT_FALSE(frame_->opened.empty());
      EXPECT_EQ(frame_->opened.back(), hOpen);
    }
    for (int i = 0; i < bar_->GetItemCount(); ++i) {
      BYTE bits = bar_->Element(i)->state & (MES_HOT | MES_PRESSED);
      BYTE want = i != nTracked ? 0 : state == Bar::tsPopup ? MES_PRESSED : MES_HOT;
      EXPECT_EQ(bits, want) << "title " << i;
    }
  }
  // Alt together with a key.
  static void AltKey(UINT vk) {
    script::KeyDown(VK_MENU);
    script::Key(vk);
    script::KeyUp(VK_MENU);
  }
  int KeyDownsOnList(UINT vk) const {
    return static_cast<int>(std::count_if(testwin::Log().begin(), testwin::Log().end(), [&](const testwin::Logged& l) {
      return l.hwnd == list_ && (l.msg == WM_KEYDOWN || l.msg == WM_SYSKEYDOWN) && l.wParam == vk;
    }));
  }

  Frame* frame_ = nullptr;
  Bar* bar_ = nullptr;
  HWND list_ = nullptr;
};

TEST_F(MenuBarTracking, TheMenuKeyAloneSelectsTheFirstTitleAndAgainLeaves) {
  for (UINT vk : {VK_MENU, VK_F10}) {
    SCOPED_TRACE(vk);
    script::Key(vk);
    Pump();
    Expect(Bar::tsSelected, kFile, nullptr);
    script::Key(vk);
    Pump();
    Expect(Bar::tsNone, -1, nullptr);
  }
  // With Shift or Ctrl, F10 is an ordinary key.
  for (UINT modifier : {VK_SHIFT, VK_CONTROL}) {
    script::KeyDown(modifier);
    script::Key(VK_F10);
    script::KeyUp(modifier);
    Pump();
    Expect(Bar::tsNone, -1, nullptr);
  }
  EXPECT_EQ(KeyDownsOnList(VK_MENU), 0);
  EXPECT_TRUE(frame_->opened.empty());
}

TEST_F(MenuBarTracking, AltWithAnAccessKeyOpensItsTitleAndEscTwiceLeaves) {
  AltKey('E');
  Then([&] { Expect(Bar::tsPopup, kEdit, frame_->Popup(kEdit)); });
  // Esc closes the popup and keeps the title selected; the second leaves.
  script::Key(VK_ESCAPE);
  Then([&] { Expect(Bar::tsSelected, kEdit, nullptr); });
  script::Key(VK_ESCAPE);
  Pump();
  Expect(Bar::tsNone, -1, nullptr);
  EXPECT_EQ(KeyDownsOnList(VK_ESCAPE), 0);
  EXPECT_EQ(frame_->opened.size(), 1u);
  EXPECT_TRUE(frame_->ran.empty());
}

TEST_F(MenuBarTracking, KeyboardModeMovesAlongTheBarAndOpensAcrossIt) {
  script::Key(VK_MENU);
  script::Key(VK_RIGHT);
  Then([&] { Expect(Bar::tsSelected, kEdit, nullptr); });
  script::Key(VK_LEFT);
  script::Key(VK_LEFT);  // wraps to the last title
  Then([&] { Expect(Bar::tsSelected, kHelp, nullptr); });
  script::Key(VK_RIGHT);  // and back to the first
  script::Key(VK_RIGHT);
  script::Key(VK_DOWN);
  Then([&] { Expect(Bar::tsPopup, kEdit, frame_->Popup(kEdit)); });
  script::Key(VK_ESCAPE);
  script::Key(VK_UP);
  Then([&] { Expect(Bar::tsPopup, kEdit, frame_->Popup(kEdit)); });
  script::Key(VK_ESCAPE);
  script::Key(VK_SPACE);
  Then([&] { Expect(Bar::tsPopup, kEdit, frame_->Popup(kEdit)); });
  script::Key(VK_ESCAPE);
  // An access key without Alt opens its title in keyboard mode.
  script::Key('V');
  Then([&] { Expect(Bar::tsPopup, kView, frame_->Popup(kView)); });
  script::Key(VK_ESCAPE);
  script::Key(VK_ESCAPE);
  Pump();
  Expect(Bar::tsNone, -1, nullptr);
  EXPECT_EQ(KeyDownsOnList(VK_RIGHT) + KeyDownsOnList(VK_DOWN) + KeyDownsOnList(VK_SPACE), 0);
}

TEST_F(MenuBarTracking, InKeyboardModeAnUnmatchedLetterIsSwallowedAndEnterGoesOn) {
  script::Key(VK_MENU);
  script::Key('Q');
  Pump();
  Expect(Bar::tsSelected, kFile, nullptr);
  EXPECT_EQ(KeyDownsOnList('Q'), 0);
  script::Key(VK_RETURN);
  Pump();
  Expect(Bar::tsNone, -1, nullptr);
  EXPECT_EQ(KeyDownsOnList(VK_RETURN), 1);
}

TEST_F(MenuBarTracking, LeftAndRightMoveBetweenPopupsAndLeaveCascadesToTheMenu) {
  AltKey('E');
  script::Key(VK_RIGHT);
  Then([&] { Expect(Bar::tsPopup, kView, frame_->Popup(kView)); });
  script::Key(VK_LEFT);
  Then([&] { Expect(Bar::tsPopup, kEdit, frame_->Popup(kEdit)); });
  // Down twice highlights 並び替え, which opens a cascade: Right opens it.
  script::Key(VK_DOWN);
  script::Key(VK_DOWN);
  script::Key(VK_RIGHT);
  const HMENU hSort = GetSubMenu(frame_->Popup(kEdit), 1);
  Then([&] {
    Expect(Bar::tsPopup, kEdit, hSort);
    EXPECT_FALSE(bar_->m_bLeftMoves);
  });
  // Left closes the cascade first, then moves to the previous title.
  script::Key(VK_LEFT);
  Then([&] {
    EXPECT_EQ(bar_->m_nTracked, kEdit);
    EXPECT_NE(PopupWindow(), nullptr);
    EXPECT_TRUE(bar_->m_bLeftMoves);
  });
  script::Key(VK_LEFT);
  Then([&] { Expect(Bar::tsPopup, kFile, frame_->Popup(kFile)); });
  // From the first title Left wraps to the last.
  script::Key(VK_LEFT);
  Then([&] { Expect(Bar::tsPopup, kHelp, frame_->Popup(kHelp)); });
  script::Key(VK_ESCAPE);
  script::Key(VK_ESCAPE);
  Pump();
  Expect(Bar::tsNone, -1, nullptr);
}

TEST_F(MenuBarTracking, RightOnAPlainItemOfACascadeMovesOn) {
  AltKey('E');
  script::Key(VK_DOWN);
  script::Key(VK_DOWN);
  script::Key(VK_RIGHT);  // into 並び替え's cascade, on 昇順
  script::Key(VK_RIGHT);
  Then([&] { Expect(Bar::tsPopup, kView, frame_->Popup(kView)); });
  script::Key(VK_ESCAPE);
  script::Key(VK_ESCAPE);
  Pump();
}

TEST_F(MenuBarTracking, AltWithAPopupOpenClosesItAndItsReleaseStartsNoKeyboardMode) {
  AltKey('F');
  Then([&] { Expect(Bar::tsPopup, kFile, frame_->Popup(kFile)); });
  script::Key(VK_MENU);
  Pump();
  Expect(Bar::tsNone, -1, nullptr);
  // The next menu key works as always.
  script::Key(VK_MENU);
  Pump();
  Expect(Bar::tsSelected, kFile, nullptr);
}

TEST_F(MenuBarTracking, AClickOnATitleOpensItAndAClickOnTheSameTitleClosesIt) {
  const CPoint file = frame_->TitlePoint(kFile);
  script::Click(file.x, file.y);
  Then([&] { Expect(Bar::tsPopup, kFile, frame_->Popup(kFile)); });
  script::Click(file.x, file.y);
  Pump();
  Expect(Bar::tsNone, -1, nullptr);
  EXPECT_EQ(frame_->opened.size(), 1u);
}

TEST_F(MenuBarTracking, MovingOntoAnotherTitleWithAPopupOpenSwitchesPopups) {
  const CPoint file = frame_->TitlePoint(kFile), edit = frame_->TitlePoint(kEdit);
  script::Click(file.x, file.y);
  script::MouseMove(file.x + 1, file.y);  // the same title: nothing changes
  Then([&] {
    Expect(Bar::tsPopup, kFile, frame_->Popup(kFile));
    EXPECT_EQ(frame_->opened.size(), 1u);
  });
  script::MouseMove(edit.x, edit.y);
  Then([&] {
    Expect(Bar::tsPopup, kEdit, frame_->Popup(kEdit));
    EXPECT_EQ(frame_->opened.size(), 2u);
  });
  script::Key(VK_ESCAPE);
  script::Key(VK_ESCAPE);
  Pump();
  Expect(Bar::tsNone, -1, nullptr);
}

TEST_F(MenuBarTracking, ACommandTitleSendsItsCommandFromTheBar) {
  AltKey('R');
  Pump();
  EXPECT_EQ(frame_->ran, std::vector<UINT>{ID_RUN});
  EXPECT_EQ(frame_->lastCommandParam, reinterpret_cast<LPARAM>(bar_->m_hWnd));
  // The release of Alt belonged to the access key.
  Expect(Bar::tsNone, -1, nullptr);
  const CPoint run = frame_->TitlePoint(kRun);
  script::Click(run.x, run.y);
  Pump();
  EXPECT_EQ(frame_->ran, (std::vector<UINT>{ID_RUN, ID_RUN}));
  Expect(Bar::tsNone, -1, nullptr);
  EXPECT_TRUE(frame_->opened.empty());
}

TEST_F(MenuBarTracking, AGrayedTitleOpensNothingAndSendsNothing) {
  HMENU hMenu = bar_->m_hMenu;
  EnableMenuItem(hMenu, kRun, MF_BYPOSITION | MF_GRAYED);
  EnableMenuItem(hMenu, kView, MF_BYPOSITION | MF_GRAYED);
  bar_->LoadMenu(hMenu, nullptr);
  Pump();
  for (int nTitle : {kRun, kView}) {
    const CPoint pt = frame_->TitlePoint(nTitle);
    script::Click(pt.x, pt.y);
    Pump();
    Expect(Bar::tsNone, -1, nullptr);
  }
  AltKey('R');
  AltKey('V');
  Pump();
  EXPECT_TRUE(frame_->ran.empty());
  EXPECT_TRUE(frame_->opened.empty());
  // Keyboard mode passes over it as a menu bar does, and it shows gray.
  script::Key(VK_MENU);
  script::Key(VK_RIGHT);
  script::Key(VK_RIGHT);
  Pump();
  Expect(Bar::tsSelected, kView, nullptr);
  script::Key(VK_ESCAPE);
  Pump();
  CClientDC dc(bar_);
  const CRect view = bar_->Element(kView)->rect, file = bar_->Element(kFile)->rect;
  auto count = [&](const CRect& r, int color) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += dc.GetPixel(x, y) == GetSysColor(color);
    return n;
  };
  EXPECT_GT(count(view, COLOR_GRAYTEXT), 0);
  EXPECT_EQ(count(view, COLOR_MENUTEXT), 0);
  EXPECT_EQ(count(file, COLOR_GRAYTEXT), 0);
}

TEST_F(MenuBarTracking, HoveringRaisesATitleUntilThePointerHasLeftTheBar) {
  const CPoint view = frame_->TitlePoint(kView);
  script::MouseMove(view.x, view.y);
  Pump();
  Expect(Bar::tsHot, kView, nullptr);
  EXPECT_NE(bar_->m_nHoverTimer, 0u);
  // Alt with the pointer resting on a title is the access key's, not keyboard mode.
  AltKey('F');
  Then([&] { Expect(Bar::tsPopup, kFile, frame_->Popup(kFile)); });
  script::Key(VK_ESCAPE);
  script::Key(VK_ESCAPE);
  script::MouseMove(view.x, view.y + 150);
  Pump();
  script::Advance(150);
  Pump();
  Expect(Bar::tsNone, -1, nullptr);
  EXPECT_EQ(bar_->m_nHoverTimer, 0u);
}

TEST_F(MenuBarTracking, AnInactiveFrameGraysEveryTitle) {
  auto inactive = [&] {
    int n = 0;
    for (int i = 0; i < bar_->GetItemCount(); ++i) n += (bar_->Element(i)->state & MES_INACTIVE) != 0;
    return n;
  };
  HWND other = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 200, 100);
  Pump();
  EXPECT_EQ(inactive(), kTitles);
  SetActiveWindow(frame_->m_hWnd);
  Pump();
  EXPECT_EQ(inactive(), 0);
  DestroyWindow(other);
}

TEST_F(MenuBarTracking, TheFramesOwnMenuGivesWayToTheBar) {
  EXPECT_NE(frame_->hOwnMenu, nullptr);
  EXPECT_EQ(GetMenu(frame_->m_hWnd), nullptr);
  EXPECT_EQ(reinterpret_cast<HMENU>(frame_->SendMessage(CMenuBar::WM_GETMENU)), bar_->m_hMenu);
  EXPECT_EQ(GetMenuItemCount(bar_->m_hMenu), kTitles);
  EXPECT_EQ(bar_->GetItemCount(), kTitles);
}

TEST_F(MenuBarTracking, TheBarKeepsTheMenuItLoadedAndNoneItWasGiven) {
  auto menus = [] { return user::CountHandles().menus; };
  HMENU hLoaded = bar_->m_hMenu;
  HMENU hGiven = CreateMenu();
  AppendMenuA(hGiven, MF_STRING, ID_RUN, "実行(&R)");
  // The loaded menu comes back to the caller, who owns it from then on.
  EXPECT_EQ(bar_->LoadMenu(hGiven, nullptr), hLoaded);
  Pump();
  EXPECT_EQ(bar_->GetItemCount(), 1);
  frame_->DestroyWindow();
  frame_ = nullptr;
  // Neither went with the bar.
  EXPECT_TRUE(IsMenu(hLoaded));
  EXPECT_TRUE(IsMenu(hGiven));
  DestroyMenu(hLoaded);
  DestroyMenu(hGiven);
  // A frame whose bar keeps the menu it loaded leaves no menu behind.
  const size_t before = menus();
  Frame* pOther = NewFrame();
  ASSERT_NE(pOther, nullptr);
  EXPECT_GT(menus(), before);
  pOther->DestroyWindow();
  EXPECT_EQ(menus(), before);
}

}  // namespace
