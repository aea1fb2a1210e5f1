/*
 * Drives the toolbar control from outside, through window messages and scripted mouse input, and
 * checks its layout, state bits, pixels, commands and tooltips. The first test calls the static
 * layout functions on a plain button array and needs no window. The others run in a fixture that
 * creates a parent window and a strip of coloured images; a test then builds a toolbar on them,
 * changes it or moves the mouse, and pumps messages before it reads back pixels or state. Expected
 * positions follow from buttons 23 by 22, images 16 by 15 and a separator 6 wide.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "controls/Toolbar.h"

namespace {

// SendMessageA returns only when the toolbar has handled the message, so the result can be checked
// at once. Painting is different: it waits for the next script::Pump.
LRESULT Send(HWND h, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageA(h, msg, wParam, lParam); }

// In a 23 by 22 button an image of this size is centred with 3 pixels to its left and above: (23 -
// 16) / 2 = 3 and (22 - 15) / 2 = 3.
const int kImage = 16, kImageHigh = 15;

// Image i: the face colour with an 8 x 7 square of its own colour at (4, 4).
COLORREF ImageColor(int i) { return RGB(200, 20 * i, 60); }
// Right and bottom are exclusive, so the square covers x 4 to 11 and y 4 to 10 of its image.
const RECT kSquare{4, 4, 12, 11};

// Paints count images side by side into one bitmap, which the caller owns and must delete. The
// bitmap is made compatible with the screen DC, because a new memory DC holds a monochrome bitmap
// and one compatible with it would lose the colours.
HBITMAP MakeImages(int count) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kImage * count, kImageHigh);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, kImage * count, kImageHigh};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  for (int i = 0; i < count; ++i) {
    HBRUSH brush = CreateSolidBrush(ImageColor(i));
    RECT r = kSquare;
    OffsetRect(&r, i * kImage, 0);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  // The bitmap has to leave this DC before the DC goes, since a bitmap can be selected into only
  // one DC at a time and the toolbar has yet to draw from it.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

// The rest of the structure stays zero. The string index must be set to -1 for a button without
// text, because 0 would name the first string in the toolbar's list.
TBBUTTON Button(int image, int command, BYTE style = TBSTYLE_BUTTON) {
  TBBUTTON b{};
  b.iBitmap = image;
  b.idCommand = command;
  b.fsState = TBSTATE_ENABLED;
  b.fsStyle = style;
  b.iString = -1;
  return b;
}

// For a separator the image field carries the width in pixels. Its command is 0, so a message
// addressed to command 0 reaches the separator.
TBBUTTON Separator(int width = 6) { return Button(width, 0, TBSTYLE_SEP); }

// Four buttons, a separator, two buttons: the commands are 100 + image.
std::vector<TBBUTTON> SevenItems() {
  return {Button(0, 100), Button(1, 101), Button(2, 102), Button(3, 103), Separator(), Button(4, 104), Button(5, 105)};
}

// Drops the message's result, so a test that expects no rectangle, as for a hidden button, sends
// TB_GETITEMRECT itself.
RECT ItemRect(HWND tb, int i) {
  RECT r{};
  Send(tb, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
  return r;
}

// Integer division rounds down: the button {23, 0, 46, 22} gives (34, 11), well inside its edges.
POINT Center(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

}  // namespace

// Wrap stores its row breaks as TBSTATE_WRAP bits in the items, and Measure reads the size from
// those bits, so Measure must follow Wrap on the same array. At width 120 four buttons take 92 and
// the separator brings them to 98; a fifth would reach 121, so the row ends at index 4. The
// separator then lies below the row and adds its 6 to the height, not to the width: 92 by 50.
TEST(ToolbarLayout, RowsBreakAtTheLastSeparatorElseBeforeTheButtonThatDoesNotFit) {
  struct Case {
    int width;
    int rows;
    std::vector<int> wraps;  // indices ending a row
    SIZE size;
  };
  // Buttons 23 wide, 22 high; the separator is 6.
  const Case cases[] = {
      {32767, 1, {}, {6 * 23 + 6, 22}},
      {0, 6, {0, 1, 2, 4, 5}, {23, 22 * 6 + 6}},
      // Five buttons would fit 115: the row breaks at the separator after the fourth.
      {120, 2, {4}, {4 * 23, 22 + 6 + 22}},
      // Three fit: no separator in the row, so the break comes before the fourth.
      {70, 3, {2, 4}, {3 * 23, 22 + 22 + 6 + 22}},
  };
  // Width 70 shows both kinds of break. Three buttons take 69 and a fourth would need 92, so index
  // 2 ends the row. The next row holds a button, the separator and a button, 52 in all; one more
  // would make 75, so the break goes back to the separator at index 4.
  for (const Case& c : cases) {
    // Each case needs a fresh copy, because Wrap writes its breaks into the items.
    std::vector<TBBUTTON> items = SevenItems();
    EXPECT_EQ(controls::Toolbar::Wrap(items.data(), 7, c.width, 23), c.rows) << c.width;
    std::vector<int> wraps;
    for (int i = 0; i < 7; ++i)
      if (items[i].fsState & TBSTATE_WRAP) wraps.push_back(i);
    EXPECT_EQ(wraps, c.wraps) << c.width;
    SIZE s = controls::Toolbar::Measure(items.data(), 7, SIZE{23, 22});
    EXPECT_EQ(s.cx, c.size.cx) << c.width;
    EXPECT_EQ(s.cy, c.size.cy) << c.width;
  }
  // Hidden buttons take no room and never end a row.
  std::vector<TBBUTTON> items = SevenItems();
  // Without item 1 the first group is three buttons, which fill the width of 69 exactly and still
  // fit. The break falls on the separator at index 4, and the widest row measures 3 * 23.
  items[1].fsState |= TBSTATE_HIDDEN;
  EXPECT_EQ(controls::Toolbar::Wrap(items.data(), 7, 3 * 23, 23), 2);
  EXPECT_EQ(items[4].fsState & TBSTATE_WRAP, TBSTATE_WRAP);
  EXPECT_EQ(controls::Toolbar::Measure(items.data(), 7, SIZE{23, 22}).cx, 3 * 23);
}

// Holds what the window tests share: a parent window, an image strip and the toolbar under test.
// SetUp makes the first two; the toolbar appears only when a test calls Make or creates its own
// and stores it in tb.
class Toolbars : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    parent = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500, 300);
    images = MakeImages(6);
  }
  // The windows are destroyed first, so that no toolbar is left that could still draw from the
  // strip when it is deleted.
  void TearDown() override {
    testwin::DestroyAll();
    testwin::Reset();
    DeleteObject(images);
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  // Creates the toolbar and fills it in the order the control needs: the structure size before any
  // button is added, and the image size before the bitmap. CCS_NORESIZE keeps the 400 by 60 given
  // here, where the control would otherwise size itself to the parent.
  HWND Make(DWORD style = 0, std::vector<TBBUTTON> items = SevenItems()) {
    tb = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr,
                         WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NODIVIDER | CCS_NOPARENTALIGN | style, 10, 10,
                         400, 60, parent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    Send(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    Send(tb, TB_SETBUTTONSIZE, 0, MAKELONG(23, 22));
    Send(tb, TB_SETBITMAPSIZE, 0, MAKELONG(kImage, kImageHigh));
    // With a null instance the second field is a bitmap handle, not a resource id. The message
    // answers with the index of the first new image; 0 here means that a button's image number is
    // also its place in the strip.
    TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(images)};
    EXPECT_EQ(Send(tb, TB_ADDBITMAP, 6, reinterpret_cast<LPARAM>(&add)), 0);
    Send(tb, TB_ADDBUTTONS, items.size(), reinterpret_cast<LPARAM>(items.data()));
    // Lets the new toolbar paint, so that a test can read pixels as soon as Make returns.
    script::Pump();
    return tb;
  }
  // The pixel at (x, y) of the toolbar's client area.
  COLORREF Pixel(int x, int y) {
    // Reads what is on the window now. After a state change the caller must pump messages first,
    // or it gets the old picture.
    HDC dc = GetDC(tb);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(tb, dc);
    return c;
  }
  // Image i's square as painted in item rect r, shifted by `shift`.
  COLORREF SquarePixel(const RECT& r, int shift = 0) {
    // Repeats the centring of the image and then samples (6, 6) in it, which is inside the square.
    // For the item {23, 0, 46, 22} the image starts at (26, 3) and the pixel read is (32, 9).
    int x = r.left + (r.right - r.left - kImage) / 2 + shift;
    int y = r.top + (r.bottom - r.top - kImageHigh) / 2 + shift;
    return Pixel(x + 6, y + 6);
  }
  // The scripted mouse works in screen coordinates, item rectangles in client coordinates.
  POINT OnScreen(POINT p) {
    ClientToScreen(tb, &p);
    return p;
  }
  HWND parent = nullptr;
  HWND tb = nullptr;
  // Owned by the fixture: the toolbar gets the handle, but TearDown deletes the bitmap.
  HBITMAP images = nullptr;
};

TEST_F(Toolbars, ButtonsLieInOneRowWithTheirSeparatorsAndAreFoundByCommandAndPoint) {
  Make();
  EXPECT_EQ(Send(tb, TB_BUTTONCOUNT), 7);
  const RECT expected[] = {{0, 0, 23, 22},  {23, 0, 46, 22},   {46, 0, 69, 22},   {69, 0, 92, 22},
                           {92, 0, 98, 22}, {98, 0, 121, 22}, {121, 0, 144, 22}};
  for (int i = 0; i < 7; ++i) {
    RECT r = ItemRect(tb, i);
    EXPECT_TRUE(EqualRect(&r, &expected[i]))
        << i << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
  // The separator takes an index of its own, so command 104, whose image is 4, sits at index 5.
  EXPECT_EQ(Send(tb, TB_COMMANDTOINDEX, 104), 5);
  EXPECT_EQ(Send(tb, TB_COMMANDTOINDEX, 999), -1);
  // A hit on a button gives its index. A point elsewhere gives a negated index: -4 for the
  // separator at 92 to 98, and -6, from the last item, for a point beyond the right end at 144.
  POINT onButton{100, 5}, onSeparator{94, 5}, past{300, 5};
  EXPECT_EQ(Send(tb, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&onButton)), 5);
  EXPECT_EQ(Send(tb, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&onSeparator)), -4);
  EXPECT_EQ(Send(tb, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&past)), -6);
  TBBUTTON b{};
  ASSERT_TRUE(Send(tb, TB_GETBUTTON, 5, reinterpret_cast<LPARAM>(&b)));
  EXPECT_EQ(b.iBitmap, 4);
  EXPECT_EQ(b.idCommand, 104);
  EXPECT_EQ(b.fsState, TBSTATE_ENABLED);
  // Seven items end at index 6, so 7 is out of range and the message fails.
  EXPECT_FALSE(Send(tb, TB_GETBUTTON, 7, reinterpret_cast<LPARAM>(&b)));

  // Removing and inserting a button moves the ones after it.
  ASSERT_TRUE(Send(tb, TB_DELETEBUTTON, 0));
  EXPECT_EQ(ItemRect(tb, 0).left, 0);
  TBBUTTON first = Button(0, 100);
  ASSERT_TRUE(Send(tb, TB_INSERTBUTTON, 0, reinterpret_cast<LPARAM>(&first)));
  EXPECT_EQ(ItemRect(tb, 1).left, 23);
  EXPECT_EQ(Send(tb, TB_COMMANDTOINDEX, 100), 0);
}

TEST_F(Toolbars, EveryStateBitSticksAndTheRowBitsMoveTheButtonsDown) {
  Make();
  for (BYTE bit : {TBSTATE_CHECKED, TBSTATE_PRESSED, TBSTATE_HIDDEN, TBSTATE_INDETERMINATE, TBSTATE_WRAP,
                   TBSTATE_ELLIPSES, TBSTATE_MARKED}) {
    // TB_SETSTATE replaces the whole state: the bit from the pass before is gone, or the
    // comparison below would fail from the second pass on.
    ASSERT_TRUE(Send(tb, TB_SETSTATE, 101, MAKELONG(TBSTATE_ENABLED | bit, 0)));
    EXPECT_EQ(Send(tb, TB_GETSTATE, 101), TBSTATE_ENABLED | bit);
  }
  EXPECT_EQ(Send(tb, TB_GETSTATE, 999), -1);
  // Item 1 now ends the first row and item 2 is hidden, which makes item 3 the first visible one
  // of the second row, at (0, 22).
  Send(tb, TB_SETSTATE, 101, MAKELONG(TBSTATE_ENABLED | TBSTATE_WRAP, 0));
  Send(tb, TB_SETSTATE, 102, MAKELONG(TBSTATE_ENABLED | TBSTATE_HIDDEN, 0));
  EXPECT_EQ(Send(tb, TB_GETROWS), 2);
  // The hidden button has no place; the next one starts the second row.
  RECT r;
  EXPECT_FALSE(Send(tb, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r)));
  EXPECT_EQ(ItemRect(tb, 3).left, 0);
  EXPECT_EQ(ItemRect(tb, 3).top, 22);
  // A separator ending a row lies across the bar, below the row, as high as it is wide.
  Send(tb, TB_SETSTATE, 101, MAKELONG(TBSTATE_ENABLED, 0));
  Send(tb, TB_SETSTATE, 102, MAKELONG(TBSTATE_ENABLED, 0));
  TBBUTTON sep{};
  Send(tb, TB_GETBUTTON, 4, reinterpret_cast<LPARAM>(&sep));
  Send(tb, TB_SETSTATE, 0, MAKELONG(TBSTATE_WRAP, 0));  // command 0 is the separator
  r = ItemRect(tb, 4);
  EXPECT_EQ(r.top, 22);
  EXPECT_EQ(r.bottom, 28);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 92);
  EXPECT_EQ(ItemRect(tb, 5).top, 28);

  // Asked for three rows, the buttons make three of about equal length.
  Send(tb, TB_SETSTATE, 0, MAKELONG(0, 0));
  RECT bounds;
  ASSERT_TRUE(Send(tb, TB_SETROWS, MAKEWPARAM(3, FALSE), reinterpret_cast<LPARAM>(&bounds)));
  EXPECT_EQ(Send(tb, TB_GETROWS), 3);
  EXPECT_LE(bounds.right, 3 * 23);
}

TEST_F(Toolbars, PaintsEachImageOnARaisedFaceShiftedWhenPressedAndEmbossedWhenDisabled) {
  Make();
  const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW),
                 light = GetSysColor(COLOR_BTNHIGHLIGHT);
  // Item 5 shows image 4, because the separator at index 4 uses no image.
  for (int i : {0, 3, 5}) EXPECT_EQ(SquarePixel(ItemRect(tb, i)), ImageColor(i == 5 ? 4 : i)) << i;
  RECT r0 = ItemRect(tb, 0);
  EXPECT_EQ(Pixel(r0.left + 1, r0.top + 1), light);  // the raised edge
  EXPECT_EQ(Pixel(r0.right - 1, r0.bottom - 1), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(Pixel(94, 11), face);  // a separator is a gap

  Send(tb, TB_PRESSBUTTON, 101, TRUE);
  script::Pump();
  RECT r1 = ItemRect(tb, 1);
  // For item 1 the square starts at x = 23 + 3 + 4 = 30 and y = 3 + 4 = 7. Pressed, it starts at
  // (31, 8), so the old corner shows the face.
  int x = r1.left + (23 - kImage) / 2 + kSquare.left, y = r1.top + (22 - kImageHigh) / 2 + kSquare.top;
  EXPECT_EQ(Pixel(x, y), face);  // the square moved one pixel down and right
  EXPECT_EQ(Pixel(x + 1, y + 1), ImageColor(1));
  EXPECT_EQ(Pixel(r1.left, r1.top), shadow);

  Send(tb, TB_ENABLEBUTTON, 102, FALSE);
  script::Pump();
  RECT r2 = ItemRect(tb, 2);
  // Here the square starts at (53, 7) and ends at (60, 13). Both corners have the shadow colour;
  // the highlight copy lies one pixel down and right, so only its edge shows, as at (61, 14).
  x = r2.left + (23 - kImage) / 2 + kSquare.left;
  y = r2.top + (22 - kImageHigh) / 2 + kSquare.top;
  EXPECT_EQ(Pixel(x, y), shadow);
  EXPECT_EQ(Pixel(x + 7, y + 6), shadow);
  EXPECT_EQ(Pixel(x + 8, y + 7), light);  // the highlight copy shows past the shape
  for (int dy = 0; dy < 7; ++dy)
    for (int dx = 0; dx < 8; ++dx) EXPECT_NE(Pixel(x + dx, y + dy), ImageColor(2));
}

TEST_F(Toolbars, AFlatToolbarRaisesOnlyTheButtonUnderThePointer) {
  Make(TBSTYLE_FLAT);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  RECT r0 = ItemRect(tb, 0), r1 = ItemRect(tb, 1);
  EXPECT_EQ(Pixel(r0.left, r0.top), face);
  POINT p = OnScreen(Center(r1));
  script::MouseMove(p.x, p.y);
  script::Pump();
  EXPECT_EQ(Send(tb, TB_GETHOTITEM), 1);
  EXPECT_EQ(Pixel(r1.left, r1.top), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(Pixel(r0.left, r0.top), face);
  // The separator is an etched line.
  RECT rs = ItemRect(tb, 4);
  // The separator spans 92 to 98, so the shadow line is at 92 + 3 - 1 = 94 and the highlight line
  // at 95.
  int mid = rs.left + (rs.right - rs.left) / 2 - 1;
  EXPECT_EQ(Pixel(mid, 10), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(Pixel(mid + 1, 10), GetSysColor(COLOR_BTNHIGHLIGHT));
  // Leaving without a move over the bar: the timer notices.
  script::Headless().SetCursorPos(POINT{5, 5});
  script::Advance(150);
  script::Pump();
  EXPECT_EQ(Send(tb, TB_GETHOTITEM), -1);
  EXPECT_EQ(Pixel(r1.left, r1.top), face);
}

TEST_F(Toolbars, AReleaseOnThePressedButtonSendsItsCommandAndACheckButtonToggles) {
  std::vector<TBBUTTON> items = SevenItems();
  items[5].fsStyle = TBSTYLE_CHECK;
  Make(0, items);
  std::vector<WPARAM> commands;
  // Records the commands that reach the parent from this toolbar and returns false, so that
  // ordinary handling goes on.
  testwin::SetHandler([&](HWND h, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT*) {
    if (h == parent && msg == WM_COMMAND && reinterpret_cast<HWND>(lParam) == tb) {
      commands.push_back(wParam);
      // By the time the command arrives the button must already be up, so a parent that looks at
      // it or opens a dialog does not find it pressed.
      EXPECT_FALSE(Send(tb, TB_ISBUTTONPRESSED, LOWORD(wParam)));
    }
    return false;
  });
  POINT b1 = OnScreen(Center(ItemRect(tb, 1))), b2 = OnScreen(Center(ItemRect(tb, 2)));
  script::MouseDown(b1.x, b1.y);
  script::Pump();
  EXPECT_TRUE(Send(tb, TB_ISBUTTONPRESSED, 101));
  // The capture keeps mouse messages coming to the toolbar after the pointer leaves the button,
  // which is how the press can be dropped and taken up again below.
  EXPECT_EQ(GetCapture(), tb);
  script::MouseMove(b2.x, b2.y);
  script::Pump();
  EXPECT_FALSE(Send(tb, TB_ISBUTTONPRESSED, 101));
  script::MouseMove(b1.x, b1.y);
  script::MouseUp(b1.x, b1.y);
  script::Pump();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0], MAKEWPARAM(101, BN_CLICKED));
  EXPECT_EQ(GetCapture(), nullptr);

  // Released off the button: nothing.
  script::MouseDown(b1.x, b1.y);
  script::MouseMove(b2.x, b2.y);
  script::MouseUp(b2.x, b2.y);
  script::Pump();
  EXPECT_EQ(commands.size(), 1u);
  EXPECT_FALSE(Send(tb, TB_ISBUTTONPRESSED, 101));

  POINT check = OnScreen(Center(ItemRect(tb, 5)));
  script::Click(check.x, check.y);
  script::Pump();
  EXPECT_TRUE(Send(tb, TB_ISBUTTONCHECKED, 104));
  script::Click(check.x, check.y);
  script::Pump();
  EXPECT_FALSE(Send(tb, TB_ISBUTTONCHECKED, 104));
  // One command from the first press and one from each click on the check button: unchecking sends
  // a command as well.
  EXPECT_EQ(commands.size(), 3u);

  // A disabled button and a separator take no press.
  Send(tb, TB_ENABLEBUTTON, 101, FALSE);
  POINT sep = OnScreen(Center(ItemRect(tb, 4)));
  script::Click(b1.x, b1.y);
  script::Click(sep.x, sep.y);
  script::Pump();
  EXPECT_EQ(commands.size(), 3u);
}

TEST_F(Toolbars, ItsTooltipAsksTheParentForEachButtonsText) {
  Make(TBSTYLE_TOOLTIPS);
  HWND tip = reinterpret_cast<HWND>(Send(tb, TB_GETTOOLTIPS));
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(Send(tip, TTM_GETTOOLCOUNT), 6);  // the separator has none
  std::vector<UINT_PTR> asked;
  // Answers only the request for a tip's text and lets the other messages pass. The sender id in
  // the request is the button's command, not its index.
  testwin::SetHandler([&](HWND h, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
    if (h != parent || msg != WM_NOTIFY) return false;
    auto* di = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    if (di->hdr.code != TTN_NEEDTEXTA) return false;
    asked.push_back(di->hdr.idFrom);
    lstrcpynA(di->szText, "開く", sizeof di->szText);
    return true;
  });
  POINT p = OnScreen(Center(ItemRect(tb, 5)));
  script::MouseMove(p.x, p.y);
  // The tip appears after the pointer has rested for the double-click time; the extra 10 ms take
  // the clock past it.
  script::Advance(GetDoubleClickTime() + 10);
  script::Pump();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], 104u);
  EXPECT_TRUE(IsWindowVisible(tip));
  char text[80] = "";
  TOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  // The tooltip copies the tool's text through this pointer, so it must point at a real buffer
  // before the message is sent.
  ti.lpszText = text;
  ASSERT_TRUE(Send(tip, TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
  EXPECT_EQ(ti.uId, 104u);
  // The tip is as big as its text with the border and padding, and the text's ink lies
  // on the info background inside it.
  HDC dc = GetDC(tip);
  // The text has to be measured in the tip's own font, or the extent would not match what was
  // drawn.
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(Send(tip, WM_GETFONT)));
  SIZE extent{};
  GetTextExtentPoint32A(dc, "開く", 4, &extent);
  SelectObject(dc, oldFont);
  RECT client;
  GetClientRect(tip, &client);
  EXPECT_EQ(client.right, extent.cx + 6);
  EXPECT_EQ(client.bottom, extent.cy + 6);
  int ink = 0, back = 0;
  for (int y = 3; y < client.bottom - 3; ++y)
    for (int x = 3; x < client.right - 3; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      ink += c == GetSysColor(COLOR_INFOTEXT);
      back += c == GetSysColor(COLOR_INFOBK);
    }
  ReleaseDC(tip, dc);
  EXPECT_GT(ink, 20);
  EXPECT_GT(back, ink);
  // The text area starts 3 pixels in from each side, half of the 6 added above. Each pixel there
  // must be exactly the text or the background colour, so a blended pixel would make the sum fall
  // short.
  EXPECT_EQ(ink + back, extent.cx * extent.cy);
  // A tool follows its button when the buttons move.
  Send(tb, TB_DELETEBUTTON, 0);
  ti.hwnd = tb;
  // The tool is looked up by window and command. The command stays 104 while the button moves from
  // index 5 to 4.
  ti.uId = 104;
  ASSERT_TRUE(Send(tip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&ti)));
  EXPECT_EQ(ti.rect.left, ItemRect(tb, 4).left);
}

TEST_F(Toolbars, WithoutNoResizeItTakesItsParentsWidthAndItsRowsHeight) {
  tb = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | CCS_NODIVIDER, 0, 0, 0, 0, parent,
                       nullptr, nullptr, nullptr);
  std::vector<TBBUTTON> items = SevenItems();
  Send(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  Send(tb, TB_ADDBUTTONS, items.size(), reinterpret_cast<LPARAM>(items.data()));
  // Breaks the row after item 1, so the height must come from two rows. TB_AUTOSIZE then makes the
  // control, created 0 by 0, size itself.
  Send(tb, TB_SETSTATE, 101, MAKELONG(TBSTATE_ENABLED | TBSTATE_WRAP, 0));
  Send(tb, TB_AUTOSIZE);
  RECT pc, r;
  GetClientRect(parent, &pc);
  GetWindowRect(tb, &r);
  // Converts the rectangle's two corners from screen to parent coordinates in one call.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, pc.right);
  EXPECT_EQ(r.bottom, 2 * 22);  // the default button height, two rows
}

TEST_F(Toolbars, AGroupKeepsOneButtonCheckedButtonsTakeStringsAndABitmapIsReplaced) {
  // The three group buttons stand side by side and the separator ends the group. Checking one
  // clears the others, and a second click cannot clear the last one.
  std::vector<TBBUTTON> items = {Button(0, 100, TBSTYLE_CHECKGROUP), Button(1, 101, TBSTYLE_CHECKGROUP),
                                 Button(2, 102, TBSTYLE_CHECKGROUP), Separator(), Button(3, 103)};
  items[0].fsState |= TBSTATE_CHECKED;
  Make(0, items);
  POINT second = OnScreen(Center(ItemRect(tb, 1)));
  script::Click(second.x, second.y);
  script::Pump();
  EXPECT_FALSE(Send(tb, TB_ISBUTTONCHECKED, 100));
  EXPECT_TRUE(Send(tb, TB_ISBUTTONCHECKED, 101));
  // A checked member of the group stays checked when pressed again.
  script::Click(second.x, second.y);
  script::Pump();
  EXPECT_TRUE(Send(tb, TB_ISBUTTONCHECKED, 101));

  // Strings: a list ended by an empty one; a button names its string by index.
  const char kStrings[] = "新規\0開く\0";
  EXPECT_EQ(Send(tb, TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kStrings)), 0);
  TBBUTTON named = Button(4, 104);
  named.iString = 1;
  Send(tb, TB_INSERTBUTTON, 5, reinterpret_cast<LPARAM>(&named));
  char text[32] = "";
  // The length is counted in bytes without the terminator: two characters of two bytes each. The
  // button with index -1 has no text and gives -1.
  EXPECT_EQ(Send(tb, TB_GETBUTTONTEXT, 104, reinterpret_cast<LPARAM>(text)), 4);
  EXPECT_STREQ(text, "開く");
  EXPECT_EQ(Send(tb, TB_GETBUTTONTEXT, 103, reinterpret_cast<LPARAM>(text)), -1);

  // Another bitmap in the place of the first: the buttons show its images.
  HBITMAP other = MakeImages(6);
  {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, other);
    RECT square = kSquare;
    OffsetRect(&square, 3 * kImage, 0);
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
    FillRect(dc, &square, green);
    DeleteObject(green);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
  TBREPLACEBITMAP replace{nullptr, reinterpret_cast<UINT_PTR>(images), nullptr, reinterpret_cast<UINT_PTR>(other), 6};
  ASSERT_TRUE(Send(tb, TB_REPLACEBITMAP, 0, reinterpret_cast<LPARAM>(&replace)));
  script::Pump();
  EXPECT_EQ(SquarePixel(ItemRect(tb, 4)), RGB(0, 160, 0));
  EXPECT_EQ(SquarePixel(ItemRect(tb, 0)), ImageColor(0));
  // The toolbar now draws from the replacement strip, so it goes before that bitmap is deleted.
  DestroyWindow(tb);
  DeleteObject(other);
}
