#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "controls/listboxapi.h"
#include "controls/scrollbarapi.h"

namespace {

LRESULT Send(HWND h, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageA(h, msg, wParam, lParam); }
LPARAM Str(const char* s) { return reinterpret_cast<LPARAM>(s); }

std::string TextOf(HWND lb, int i) {
  LRESULT n = Send(lb, LB_GETTEXTLEN, i);
  if (n < 0) return "<err>";
  std::string s(static_cast<size_t>(n) + 1, '\0');
  Send(lb, LB_GETTEXT, i, reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<size_t>(n));
  return s;
}

SIZE ClientSize(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  return SIZE{r.right, r.bottom};
}

}  // namespace

class ListBoxMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    parent = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500, 400);
    script::Pump();
  }
  void TearDown() override {
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  HWND Make(DWORD style, int cx = 200, int cy = 102, int id = 7) {
    return CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | style, 10, 10, cx, cy, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
  std::vector<WPARAM> Commands() const {
    std::vector<WPARAM> out;
    for (const testwin::Logged& l : testwin::Log())
      if (l.hwnd == parent && l.msg == WM_COMMAND) out.push_back(l.wParam);
    return out;
  }
  HWND parent = nullptr;
};

TEST_F(ListBoxMessages, AddInsertDeleteAndTheirErrors) {
  HWND lb = Make(WS_BORDER);
  ASSERT_NE(lb, nullptr);
  EXPECT_EQ(Send(lb, LB_GETCOUNT), 0);
  EXPECT_EQ(Send(lb, LB_ADDSTRING, 0, Str("one")), 0);
  EXPECT_EQ(Send(lb, LB_ADDSTRING, 0, Str("two")), 1);
  EXPECT_EQ(Send(lb, LB_INSERTSTRING, 0, Str("zero")), 0);
  EXPECT_EQ(Send(lb, LB_INSERTSTRING, static_cast<WPARAM>(-1), Str("three")), 3);
  EXPECT_EQ(Send(lb, LB_INSERTSTRING, 4, Str("four")), 4);  // the end itself is a place
  EXPECT_EQ(Send(lb, LB_INSERTSTRING, 6, Str("far")), LB_ERR);
  EXPECT_EQ(Send(lb, LB_INSERTSTRING, static_cast<WPARAM>(-2), Str("neg")), LB_ERR);
  ASSERT_EQ(Send(lb, LB_GETCOUNT), 5);
  const char* want[] = {"zero", "one", "two", "three", "four"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TextOf(lb, i), want[i]);
  EXPECT_EQ(Send(lb, LB_GETTEXTLEN, 3), 5);

  EXPECT_EQ(Send(lb, LB_DELETESTRING, 1), 4);
  EXPECT_EQ(TextOf(lb, 1), "two");
  EXPECT_EQ(Send(lb, LB_DELETESTRING, 4), LB_ERR);
  EXPECT_EQ(Send(lb, LB_DELETESTRING, static_cast<WPARAM>(-1)), LB_ERR);

  struct Case {
    UINT msg;
    WPARAM index;
  } bad[] = {{LB_GETTEXTLEN, 4}, {LB_GETTEXTLEN, static_cast<WPARAM>(-1)}, {LB_GETITEMDATA, 9},
             {LB_SETITEMDATA, 4}, {LB_SETCURSEL, 4},  {LB_SETTOPINDEX, 4}, {LB_GETSEL, 4}};
  for (const Case& c : bad) EXPECT_EQ(Send(lb, c.msg, c.index), LB_ERR) << std::hex << c.msg;
  char buf[16] = "untouched";
  EXPECT_EQ(Send(lb, LB_GETTEXT, 4, reinterpret_cast<LPARAM>(buf)), LB_ERR);
  EXPECT_STREQ(buf, "untouched");

  Send(lb, LB_RESETCONTENT);
  EXPECT_EQ(Send(lb, LB_GETCOUNT), 0);
  EXPECT_EQ(Send(lb, LB_GETCURSEL), LB_ERR);
}

TEST_F(ListBoxMessages, SelectionAndItemDataFollowInsertionsAndDeletions) {
  HWND lb = Make(WS_BORDER);
  for (const char* s : {"a", "b", "c", "d"}) Send(lb, LB_ADDSTRING, 0, Str(s));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Send(lb, LB_SETITEMDATA, i, 100 + i), TRUE);
  EXPECT_EQ(Send(lb, LB_SETCURSEL, 2), 2);
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 2);
  EXPECT_EQ(Send(lb, LB_GETSEL, 2), 1);
  EXPECT_EQ(Send(lb, LB_GETSEL, 1), 0);
  Send(lb, LB_INSERTSTRING, 0, Str("first"));
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 3);
  EXPECT_EQ(Send(lb, LB_GETITEMDATA, 3), 102);
  EXPECT_EQ(Send(lb, LB_GETITEMDATA, 0), 0);
  Send(lb, LB_DELETESTRING, 0);
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 2);
  Send(lb, LB_DELETESTRING, 2);
  EXPECT_EQ(Send(lb, LB_GETCURSEL), LB_ERR);
  // -1 clears the selection and answers LB_ERR although nothing failed.
  Send(lb, LB_SETCURSEL, 1);
  EXPECT_EQ(Send(lb, LB_SETCURSEL, static_cast<WPARAM>(-1)), LB_ERR);
  EXPECT_EQ(Send(lb, LB_GETCURSEL), LB_ERR);
  // Setting the selection by message does not notify the parent.
  EXPECT_TRUE(Commands().empty());
}

