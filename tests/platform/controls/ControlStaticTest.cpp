/*
 * Checks STATIC controls by the pixels they paint, the sizes they take and the messages they
 * answer or pass on. The parent window answers WM_CTLCOLORSTATIC with a brush of one distinct
 * colour, and Ink finds text or pictures as whatever differs from that colour. Make paints each
 * control at once, so its pixels can be read without pumping; only scripted clicks need
 * script::Pump.
 */
#include <gtest/gtest.h>

#include "Script.h"
#include "TestWindow.h"

namespace {

// Must differ from every colour the measured controls draw with, because Ink takes any pixel of
// this colour for empty background.
const COLORREF kBack = RGB(0, 128, 255);

class ControlStatic : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    parent_ = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
    brush_ = CreateSolidBrush(kBack);
    // The parent colours its static controls, as a dialog may.
    testwin::SetHandler([this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
      // Returning false leaves all other messages to their normal handling; only the parent's own
      // colour requests get the brush.
      if (hwnd != parent_ || msg != WM_CTLCOLORSTATIC) return false;
      SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
      *result = reinterpret_cast<LRESULT>(brush_);
      return true;
    });
    script::Pump();
  }
  void TearDown() override {
    // The windows go first, since the parent hands out brush_ for as long as its controls may
    // paint.
    testwin::DestroyAll();
    testwin::Reset();
    DeleteObject(brush_);
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  // Each control on a row of its own, so that none paints over another.
  HWND Make(DWORD style, const char* text, int cx = 200, int cy = 20, int id = 7) {
    HWND s = CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | style, 10, 10 + 40 * made_++, cx, cy, parent_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    UpdateWindow(s);
    return s;
  }
  // The columns of the control that hold anything but the background.
  std::pair<int, int> Ink(HWND s) {
    RECT r;
    GetClientRect(s, &r);
    HDC dc = GetDC(s);
    int first = -1, last = -1;
    for (int x = 0; x < r.right; ++x)
      for (int y = 0; y < r.bottom; ++y)
        if (GetPixel(dc, x, y) != kBack) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    ReleaseDC(s, dc);
    return {first, last};
  }
  HWND parent_ = nullptr;
  HBRUSH brush_ = nullptr;
  int made_ = 0;
};

