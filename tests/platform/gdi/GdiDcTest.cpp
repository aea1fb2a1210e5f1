// Device contexts and drawing objects: defaults, selection, deletion, stock objects,
// saved states, coordinates, clipping, and device contexts onto window surfaces.
#include <gtest/gtest.h>

#include "gdi/SurfaceDC.h"
#include "win32.h"

namespace {

// Uses EXPECT because gtest's ASSERT macros return without a value and so only work in void
// functions. A failed query is reported and the test carries on with the zeroed structure.
BITMAP InfoOf(HGDIOBJ bmp) {
  BITMAP bm{};
  EXPECT_EQ(GetObject(bmp, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
  return bm;
}

TEST(GdiDc, MemoryDcStartsWithAOnePixelMonochromeBitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  BITMAP bm = InfoOf(GetCurrentObject(dc, OBJ_BITMAP));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // So a bitmap "compatible" with it is monochrome, as on Windows.
  HBITMAP mono = CreateCompatibleBitmap(dc, 10, 10);
  EXPECT_EQ(InfoOf(mono).bmBitsPixel, 1);
  HBITMAP color = CreateBitmap(4, 4, 1, 32, nullptr);
  // The same call on the same device context now gives another format, because it follows the
  // bitmap selected at that moment: 32 bits per pixel, and 10 * 4 = 40 bytes a row.
  HGDIOBJ old = SelectObject(dc, color);
  HBITMAP compatible = CreateCompatibleBitmap(dc, 10, 10);
  EXPECT_EQ(InfoOf(compatible).bmBitsPixel, 32);
  EXPECT_EQ(InfoOf(compatible).bmWidthBytes, 40);
  // A zero size gives a 1x1 monochrome bitmap.
  HBITMAP tiny = CreateCompatibleBitmap(dc, 0, 5);
  EXPECT_EQ(InfoOf(tiny).bmWidth, 1);
  EXPECT_EQ(InfoOf(tiny).bmBitsPixel, 1);
  // `color` has to leave the device context first, or its deletion in the loop would be refused.
  SelectObject(dc, old);
  for (HBITMAP b : {mono, color, compatible, tiny}) EXPECT_TRUE(DeleteObject(b));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiDc, SelectedObjectsAreNotDeleted) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  // SelectObject returns the object it replaces, which in a new device context is the stock white
  // brush. Keeping that handle is what makes it possible to free the brush later.
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  EXPECT_EQ(oldBrush, GetStockObject(WHITE_BRUSH));
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
  EXPECT_EQ(SelectObject(dc, oldBrush), brush);
  EXPECT_TRUE(DeleteObject(brush));
  // The first deletion ended the handle, so a second one reports failure.
  EXPECT_FALSE(DeleteObject(brush));
  // A deleted or made-up handle selects nothing and leaves the current object.
  EXPECT_EQ(SelectObject(dc, brush), nullptr);
  EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(0x4242)), nullptr);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  // Deleting the device context releases what it held.
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  SelectObject(dc, pen);
  EXPECT_TRUE(DeleteDC(dc));
  // This succeeds only because DeleteDC has let go of the pen; while it was selected it would be
  // refused as the brush was above.
  EXPECT_TRUE(DeleteObject(pen));
}

TEST(GdiDc, ABitmapIsSelectedIntoOneDeviceContextAtATime) {
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(2, 2, 1, 32, nullptr);
  HGDIOBJ oldA = SelectObject(a, bmp);
  EXPECT_NE(oldA, nullptr);
  // A refused selection returns null and leaves the bitmap with `a`. Once `a` has its old bitmap
  // back, the same call on `b` works.
  EXPECT_EQ(SelectObject(b, bmp), nullptr);
  SelectObject(a, oldA);
  HGDIOBJ oldB = SelectObject(b, bmp);
  EXPECT_NE(oldB, nullptr);
  SelectObject(b, oldB);
  DeleteObject(bmp);
  DeleteDC(a);
  DeleteDC(b);
}