TEST_F(ListBoxMessages, SortedListsPlaceAddedStringsWithoutCaseButInsertWhereAsked) {
  HWND lb = Make(WS_BORDER | LBS_SORT);
  for (const char* s : {"pear", "Apple", "banana", "apple2", "Cherry"}) Send(lb, LB_ADDSTRING, 0, Str(s));
  const char* sorted[] = {"Apple", "apple2", "banana", "Cherry", "pear"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TextOf(lb, i), sorted[i]);
  EXPECT_EQ(Send(lb, LB_INSERTSTRING, 0, Str("zzz")), 0);
  EXPECT_EQ(TextOf(lb, 0), "zzz");
}

TEST_F(ListBoxMessages, FindingStringsIgnoresCaseAndWrapsAround) {
  HWND lb = Make(WS_BORDER);
  for (const char* s : {"Alpha", "beta", "ALPHABET", "gamma", "alp"}) Send(lb, LB_ADDSTRING, 0, Str(s));
  struct Case {
    UINT msg;
    int start;
    const char* text;
    LRESULT want;
  } cases[] = {
      {LB_FINDSTRING, -1, "alp", 0},       {LB_FINDSTRING, 0, "alp", 2},      {LB_FINDSTRING, 2, "ALP", 4},
      {LB_FINDSTRING, 4, "alp", 0},        {LB_FINDSTRING, -1, "delta", LB_ERR}, {LB_FINDSTRINGEXACT, -1, "ALP", 4},
      {LB_FINDSTRINGEXACT, -1, "alphabet", 2}, {LB_FINDSTRINGEXACT, 2, "alphabet", 2}, {LB_FINDSTRINGEXACT, -1, "alph", LB_ERR},
      {LB_FINDSTRING, 99, "beta", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Send(lb, c.msg, static_cast<WPARAM>(c.start), Str(c.text)), c.want) << c.text << " from " << c.start;
  EXPECT_EQ(Send(lb, LB_SELECTSTRING, static_cast<WPARAM>(-1), Str("GAM")), 3);
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 3);
  EXPECT_EQ(Send(lb, LB_SELECTSTRING, static_cast<WPARAM>(-1), Str("zeta")), LB_ERR);
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 3);
}

TEST_F(ListBoxMessages, DoubleByteCharactersCompareWhole) {
  HWND lb = Make(WS_BORDER);
  // The trail byte of "ヂ" is 'a' and that of "ア" is 'A': a byte-wise comparison without
  // case would take one for the other.
  Send(lb, LB_ADDSTRING, 0, Str("ヂ"));
  Send(lb, LB_ADDSTRING, 0, Str("ア"));
  Send(lb, LB_ADDSTRING, 0, Str("Ａｂｃ"));
  EXPECT_EQ(Send(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Str("ア")), 1);
  EXPECT_EQ(Send(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Str("ヂ")), 0);
  // Full-width letters fold too.
  EXPECT_EQ(Send(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), Str("ａＢ")), 2);
}