TEST_F(ControlStatic, TextIsAlignedByItsStyleOnTheParentsBrush) {
  HWND left = Make(SS_LEFT, "abc");
  HWND center = Make(SS_CENTER, "abc");
  HWND right = Make(SS_RIGHT, "abc");
  auto l = Ink(left), c = Ink(center), r = Ink(right);
  // An empty control would give -1 and still pass the upper bound below, so this check comes first
  // and stops the test.
  ASSERT_GE(l.first, 0);
  int width = l.second - l.first;
  EXPECT_LE(l.first, 2);
  EXPECT_GE(r.second, 197);
  // The control is 200 pixels wide, so the middle of the centred text belongs near 100, and
  // right-aligned text ends near column 199.
  EXPECT_NEAR((c.first + c.second) / 2, 100, 2);
  EXPECT_EQ(c.second - c.first, width);
  EXPECT_EQ(r.second - r.first, width);
  EXPECT_EQ(SendMessageA(left, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(ControlStatic, AnAmpersandMarksAnAccessKeyUnlessNoPrefix) {
  auto marked = Ink(Make(SS_LEFT, "&W"));
  auto literal = Ink(Make(SS_LEFT | SS_NOPREFIX, "&W"));
  auto plain = Ink(Make(SS_LEFT, "W"));
  // The underline may reach a pixel past the letter; the ampersand is a whole character more.
  EXPECT_NEAR(marked.second - marked.first, plain.second - plain.first, 1);
  EXPECT_GT(literal.second - literal.first, plain.second - plain.first + 3);
}

TEST_F(ControlStatic, OnlyANotifyingStaticTakesClicks) {
  HWND quiet = Make(SS_LEFT, "quiet", 100, 20, 1);
  HWND notify = CreateWindowExA(0, "STATIC", "notify", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 150, 10, 100, 20, parent_,
                                reinterpret_cast<HMENU>(2), nullptr, nullptr);
  script::Pump();
  testwin::ClearLog();
  for (HWND s : {quiet, notify}) {
    RECT r;
    GetWindowRect(s, &r);
    script::Click(r.left + 5, r.top + 5);
  }
  script::Pump();
  // Both clicks were scripted, but only the one over the quiet control reaches the parent as a
  // button message; the other becomes STN_CLICKED.
  EXPECT_EQ(testwin::Count(parent_, WM_LBUTTONDOWN), 1);  // the quiet one lets the click through
  int clicked = 0;
  for (const testwin::Logged& l : testwin::Log())
    if (l.hwnd == parent_ && l.msg == WM_COMMAND && l.wParam == MAKEWPARAM(2, STN_CLICKED)) ++clicked;
  EXPECT_EQ(clicked, 1);
}

TEST_F(ControlStatic, AnIconComesFromItsTextAndSizesTheControl) {
  // A number sign and digits as the text name an icon by its resource number. The 5 by 5 size is
  // deliberately wrong, to show that the icon's size replaces it.
  HWND s = Make(SS_ICON, "#32516", 5, 5);  // IDI_ASTERISK
  HICON icon = reinterpret_cast<HICON>(SendMessageA(s, STM_GETICON, 0, 0));
  EXPECT_EQ(icon, LoadIconA(nullptr, IDI_ASTERISK));
  RECT r;
  GetClientRect(s, &r);
  EXPECT_EQ(r.right, GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYICON));
  HICON question = LoadIconA(nullptr, IDI_QUESTION);
  // Setting an icon returns the one it replaces.
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(s, STM_SETICON, reinterpret_cast<WPARAM>(question), 0)), icon);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(s, STM_GETIMAGE, IMAGE_ICON, 0)), question);
  // The control holds an icon, so asking for a bitmap yields nothing.
  EXPECT_EQ(SendMessageA(s, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  UpdateWindow(s);
  auto ink = Ink(s);
  EXPECT_GE(ink.first, 0);  // the icon is drawn
}

TEST_F(ControlStatic, RectanglesFramesAndEtchedLinesUseTheSystemColours) {
  struct Case {
    DWORD style;
    POINT at;
    COLORREF color;
  } cases[] = {
      {SS_BLACKRECT, {20, 10}, GetSysColor(COLOR_3DDKSHADOW)},
      {SS_GRAYRECT, {20, 10}, GetSysColor(COLOR_3DSHADOW)},
      {SS_WHITERECT, {20, 10}, GetSysColor(COLOR_3DHILIGHT)},
      {SS_GRAYFRAME, {0, 10}, GetSysColor(COLOR_3DSHADOW)},
      {SS_ETCHEDHORZ, {20, 0}, GetSysColor(COLOR_3DSHADOW)},
      {SS_ETCHEDHORZ, {20, 1}, GetSysColor(COLOR_3DHILIGHT)},
      {SS_ETCHEDVERT, {0, 10}, GetSysColor(COLOR_3DSHADOW)},
      {SS_ETCHEDFRAME, {39, 10}, GetSysColor(COLOR_3DHILIGHT)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND s = Make(c.style, "", 40, 20);
    HDC dc = GetDC(s);
    EXPECT_EQ(GetPixel(dc, c.at.x, c.at.y), c.color);
    ReleaseDC(s, dc);
    DestroyWindow(s);
    // The control is gone, so its row can be used again. Otherwise the eighth one would start at y
    // = 290 and leave the visible part of the 300 pixel parent.
    made_ = 0;
  }
}

TEST_F(ControlStatic, ASunkenStaticHasAStaticEdge) {
  HWND s = Make(SS_LEFT | SS_SUNKEN, "sunken", 100, 20);
  EXPECT_TRUE(GetWindowLongPtrA(s, GWL_EXSTYLE) & WS_EX_STATICEDGE);
  RECT r;
  GetClientRect(s, &r);
  // The static edge takes one pixel on each side, so 100 by 20 leaves 98 by 18.
  EXPECT_EQ(r.right, 98);
  EXPECT_EQ(r.bottom, 18);
}

TEST_F(ControlStatic, ABitmapIsShownAtItsOwnSize) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 10, 8);
  ReleaseDC(nullptr, screen);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, bitmap);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT all{0, 0, 10, 8};
  FillRect(mem, &all, red);
  // The bitmap is taken out of the memory DC before it goes to the control, as a bitmap can be
  // selected into only one DC at a time.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(red);
  HWND s = Make(SS_BITMAP, "", 50, 50);
  // The result is the previous image, and there was none.
  EXPECT_EQ(SendMessageA(s, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
  RECT r;
  GetClientRect(s, &r);
  EXPECT_EQ(r.right, 10);
  EXPECT_EQ(r.bottom, 8);
  EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageA(s, STM_GETIMAGE, IMAGE_BITMAP, 0)), bitmap);
  UpdateWindow(s);
  HDC dc = GetDC(s);
  EXPECT_EQ(GetPixel(dc, 5, 4), RGB(255, 0, 0));
  ReleaseDC(s, dc);
  // The control is destroyed before the bitmap, so it cannot paint with a deleted one.
  DestroyWindow(s);
  DeleteObject(bitmap);
}

}  // namespace
