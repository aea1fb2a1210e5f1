// Image lists: adding strips, masks from a colour, drawing styles, icons, editing.
#include <gtest/gtest.h>

#include "controls/commctrl.h"
#include "win32.h"

namespace {

const COLORREF kKey = RGB(255, 0, 255), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kBlack = RGB(0, 0, 0),
               kWhite = RGB(255, 255, 255), kGreen = RGB(0, 255, 0);

// A 32 bpp bitmap selected into its own memory device context, so a test can draw on it and read
// single pixels back. The object owns both handles and remembers the bitmap it displaced.
struct Canvas {
  Canvas(int w, int h) {
    dc = CreateCompatibleDC(nullptr);
    bmp = CreateBitmap(w, h, 1, 32, nullptr);
    old = SelectObject(dc, bmp);
  }
  ~Canvas() {
    // The displaced bitmap goes back first, because GDI does not delete a bitmap that is still
    // selected into a device context.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  void Fill(COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    // Larger than every canvas in these tests; the fill is clipped to the bitmap, so the size need
    // not be stored.
    RECT r{0, 0, 1000, 1000};
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  COLORREF At(int x, int y) { return GetPixel(dc, x, y); }
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
};

// A strip of `n` 4x4 images: image k is blue with a key-coloured left column, and
// its top-left pixel shows k.
HBITMAP Strip(int n) {
  HBITMAP bmp = CreateBitmap(4 * n, 4, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  HBRUSH blue = CreateSolidBrush(kBlue);
  RECT all{0, 0, 4 * n, 4};
  FillRect(dc, &all, blue);
  DeleteObject(blue);
  for (int k = 0; k < n; ++k) {
    for (int y = 0; y < 4; ++y) SetPixel(dc, 4 * k, y, kKey);
    // Column 0 holds the key colour, so the index goes in column 1: for k = 2 it is at x = 9 and
    // reads RGB(2, 2, 2). For k = 0 it is black.
    SetPixel(dc, 4 * k + 1, 0, RGB(k, k, k));
  }
  // The strip has to leave this device context before it is returned, since a bitmap can be
  // selected into one context at a time. The caller deletes it.
  SelectObject(dc, old);
  DeleteDC(dc);
  return bmp;
}

TEST(GdiImageList, CreateAddCountAndDestroy) {
  // There is room for two images at first, so the two additions of three below make the list grow.
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32 | ILC_MASK, 2, 2);
  ASSERT_NE(list, nullptr);
  int cx = 0, cy = 0;
  EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
  EXPECT_EQ(cx, 4);
  EXPECT_EQ(cy, 4);
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_EQ(ImageList_GetBkColor(list), CLR_NONE);
  HBITMAP strip = Strip(3);
  // The number of images comes from the strip's width, 12 / 4 = 3, and the result is the index of
  // the first one added. The second call therefore returns 3.
  EXPECT_EQ(ImageList_Add(list, strip, nullptr), 0);
  EXPECT_EQ(ImageList_GetImageCount(list), 3);
  EXPECT_EQ(ImageList_Add(list, strip, nullptr), 3);
  EXPECT_EQ(ImageList_GetImageCount(list), 6);
  IMAGEINFO info{};
  ASSERT_TRUE(ImageList_GetImageInfo(list, 2, &info));
  EXPECT_EQ(info.rcImage.right - info.rcImage.left, 4);
  EXPECT_NE(info.hbmImage, nullptr);
  EXPECT_NE(info.hbmMask, nullptr);
  EXPECT_FALSE(ImageList_GetImageInfo(list, 6, &info));
  EXPECT_EQ(ImageList_Add(list, reinterpret_cast<HBITMAP>(0x4444), nullptr), -1);
  EXPECT_TRUE(ImageList_Destroy(list));
  // A destroyed handle has to be recognised and refused, and counting its images gives 0.
  EXPECT_FALSE(ImageList_Destroy(list));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_EQ(ImageList_Create(0, 4, ILC_COLOR, 1, 1), nullptr);
  DeleteObject(strip);
}

TEST(GdiImageList, MaskColourBecomesTransparentAndBlack) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 1, 1);
  HBITMAP strip = Strip(2);
  ASSERT_EQ(ImageList_AddMasked(list, strip, kKey), 0);
  Canvas c(8, 4);
  c.Fill(kRed);
  // Image 1 covers x = 2 to 5, so its key column falls on x = 2 and its index pixel on x = 3,
  // while x = 0 keeps the fill.
  ASSERT_TRUE(ImageList_Draw(list, 1, c.dc, 2, 0, ILD_TRANSPARENT));
  EXPECT_EQ(c.At(2, 2), kRed);  // the key column shows the background
  EXPECT_EQ(c.At(4, 2), kBlue);
  EXPECT_EQ(c.At(3, 0), RGB(1, 1, 1));
  EXPECT_EQ(c.At(0, 0), kRed);
  // With a background colour the transparent part takes it.
  ImageList_SetBkColor(list, kGreen);
  ImageList_Draw(list, 0, c.dc, 0, 0, ILD_NORMAL);
  // Row 1 is read because row 0 has the black index pixel at x = 1.
  EXPECT_EQ(c.At(0, 1), kGreen);
  EXPECT_EQ(c.At(1, 1), kBlue);
  // ILD_TRANSPARENT overrides the background colour.
  c.Fill(kRed);
  ImageList_Draw(list, 0, c.dc, 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(c.At(0, 1), kRed);
  // The image alone shows the blackened transparent part; the mask, black on white.
  ImageList_Draw(list, 0, c.dc, 0, 0, ILD_IMAGE);
  EXPECT_EQ(c.At(0, 1), kBlack);
  ImageList_Draw(list, 0, c.dc, 4, 0, ILD_MASK);
  EXPECT_EQ(c.At(4, 1), kWhite);
  EXPECT_EQ(c.At(5, 1), kBlack);
  // The source bitmap is blackened where it is transparent too.
  {
    Canvas r(1, 1);
    SelectObject(r.dc, strip);
    EXPECT_EQ(GetPixel(r.dc, 0, 0), kBlack);
    EXPECT_EQ(GetPixel(r.dc, 2, 2), kBlue);
    SelectObject(r.dc, r.bmp);
  }
  ImageList_Destroy(list);
  DeleteObject(strip);
}

TEST(GdiImageList, UnmaskedListsDrawOpaque) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR24, 1, 1);
  HBITMAP strip = Strip(1);
  // Without ILC_MASK the call still succeeds, but there is no mask to record the key in, so those
  // pixels are drawn in the key colour even with ILD_TRANSPARENT.
  ASSERT_EQ(ImageList_AddMasked(list, strip, kKey), 0);
  Canvas c(4, 4);
  c.Fill(kRed);
  ImageList_Draw(list, 0, c.dc, 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(c.At(0, 0), kKey);
  IMAGEINFO info{};
  ImageList_GetImageInfo(list, 0, &info);
  EXPECT_EQ(info.hbmMask, nullptr);
  ImageList_Destroy(list);
  DeleteObject(strip);
}

