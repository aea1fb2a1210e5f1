// The menu bar's title elements: access keys and underlines from the item texts, sizes
// in both arrangements, drawing in each state, where popups open, and the shared menu
// fonts following the system's.
#include <gtest/gtest.h>

#include <string>

#include "framework/ControlBar.h"
#include "framework/DC.h"
#include "vantle.h"

namespace {

// A menu whose top-level items are these texts, each opening an empty popup.
HMENU MenuOf(std::initializer_list<const char*> titles) {
  HMENU hMenu = CreateMenu();
  // With MF_POPUP the id argument carries the popup's handle. The popup then belongs to the menu,
  // so the DestroyMenu at the end of each test frees the popups too.
  for (const char* title : titles) AppendMenuA(hMenu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), title);
  return hMenu;
}

// r grown to hold the pixel (x, y).
void Grow(CRect& r, int x, int y) {
  // Right and bottom are exclusive, so one pixel is a 1 by 1 rectangle: (5, 7) becomes (5, 7, 6,
  // 8).
  CRect px(x, y, x + 1, y + 1);
  if (r.IsRectEmpty()) r = px;
  else r.UnionRect(r, px);
}

// A bitmap to draw elements into, cleared to white.
class Canvas {
 public:
  Canvas(int cx, int cy) : cx_(cx), cy_(cy) {
    HDC hScreen = GetDC(nullptr);
    dc_.Attach(CreateCompatibleDC(hScreen));
    // Made from the screen DC: a new memory DC still holds a one-pixel monochrome bitmap, and a
    // bitmap compatible with that would have no colours to tell apart.
    bitmap_ = CreateCompatibleBitmap(hScreen, cx, cy);
    ReleaseDC(nullptr, hScreen);
    old_ = SelectObject(dc_.m_hDC, bitmap_);
    RECT r{0, 0, cx, cy};
    FillRect(dc_.m_hDC, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Canvas() {
    // A bitmap can't be deleted while it is selected, so the old one goes back first. Detach takes
    // the handle from dc_, whose destructor would otherwise delete it a second time.
    SelectObject(dc_.m_hDC, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_.Detach());
  }
  CDC* DC() { return &dc_; }
  // The smallest rectangle holding every pixel of that colour; empty for none.
  CRect Ink(COLORREF c) const {
    CRect r(0, 0, 0, 0);
    for (int y = 0; y < cy_; ++y)
      for (int x = 0; x < cx_; ++x)
        if (GetPixel(dc_.m_hDC, x, y) == c) Grow(r, x, y);
    return r;
  }
  int Count(COLORREF c, const RECT& in) const {
    int n = 0;
    // Each comparison adds 0 or 1; right and bottom are left out, as in any RECT.
    for (int y = in.top; y < in.bottom; ++y)
      for (int x = in.left; x < in.right; ++x) n += GetPixel(dc_.m_hDC, x, y) == c;
    return n;
  }

 private:
  int cx_, cy_;
  CDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

class MenuBarElements : public ::testing::Test {
 protected:
  // The metrics and fonts are globals shared by all the tests, so each test recomputes them from
  // the system's current settings before it builds an element.
  void SetUp() override { ASSERT_TRUE(InitMenuBarMetrics()); }
  // The built-in font's one width of a single-byte character.
  static int Cell() { return MeasureMenuText("A"); }
};

TEST_F(MenuBarElements, AccessKeysAndUnderlinesComeFromTheFirstAmpersand) {
  struct Case {
    const char* text;
    signed char key;
    int underlineFromChars;  // cells before the access character; -1: no underline
  } cases[] = {
      {"ﾌｧｲﾙ(&F)", 'F', 5},
      {"編集(&E)", 'E', 5},  // a double-byte character is two cells wide
      {"&Start", 'S', 0},
      {"Plain", 'P', -1},
      {"Last&", 0, -1},
      {"", 0, -1},
      {"A&&B&C", '&', 1},
  };
  // The titles only read the item texts here, so plain command items sharing the id 1 will do. The
  // last case shows that "&&" is not taken as an escaped ampersand: the first '&' marks the
  // character after it, which is the second '&', one cell in.
  HMENU hMenu = CreateMenu();
  for (const Case& c : cases) AppendMenuA(hMenu, MF_STRING, 1, c.text);
  const int m = g_cyTextMargin;
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.text);
    CMenuTitleElement title(hMenu, i);
    EXPECT_EQ(std::string(title.text), c.text);
    EXPECT_EQ(title.accessKey, c.key);
    if (c.underlineFromChars < 0) {
      EXPECT_EQ(title.underlineFrom, CPoint(0, 0));
      EXPECT_EQ(title.underlineTo, CPoint(0, 0));
      continue;
    }
    const int cells = c.underlineFromChars;
    // The points are laid out for vertical text: x is the margin and y counts cells downward,
    // after 5 pixels, half of the 10 a title adds to its text. For "編集(&E)" two double-byte
    // characters and the bracket make 5 cells, so with 8-pixel cells the line runs from y 45 to
    // 53.
    EXPECT_EQ(title.underlineFrom, CPoint(m, cells * Cell() + 5));
    EXPECT_EQ(title.underlineTo, CPoint(m, (cells + 1) * Cell() + 5));
  }
  DestroyMenu(hMenu);
}

TEST_F(MenuBarElements, ATitleKeepsItsPopupOrCommand) {
  HMENU hMenu = MenuOf({"ﾌｧｲﾙ(&F)"});
  AppendMenuA(hMenu, MF_STRING, 4321, "&Go");
  CMenuTitleElement popup(hMenu, 0), command(hMenu, 1);
  EXPECT_EQ(popup.hSubMenu, GetSubMenu(hMenu, 0));
  // GetMenuItemID gives the same value, -1, for an item that opens a popup.
  EXPECT_EQ(popup.nCmdID, 0xFFFFFFFFu);
  EXPECT_EQ(command.hSubMenu, nullptr);
  EXPECT_EQ(command.nCmdID, 4321u);
  EXPECT_EQ(popup.style, MEF_TRACKABLE | MEF_WRAPPABLE);
  EXPECT_EQ(popup.state, 0);
  DestroyMenu(hMenu);
}

TEST_F(MenuBarElements, ATitleIsTenWiderThanItsTextAndTurnsWhenVertical) {
  HMENU hMenu = MenuOf({"ﾌｧｲﾙ(&F)"});
  CMenuTitleElement title(hMenu, 0);
  const int cy = g_cyMenuFont + 2 * g_cyTextMargin;
  // Seven single-byte characters; the '&' takes no room.
  EXPECT_EQ(title.size, CSize(7 * Cell() + 10, cy));
  title.Place(3, 4, TRUE);
  EXPECT_EQ(title.rect, CRect(3, 4, 3 + 7 * Cell() + 10, 4 + cy));
  EXPECT_TRUE(title.state & MES_HORZ);
  // The same size with its sides exchanged: the text's length now runs down and the font height
  // with its margins runs across.
  title.Place(3, 4, FALSE);
  EXPECT_EQ(title.rect, CRect(3, 4, 3 + cy, 4 + 7 * Cell() + 10));
  EXPECT_FALSE(title.state & MES_HORZ);
  // The first argument holds the bits to clear, the second those to set. A hidden title measures
  // nothing, so placing it leaves an empty rectangle.
  title.ModifyState(0, MES_HIDDEN);
  EXPECT_EQ(title.GetSize(), CSize(0, 0));
  title.Place(3, 4, TRUE);
  EXPECT_TRUE(title.rect.IsRectEmpty());
  DestroyMenu(hMenu);
}

TEST_F(MenuBarElements, APressedTitleDrawsItsTextOnePixelFurther) {
  HMENU hMenu = MenuOf({"ﾌｧｲﾙ(&F)"});
  CMenuTitleElement title(hMenu, 0);
  title.Place(10, 10, TRUE);
  const COLORREF text = GetSysColor(COLOR_MENUTEXT);
  auto inkIn = [&](BYTE stateBits) {
    Canvas canvas(200, 60);
    // Both bits are cleared before the wanted one is set, so no state is left over from the
    // previous call; the canvas is new each time as well.
    title.ModifyState(MES_HOT | MES_PRESSED, stateBits);
    title.Draw(canvas.DC());
    // The edge's dark lines lie on the rectangle's border; the text lies inside.
    CRect inside = title.rect;
    inside.DeflateRect(2, 2);
    CRect ink(0, 0, 0, 0);
    for (int y = inside.top; y < inside.bottom; ++y)
      for (int x = inside.left; x < inside.right; ++x)
        if (GetPixel(canvas.DC()->m_hDC, x, y) == text) Grow(ink, x, y);
    return ink;
  };
  CRect hot = inkIn(MES_HOT), pressed = inkIn(MES_PRESSED), flat = inkIn(0);
  ASSERT_FALSE(hot.IsRectEmpty());
  // The hot state may add an edge but must leave the text where it was.
  EXPECT_EQ(flat, hot);
  EXPECT_EQ(pressed, CRect(hot.left + 1, hot.top + 1, hot.right + 1, hot.bottom + 1));
  DestroyMenu(hMenu);
}

TEST_F(MenuBarElements, AnInactiveFrameDrawsTitlesGray) {
  HMENU hMenu = MenuOf({"ﾌｧｲﾙ(&F)"});
  CMenuTitleElement title(hMenu, 0);
  title.Place(0, 0, TRUE);
  Canvas active(100, 40), inactive(100, 40);
  title.Draw(active.DC());
  title.ModifyState(0, MES_INACTIVE);
  title.Draw(inactive.DC());
  const COLORREF text = GetSysColor(COLOR_MENUTEXT), gray = GetSysColor(COLOR_GRAYTEXT);
  // With equal colours the counts below could not tell the two states apart.
  ASSERT_NE(text, gray);
  EXPECT_GT(active.Count(text, title.rect), 0);
  EXPECT_EQ(active.Count(gray, title.rect), 0);
  EXPECT_EQ(inactive.Count(text, title.rect), 0);
  // Equal counts mean the same pixels' worth of text was drawn, only in the other colour.
  EXPECT_EQ(inactive.Count(gray, title.rect), active.Count(text, title.rect));
  DestroyMenu(hMenu);
}

TEST_F(MenuBarElements, VerticalTextRunsDownwardWithTheAccessKeyUnderlinedByHand) {
  HMENU hMenu = MenuOf({"ﾌｧｲﾙ(&F)"});
  CMenuTitleElement title(hMenu, 0);
  title.Place(0, 0, FALSE);
  Canvas canvas(60, 200);
  title.Draw(canvas.DC());
  const COLORREF text = GetSysColor(COLOR_MENUTEXT);
  CRect ink = canvas.Ink(text);
  ASSERT_FALSE(ink.IsRectEmpty());
  // Taller than wide, within the title's column.
  EXPECT_GT(ink.Height(), ink.Width()) << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
  EXPECT_GE(ink.left, title.rect.left);
  EXPECT_LE(ink.right, title.rect.right);
  // The underline: a column of text colour at the margin, spanning the 'F' (the sixth
  // cell of the text); a line leaves out its last point.
  const int x = title.rect.left + g_cyTextMargin;
  for (int y = title.underlineFrom.y; y < title.underlineTo.y; ++y) EXPECT_EQ(GetPixel(canvas.DC()->m_hDC, x, y), text) << y;
  EXPECT_EQ(title.underlineTo.y - title.underlineFrom.y, Cell());
  DestroyMenu(hMenu);
}

TEST_F(MenuBarElements, PopupsOpenBesideOrBelowTheElement) {
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  // Beside the element the popup starts one pixel past its right edge and one above its top: (160
  // + 1, 50 - 1). Below it, one pixel left of it and at its bottom: (100 - 1, 70). The alignment
  // bits decide which; the border and floating bits in the cases change nothing.
  const RECT element{100, 50, 160, 70};
  struct Case {
    DWORD dwStyle;
    CPoint pt;
    LONG excludeBottom;
  } cases[] = {
      {CBRS_ALIGN_LEFT, CPoint(161, 49), desktop.bottom},
      {CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT, CPoint(161, 49), desktop.bottom},
      {CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, CPoint(99, 70), 71},
      {CBRS_ALIGN_BOTTOM, CPoint(99, 70), 71},
      {CBRS_ALIGN_TOP | CBRS_FLOATING, CPoint(99, 70), 71},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dwStyle);
    CMenuPopupPosition pos = CalcPopupPosition(element, c.dwStyle);
    EXPECT_EQ(pos.pt, c.pt);
    EXPECT_EQ(pos.nFlags, 0u);
    // A 4-byte size field and a 16-byte RECT.
    EXPECT_EQ(pos.params.cbSize, 20u);
    // The excluded area spans the desktop's full width. For a popup below the element it ends one
    // pixel under it, at 70 + 1; for one beside it, it reaches the desktop's bottom.
    EXPECT_EQ(CRect(pos.params.rcExclude), CRect(desktop.left, desktop.top, desktop.right, c.excludeBottom));
  }
}

