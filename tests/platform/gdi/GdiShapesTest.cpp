// Lines, rectangles, ellipses, polygons, rectangle fills and regions.
#include <gtest/gtest.h>

#include <string>

#include "win32.h"

namespace {

// A memory device context with a white 32-bit bitmap of its own, so a test can draw and read the
// pixels back at once. The bitmap stays selected for the whole life of the canvas.
struct Canvas {
  Canvas(int w, int h) : w(w), h(h) {
    dc = CreateCompatibleDC(nullptr);
    bmp = CreateBitmap(w, h, 1, 32, nullptr);
    old = SelectObject(dc, bmp);
    // CreateBitmap without bits leaves the contents undefined, so the canvas is painted white
    // before a test counts on it.
    PatBlt(dc, 0, 0, w, h, WHITENESS);
  }
  ~Canvas() {
    // A bitmap that is selected into a device context cannot be deleted, so the first one goes
    // back before DeleteObject.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  COLORREF At(int x, int y) { return GetPixel(dc, x, y); }
  // Row y as characters: '#' for black, '.' for white, '?' otherwise.
  std::string Row(int y) {
    std::string s;
    for (int x = 0; x < w; ++x) {
      COLORREF c = At(x, y);
      s += c == RGB(0, 0, 0) ? '#' : c == RGB(255, 255, 255) ? '.' : '?';
    }
    return s;
  }
  int Count(COLORREF c) {
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) n += At(x, y) == c;
    return n;
  }
  int w, h;
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
};

const COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

TEST(GdiShapes, LinesLeaveOutTheirEndPoint) {
  Canvas c(8, 8);
  MoveToEx(c.dc, 1, 1, nullptr);
  LineTo(c.dc, 5, 1);
  EXPECT_EQ(c.Row(1), ".####...");
  // Starts at (5,1), where the first line stopped without painting, and covers y 1 to 3; that is
  // why (5,1) is black only now.
  LineTo(c.dc, 5, 4);
  EXPECT_EQ(c.At(5, 1), kBlack);
  EXPECT_EQ(c.At(5, 3), kBlack);
  EXPECT_EQ(c.At(5, 4), kWhite);
  POINT cp{};
  GetCurrentPositionEx(c.dc, &cp);
  EXPECT_EQ(cp.x, 5);
  EXPECT_EQ(cp.y, 4);
  // A diagonal covers one pixel per step.
  MoveToEx(c.dc, 0, 7, nullptr);
  LineTo(c.dc, 3, 4);
  EXPECT_EQ(c.At(0, 7), kBlack);
  EXPECT_EQ(c.At(1, 6), kBlack);
  EXPECT_EQ(c.At(2, 5), kBlack);
  EXPECT_EQ(c.At(3, 4), kWhite);
}

TEST(GdiShapes, PenStylesAndWidths) {
  Canvas c(40, 9);
  HPEN dot = CreatePen(PS_DOT, 1, kBlack);
  SelectObject(c.dc, dot);
  // Red makes a filled gap show as '?' in Row, while a gap left alone stays '.'.
  SetBkColor(c.dc, RGB(255, 0, 0));
  SetBkMode(c.dc, TRANSPARENT);
  MoveToEx(c.dc, 0, 1, nullptr);
  LineTo(c.dc, 40, 1);
  std::string row = c.Row(1);
  EXPECT_NE(row.find('#'), std::string::npos);
  EXPECT_NE(row.find("#."), std::string::npos);  // gaps stay as they were
  EXPECT_EQ(row.find('?'), std::string::npos);
  SetBkMode(c.dc, OPAQUE);
  MoveToEx(c.dc, 0, 3, nullptr);
  LineTo(c.dc, 40, 3);
  // In opaque mode the gaps take the background colour.
  EXPECT_EQ(c.Row(3).find('.'), std::string::npos);
  EXPECT_EQ(c.At(0, 3), kBlack);
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  MoveToEx(c.dc, 0, 5, nullptr);
  LineTo(c.dc, 40, 5);
  EXPECT_EQ(c.Row(5), std::string(40, '.'));
  // Three pixels centred on y 7 cover rows 6 to 8, the last row of the 9-pixel canvas.
  HPEN wide = CreatePen(PS_SOLID, 3, kBlack);
  SelectObject(c.dc, wide);
  MoveToEx(c.dc, 10, 7, nullptr);
  LineTo(c.dc, 20, 7);
  EXPECT_EQ(c.At(15, 6), kBlack);
  EXPECT_EQ(c.At(15, 7), kBlack);
  EXPECT_EQ(c.At(15, 8), kBlack);
  EXPECT_EQ(c.At(15, 5), kWhite);
  // Takes the wide pen out of the device context before its deletion; the dotted one left when
  // NULL_PEN was selected.
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  DeleteObject(dot);
  DeleteObject(wide);
}

TEST(GdiShapes, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  Canvas c(8, 6);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(c.dc, red);
  // Right and bottom are exclusive: the box covers x 1 to 5 and y 1 to 4. The red inside, x 2 to
  // 4, reads as '?'.
  Rectangle(c.dc, 1, 1, 6, 5);
  EXPECT_EQ(c.Row(0), "........");
  EXPECT_EQ(c.Row(1), ".#####..");
  EXPECT_EQ(c.Row(2), ".#???#..");
  EXPECT_EQ(c.Row(4), ".#####..");
  EXPECT_EQ(c.Row(5), "........");
  EXPECT_EQ(c.At(2, 2), RGB(255, 0, 0));
  // Without a pen the filled area is one pixel smaller to the right and below.
  PatBlt(c.dc, 0, 0, 8, 6, WHITENESS);
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  Rectangle(c.dc, 1, 1, 6, 5);
  EXPECT_EQ(c.Row(1), ".####...");
  EXPECT_EQ(c.Row(3), ".####...");
  EXPECT_EQ(c.Row(4), "........");
  // A hollow brush leaves the inside.
  PatBlt(c.dc, 0, 0, 8, 6, WHITENESS);
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  SelectObject(c.dc, GetStockObject(NULL_BRUSH));
  Rectangle(c.dc, 0, 0, 4, 4);
  EXPECT_EQ(c.Row(1), "#..#....");
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
}

TEST(GdiShapes, EllipseStaysInItsBoxAndIsSymmetric) {
  Canvas c(21, 15);
  SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  // The box covers x 2 to 18 and y 1 to 13, so its centre is (10,7), which is also the centre of
  // the 21 by 15 canvas. A row can therefore be compared with itself read backwards.
  Ellipse(c.dc, 2, 1, 19, 14);
  EXPECT_EQ(c.At(10, 7), kBlack);
  EXPECT_EQ(c.At(2, 1), kWhite);
  EXPECT_EQ(c.At(18, 13), kWhite);
  for (int y = 0; y < 15; ++y) {
    std::string r = c.Row(y);
    EXPECT_EQ(r, std::string(r.rbegin(), r.rend())) << "row " << y;
    EXPECT_EQ(r[0], '.');
    EXPECT_EQ(r[1], '.');
    EXPECT_EQ(r[19], '.');
  }
  EXPECT_EQ(c.Row(0), std::string(21, '.'));
  EXPECT_EQ(c.Row(14), std::string(21, '.'));
  EXPECT_NE(c.Row(1).find('#'), std::string::npos);
  EXPECT_NE(c.Row(13).find('#'), std::string::npos);
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
}

TEST(GdiShapes, PolygonFillModes) {
  // A five-pointed star drawn in one stroke: its centre is outside with ALTERNATE and
  // inside with WINDING.
  const POINT star[] = {{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
  Canvas c(41, 40);
  SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  EXPECT_EQ(GetPolyFillMode(c.dc), ALTERNATE);
  Polygon(c.dc, star, 5);
  // The edges wind twice round the centre: an even count is outside for ALTERNATE, a nonzero one
  // inside for WINDING. The spike at (20,8) is wound once, so ALTERNATE already fills it.
  EXPECT_EQ(c.At(20, 20), kWhite);
  EXPECT_EQ(c.At(20, 8), kBlack);
  SetPolyFillMode(c.dc, WINDING);
  Polygon(c.dc, star, 5);
  EXPECT_EQ(c.At(20, 20), kBlack);
  // A square polygon covers its points' rectangle with right and bottom left out.
  Canvas s(6, 6);
  SelectObject(s.dc, GetStockObject(BLACK_BRUSH));
  SelectObject(s.dc, GetStockObject(NULL_PEN));
  const POINT sq[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
  Polygon(s.dc, sq, 4);
  EXPECT_EQ(s.Row(1), ".###..");
  EXPECT_EQ(s.Row(3), ".###..");
  EXPECT_EQ(s.Row(4), "......");
  EXPECT_FALSE(Polygon(s.dc, sq, 1));
}

TEST(GdiShapes, RectangleFillsFrameAndInvert) {
  Canvas c(6, 4);
  RECT r{1, 1, 5, 3};
  // A brush of COLOR_x + 1 stands for the system colour.
  EXPECT_TRUE(FillRect(c.dc, &r, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1)));
  EXPECT_EQ(c.At(1, 1), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(c.At(5, 1), kWhite);
  // Fills ignore the binary raster operation.
  SetROP2(c.dc, R2_NOP);
  // R2_NOP would leave a line or a shape undrawn, yet the fill still turns (1,1) black.
  FillRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.At(1, 1), kBlack);
  PatBlt(c.dc, 0, 0, 6, 4, WHITENESS);
  RECT all{0, 0, 6, 4};
  FrameRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Row(0), "######");
  EXPECT_EQ(c.Row(1), "#....#");
  EXPECT_EQ(c.Row(3), "######");
  // Inverting flips the whole rectangle, so the frame turns white and the inside black; a second
  // call restores both.
  InvertRect(c.dc, &all);
  EXPECT_EQ(c.Row(1), ".####.");
  InvertRect(c.dc, &all);
  EXPECT_EQ(c.Row(1), "#....#");
  // The value is neither a system colour index plus one nor a handle from a call here, so the fill
  // must fail.
  EXPECT_FALSE(FillRect(c.dc, &r, reinterpret_cast<HBRUSH>(0x5555)));
}

TEST(GdiShapes, RegionCombinationsAndComplexity) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 0, 15, 10);
  // CombineRgn writes into a region that exists already, so d is made empty here and overwritten
  // by each case.
  HRGN d = CreateRectRgn(0, 0, 0, 0);
  // With a over x 0 to 9 and b over x 5 to 14, AND leaves 5 to 9 and OR gives one rectangle. XOR
  // leaves two strips apart, x 0 to 4 and 10 to 14, so it is complex though its box runs from 0 to
  // 15.
  struct {
    int mode;
    int result;
    RECT box;
  } cases[] = {
      {RGN_AND, SIMPLEREGION, {5, 0, 10, 10}},   {RGN_OR, SIMPLEREGION, {0, 0, 15, 10}},
      {RGN_XOR, COMPLEXREGION, {0, 0, 15, 10}},  {RGN_DIFF, SIMPLEREGION, {0, 0, 5, 10}},
      {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}},
  };
  for (auto& k : cases) {
    EXPECT_EQ(CombineRgn(d, a, b, k.mode), k.result) << k.mode;
    RECT box{};
    GetRgnBox(d, &box);
    EXPECT_TRUE(EqualRect(&box, &k.box)) << k.mode;
  }
  EXPECT_EQ(CombineRgn(d, a, a, RGN_DIFF), NULLREGION);
  EXPECT_EQ(CombineRgn(d, a, nullptr, RGN_AND), ERROR);
  EXPECT_EQ(CombineRgn(d, a, b, 9), ERROR);
  CombineRgn(d, a, b, RGN_XOR);
  EXPECT_TRUE(PtInRegion(d, 2, 2));
  EXPECT_FALSE(PtInRegion(d, 7, 2));
  EXPECT_TRUE(PtInRegion(d, 12, 2));
  // Moving keeps the shape, so the result is still complex, and the point (2,2) is now found at
  // (102,2).
  EXPECT_EQ(OffsetRgn(d, 100, 0), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(d, 102, 2));
  HRGN e = CreateRectRgn(5, 0, 10, 10);
  HRGN f = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(f, a, b, RGN_AND);
  EXPECT_TRUE(EqualRgn(e, f));
  SetRectRgn(e, 0, 0, 1, 1);
  EXPECT_FALSE(EqualRgn(e, f));
  RECT inRect{9, 9, 20, 20};
  EXPECT_TRUE(RectInRegion(a, &inRect));
  HRGN ell = CreateEllipticRgn(0, 0, 20, 10);
  EXPECT_TRUE(PtInRegion(ell, 10, 5));
  EXPECT_FALSE(PtInRegion(ell, 0, 0));
  RECT ebox{};
  EXPECT_EQ(GetRgnBox(ell, &ebox), COMPLEXREGION);
  EXPECT_EQ(ebox.left, 0);
  EXPECT_EQ(ebox.right, 20);
  HRGN bogus = reinterpret_cast<HRGN>(0x3131);
  EXPECT_EQ(GetRgnBox(bogus, &ebox), ERROR);
  EXPECT_FALSE(PtInRegion(bogus, 0, 0));
  EXPECT_EQ(OffsetRgn(bogus, 1, 1), ERROR);
  // CombineRgn takes no ownership, so the six real regions are still the test's to delete; the
  // bogus handle is left out.
  for (HRGN h : {a, b, d, e, f, ell}) EXPECT_TRUE(DeleteObject(h));
}

TEST(GdiShapes, PaintingRegions) {
  Canvas c(10, 10);
  HRGN r = CreateRectRgn(2, 2, 8, 8);
  FillRgn(c.dc, r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Count(kBlack), 36);
  PatBlt(c.dc, 0, 0, 10, 10, WHITENESS);
  FrameRgn(c.dc, r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1);
  EXPECT_EQ(c.Row(2), "..######..");
  EXPECT_EQ(c.Row(4), "..#....#..");
  // Only pixels inside the region flip: in row 4 the frame at columns 2 and 7 turns white and
  // columns 3 to 6 turn black.
  InvertRgn(c.dc, r);
  EXPECT_EQ(c.Row(4), "...####...");
  DeleteObject(r);
}

}  // namespace