TEST(GdiImageList, PartialDrawAndSelectionBlend) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32 | ILC_MASK, 1, 1);
  HBITMAP strip = Strip(1);
  ImageList_AddMasked(list, strip, kKey);
  Canvas c(8, 8);
  c.Fill(kWhite);
  // The extent of 2 by 2 limits drawing to the image's top-left corner. The later call passes 0
  // for both, which means the full image size.
  ASSERT_TRUE(ImageList_DrawEx(list, 0, c.dc, 0, 0, 2, 2, CLR_NONE, CLR_DEFAULT, ILD_NORMAL));
  EXPECT_EQ(c.At(1, 1), kBlue);
  EXPECT_EQ(c.At(2, 2), kWhite);
  c.Fill(kWhite);
  ImageList_DrawEx(list, 0, c.dc, 0, 0, 0, 0, CLR_NONE, kRed, ILD_BLEND50);
  int red = 0, blue = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 1; x < 4; ++x) {
      red += c.At(x, y) == kRed;
      blue += c.At(x, y) == kBlue;
    }
  // Three opaque columns of four rows give 12 pixels, each of which must be pure red or pure blue,
  // so averaging the colours would fail. The black index pixel at (1, 0) must be among the red
  // ones, or the sum would be 11.
  EXPECT_EQ(red + blue, 12);
  EXPECT_GE(red, 5);
  EXPECT_GE(blue, 4);
  EXPECT_EQ(c.At(0, 0), kWhite);  // transparent pixels stay transparent
  EXPECT_FALSE(ImageList_Draw(list, 5, c.dc, 0, 0, ILD_NORMAL));
  ImageList_Destroy(list);
  DeleteObject(strip);
}