TEST_F(ListBoxMessages, ItemRectanglesAndPointsFollowTheTopIndex) {
  HWND lb = Make(WS_BORDER | LBS_NOINTEGRALHEIGHT);
  for (int i = 0; i < 20; ++i) Send(lb, LB_ADDSTRING, 0, Str(("item " + std::to_string(i)).c_str()));
  int h = static_cast<int>(Send(lb, LB_GETITEMHEIGHT));
  ASSERT_GT(h, 0);
  SIZE cs = ClientSize(lb);
  RECT r;
  EXPECT_EQ(Send(lb, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r)), TRUE);
  EXPECT_EQ(r.top, 3 * h);
  EXPECT_EQ(r.bottom, 4 * h);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, cs.cx);
  EXPECT_EQ(Send(lb, LB_GETITEMRECT, 20, reinterpret_cast<LPARAM>(&r)), LB_ERR);

  EXPECT_EQ(Send(lb, LB_SETTOPINDEX, 5), LB_OKAY);
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 5);
  Send(lb, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.top, -2 * h);

  struct Case {
    int x, y;
    int index;
    int outside;
  } cases[] = {{5, 0, 5, 0}, {5, h + 1, 6, 0}, {5, -3, 5, 1}, {cs.cx + 4, 2, 5, 1}, {5, cs.cy + 10, 5 + (cs.cy - 1) / h, 1}};
  for (const Case& c : cases) {
    LRESULT v = Send(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(c.x, c.y));
    EXPECT_EQ(LOWORD(v), c.index) << c.x << "," << c.y;
    EXPECT_EQ(HIWORD(v), c.outside) << c.x << "," << c.y;
  }
  // Past the last page the top index stops where the last item is still in view.
  Send(lb, LB_SETTOPINDEX, 19);
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 20 - cs.cy / h);
}

TEST_F(ListBoxMessages, WithoutNoIntegralHeightTheHeightIsCutToWholeItems) {
  HWND rounded = Make(WS_BORDER, 200, 102);
  HWND exact = Make(WS_BORDER | LBS_NOINTEGRALHEIGHT, 200, 102);
  int h = static_cast<int>(Send(rounded, LB_GETITEMHEIGHT));
  EXPECT_EQ(ClientSize(exact).cy, 100);
  EXPECT_EQ(ClientSize(rounded).cy, 100 / h * h);

  EXPECT_EQ(Send(rounded, LB_SETITEMHEIGHT, 0, MAKELPARAM(30, 0)), LB_OKAY);
  EXPECT_EQ(Send(rounded, LB_GETITEMHEIGHT), 30);
  EXPECT_EQ(ClientSize(rounded).cy, 90);
  EXPECT_EQ(Send(rounded, LB_SETITEMHEIGHT, 0, MAKELPARAM(256, 0)), LB_ERR);
  EXPECT_EQ(Send(rounded, LB_SETITEMHEIGHT, 0, 0), LB_ERR);

  MoveWindow(rounded, 10, 10, 200, 152, TRUE);
  EXPECT_EQ(ClientSize(rounded).cy, 150 / 30 * 30);
  RECT wr;
  GetWindowRect(rounded, &wr);
  EXPECT_EQ(wr.bottom - wr.top, 150 / 30 * 30 + 2);
}

