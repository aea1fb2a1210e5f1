// System colours of the classic scheme, their brushes, changes, and button bitmaps
// mapped to them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/Module.h"
#include "gdi/SysColorBitmap.h"
#include "gdi/SysColors.h"
#include "win32.h"

namespace {

TEST(GdiSysColor, ClassicScheme) {
  struct {
    int index;
    COLORREF color;
  } cases[] = {
      {COLOR_BTNFACE, RGB(192, 192, 192)},       {COLOR_BTNSHADOW, RGB(128, 128, 128)},
      {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},  {COLOR_3DDKSHADOW, RGB(0, 0, 0)},
      {COLOR_3DLIGHT, RGB(192, 192, 192)},       {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
      {COLOR_GRADIENTACTIVECAPTION, RGB(16, 132, 208)}, {COLOR_INACTIVECAPTION, RGB(128, 128, 128)},
      {COLOR_WINDOW, RGB(255, 255, 255)},        {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
      {COLOR_HIGHLIGHT, RGB(0, 0, 128)},         {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
      {COLOR_BACKGROUND, RGB(0, 128, 128)},      {COLOR_INFOBK, RGB(255, 255, 225)},
      {COLOR_INFOTEXT, RGB(0, 0, 0)},            {COLOR_HOTLIGHT, RGB(0, 0, 255)},
      {COLOR_GRAYTEXT, RGB(128, 128, 128)},      {COLOR_MENU, RGB(192, 192, 192)},
      {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},   {COLOR_APPWORKSPACE, RGB(128, 128, 128)},
  };
  for (auto& k : cases) {
    EXPECT_EQ(GetSysColor(k.index), k.color) << k.index;
    LOGBRUSH lb{};
    ASSERT_TRUE(GetObject(GetSysColorBrush(k.index), sizeof(lb), &lb)) << k.index;
    EXPECT_EQ(lb.lbColor, k.color) << k.index;
  }
  // An index out of range gives 0, which is also the value of black; only the null brush tells the
  // two apart.
  EXPECT_EQ(GetSysColor(-1), 0u);
  EXPECT_EQ(GetSysColor(200), 0u);
  EXPECT_EQ(GetSysColorBrush(200), nullptr);
}

int g_notified = 0;
void Notified() { ++g_notified; }

TEST(GdiSysColor, ChangesReachBrushesAndTheNotifier) {
  // The notifier in place before is kept and put back at the end, so later changes of colour no
  // longer reach Notified.
  gdi::SysColorsNotifier windowSystem = gdi::SetSysColorsNotifier(Notified);
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  COLORREF old = GetSysColor(COLOR_BTNFACE);
  INT index = COLOR_BTNFACE;
  COLORREF color = RGB(1, 2, 3);
  g_notified = 0;
  ASSERT_TRUE(SetSysColors(1, &index, &color));
  EXPECT_EQ(g_notified, 1);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(1, 2, 3));
  // The handle fetched before the change stays the same while its colour follows, so a caller may
  // keep it.
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
  // Filling with the brush (or with COLOR_BTNFACE + 1) gives the new colour.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(2, 1, 1, 32, nullptr);
  SelectObject(dc, bmp);
  RECT a{0, 0, 1, 1}, b{1, 0, 2, 1};
  FillRect(dc, &a, face);
  FillRect(dc, &b, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(1, 2, 3));
  // Restores the colour while Notified is still set, which makes the second notification.
  SetSysColors(1, &index, &old);
  EXPECT_EQ(g_notified, 2);
  gdi::SetSysColorsNotifier(windowSystem);
  // The bitmap is still selected, so the device context goes first; in the other order
  // DeleteObject would fail.
  DeleteDC(dc);
  DeleteObject(bmp);
}

// Builds a packed bitmap of one row: the header, then blue, green and red for each pixel, then
// zero bytes up to a multiple of four. Six pixels take 18 bytes and two of padding.
std::vector<uint8_t> Dib24(const std::vector<COLORREF>& row) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof(h);
  h.biWidth = static_cast<LONG>(row.size());
  h.biHeight = 1;
  h.biPlanes = 1;
  h.biBitCount = 24;
  std::vector<uint8_t> out(sizeof(h));
  std::memcpy(out.data(), &h, sizeof(h));
  for (COLORREF c : row) {
    out.push_back(GetBValue(c));
    out.push_back(GetGValue(c));
    out.push_back(GetRValue(c));
  }
  while ((out.size() - sizeof(h)) % 4) out.push_back(0);
  return out;
}

TEST(GdiSysColor, ButtonBitmapsTakeTheSystemColours) {
  // Static, so the pointer given to AddResource stays valid after the test returns.
  static const std::vector<uint8_t> dib = Dib24(
      {RGB(0, 0, 0), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 255, 255), RGB(255, 0, 0), RGB(127, 127, 127)});
  base::AddResource(nullptr, RT_BITMAP, "TOOLBAR_TEST", dib.data(), static_cast<DWORD>(dib.size()));
  INT idx[] = {COLOR_BTNTEXT, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNHIGHLIGHT};
  COLORREF saved[4];
  for (int i = 0; i < 4; ++i) saved[i] = GetSysColor(idx[i]);
  COLORREF scheme[] = {RGB(1, 0, 0), RGB(0, 2, 0), RGB(0, 0, 3), RGB(4, 4, 4)};
  SetSysColors(4, idx, scheme);
  // Found although the case of the name differs from the one it was added under.
  HBITMAP b = gdi::LoadSysColorBitmap(GetModuleHandleA(nullptr), "toolbar_test");
  // The colours go back before the first ASSERT can leave the test. The pixels below must
  // therefore hold what was read at load time.
  SetSysColors(4, idx, saved);
  ASSERT_NE(b, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(1, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 2, 0));
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0, 0, 3));
  EXPECT_EQ(GetPixel(dc, 3, 0), RGB(4, 4, 4));
  // Only exact matches are replaced: red stays, and so does the 127 gray, one step from the 128
  // that became the shadow colour.
  EXPECT_EQ(GetPixel(dc, 4, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 5, 0), RGB(127, 127, 127));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(b);
  EXPECT_EQ(gdi::LoadSysColorBitmap(GetModuleHandleA(nullptr), "NO_SUCH_BITMAP"), nullptr);
}

}  // namespace