TEST(GdiImageList, IconsGoInAndComeOut) {
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
  HICON app = LoadIconA(nullptr, IDI_HAND);
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(ImageList_AddIcon(list, app), 0);
  EXPECT_EQ(ImageList_ReplaceIcon(list, 0, app), 0);
  EXPECT_EQ(ImageList_GetImageCount(list), 1);
  // With one image in the list, index 3 is refused rather than treated as an append.
  EXPECT_EQ(ImageList_ReplaceIcon(list, 3, app), -1);
  HICON out = ImageList_GetIcon(list, 0, ILD_NORMAL);
  ASSERT_NE(out, nullptr);
  // The same image takes two routes onto equal backgrounds: straight from the list, and through
  // the extracted icon.
  Canvas a(16, 16), b(16, 16);
  a.Fill(kGreen);
  b.Fill(kGreen);
  ImageList_Draw(list, 0, a.dc, 0, 0, ILD_TRANSPARENT);
  DrawIconEx(b.dc, 0, 0, out, 16, 16, 0, nullptr, DI_NORMAL);
  int same = 0, green = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      same += a.At(x, y) == b.At(x, y);
      green += a.At(x, y) == kGreen;
    }
  // All 16 * 16 pixels must agree. The bounds on green rule out a match where both routes drew
  // nothing or both lost the mask.
  EXPECT_EQ(same, 256);
  EXPECT_GT(green, 0);   // the corners of the round icon are transparent
  EXPECT_LT(green, 128);
  // The extracted icon belongs to the caller, unlike the stock icon, which is shared and is not
  // destroyed.
  DestroyIcon(out);
  ImageList_Destroy(list);
}

TEST(GdiImageList, RemoveCountDuplicateAndResize) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32 | ILC_MASK, 1, 1);
  HBITMAP strip = Strip(3);
  ImageList_Add(list, strip, nullptr);
  Canvas c(4, 4);
  EXPECT_TRUE(ImageList_Remove(list, 1));
  EXPECT_EQ(ImageList_GetImageCount(list), 2);
  ImageList_Draw(list, 1, c.dc, 0, 0, ILD_NORMAL);
  EXPECT_EQ(c.At(1, 0), RGB(2, 2, 2));  // the old third image moved down
  // The duplicate has its own images and lifetime: emptying the original leaves its two in place,
  // and each list is destroyed separately.
  HIMAGELIST copy = ImageList_Duplicate(list);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(ImageList_RemoveAll(list));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_EQ(ImageList_GetImageCount(copy), 2);
  EXPECT_FALSE(ImageList_Remove(list, 0));
  EXPECT_TRUE(ImageList_SetImageCount(copy, 5));
  EXPECT_EQ(ImageList_GetImageCount(copy), 5);
  // Changing the image size discards the images, so the count drops from 5 to 0 while the handle
  // stays valid.
  EXPECT_TRUE(ImageList_SetIconSize(copy, 8, 8));
  EXPECT_EQ(ImageList_GetImageCount(copy), 0);
  int cx = 0, cy = 0;
  ImageList_GetIconSize(copy, &cx, &cy);
  EXPECT_EQ(cx, 8);
  ImageList_Destroy(copy);
  ImageList_Destroy(list);
  DeleteObject(strip);
}

}  // namespace
