// The two toolbar resources and their image strips.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ResourceData.h"

namespace {

struct BitmapSize {
  LONG width = 0;
  LONG height = 0;
};

// Gives 0 by 0 when the bitmap does not load or cannot be described, so the caller's size checks
// fail with the resource id instead of stopping here.
BitmapSize LoadedSize(UINT id) {
  HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(id));
  BitmapSize size;
  if (!bitmap) return size;
  BITMAP bm{};
  if (GetObjectA(bitmap, sizeof bm, &bm) == sizeof bm) size = {bm.bmWidth, bm.bmHeight};
  // The handle belongs to the caller of LoadBitmapA, so it is released once its size has been
  // copied out.
  DeleteObject(bitmap);
  return size;
}

// Reads four bytes, lowest first, with no range check: the caller must have checked the size. The
// top byte is widened to unsigned before the shift, because a byte of 0x80 or more would otherwise
// reach the sign bit of an int.
uint32_t DwordAt(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint16_t WordAt(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

TEST(AppToolbar, ButtonListsAreTheProgramsOwn) {
  const struct {
    UINT id;
    std::vector<UINT> buttons;
  } cases[] = {
      {128,
       {57600, 57601, 57603, 0, 57632, 57634, 57637, 0,
        57643, 57644, 0, 57636, 32785}},
      {135,
       {57633, 32787, 32774, 57664, 0, 32802,
        32804, 32805}},
  };
  for (const auto& c : cases) EXPECT_EQ(ToolbarButtons(c.id), c.buttons) << "toolbar " << c.id;
}

TEST(AppToolbar, HeaderGivesVersionOneAndSixteenByFifteenButtons) {
  for (UINT id : {128, 135}) {
    std::vector<uint8_t> b = ResourceData(RT_TOOLBAR, id);
    // The header is four words, 8 bytes, and must be there before WordAt reads it.
    ASSERT_GE(b.size(), 8u) << id;
    EXPECT_EQ(WordAt(b, 0), 1) << id;
    EXPECT_EQ(WordAt(b, 2), 16) << id;
    EXPECT_EQ(WordAt(b, 4), 15) << id;
    // The word at offset 6 counts the entries, separators included, at two bytes each: toolbar 128
    // has 13 entries, so 8 + 26 = 34 bytes.
    EXPECT_EQ(b.size(), 8u + 2u * WordAt(b, 6)) << id;
  }
}

TEST(AppToolbar, BitmapHoldsOneImageForEveryButton) {
  for (UINT id : {128, 135}) {
    std::vector<UINT> buttons = ToolbarButtons(id);
    auto separators = std::count(buttons.begin(), buttons.end(), 0u);
    // Separators take an entry in the list but no image in the strip: toolbar 128 has 13 entries
    // and 3 separators, so 10 images.
    LONG images = static_cast<LONG>(buttons.size()) - static_cast<LONG>(separators);
    BitmapSize size = LoadedSize(id);
    EXPECT_EQ(size.width, 16 * images) << "bitmap " << id;
    EXPECT_EQ(size.height, 15) << "bitmap " << id;
  }
  // Fixed widths as well, so that a button list and its strip changed together are still noticed:
  // 10 and 7 images of 16 pixels.
  EXPECT_EQ(LoadedSize(128).width, 160);
  EXPECT_EQ(LoadedSize(135).width, 112);
}

TEST(AppToolbar, BitmapsUseTheClassicSixteenColours) {
  // The system-colour mapping recognises black, the two greys and white.
  const uint32_t classic[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  for (UINT id : {128, 135}) {
    std::vector<uint8_t> b = ResourceData(RT_BITMAP, id);
    // A 40-byte header and 16 palette entries of 4 bytes each must be present before they are
    // read.
    ASSERT_GE(b.size(), 40u + 64u) << id;
    uint32_t headerSize = DwordAt(b, 0);
    EXPECT_EQ(WordAt(b, 14), 4) << "bits per pixel of " << id;
    for (int i = 0; i < 16; ++i) {
      size_t at = headerSize + 4 * static_cast<size_t>(i);
      // A palette entry is stored as blue, green, red and a spare byte. Bytes 00 00 80 00 become
      // 0x800000, the form used in the table above.
      uint32_t rgb = (b[at + 2] << 16) | (b[at + 1] << 8) | b[at];
      EXPECT_EQ(rgb, classic[i]) << "colour " << i << " of " << id;
    }
  }
}