TEST(GdiDc, StockObjectsAndSystemBrushesSurviveDeletion) {
  struct {
    int index;
    COLORREF color;
    UINT style;
  } brushes[] = {{WHITE_BRUSH, RGB(255, 255, 255), BS_SOLID}, {LTGRAY_BRUSH, RGB(192, 192, 192), BS_SOLID},
                 {GRAY_BRUSH, RGB(128, 128, 128), BS_SOLID},  {DKGRAY_BRUSH, RGB(64, 64, 64), BS_SOLID},
                 {BLACK_BRUSH, RGB(0, 0, 0), BS_SOLID},       {NULL_BRUSH, 0, BS_NULL}};
  for (auto& b : brushes) {
    HGDIOBJ h = GetStockObject(b.index);
    ASSERT_NE(h, nullptr) << b.index;
    // Deleting a stock object reports success but has no effect, which the GetObject call on the
    // same handle then proves.
    EXPECT_TRUE(DeleteObject(h));
    LOGBRUSH lb{};
    ASSERT_EQ(GetObject(h, sizeof(lb), &lb), static_cast<int>(sizeof(lb))) << b.index;
    EXPECT_EQ(lb.lbStyle, b.style);
    // The null brush paints nothing, so only its style is compared, not its colour.
    if (b.style == BS_SOLID) {
      EXPECT_EQ(lb.lbColor, b.color) << b.index;
    }
  }
  EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));
  LOGPEN lp{};
  ASSERT_EQ(GetObject(GetStockObject(WHITE_PEN), sizeof(lp), &lp), static_cast<int>(sizeof(lp)));
  EXPECT_EQ(lp.lopnColor, RGB(255, 255, 255));
  ASSERT_EQ(GetObject(GetStockObject(NULL_PEN), sizeof(lp), &lp), static_cast<int>(sizeof(lp)));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_NULL));
  for (int font : {SYSTEM_FONT, DEFAULT_GUI_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT, OEM_FIXED_FONT,
                   DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT}) {
    HGDIOBJ h = GetStockObject(font);
    EXPECT_EQ(GetObjectType(h), static_cast<DWORD>(OBJ_FONT)) << font;
  }
  LOGFONT lf{};
  ASSERT_EQ(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
  EXPECT_STREQ(lf.lfFaceName, "ＭＳ Ｐゴシック");
  // A negative height asks for the character height without internal leading, here 12 pixels.
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_EQ(GetStockObject(-1), nullptr);
  EXPECT_EQ(GetStockObject(99), nullptr);

  // The system brush is shared: asking again gives the same handle, and deleting it reports
  // success while leaving it usable, so callers need not know whether they own it.
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
  EXPECT_TRUE(DeleteObject(face));
  LOGBRUSH lb{};
  ASSERT_EQ(GetObject(face, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
  EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));
}