TEST_F(ListBoxMessages, TheHorizontalExtentBringsTheHorizontalBarWithoutShrinkingTheList) {
  HWND lb = Make(WS_BORDER | WS_HSCROLL, 200, 152);
  Send(lb, LB_SETITEMHEIGHT, 0, MAKELPARAM(20, 0));
  for (int i = 0; i < 3; ++i) Send(lb, LB_ADDSTRING, 0, Str("x"));
  SIZE before = ClientSize(lb);
  EXPECT_FALSE(GetWindowLongA(lb, GWL_STYLE) & WS_HSCROLL);
  EXPECT_EQ(before.cy, 140);

  Send(lb, LB_SETHORIZONTALEXTENT, 500);
  EXPECT_EQ(Send(lb, LB_GETHORIZONTALEXTENT), 500);
  EXPECT_TRUE(GetWindowLongA(lb, GWL_STYLE) & WS_HSCROLL);
  SIZE with = ClientSize(lb);
  EXPECT_EQ(with.cy, (150 - GetSystemMetrics(SM_CYHSCROLL)) / 20 * 20);
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(lb, SB_HORZ, &si));
  EXPECT_EQ(si.nMax, 499);
  EXPECT_EQ(si.nPage, static_cast<UINT>(with.cx));

  // Items stretch to the extent and move with the bar.
  SendMessageA(lb, WM_HSCROLL, MAKEWPARAM(SB_PAGERIGHT, 0), 0);
  RECT r;
  Send(lb, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, -with.cx);
  EXPECT_EQ(r.right - r.left, 500);
  EXPECT_EQ(GetScrollPos(lb, SB_HORZ), with.cx);

  // An extent within the width needs no bar, and the height comes back whole.
  Send(lb, LB_SETHORIZONTALEXTENT, 100);
  EXPECT_FALSE(GetWindowLongA(lb, GWL_STYLE) & WS_HSCROLL);
  EXPECT_EQ(ClientSize(lb).cy, before.cy);
  Send(lb, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 0);
}

TEST_F(ListBoxMessages, TheVerticalBarComesAndGoesWithTheItemsUnlessDisabledInstead) {
  HWND plain = Make(WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 200, 102);
  HWND kept = Make(WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL, 200, 102);
  for (HWND lb : {plain, kept}) Send(lb, LB_SETITEMHEIGHT, 0, MAKELPARAM(20, 0));
  EXPECT_FALSE(GetWindowLongA(plain, GWL_STYLE) & WS_VSCROLL);
  EXPECT_TRUE(GetWindowLongA(kept, GWL_STYLE) & WS_VSCROLL);
  for (int i = 0; i < 5; ++i)
    for (HWND lb : {plain, kept}) Send(lb, LB_ADDSTRING, 0, Str("x"));
  EXPECT_FALSE(GetWindowLongA(plain, GWL_STYLE) & WS_VSCROLL);
  // A disabled bar answers no press on its arrows.
  EXPECT_FALSE(EnableScrollBar(kept, SB_VERT, ESB_DISABLE_BOTH));
  for (HWND lb : {plain, kept}) Send(lb, LB_ADDSTRING, 0, Str("sixth"));
  EXPECT_TRUE(GetWindowLongA(plain, GWL_STYLE) & WS_VSCROLL);
  EXPECT_TRUE(EnableScrollBar(kept, SB_VERT, ESB_DISABLE_BOTH));
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(plain, SB_VERT, &si));
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, 5);
  EXPECT_EQ(si.nPage, 5u);
  Send(plain, LB_SETTOPINDEX, 1);
  EXPECT_EQ(GetScrollPos(plain, SB_VERT), 1);
  Send(plain, LB_DELETESTRING, 0);
  EXPECT_FALSE(GetWindowLongA(plain, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(Send(plain, LB_GETTOPINDEX), 0);
}

TEST_F(ListBoxMessages, TheFontSetsTheItemHeight) {
  HWND lb = Make(WS_BORDER | LBS_NOINTEGRALHEIGHT);
  EXPECT_EQ(Send(lb, WM_GETFONT), 0);
  LOGFONTA lf{};
  lf.lfHeight = -30;
  HFONT big = CreateFontIndirectA(&lf);
  HDC dc = GetDC(lb);
  HGDIOBJ old = SelectObject(dc, big);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(lb, dc);
  Send(lb, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
  EXPECT_EQ(Send(lb, WM_GETFONT), reinterpret_cast<LRESULT>(big));
  EXPECT_EQ(Send(lb, LB_GETITEMHEIGHT), tm.tmHeight);
  DestroyWindow(lb);
  DeleteObject(big);
}

TEST_F(ListBoxMessages, DeletedItemsWithDataAreReportedToTheParent) {
  std::vector<DELETEITEMSTRUCT> deleted;
  testwin::SetHandler([&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT* r) {
    if (msg != WM_DELETEITEM) return false;
    deleted.push_back(*reinterpret_cast<DELETEITEMSTRUCT*>(lParam));
    *r = TRUE;
    return true;
  });
  HWND lb = Make(WS_BORDER, 200, 102, 42);
  for (const char* s : {"a", "b", "c"}) Send(lb, LB_ADDSTRING, 0, Str(s));
  Send(lb, LB_SETITEMDATA, 1, 0x1234);
  Send(lb, LB_SETITEMDATA, 2, 0x5678);
  Send(lb, LB_DELETESTRING, 0);
  EXPECT_TRUE(deleted.empty());  // no data, nothing to tell
  Send(lb, LB_DELETESTRING, 0);
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0].CtlType, static_cast<UINT>(ODT_LISTBOX));
  EXPECT_EQ(deleted[0].CtlID, 42u);
  EXPECT_EQ(deleted[0].itemID, 0u);
  EXPECT_EQ(deleted[0].hwndItem, lb);
  EXPECT_EQ(deleted[0].itemData, 0x1234u);
  DestroyWindow(lb);
  ASSERT_EQ(deleted.size(), 2u);
  EXPECT_EQ(deleted[1].itemData, 0x5678u);
}