TEST_F(MenuBarElements, TheMenuFontsFollowTheSystemMenuFont) {
  NONCLIENTMETRICS ncm{};
  ncm.cbSize = sizeof ncm;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
  // Copied before any change, since the setting is system-wide and has to be put back for the
  // tests that follow.
  const NONCLIENTMETRICS old = ncm;
  // A negative lfHeight gives the character height without internal leading, so only its absolute
  // value counts.
  EXPECT_EQ(g_cyMenuFont, std::abs(static_cast<int>(ncm.lfMenuFont.lfHeight)));
  EXPECT_EQ(g_cyMenuBar, std::max(ncm.iMenuHeight, GetSystemMetrics(SM_CYSMICON)));
  EXPECT_EQ(g_cyTextMargin, (g_cyMenuBar - g_cyMenuFont) / 2);
  const int cellBefore = Cell();
  ncm.lfMenuFont.lfHeight = -24;
  // The last argument is 0, so no window is told of the change and the metrics have to be
  // recomputed by hand.
  ASSERT_TRUE(SystemParametersInfo(SPI_SETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
  ASSERT_TRUE(InitMenuBarMetrics());
  EXPECT_EQ(g_cyMenuFont, 24);
  // The margin may go below zero when the font is taller than the bar: a bar of 20 gives (20 - 24)
  // / 2 = -2.
  EXPECT_EQ(g_cyTextMargin, (g_cyMenuBar - 24) / 2);
  EXPECT_GT(Cell(), cellBefore);
  LOGFONT lf{};
  ASSERT_TRUE(g_vertMenuFont.GetLogFont(&lf));
  EXPECT_EQ(lf.lfHeight, -24);
  // Angles are in tenths of a degree, counted counterclockwise: -900 turns the text a quarter
  // clockwise, so it reads downward.
  EXPECT_EQ(lf.lfEscapement, -900);
  EXPECT_EQ(lf.lfOrientation, -900);
  ASSERT_TRUE(SystemParametersInfo(SPI_SETNONCLIENTMETRICS, sizeof old, const_cast<NONCLIENTMETRICS*>(&old), 0));
  // Restoring the setting alone would leave the globals at the 24-pixel font.
  ASSERT_TRUE(InitMenuBarMetrics());
  EXPECT_EQ(Cell(), cellBefore);
}

}  // namespace