TEST(GdiDc, ObjectTypesAndInfo) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(4, 5, 6));
  HRGN rgn = CreateRectRgn(0, 0, 1, 1);
  HBITMAP bmp = CreateBitmap(3, 2, 1, 1, nullptr);
  LOGFONT lf{};
  lf.lfHeight = -20;
  lf.lfWeight = FW_BOLD;
  strcpy(lf.lfFaceName, "Test Face");
  HFONT font = CreateFontIndirect(&lf);
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
  EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
  EXPECT_EQ(GetObjectType(hatch), static_cast<DWORD>(OBJ_BRUSH));
  EXPECT_EQ(GetObjectType(rgn), static_cast<DWORD>(OBJ_REGION));
  EXPECT_EQ(GetObjectType(bmp), static_cast<DWORD>(OBJ_BITMAP));
  EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
  // An unknown handle has type 0, which is none of the OBJ_ values.
  EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(0x999)), 0u);
  LOGPEN lp{};
  GetObject(pen, sizeof(lp), &lp);
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  LOGBRUSH lb{};
  GetObject(hatch, sizeof(lb), &lb);
  EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_HATCHED));
  EXPECT_EQ(lb.lbHatch, static_cast<ULONG_PTR>(HS_CROSS));
  LOGFONT back{};
  EXPECT_EQ(GetObject(font, sizeof(back), &back), static_cast<int>(sizeof(back)));
  EXPECT_EQ(back.lfHeight, -20);
  EXPECT_EQ(back.lfWeight, FW_BOLD);
  EXPECT_STREQ(back.lfFaceName, "Test Face");
  BITMAP bm = InfoOf(bmp);
  EXPECT_EQ(bm.bmWidthBytes, 2);  // rows padded to 16 bits
  // With no buffer GetObject answers the size it would write.
  EXPECT_EQ(GetObject(bmp, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(GetObject(reinterpret_cast<HGDIOBJ>(0x999), sizeof(bm), &bm), 0);
  // The casts give the list a single element type, which the loop needs because the handles have
  // different types.
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(hatch), static_cast<HGDIOBJ>(rgn),
                    static_cast<HGDIOBJ>(bmp), static_cast<HGDIOBJ>(font)})
    EXPECT_TRUE(DeleteObject(o));
  // A device context is not deleted by DeleteObject.
  EXPECT_FALSE(DeleteObject(dc));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiDc, SaveAndRestoreStates) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SetTextColor(dc, RGB(1, 1, 1));
  // Saved states are numbered from 1, and the number can be passed to RestoreDC later.
  int first = SaveDC(dc);
  EXPECT_EQ(first, 1);
  SetTextColor(dc, RGB(2, 2, 2));
  SelectObject(dc, red);
  SetBkMode(dc, TRANSPARENT);
  IntersectClipRect(dc, 0, 0, 1, 1);
  EXPECT_EQ(SaveDC(dc), 2);
  SetTextColor(dc, RGB(3, 3, 3));
  SetROP2(dc, R2_XORPEN);
  // -1 means the most recent state, here number 2. Everything set before that save returns (text
  // colour 2,2,2 and the red brush), and the changes made after it, the third colour and the XOR
  // mode, are gone.
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetTextColor(dc), RGB(2, 2, 2));
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), red);
  // Restoring the first state drops the later ones too.
  EXPECT_TRUE(RestoreDC(dc, first));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 1, 1));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  // GetClipRgn writes into an existing region, so an empty one is made first. Its result of 0
  // means no clip region is set: the IntersectClipRect call came after the first save and was
  // undone with it.
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(dc, r), 0);
  // Restoring a state also uses it up, so neither number 1 nor the latest one is left.
  EXPECT_FALSE(RestoreDC(dc, 1));
  EXPECT_FALSE(RestoreDC(dc, -1));
  // The red brush can be deleted because restoring the first state put the white brush back in its
  // place.
  EXPECT_TRUE(DeleteObject(red));
  DeleteObject(r);
  DeleteDC(dc);
}

TEST(GdiDc, AttributesRejectUnknownModes) {
  HDC dc = CreateCompatibleDC(nullptr);
  // A mode that does not exist returns 0 and changes nothing, as the next line checks.
  EXPECT_EQ(SetBkMode(dc, 7), 0);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(SetROP2(dc, 0), 0);
  // The setters return the previous value, so R2_COPYPEN here also shows that the refused call
  // before it left the default alone.
  EXPECT_EQ(SetROP2(dc, R2_NOT), R2_COPYPEN);
  EXPECT_EQ(SetGraphicsMode(dc, GM_ADVANCED), GM_COMPATIBLE);
  // Only MM_TEXT is accepted among the two mapping modes tried; the refusal returns 0, and the
  // next call reports MM_TEXT as still current.
  EXPECT_EQ(SetMapMode(dc, MM_LOMETRIC), 0);
  EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_TEXT);
  EXPECT_EQ(SetTextAlign(dc, TA_RIGHT | TA_BASELINE), static_cast<UINT>(TA_LEFT | TA_TOP));
  EXPECT_EQ(GetTextAlign(dc), static_cast<UINT>(TA_RIGHT | TA_BASELINE));
  EXPECT_EQ(SetBkColor(dc, RGB(9, 8, 7)), RGB(255, 255, 255));
  EXPECT_EQ(GetBkColor(dc), RGB(9, 8, 7));
  // A made-up handle gets each function's own failure value: CLR_INVALID for colours, GDI_ERROR
  // for the alignment and 0 for SaveDC.
  HDC bogus = reinterpret_cast<HDC>(0x77);
  EXPECT_EQ(GetBkColor(bogus), CLR_INVALID);
  EXPECT_EQ(SetTextColor(bogus, 0), CLR_INVALID);
  EXPECT_EQ(GetTextAlign(bogus), GDI_ERROR);
  EXPECT_EQ(SaveDC(bogus), 0);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  // The capabilities describe a 32-bit display, although this device context still holds its
  // monochrome starting bitmap.
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
  EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), -1);
  EXPECT_TRUE(GetDeviceCaps(dc, RASTERCAPS) & RC_BITBLT);
  EXPECT_TRUE(GetDeviceCaps(dc, RASTERCAPS) & RC_STRETCHBLT);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), GetSystemMetrics(SM_CXSCREEN));
  DeleteDC(dc);
}