TEST_F(ListBoxMessages, OwnerDrawnItemsAreMeasuredOnceAndDrawnByTheParent) {
  std::vector<DRAWITEMSTRUCT> drawn;
  int measured = 0;
  testwin::SetHandler([&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT* r) {
    if (msg == WM_MEASUREITEM) {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      EXPECT_EQ(m->CtlType, static_cast<UINT>(ODT_LISTBOX));
      m->itemHeight = 25;
      ++measured;
      *r = TRUE;
      return true;
    }
    if (msg == WM_DRAWITEM) {
      drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      *r = TRUE;
      return true;
    }
    return false;
  });
  HWND lb = Make(WS_BORDER | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, 200, 102, 9);
  EXPECT_EQ(measured, 1);
  EXPECT_EQ(Send(lb, LB_GETITEMHEIGHT), 25);
  // Without LBS_HASSTRINGS the "string" is the item's data.
  for (LPARAM v : {11, 22, 33}) Send(lb, LB_ADDSTRING, 0, v);
  EXPECT_EQ(Send(lb, LB_GETITEMDATA, 1), 22);
  ULONG_PTR got = 0;
  EXPECT_EQ(Send(lb, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(&got)), static_cast<LRESULT>(sizeof(ULONG_PTR)));
  EXPECT_EQ(got, 33u);
  EXPECT_EQ(Send(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), 22), 1);
  Send(lb, LB_SETCURSEL, 1);
  drawn.clear();
  UpdateWindow(lb);
  ASSERT_EQ(drawn.size(), 3u);
  for (UINT i = 0; i < 3; ++i) {
    EXPECT_EQ(drawn[i].itemID, i);
    EXPECT_EQ(drawn[i].CtlID, 9u);
    EXPECT_EQ(drawn[i].rcItem.top, static_cast<LONG>(i * 25));
    EXPECT_EQ(drawn[i].rcItem.bottom - drawn[i].rcItem.top, 25);
    EXPECT_EQ((drawn[i].itemState & ODS_SELECTED) != 0, i == 1);
  }
  EXPECT_EQ(drawn[2].itemData, 33u);
}

TEST_F(ListBoxMessages, MultipleSelectionKeepsASetOfSelectedItems) {
  HWND lb = Make(WS_BORDER | LBS_MULTIPLESEL);
  for (int i = 0; i < 6; ++i) Send(lb, LB_ADDSTRING, 0, Str("m"));
  EXPECT_EQ(Send(lb, LB_SETCURSEL, 1), LB_ERR);
  EXPECT_EQ(Send(lb, LB_SETSEL, TRUE, 1), LB_OKAY);
  EXPECT_EQ(Send(lb, LB_SETSEL, TRUE, 4), LB_OKAY);
  EXPECT_EQ(Send(lb, LB_SETSEL, TRUE, 6), LB_ERR);
  EXPECT_EQ(Send(lb, LB_GETSELCOUNT), 2);
  int items[8] = {};
  EXPECT_EQ(Send(lb, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(items)), 2);
  EXPECT_EQ(items[0], 1);
  EXPECT_EQ(items[1], 4);
  Send(lb, LB_SELITEMRANGEEX, 2, 3);
  EXPECT_EQ(Send(lb, LB_GETSELCOUNT), 4);
  Send(lb, LB_SELITEMRANGEEX, 4, 1);  // backwards: deselects
  EXPECT_EQ(Send(lb, LB_GETSELCOUNT), 0);
  Send(lb, LB_SETSEL, TRUE, static_cast<LPARAM>(-1));
  EXPECT_EQ(Send(lb, LB_GETSELCOUNT), 6);
  Send(lb, LB_DELETESTRING, 0);
  EXPECT_EQ(Send(lb, LB_GETSELCOUNT), 5);
  HWND single = Make(WS_BORDER);
  EXPECT_EQ(Send(single, LB_GETSELCOUNT), LB_ERR);
  EXPECT_EQ(Send(single, LB_SETSEL, TRUE, 0), LB_ERR);
}

