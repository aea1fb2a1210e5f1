// The three-dimensional look: DrawEdge, DrawFrameControl, DrawFocusRect and DrawState.
#include <gtest/gtest.h>

#include <string>

#include "win32.h"

namespace {

// Gives each 3D colour a distinct value for the test, and puts the scheme back after.
class GdiEdge : public ::testing::Test {
 protected:
  // kIndices, kLetters, saved_ and colors_ run in parallel, so a position means the same system
  // colour in each. COLOR_BTNFACE sits at position 4, is set to RGB(14, 24, 34) and reads back as
  // 'F'. An entry added to one list needs its partner in the others and a new count in the loops.
  static constexpr int kIndices[] = {COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW,
                                     COLOR_BTNFACE, COLOR_WINDOW,     COLOR_WINDOWFRAME,  COLOR_BTNTEXT};
  static constexpr char kLetters[] = "LKHSFWXT";
  void SetUp() override {
    // The real colour is read before SetSysColors overwrites it, because TearDown has no other
    // source for it. The test values differ from each other and from pure black and white, so a
    // pixel names one index without doubt.
    for (int i = 0; i < 8; ++i) {
      saved_[i] = GetSysColor(kIndices[i]);
      colors_[i] = RGB(10 + i, 20 + i, 30 + i);
    }
    SetSysColors(8, kIndices, colors_);
    dc_ = CreateCompatibleDC(nullptr);
    // A new memory DC holds a 1x1 monochrome bitmap. The 32-bit bitmap has to be selected before
    // drawing, or GetPixel could not return the test colours exactly.
    bmp_ = CreateBitmap(24, 24, 1, 32, nullptr);
    old_ = SelectObject(dc_, bmp_);
    // CreateBitmap without bits leaves the contents undefined. Black is the "untouched" colour
    // that Row prints as '.'.
    PatBlt(dc_, 0, 0, 24, 24, BLACKNESS);
  }
  void TearDown() override {
    SetSysColors(8, kIndices, saved_);
    // The bitmap must leave the DC before it is deleted, since GDI does not delete a bitmap that
    // is still selected.
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
  }
  // Row y from x0 to x1 as letters of the colours; '.' for untouched black.
  std::string Row(int y, int x0, int x1) {
    // The range is half-open: Row(0, 0, 6) reads x = 0 to 5 and gives six letters, matching the
    // exclusive right side of a RECT.
    std::string s;
    for (int x = x0; x < x1; ++x) {
      COLORREF c = GetPixel(dc_, x, y);
      // A colour that is neither black nor one of the eight becomes '?', so an unexpected colour
      // shows up in the failed comparison rather than passing as background.
      char ch = c == 0 ? '.' : '?';
      for (int i = 0; i < 8; ++i)
        if (c == colors_[i]) ch = kLetters[i];
      s += ch;
    }
    return s;
  }
  // Builds the string from one-pixel-wide calls of Row, so columns use the same letters and the
  // same half-open range.
  std::string Column(int x, int y0, int y1) {
    std::string s;
    for (int y = y0; y < y1; ++y) s += Row(y, x, x + 1);
    return s;
  }
  // Looks up the test's own value instead of asking GetSysColor, so an expectation does not depend
  // on the code being tested. An index outside the eight gives CLR_INVALID.
  COLORREF Color(int index) {
    for (int i = 0; i < 8; ++i)
      if (kIndices[i] == index) return colors_[i];
    return CLR_INVALID;
  }
  HDC dc_;
  HBITMAP bmp_;
  HGDIOBJ old_;
  COLORREF saved_[8];
  COLORREF colors_[8];
};

TEST_F(GdiEdge, RaisedEdgeRows) {
  RECT r{0, 0, 6, 6};
  ASSERT_TRUE(DrawEdge(dc_, &r, EDGE_RAISED, BF_RECT));
  // Outer: light top-left, dark shadow bottom-right (taking both far corners); inner:
  // highlight and shadow.
  EXPECT_EQ(Row(0, 0, 6), "LLLLLK");
  // Reading inwards from both ends shows the two rings: L and K at x = 0 and 5 are the outer one,
  // H and S at x = 1 and 4 the inner one.
  EXPECT_EQ(Row(1, 0, 6), "LHHHSK");
  // Without BF_MIDDLE the interior is not filled, so x = 2 and 3 keep the black background.
  EXPECT_EQ(Row(2, 0, 6), "LH..SK");
  // Row 4 is the bottom of the inner ring. Its shadow also takes the corner at x = 1, as the outer
  // dark shadow does at x = 0 in the next row.
  EXPECT_EQ(Row(4, 0, 6), "LSSSSK");
  EXPECT_EQ(Row(5, 0, 6), "KKKKKK");
  EXPECT_EQ(Column(0, 0, 6), "LLLLLK");
}

TEST_F(GdiEdge, SunkenEdgeRows) {
  RECT r{0, 0, 6, 6};
  DrawEdge(dc_, &r, EDGE_SUNKEN, BF_RECT);
  // Sunken reverses the light: both rings are dark at the top left and light at the bottom right,
  // and the light colour takes the far corners.
  EXPECT_EQ(Row(0, 0, 6), "SSSSSH");
  EXPECT_EQ(Row(1, 0, 6), "SKKKLH");
  EXPECT_EQ(Row(4, 0, 6), "SLLLLH");
  EXPECT_EQ(Row(5, 0, 6), "HHHHHH");
}

TEST_F(GdiEdge, EtchedBumpSoftFlatMonoAndMiddle) {
  // The fields top and second are the expected rows 0 and 1, one for each ring. BDR_SUNKENOUTER
  // asks for a single ring, so its second row stays black between the sides.
  struct {
    UINT edge, flags;
    const char* top;
    const char* second;
  } cases[] = {
      {EDGE_ETCHED, BF_RECT, "SSSSSH", "SHHHSH"},
      {EDGE_BUMP, BF_RECT, "LLLLLK", "LKKKLK"},
      {EDGE_RAISED, BF_RECT | BF_SOFT, "HHHHHK", "HLLLSK"},
      {EDGE_SUNKEN, BF_RECT | BF_SOFT, "KKKKKH", "KSSSLH"},
      {EDGE_RAISED, BF_RECT | BF_FLAT, "SSSSSS", "SFFFFS"},
      {EDGE_SUNKEN, BF_RECT | BF_MONO, "XXXXXX", "XWWWWX"},
      {EDGE_RAISED, BF_RECT | BF_MIDDLE, "LLLLLK", "LHHHSK"},
      {BDR_SUNKENOUTER, BF_RECT, "SSSSSH", "S....H"},
  };
  for (auto& k : cases) {
    // Most cases leave the interior alone, so pixels from the case before would show through where
    // '.' is expected.
    PatBlt(dc_, 0, 0, 24, 24, BLACKNESS);
    RECT r{0, 0, 6, 6};
    DrawEdge(dc_, &r, k.edge, k.flags);
    EXPECT_EQ(Row(0, 0, 6), k.top) << k.edge << " " << k.flags;
    EXPECT_EQ(Row(1, 0, 6), k.second) << k.edge << " " << k.flags;
  }
  PatBlt(dc_, 0, 0, 24, 24, BLACKNESS);
  RECT r{0, 0, 6, 6};
  // The two rows checked in the table look the same with or without BF_MIDDLE. Row 2 is the first
  // that crosses the interior, where F now replaces the dots of the plain raised edge.
  DrawEdge(dc_, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  EXPECT_EQ(Row(2, 0, 6), "LHFFSK");
}

TEST_F(GdiEdge, AdjustShrinksBySidesDrawn) {
  // Each ring drawn on a side moves that side in by one pixel. EDGE_RAISED has two rings, so 10
  // becomes 12 and 20 becomes 18, while BDR_RAISEDINNER has one and gives 11 and 19. Sides not
  // asked for stay, and without BF_ADJUST the rectangle is unchanged.
  struct {
    UINT edge, flags;
    RECT after;
  } cases[] = {
      {EDGE_RAISED, BF_RECT | BF_ADJUST, {12, 12, 18, 18}},
      {BDR_RAISEDINNER, BF_RECT | BF_ADJUST, {11, 11, 19, 19}},
      {EDGE_SUNKEN, BF_TOPLEFT | BF_ADJUST, {12, 12, 20, 20}},
      {EDGE_ETCHED, BF_BOTTOM | BF_ADJUST, {10, 10, 20, 18}},
      {EDGE_RAISED, BF_RECT, {10, 10, 20, 20}},
  };
  for (auto& k : cases) {
    RECT r{10, 10, 20, 20};
    DrawEdge(dc_, &r, k.edge, k.flags);
    EXPECT_TRUE(EqualRect(&r, &k.after)) << k.edge << " " << k.flags << ": " << r.left << "," << r.top << ","
                                         << r.right << "," << r.bottom;
  }
  // Only the sides asked for are drawn.
  PatBlt(dc_, 0, 0, 24, 24, BLACKNESS);
  RECT r{0, 0, 6, 6};
  DrawEdge(dc_, &r, EDGE_RAISED, BF_BOTTOM);
  // With BF_BOTTOM alone the two rings become rows 5 and 4. Both run the full width from x = 0 to
  // 5, because no left or right side is there to take the corners.
  EXPECT_EQ(Row(0, 0, 6), "......");
  EXPECT_EQ(Row(5, 0, 6), "KKKKKK");
  EXPECT_EQ(Row(4, 0, 6), "SSSSSS");
  // 0x55 is not the handle of a DC, and the call has to report that through its result.
  EXPECT_FALSE(DrawEdge(reinterpret_cast<HDC>(0x55), &r, EDGE_RAISED, BF_RECT));
}

TEST_F(GdiEdge, FocusRectangleAlternatesAndUndoesItself) {
  // The focus rectangle is drawn by XOR, so a white ground turns the dots black and a second
  // identical call turns them white again.
  PatBlt(dc_, 0, 0, 24, 24, WHITENESS);
  RECT r{2, 2, 10, 7};
  ASSERT_TRUE(DrawFocusRect(dc_, &r));
  std::string top;
  // The dots fall on x = 2, 4, 6 and 8. The last pixel of the row, x = 9, stays white.
  for (int x = 2; x < 10; ++x) top += GetPixel(dc_, x, 2) == 0 ? '#' : '.';
  EXPECT_EQ(top, "#.#.#.#.");
  EXPECT_EQ(GetPixel(dc_, 4, 4), RGB(255, 255, 255));  // the inside stays
  DrawFocusRect(dc_, &r);
  // The scan reaches past the frame, which ends at x = 9 and y = 6, so stray pixels to the right
  // of it or below it are caught too.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(GetPixel(dc_, x, y), RGB(255, 255, 255)) << x << "," << y;
  // A one-pixel-high frame is still its own inverse.
  RECT flat{0, 12, 8, 13};
  // Here the top and bottom edges share row 12, and the pair of calls must still leave that row
  // white.
  DrawFocusRect(dc_, &flat);
  DrawFocusRect(dc_, &flat);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(GetPixel(dc_, x, 12), RGB(255, 255, 255));
}

TEST_F(GdiEdge, PushButtonsAndTheirStates) {
  RECT r{0, 0, 10, 8};
  ASSERT_TRUE(DrawFrameControl(dc_, &r, DFC_BUTTON, DFCS_BUTTONPUSH));
  // A raised soft edge: highlight outermost at the top left, face inside.
  EXPECT_EQ(Row(0, 0, 10), "HHHHHHHHHK");
  // From the outside in, row 3 crosses H and L on the left, six pixels of face, then S and K on
  // the right.
  EXPECT_EQ(Row(3, 0, 10), "HLFFFFFFSK");
  r = RECT{0, 0, 10, 8};
  // Pushed swaps the edge to dark at the top left. DFCS_ADJUSTRECT takes two pixels off each side,
  // so {0, 0, 10, 8} comes back as {2, 2, 8, 6}.
  DrawFrameControl(dc_, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED | DFCS_ADJUSTRECT);
  EXPECT_EQ(Row(0, 0, 10), "KKKKKKKKKH");
  RECT inner{2, 2, 8, 6};
  EXPECT_TRUE(EqualRect(&r, &inner));
  // The previous call shrank r, so it is set back to the full size before the flat button is
  // drawn.
  r = RECT{0, 0, 10, 8};
  DrawFrameControl(dc_, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT);
  EXPECT_EQ(Row(0, 0, 10), "SSSSSSSSSS");
  // 77 is not one of the DFC_ control types, so the call must fail.
  EXPECT_FALSE(DrawFrameControl(dc_, &r, 77, 0));
}

TEST_F(GdiEdge, CheckBoxesAndRadioButtons) {
  RECT r{0, 0, 13, 13};
  DrawFrameControl(dc_, &r, DFC_BUTTON, DFCS_BUTTONCHECK);
  EXPECT_EQ(Row(0, 0, 13), "SSSSSSSSSSSSH");
  EXPECT_EQ(Row(6, 2, 11), "WWWWWWWWW");
  DrawFrameControl(dc_, &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  // Window text is not among the eight replaced colours. It reads as '.' as long as the scheme's
  // window text is black, and since the box was already filled with W, a '.' here must come from
  // the check mark.
  std::string middle = Row(6, 2, 11);
  EXPECT_NE(middle.find('.'), std::string::npos) << middle;  // the check in window text (black)
  // An inactive box draws the check in shadow on a face-coloured field, so both S and F must
  // appear in the middle row.
  DrawFrameControl(dc_, &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE);
  middle = Row(6, 2, 11);
  EXPECT_NE(middle.find('S'), std::string::npos) << middle;
  EXPECT_NE(middle.find('F'), std::string::npos) << middle;
  // The check box left its edge at the corner. The canvas is cleared so that (0, 0) can show that
  // the round button leaves it alone.
  PatBlt(dc_, 0, 0, 24, 24, BLACKNESS);
  DrawFrameControl(dc_, &r, DFC_BUTTON, DFCS_BUTTONRADIO);
  EXPECT_EQ(Row(6, 6, 7), "W");
  EXPECT_EQ(Row(0, 0, 1), ".");  // outside the circle
  DrawFrameControl(dc_, &r, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
  EXPECT_EQ(Row(6, 6, 7), ".");  // the dot in window text
}

TEST_F(GdiEdge, CaptionAndScrollGlyphs) {
  for (UINT glyph : {DFCS_CAPTIONCLOSE, DFCS_CAPTIONMIN, DFCS_CAPTIONMAX, DFCS_CAPTIONRESTORE}) {
    PatBlt(dc_, 0, 0, 24, 24, BLACKNESS);
    RECT r{0, 0, 16, 14};
    ASSERT_TRUE(DrawFrameControl(dc_, &r, DFC_CAPTION, glyph));
    // The button is 16x14, or 224 pixels. The two limits ask for a glyph that is really there but
    // does not swamp the face and edges.
    int text = 0, faceOrEdge = 0;
    for (int y = 0; y < 14; ++y) {
      std::string row = Row(y, 0, 16);
      for (char ch : row) {
        text += ch == 'T';
        faceOrEdge += ch != 'T';
      }
    }
    EXPECT_GT(text, 6) << glyph;
    EXPECT_GT(faceOrEdge, 100) << glyph;
    // Inactive: embossed in highlight and shadow, no text colour.
    DrawFrameControl(dc_, &r, DFC_CAPTION, glyph | DFCS_INACTIVE);
    // The canvas is not cleared between the two calls, so a count of zero also shows that the
    // inactive button paints over the glyph from the call before.
    text = 0;
    for (int y = 0; y < 14; ++y)
      for (char ch : Row(y, 0, 16)) text += ch == 'T';
    EXPECT_EQ(text, 0) << glyph;
  }
  PatBlt(dc_, 0, 0, 24, 24, BLACKNESS);
  RECT r{0, 0, 16, 16};
  DrawFrameControl(dc_, &r, DFC_SCROLL, DFCS_SCROLLUP);
  // An arrow pointing up: its rows widen downwards.
  int first = -1, widths[16] = {};
  for (int y = 0; y < 16; ++y) {
    std::string row = Row(y, 0, 16);
    for (char ch : row) widths[y] += ch == 'T';
    if (widths[y] && first < 0) first = y;
  }
  // Stops the test if no text-coloured row was found, because first would still be -1 and is used
  // as an index next.
  ASSERT_GE(first, 0);
  // The tip is one pixel wide and each of the next two rows gains one on both sides: 1, 3, 5.
  EXPECT_EQ(widths[first], 1);
  EXPECT_EQ(widths[first + 1], 3);
  EXPECT_EQ(widths[first + 2], 5);
  PatBlt(dc_, 0, 0, 24, 24, BLACKNESS);
  DrawFrameControl(dc_, &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  std::string diag;
  // y stays at 15 while x goes 14, 13, 12, 11, so the string is the bottom row read from right to
  // left.
  for (int k = 1; k <= 4; ++k) diag += Row(15, 15 - k, 16 - k);
  EXPECT_EQ(diag, "SSHF");
}

TEST_F(GdiEdge, DisabledStateIsEmbossed) {
  // One black pixel in a white monochrome bitmap.
  const BYTE bits[] = {0xFF, 0xFF, 0xBF, 0xFF, 0xFF, 0xFF};
  // Rows of a CreateBitmap bitmap are padded to 16 bits, two bytes for three pixels. 0xBF is
  // 10111111, so the one zero bit, which is black, lies at x = 1 in the second row.
  HBITMAP mono = CreateBitmap(3, 3, 1, 1, bits);
  ASSERT_TRUE(DrawState(dc_, nullptr, nullptr, reinterpret_cast<LPARAM>(mono), 0, 5, 5, 0, 0, DST_BITMAP | DSS_DISABLED));
  // Drawn at (5, 5), the source pixel (1, 1) lands on (6, 6) in shadow colour, with its highlight
  // one pixel further right and down. White source pixels paint nothing, so (5, 5) keeps the
  // background.
  EXPECT_EQ(GetPixel(dc_, 6, 6), Color(COLOR_BTNSHADOW));
  EXPECT_EQ(GetPixel(dc_, 7, 7), Color(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(GetPixel(dc_, 5, 5), RGB(0, 0, 0));
  // Plain DrawState copies the bitmap.
  DrawState(dc_, nullptr, nullptr, reinterpret_cast<LPARAM>(mono), 0, 15, 5, 0, 0, DST_BITMAP);
  EXPECT_EQ(GetPixel(dc_, 15, 5), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc_, 16, 6), RGB(0, 0, 0));
  DeleteObject(mono);
}

// Filled in by DrawComplex, which receives its address through the LPARAM of DrawState. The count
// shows that the callback ran once per call, and cx and cy hold the size it was last given.
struct ComplexCall {
  int calls = 0;
  int cx = 0, cy = 0;
};

// Paints two pixels at its own origin and knows nothing of the target position. Where they end up
// on dc_ therefore shows how DrawState placed the callback's coordinates.
BOOL CALLBACK DrawComplex(HDC hdc, LPARAM data, WPARAM, int cx, int cy) {
  auto* c = reinterpret_cast<ComplexCall*>(data);
  ++c->calls;
  c->cx = cx;
  c->cy = cy;
  SetPixel(hdc, 0, 0, RGB(0, 0, 0));
  SetPixel(hdc, 1, 0, RGB(0, 0, 0));
  return TRUE;
}

TEST_F(GdiEdge, ComplexStateCallsBackAndMonoPaintsWithTheBrush) {
  PatBlt(dc_, 0, 0, 24, 24, WHITENESS);
  ComplexCall call;
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // With DSS_MONO what the callback paints black comes out in the brush colour. Its pixels (0, 0)
  // and (1, 0) land at (3, 4) and (4, 4), and (5, 4), which it did not touch, stays white.
  ASSERT_TRUE(DrawState(dc_, red, DrawComplex, reinterpret_cast<LPARAM>(&call), 0, 3, 4, 5, 6, DST_COMPLEX | DSS_MONO));
  EXPECT_EQ(call.calls, 1);
  EXPECT_EQ(call.cx, 5);
  EXPECT_EQ(call.cy, 6);
  EXPECT_EQ(GetPixel(dc_, 3, 4), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc_, 4, 4), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc_, 5, 4), RGB(255, 255, 255));
  // Plain complex drawing happens in place, offset to the position.
  DrawState(dc_, nullptr, DrawComplex, reinterpret_cast<LPARAM>(&call), 0, 10, 10, 2, 2, DST_COMPLEX);
  EXPECT_EQ(call.calls, 2);
  EXPECT_EQ(GetPixel(dc_, 10, 10), RGB(0, 0, 0));
  // The position must not linger in the DC: an origin left at 10 would shift whatever is drawn
  // next.
  POINT org{};
  GetViewportOrgEx(dc_, &org);
  EXPECT_EQ(org.x, 0);
  // DST_COMPLEX has nothing to draw without a callback, so this call must fail.
  EXPECT_FALSE(DrawState(dc_, nullptr, nullptr, 0, 0, 0, 0, 0, 0, DST_COMPLEX));
  DeleteObject(red);
}

}  // namespace