TEST(GdiDc, OriginsMoveDrawingAndConvertPoints) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(10, 10, 1, 32, nullptr);
  SelectObject(dc, bmp);
  SetViewportOrgEx(dc, 3, 0, nullptr);
  SetWindowOrgEx(dc, 0, -2, nullptr);
  // The device position is the logical one minus the window origin plus the viewport origin: x = 0
  // - 0 + 3 = 3 and y = 0 - (-2) + 0 = 2. LPtoDP must agree with where the pixel lands.
  SetPixel(dc, 0, 0, RGB(255, 0, 0));
  POINT p{0, 0};
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 2);
  DPtoLP(dc, &p, 1);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  POINT old{};
  // The offset is added to the current origin, 3 - 3 = 0, and `old` receives the origin from
  // before. With the window origin also back at zero, logical and device positions are the same,
  // so the pixel is read at (3, 2).
  OffsetViewportOrgEx(dc, -3, 0, &old);
  EXPECT_EQ(old.x, 3);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  EXPECT_EQ(GetPixel(dc, 3, 2), RGB(255, 0, 0));
  // The clip box is in logical coordinates.
  SetViewportOrgEx(dc, 4, 4, nullptr);
  RECT box{};
  // The bitmap covers device columns 0 to 10. With the viewport origin at 4 these are logical
  // columns -4 to 6.
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, -4);
  EXPECT_EQ(box.right, 6);
  DeleteDC(dc);
  DeleteObject(bmp);
}

TEST(GdiDc, ClipRegionsCombine) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(20, 20, 1, 32, nullptr);
  SelectObject(dc, bmp);
  HRGN r = CreateRectRgn(0, 0, 10, 10);
  EXPECT_EQ(SelectClipRgn(dc, r), SIMPLEREGION);
  // Cutting a hole out leaves an area that is no longer one rectangle, hence COMPLEXREGION.
  EXPECT_EQ(ExcludeClipRect(dc, 2, 2, 4, 4), COMPLEXREGION);
  EXPECT_FALSE(PtVisible(dc, 3, 3));
  EXPECT_TRUE(PtVisible(dc, 5, 5));
  EXPECT_FALSE(PtVisible(dc, 15, 5));
  HRGN other = CreateRectRgn(15, 15, 20, 20);
  // RGN_OR adds a second square apart from the first, so a point outside the original region
  // becomes visible. The hole at (3, 3) stays cut out.
  EXPECT_EQ(ExtSelectClipRgn(dc, other, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(PtVisible(dc, 16, 16));
  HRGN got = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(dc, got), 1);
  EXPECT_TRUE(PtInRegion(got, 16, 16));
  EXPECT_FALSE(PtInRegion(got, 3, 3));
  // The region selected is a copy: changing it later does not change the clip.
  SetRectRgn(r, 0, 0, 1, 1);
  EXPECT_TRUE(PtVisible(dc, 5, 5));
  // A null region removes the clip, so the whole bitmap counts again, including the hole cut
  // earlier. Combining with a null region, as with RGN_AND below, is an error.
  EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
  EXPECT_TRUE(PtVisible(dc, 3, 3));
  EXPECT_EQ(ExtSelectClipRgn(dc, nullptr, RGN_AND), ERROR);
  for (HRGN h : {r, other, got}) DeleteObject(h);
  DeleteDC(dc);
  DeleteObject(bmp);
}