TEST_F(ListBoxMessages, NoPaintingWhileRedrawIsOff) {
  int colors = 0;
  testwin::SetHandler([&](HWND, UINT msg, WPARAM, LPARAM, LRESULT*) {
    if (msg == WM_CTLCOLORLISTBOX) ++colors;
    return false;
  });
  HWND lb = Make(WS_BORDER | WS_VSCROLL);
  script::Pump();
  EXPECT_GT(colors, 0);  // a paint asks the parent for its colours
  Send(lb, WM_SETREDRAW, FALSE);
  for (int i = 0; i < 50; ++i) Send(lb, LB_ADDSTRING, 0, Str("quiet"));
  colors = 0;
  script::Pump();
  EXPECT_EQ(colors, 0);
  EXPECT_FALSE(GetWindowLongA(lb, GWL_STYLE) & WS_VSCROLL);  // not even the bar moved
  Send(lb, WM_SETREDRAW, TRUE);
  EXPECT_TRUE(GetWindowLongA(lb, GWL_STYLE) & WS_VSCROLL);
  script::Pump();
  EXPECT_GT(colors, 0);
}

TEST_F(ListBoxMessages, TabsExpandToStopsSetInDialogUnits) {
  HWND lb = Make(WS_BORDER | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT, 400);
  Send(lb, LB_SETITEMHEIGHT, 0, MAKELPARAM(20, 0));
  Send(lb, LB_ADDSTRING, 0, Str("a\tb\tc"));
  // The horizontal dialog unit of the list box's font, as dialogs compute it.
  HDC dc = GetDC(lb);
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SIZE letters{};
  GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
  SelectObject(dc, old);
  ReleaseDC(lb, dc);
  int unit = (letters.cx / 26 + 1) / 2;
  auto px = [&](int dtu) { return 1 + dtu * unit / 4; };
  // Where each run of ink starts along the item.
  auto runs = [&] {
    UpdateWindow(lb);
    HDC d = GetDC(lb);
    std::vector<int> starts;
    bool inInk = false;
    for (int x = 0; x < 390; ++x) {
      bool ink = false;
      for (int y = 0; y < 20 && !ink; ++y) ink = GetPixel(d, x, y) == GetSysColor(COLOR_WINDOWTEXT);
      if (ink && !inInk) starts.push_back(x);
      inInk = ink;
    }
    ReleaseDC(lb, d);
    return starts;
  };
  struct Case {
    std::vector<int> stops;  // empty: the default of 32 units
    int b, c;
  } cases[] = {{{}, px(32), px(64)}, {{40}, px(40), px(80)}, {{20, 90}, px(20), px(90)}};
  for (const Case& c : cases) {
    if (!c.stops.empty()) {
      EXPECT_TRUE(Send(lb, LB_SETTABSTOPS, c.stops.size(), reinterpret_cast<LPARAM>(c.stops.data())));
    }
    std::vector<int> starts = runs();
    ASSERT_EQ(starts.size(), 3u) << c.b;
    EXPECT_LE(starts[0], 3);
    EXPECT_GE(starts[1], c.b);
    EXPECT_LE(starts[1], c.b + 2);
    EXPECT_GE(starts[2], c.c);
    EXPECT_LE(starts[2], c.c + 2);
  }
  HWND plain = Make(WS_BORDER);
  int stops[] = {40};
  EXPECT_FALSE(Send(plain, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops)));
}
