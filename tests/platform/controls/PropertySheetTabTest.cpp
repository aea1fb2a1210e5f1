/*
 * Drives a tab control by messages and by scripted clicks and keys, and checks its items,
 * selection, notices, geometry and painting. The parent's handler answers each WM_NOTIFY from the
 * control, recording the code in codes_ and the selection at that moment in selAtNotice_. Scripted
 * input is only queued, so a test pumps before it reads either. Tests that compare notices clear
 * codes_ between steps and expect the whole sequence, which also catches surplus notices.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "controls/TabControlApi.h"

namespace {

// Passed as the child's HMENU at creation, so it comes back as idFrom in the notices.
const int kTabId = 77;

class PropertySheetTab : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    parent_ = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500, 300);
    // Installed before the tab control exists, so notices from the inserts below would be recorded
    // too. A notice sent during creation would meet a null tab_ and fail the check.
    testwin::SetHandler([this](HWND hwnd, UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
      if (hwnd != parent_ || msg != WM_NOTIFY) return false;
      auto* nm = reinterpret_cast<NMHDR*>(lParam);
      EXPECT_EQ(nm->hwndFrom, tab_);
      EXPECT_EQ(nm->idFrom, static_cast<UINT_PTR>(kTabId));
      codes_.push_back(nm->code);
      // Asked from inside the notice: TCN_SELCHANGING still sees the old index, TCN_SELCHANGE the
      // new one.
      selAtNotice_.push_back(static_cast<int>(SendMessageA(tab_, TCM_GETCURSEL, 0, 0)));
      *result = nm->code == TCN_SELCHANGING && refuse_;
      return true;
    });
    tab_ = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 400, 200, parent_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTabId)), nullptr, nullptr);
    // The last name is the longest, which the width comparison in the layout test depends on.
    const char* names[] = {"一般", "表示", "詳細設定"};
    for (int i = 0; i < 3; ++i) {
      TCITEMA item{};
      item.mask = TCIF_TEXT | TCIF_PARAM;
      item.pszText = const_cast<char*>(names[i]);
      // Differs from the index, so item 2 must give back 1002 and not merely its position.
      item.lParam = 1000 + i;
      EXPECT_EQ(SendMessageA(tab_, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item)), i);
    }
    script::Pump();
  }
  void TearDown() override {
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
    // Moves the clock on, so the next test's first click is not close in time to this test's last.
    script::Headless().AdvanceClock(2000);
  }
  // The item's rectangle is in the control's client coordinates, while the script clicks on the
  // screen, so both corners are mapped first. The index must be an existing tab, as r is filled
  // only by the message.
  void ClickTab(int index) {
    RECT r;
    SendMessageA(tab_, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(tab_, nullptr, reinterpret_cast<POINT*>(&r), 2);
    script::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    script::Pump();
  }
  int CurSel() { return static_cast<int>(SendMessageA(tab_, TCM_GETCURSEL, 0, 0)); }
  HWND parent_ = nullptr;
  HWND tab_ = nullptr;
  bool refuse_ = false;
  std::vector<UINT> codes_;
  std::vector<int> selAtNotice_;
};

TEST_F(PropertySheetTab, ItemsKeepTheirTextAndData) {
  EXPECT_EQ(SendMessageA(tab_, TCM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(CurSel(), 0);  // the first item inserted is selected
  char text[32] = "";
  TCITEMA item{};
  item.mask = TCIF_TEXT | TCIF_PARAM;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  ASSERT_TRUE(SendMessageA(tab_, TCM_GETITEMA, 2, reinterpret_cast<LPARAM>(&item)));
  EXPECT_STREQ(text, "詳細設定");
  EXPECT_EQ(item.lParam, 1002);
  EXPECT_FALSE(SendMessageA(tab_, TCM_GETITEMA, 3, reinterpret_cast<LPARAM>(&item)));

  // Inserting before the selection moves it along; deleting it leaves none selected.
  TCITEMA first{};
  first.mask = TCIF_TEXT;
  first.pszText = const_cast<char*>("先頭");
  EXPECT_EQ(SendMessageA(tab_, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&first)), 0);
  EXPECT_EQ(CurSel(), 1);
  // Four items exist by now, so position 99 is cut down to the end and the new item gets index 4.
  EXPECT_EQ(SendMessageA(tab_, TCM_INSERTITEMA, 99, reinterpret_cast<LPARAM>(&first)), 4);
  // Index 1 is the selected item, pushed there from 0 by the insert.
  EXPECT_TRUE(SendMessageA(tab_, TCM_DELETEITEM, 1, 0));
  EXPECT_EQ(CurSel(), -1);
  // TCM_SETCURSEL returns the previous selection, here none. Deleting item 0 next shifts the
  // selected 2 down to 1.
  EXPECT_EQ(SendMessageA(tab_, TCM_SETCURSEL, 2, 0), -1);
  EXPECT_TRUE(SendMessageA(tab_, TCM_DELETEITEM, 0, 0));
  EXPECT_EQ(CurSel(), 1);
  EXPECT_TRUE(SendMessageA(tab_, TCM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(SendMessageA(tab_, TCM_GETITEMCOUNT, 0, 0), 0);
  EXPECT_EQ(CurSel(), -1);
  EXPECT_TRUE(codes_.empty());  // none of this is the user's doing
}

TEST_F(PropertySheetTab, ClicksAndArrowsChangeTheSelectionWithNotices) {
  // The click also gives the control the focus, which the key presses below need.
  ClickTab(2);
  EXPECT_EQ(CurSel(), 2);
  EXPECT_EQ(GetFocus(), tab_);
  EXPECT_EQ(codes_, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}));
  EXPECT_EQ(selAtNotice_, (std::vector<int>{0, 2, 2}));  // asked before, told after

  codes_.clear();
  script::Key(VK_LEFT);
  script::Pump();
  EXPECT_EQ(CurSel(), 1);
  EXPECT_EQ(codes_, (std::vector<UINT>{TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}));
  codes_.clear();
  // Home goes from 1 to 0 with three notices. Left at 0 adds only its TCN_KEYDOWN, since no change
  // is even asked about.
  script::Key(VK_HOME);
  script::Key(VK_LEFT);  // nothing before the first
  script::Pump();
  EXPECT_EQ(CurSel(), 0);
  EXPECT_EQ(codes_, (std::vector<UINT>{TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE, TCN_KEYDOWN}));

  // A refused change ends after TCN_SELCHANGING: no TCN_SELCHANGE follows, but NM_CLICK still
  // reports the click.
  refuse_ = true;
  codes_.clear();
  ClickTab(1);
  script::Key(VK_END);
  script::Pump();
  EXPECT_EQ(CurSel(), 0);
  EXPECT_EQ(codes_, (std::vector<UINT>{TCN_SELCHANGING, NM_CLICK, TCN_KEYDOWN, TCN_SELCHANGING}));

  codes_.clear();
  // refuse_ is still set, yet the message succeeds because it asks nobody. It returns the old
  // index 0; the out-of-range 9 returns -1 and leaves 2 selected.
  EXPECT_EQ(SendMessageA(tab_, TCM_SETCURSEL, 2, 0), 0);
  EXPECT_EQ(SendMessageA(tab_, TCM_SETCURSEL, 9, 0), -1);
  EXPECT_EQ(CurSel(), 2);
  EXPECT_TRUE(codes_.empty());
}

TEST_F(PropertySheetTab, TabsLieInARowAboveTheDisplayArea) {
  RECT r[3];
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(SendMessageA(tab_, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r[i])));
  EXPECT_EQ(r[0].right, r[1].left);
  EXPECT_EQ(r[1].right, r[2].left);
  EXPECT_EQ(r[0].top, r[2].top);
  EXPECT_GT(r[2].right - r[2].left, r[0].right - r[0].left);  // the longer name is wider

  for (int i = 0; i < 3; ++i) {
    TCHITTESTINFO hit{{(r[i].left + r[i].right) / 2, (r[i].top + r[i].bottom) / 2}, 0};
    EXPECT_EQ(SendMessageA(tab_, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), i);
    EXPECT_EQ(hit.flags, static_cast<UINT>(TCHT_ONITEMLABEL));
  }
  // Inside the 400 by 200 control but well below the row of tabs.
  TCHITTESTINFO below{{200, 150}, 0};
  EXPECT_EQ(SendMessageA(tab_, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&below)), -1);
  EXPECT_EQ(below.flags, static_cast<UINT>(TCHT_NOWHERE));

  RECT client;
  GetClientRect(tab_, &client);
  RECT display = client;
  // FALSE shrinks a window rectangle to its display area; TRUE below is the inverse and must
  // restore it exactly.
  SendMessageA(tab_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  EXPECT_GE(display.top, r[0].bottom);
  EXPECT_GT(display.left, client.left);
  EXPECT_LT(display.right, client.right);
  EXPECT_LT(display.bottom, client.bottom);
  SendMessageA(tab_, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&display));
  EXPECT_TRUE(EqualRect(&display, &client));
  // Tells a dialog to leave the arrow keys to the control instead of moving the focus with them.
  EXPECT_EQ(SendMessageA(tab_, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(PropertySheetTab, TheSelectedTabJoinsTheDisplayArea) {
  SendMessageA(tab_, TCM_SETCURSEL, 1, 0);
  // Paints the new selection now, since the pixels are read straight from the window.
  UpdateWindow(tab_);
  RECT r[3];
  for (int i = 0; i < 3; ++i) SendMessageA(tab_, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r[i]));
  HDC dc = GetDC(tab_);
  // The display area's top edge runs under the other tabs and stops under the selected one.
  int edge = r[0].bottom;
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(GetPixel(dc, (r[0].left + r[0].right) / 2, edge), light);
  EXPECT_EQ(GetPixel(dc, (r[2].left + r[2].right) / 2, edge), light);
  // Face colour here means the selected tab is open towards the display area.
  EXPECT_EQ(GetPixel(dc, (r[1].left + r[1].right) / 2, edge), face);
  // It stands two pixels above its neighbours.
  EXPECT_EQ(GetPixel(dc, (r[1].left + r[1].right) / 2, r[1].top - 2), light);
  // Two pixels above an unselected tab there is only background; its own highlight starts at its
  // top.
  EXPECT_EQ(GetPixel(dc, (r[0].left + r[0].right) / 2, r[0].top - 2), face);
  EXPECT_EQ(GetPixel(dc, (r[0].left + r[0].right) / 2, r[0].top), light);
  ReleaseDC(tab_, dc);
}

}  // namespace