TEST(GdiDc, SurfaceDcDrawsThroughItsOriginWithinItsClip) {
  gfx::Surface window(40, 30, 0);
  gfx::Region clip(RECT{5, 5, 25, 20});
  // The owner is only stored and handed back in this test, so any distinct value will do and no
  // window is needed.
  HWND owner = reinterpret_cast<HWND>(0x1234);
  // The clip is given in surface coordinates, while the device context draws relative to its
  // origin. Surface columns 5 to 25 therefore show up in the clip box as 0 to 20, and rows 5 to 20
  // as 0 to 15.
  HDC dc = gdi_internal::CreateSurfaceDC(&window, POINT{5, 5}, clip, owner);
  ASSERT_NE(dc, nullptr);
  EXPECT_TRUE(gdi_internal::IsSurfaceDC(dc));
  EXPECT_EQ(gdi_internal::SurfaceDCWindow(dc), owner);
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_DC));
  RECT box{};
  GetClipBox(dc, &box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 20);
  EXPECT_EQ(box.bottom, 15);
  // A clip region selected later cannot reach past the window system's clip.
  HRGN big = CreateRectRgn(-100, -100, 100, 100);
  SelectClipRgn(dc, big);
  RECT all{-50, -50, 200, 200};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Right and bottom edges are exclusive: (24, 19) is the last pixel inside the clip, while column
  // 25 and column 4 keep the surface's initial 0.
  EXPECT_EQ(window.At(5, 5), 0xFFFFFFu);
  EXPECT_EQ(window.At(24, 19), 0xFFFFFFu);
  EXPECT_EQ(window.At(4, 5), 0u);
  EXPECT_EQ(window.At(25, 19), 0u);
  // The dirty area is in surface coordinates and covers what was really painted, not the much
  // larger rectangle asked for.
  RECT dirty = gdi_internal::SurfaceDCDirty(dc);
  EXPECT_EQ(dirty.left, 5);
  EXPECT_EQ(dirty.top, 5);
  EXPECT_EQ(dirty.right, 25);
  EXPECT_EQ(dirty.bottom, 20);
  // Window device contexts belong to the window system.
  EXPECT_FALSE(DeleteDC(dc));
  // DeleteDC refused and left the device context alive, so it has to be ended by the call that
  // pairs with CreateSurfaceDC. After that the handle is unknown to the drawing calls too.
  gdi_internal::DeleteSurfaceDC(dc);
  EXPECT_FALSE(gdi_internal::IsSurfaceDC(dc));
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  DeleteObject(big);
}

TEST(GdiDc, DirtyAreaIsTheBoundOfAllDrawing) {
  gfx::Surface s(50, 50, 0);
  HDC dc = gdi_internal::CreateSurfaceDC(&s, POINT{10, 0}, gfx::Region(RECT{0, 0, 50, 50}), nullptr);
  RECT empty = gdi_internal::SurfaceDCDirty(dc);
  // Before any drawing the rectangle is empty, so its right edge is not beyond its left one.
  EXPECT_TRUE(empty.right <= empty.left);
  SetPixel(dc, 1, 1, RGB(255, 255, 255));
  SetPixel(dc, 5, 7, RGB(255, 255, 255));
  // The origin adds 10 to x, so the two pixels land at (11, 1) and (15, 7). The bound has
  // exclusive right and bottom edges, which gives 16 and 8.
  RECT d = gdi_internal::SurfaceDCDirty(dc);
  EXPECT_EQ(d.left, 11);
  EXPECT_EQ(d.top, 1);
  EXPECT_EQ(d.right, 16);
  EXPECT_EQ(d.bottom, 8);
  gdi_internal::DeleteSurfaceDC(dc);
}

}  // namespace
