/*
 * Checks the status bar control: its placement and height, its parts and their texts, owner
 * drawing, the size grip and simple mode. The fixture makes a sizable parent whose handler passes
 * WM_SIZE on to bar, and Make creates the bar and stores it there, so resizing the parent moves
 * the bar as in a frame window. Tests then send messages to the bar and compare rectangles, texts
 * or painted pixels. Painting and scripted mouse input must be flushed with script::Pump or
 * UpdateWindow before their results are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "controls/listboxapi.h"
#include "controls/statusbarapi.h"

namespace {

LRESULT Send(HWND h, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageA(h, msg, wParam, lParam); }
LPARAM Str(const char* s) { return reinterpret_cast<LPARAM>(s); }

RECT InParent(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

int TextHeightOf(HWND h, HFONT font) {
  HDC dc = GetDC(h);
  // The old font is put back before the return, because a font must not be deleted while a device
  // context has it selected, and DefaultHeight deletes its font right after this call.
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  return tm.tmHeight;
}

}  // namespace

class StatusBars : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    // Forward WM_SIZE as a frame does.
    testwin::SetHandler([this](HWND h, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT*) {
      // While testwin::Create runs, parent is still null, so the WM_SIZE of creation is not passed
      // on. Before Make, bar is null and IsWindow stops it. Returning false leaves the message to
      // its usual handling. The lambda holds this, so it must not be called once the fixture is
      // gone.
      if (h == parent && msg == WM_SIZE && IsWindow(bar)) SendMessageA(bar, WM_SIZE, wParam, lParam);
      return false;
    });
    parent = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300);
    script::Pump();
  }
  void TearDown() override {
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  // Storing the handle in bar is what connects it to the WM_SIZE handler; bars created directly
  // and kept in other variables get nothing forwarded. The control id 77 comes back as CtlID in
  // the owner-draw test.
  HWND Make(DWORD style, const char* text = "ready") {
    bar = CreateStatusWindowA(static_cast<LONG>(WS_CHILD | WS_VISIBLE | style), text, parent, 77);
    return bar;
  }
  int DefaultHeight() const {
    NONCLIENTMETRICSA ncm{};
    ncm.cbSize = sizeof(ncm);
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    HFONT f = CreateFontIndirectA(&ncm.lfStatusFont);
    int h = TextHeightOf(parent, f);
    DeleteObject(f);
    return h + 7;
  }
  HWND parent = nullptr;
  HWND bar = nullptr;
};

TEST_F(StatusBars, ItSitsAlongTheBottomOfItsParentAndFollowsItsSize) {
  ASSERT_NE(Make(0), nullptr);
  RECT pc;
  GetClientRect(parent, &pc);
  RECT r = InParent(bar);
  int h = DefaultHeight();
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, pc.right);
  EXPECT_EQ(r.bottom, pc.bottom);
  EXPECT_EQ(r.bottom - r.top, h);
  // The parent gets WM_SIZE from this, the handler forwards it, and the bar works out its new
  // place from the parent's client area.
  MoveWindow(parent, 100, 100, 500, 350, TRUE);
  GetClientRect(parent, &pc);
  r = InParent(bar);
  EXPECT_EQ(r.right, pc.right);
  EXPECT_EQ(r.top, pc.bottom - h);
  char text[16] = {};
  GetWindowTextA(bar, text, sizeof(text));
  EXPECT_STREQ(text, "ready");
}

TEST_F(StatusBars, CommonStylesChooseThePlacement) {
  RECT pc;
  GetClientRect(parent, &pc);
  int h = DefaultHeight();
  // The bars ask for position 20,30 and size 150 by 40. CCS_NOPARENTALIGN keeps 20..170 across but
  // ends at 30 + h; CCS_NORESIZE also keeps the height, ending at 30 + 40 = 70.
  struct Case {
    DWORD style;
    RECT want;
  } cases[] = {
      {CCS_TOP, {0, 0, pc.right, h}},
      {CCS_BOTTOM, {0, pc.bottom - h, pc.right, pc.bottom}},
      {CCS_NOPARENTALIGN, {20, 30, 170, 30 + h}},  // keeps place and width, takes the height
      {CCS_NORESIZE, {20, 30, 170, 70}},         // keeps everything
  };
  for (const Case& c : cases) {
    bar = CreateWindowExA(0, STATUSCLASSNAME, "", WS_CHILD | WS_VISIBLE | c.style, 20, 30, 150, 40, parent, nullptr,
                          nullptr, nullptr);
    RECT r = InParent(bar);
    EXPECT_TRUE(EqualRect(&r, &c.want)) << std::hex << c.style << std::dec << ": " << r.left << "," << r.top << ","
                                        << r.right << "," << r.bottom;
    DestroyWindow(bar);
  }
}

TEST_F(StatusBars, TheHeightComesFromTheFontAndTheMinimum) {
  Make(0);
  LOGFONTA lf{};
  lf.lfHeight = -28;
  HFONT big = CreateFontIndirectA(&lf);
  Send(bar, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
  EXPECT_EQ(Send(bar, WM_GETFONT), reinterpret_cast<LRESULT>(big));
  RECT r = InParent(bar);
  EXPECT_EQ(r.bottom - r.top, TextHeightOf(bar, big) + 7);
  Send(bar, WM_SETFONT, 0, FALSE);
  // The new minimum takes effect with the WM_SIZE that follows. It excludes the vertical borders
  // of 2 pixels each, so the bar becomes 50 + 4 = 54 high.
  Send(bar, SB_SETMINHEIGHT, 50);
  Send(bar, WM_SIZE);
  r = InParent(bar);
  EXPECT_EQ(r.bottom - r.top, 50 + 2 * 2);
  DestroyWindow(bar);
  DeleteObject(big);
}

TEST_F(StatusBars, PartsAndTheirRectangles) {
  Make(0);
  int borders[3] = {-1, -1, -1};
  EXPECT_TRUE(Send(bar, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders)));
  EXPECT_EQ(borders[0], 0);
  EXPECT_EQ(borders[1], 2);
  EXPECT_EQ(borders[2], 2);
  EXPECT_EQ(Send(bar, SB_GETPARTS), 1);  // one part across the whole bar to begin with
  // The values are right edges in client coordinates, with -1 for the end of the bar. A part after
  // the first starts 2 pixels past the previous edge, the gap in borders[2]: 100 leads to 102 and
  // 250 to 252.
  int edges[] = {100, 250, -1};
  EXPECT_TRUE(Send(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
  int got[4] = {0, 0, 0, 0};
  EXPECT_EQ(Send(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(got)), 3);
  EXPECT_EQ(got[0], 100);
  EXPECT_EQ(got[1], 250);
  EXPECT_EQ(got[2], -1);
  EXPECT_EQ(got[3], 0);
  RECT c;
  GetClientRect(bar, &c);
  RECT want[] = {{0, 2, 100, c.bottom - 2}, {102, 2, 250, c.bottom - 2}, {252, 2, c.right, c.bottom - 2}};
  for (int i = 0; i < 3; ++i) {
    RECT r{};
    EXPECT_TRUE(Send(bar, SB_GETRECT, i, reinterpret_cast<LPARAM>(&r)));
    EXPECT_TRUE(EqualRect(&r, &want[i])) << i << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
  RECT r;
  EXPECT_FALSE(Send(bar, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&r)));
  // A bar takes 1 to 256 parts, so 0 and 257 are the nearest counts that fail.
  EXPECT_FALSE(Send(bar, SB_SETPARTS, 0, reinterpret_cast<LPARAM>(edges)));
  EXPECT_FALSE(Send(bar, SB_SETPARTS, 257, reinterpret_cast<LPARAM>(edges)));
  // With a grip the last part stops short of it.
  HWND grip = CreateStatusWindowA(static_cast<LONG>(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP), "", parent, 78);
  Send(grip, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
  GetClientRect(grip, &c);
  Send(grip, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.right, c.right - GetSystemMetrics(SM_CXVSCROLL));
  // A maximized parent cannot be sized: no grip, and the part reaches the end.
  ShowWindow(parent, SW_MAXIMIZE);
  GetClientRect(grip, &c);
  Send(grip, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.right, c.right);
}

TEST_F(StatusBars, TextsKeepTheirTypes) {
  Make(0);
  int edges[] = {100, -1};
  Send(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
  // The wParam holds the part index in its low bits and the drawing type above them. Lengths count
  // bytes: three two-byte characters give 6 in the low word, and the type returns in the high
  // word.
  EXPECT_TRUE(Send(bar, SB_SETTEXTA, 1 | SBT_POPOUT, Str("接続中")));
  EXPECT_FALSE(Send(bar, SB_SETTEXTA, 2, Str("no such part")));
  LRESULT len = Send(bar, SB_GETTEXTLENGTHA, 1);
  EXPECT_EQ(LOWORD(len), 6);
  EXPECT_EQ(HIWORD(len), SBT_POPOUT);
  char buf[32] = {};
  LRESULT r = Send(bar, SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(buf));
  EXPECT_EQ(LOWORD(r), 6);
  EXPECT_EQ(HIWORD(r), SBT_POPOUT);
  EXPECT_STREQ(buf, "接続中");
  r = Send(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(buf));
  EXPECT_EQ(LOWORD(r), 5);
  EXPECT_STREQ(buf, "ready");
  SetWindowTextA(bar, "part zero");
  Send(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(buf));
  EXPECT_STREQ(buf, "part zero");
  // Window text from part zero is cut whole characters at a time.
  Send(bar, SB_SETTEXTA, 0, Str("あいう"));
  // There is room for three bytes and the terminator. A second two-byte character would need four,
  // so one is copied and the result is 2.
  char small[4] = {};
  EXPECT_EQ(GetWindowTextA(bar, small, sizeof(small)), 2);
  EXPECT_STREQ(small, "あ");
}

TEST_F(StatusBars, OwnerDrawnPartsAreDrawnByTheParentWithTheirData) {
  std::vector<DRAWITEMSTRUCT> drawn;
  testwin::SetHandler([&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
    if (msg != WM_DRAWITEM) return false;
    drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    *result = TRUE;
    return true;
  });
  Make(0);
  int edges[] = {100, -1};
  Send(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
  // For an owner-drawn part the lParam is a value of the program's own, not a string. SB_GETTEXTA
  // returns it directly, so it is called without a buffer.
  Send(bar, SB_SETTEXTA, 1 | SBT_OWNERDRAW, 0xBEEF);
  EXPECT_EQ(Send(bar, SB_GETTEXTA, 1, 0), 0xBEEF);
  UpdateWindow(bar);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].itemID, 1u);
  EXPECT_EQ(drawn[0].itemData, 0xBEEFu);
  EXPECT_EQ(drawn[0].CtlID, 77u);
  EXPECT_EQ(drawn[0].hwndItem, bar);
  RECT part;
  Send(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part));
  EXPECT_GT(drawn[0].rcItem.left, part.left);  // inside the border
  EXPECT_LE(drawn[0].rcItem.right, part.right);
}

// Where ink (text colour) lies along the middle row of a part.
class StatusBarInk : public StatusBars {
 protected:
  // Returns the columns from from up to but not including to where some row has a pixel of exactly
  // the text colour, each listed once. Two pixels on every side are left out to keep clear of the
  // part's border.
  std::vector<int> InkColumns(int part, int from, int to) {
    script::Pump();
    RECT r;
    Send(bar, SB_GETRECT, part, reinterpret_cast<LPARAM>(&r));
    std::vector<int> cols;
    HDC dc = GetDC(bar);
    COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    for (int x = std::max<int>(r.left + 2, from); x < std::min<int>(r.right - 2, to); ++x)
      for (int y = r.top + 2; y < r.bottom - 2; ++y)
        if (GetPixel(dc, x, y) == ink) {
          cols.push_back(x);
          break;
        }
    ReleaseDC(bar, dc);
    return cols;
  }
};

TEST_F(StatusBarInk, TabsSplitTheTextIntoLeftCentreAndRight) {
  Make(0, "");
  int edges[] = {300, -1};
  Send(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
  // Part 0 is 300 wide, so centred text lies around 150 and right-aligned text ends near 300. Ink
  // is looked for in 0..40, 130..170 and 260..300, and the gaps between these must stay empty.
  struct Case {
    const char* text;
    bool left, centre, right;
  } cases[] = {
      {"L\tC\tR", true, true, true}, {"L", true, false, false}, {"\tC", false, true, false},
      {"\t\tR", false, false, true}, {"L\t\tR", true, false, true},
  };
  for (const Case& c : cases) {
    Send(bar, SB_SETTEXTA, 0, Str(c.text));
    EXPECT_EQ(!InkColumns(0, 0, 40).empty(), c.left) << c.text;
    EXPECT_EQ(!InkColumns(0, 130, 170).empty(), c.centre) << c.text;
    EXPECT_EQ(!InkColumns(0, 260, 300).empty(), c.right) << c.text;
    EXPECT_TRUE(InkColumns(0, 40, 130).empty()) << c.text;
    EXPECT_TRUE(InkColumns(0, 170, 260).empty()) << c.text;
  }
  // Without tab parsing the whole text is one left-aligned run.
  Send(bar, SB_SETTEXTA, 0 | SBT_NOTABPARSING, Str("L\t\tR"));
  EXPECT_TRUE(InkColumns(0, 260, 300).empty());
}

TEST_F(StatusBars, TheGripSizesASizableParent) {
  Make(SBARS_SIZEGRIP);
  RECT c;
  GetClientRect(bar, &c);
  // One point is 4 pixels inside the bottom right corner, the other in the middle of the bar.
  // WM_NCHITTEST takes screen coordinates, so both are converted first. The answer HTBOTTOMRIGHT
  // is what lets a press there size the parent.
  POINT in{c.right - 4, c.bottom - 4}, out{c.right / 2, c.bottom / 2};
  ClientToScreen(bar, &in);
  ClientToScreen(bar, &out);
  EXPECT_EQ(Send(bar, WM_NCHITTEST, 0, MAKELPARAM(in.x, in.y)), HTBOTTOMRIGHT);
  EXPECT_EQ(Send(bar, WM_NCHITTEST, 0, MAKELPARAM(out.x, out.y)), HTCLIENT);
  RECT before;
  GetWindowRect(parent, &before);
  script::MouseDown(in.x, in.y);
  script::MouseMove(in.x + 40, in.y + 25);
  script::MouseUp(in.x + 40, in.y + 25);
  script::Pump();
  RECT after;
  GetWindowRect(parent, &after);
  EXPECT_EQ(after.right - after.left, before.right - before.left + 40);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 25);
  // The bar followed the frame.
  RECT pc;
  GetClientRect(parent, &pc);
  EXPECT_EQ(InParent(bar).bottom, pc.bottom);
  EXPECT_EQ(InParent(bar).right, pc.right);

  // A parent that cannot be sized has no grip to press.
  HWND fixed = testwin::Create(WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 300, 200);
  // The parent has a caption but no WS_THICKFRAME, so SBARS_SIZEGRIP has no effect and the same
  // corner counts as client area.
  HWND other = CreateStatusWindowA(static_cast<LONG>(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP), "", fixed, 1);
  GetClientRect(other, &c);
  POINT p{c.right - 4, c.bottom - 4};
  ClientToScreen(other, &p);
  EXPECT_EQ(Send(other, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTCLIENT);
}

TEST_F(StatusBars, SimpleModeShowsOneTextOverTheWholeBar) {
  Make(0);
  int edges[] = {100, -1};
  Send(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
  EXPECT_FALSE(Send(bar, SB_ISSIMPLE));
  Send(bar, SB_SIMPLE, TRUE);
  EXPECT_TRUE(Send(bar, SB_ISSIMPLE));
  // SB_SIMPLEID names a text kept apart from the parts, so setting it does not overwrite "ready"
  // in part 0.
  EXPECT_TRUE(Send(bar, SB_SETTEXTA, SB_SIMPLEID, Str("menu help")));
  char buf[16] = {};
  Send(bar, SB_GETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(buf));
  EXPECT_STREQ(buf, "menu help");
  RECT r, c;
  GetClientRect(bar, &c);
  // In simple mode the rectangle of part 0 covers the whole bar instead of ending at its edge of
  // 100.
  EXPECT_TRUE(Send(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&r)));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, c.right);
  Send(bar, SB_SIMPLE, FALSE);
  // The parts and their texts were kept.
  EXPECT_EQ(Send(bar, SB_GETPARTS), 2);
  Send(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(buf));
  EXPECT_STREQ(buf, "ready");
}
