// The icons and the 256-colour strips.
#include <gtest/gtest.h>

#include <vector>

#include "ResourceData.h"

namespace {

uint16_t WordAt(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t DwordAt(const std::vector<uint8_t>& b, size_t at) {
  return WordAt(b, at) | (static_cast<uint32_t>(WordAt(b, at + 2)) << 16);
}

struct Size {
  LONG width = 0;
  LONG height = 0;
  bool operator==(const Size&) const = default;
};

Size BitmapSize(HBITMAP bitmap) {
  BITMAP bm{};
  if (!bitmap || GetObjectA(bitmap, sizeof bm, &bm) != sizeof bm) return {};
  return {bm.bmWidth, bm.bmHeight};
}

// The colour image's size of the icon LoadImage picks for a wanted size.
Size LoadedIconSize(UINT id, int want) {
  auto icon = static_cast<HICON>(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(id), IMAGE_ICON, want, want, 0));
  if (!icon) return {};
  ICONINFO info{};
  Size size;
  if (GetIconInfo(icon, &info)) {
    size = BitmapSize(info.hbmColor);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
  DestroyIcon(icon);
  return size;
}

}  // namespace

TEST(AppImages, IconsHoldSmallAndLargeImages) {
  for (UINT id : {128u, 129u, 137u}) {
    std::vector<uint8_t> group = ResourceData(RT_GROUP_ICON, id);
    ASSERT_GE(group.size(), 6u) << id;
    EXPECT_EQ(WordAt(group, 2), 1) << id;
    ASSERT_EQ(WordAt(group, 4), 2) << id;
    ASSERT_EQ(group.size(), 6u + 2 * 14u) << id;
    for (size_t i = 0; i < 2; ++i) {
      size_t e = 6 + 14 * i;
      uint8_t side = i == 0 ? 16 : 32;
      EXPECT_EQ(group[e], side) << id;
      EXPECT_EQ(group[e + 1], side) << id;
      std::vector<uint8_t> image = ResourceData(RT_ICON, WordAt(group, e + 12));
      ASSERT_EQ(image.size(), DwordAt(group, e + 8)) << id;
      // The image's own header: the height counts colour and mask.
      ASSERT_GE(image.size(), 40u) << id;
      EXPECT_EQ(DwordAt(image, 4), side) << id;
      EXPECT_EQ(DwordAt(image, 8), 2u * side) << id;
    }
    EXPECT_EQ(LoadedIconSize(id, 16), (Size{16, 16})) << id;
    EXPECT_EQ(LoadedIconSize(id, 32), (Size{32, 32})) << id;
  }
}

TEST(AppImages, IconsOfTheFrameAndTheDocumentDiffer) {
  EXPECT_NE(ResourceData(RT_ICON, WordAt(ResourceData(RT_GROUP_ICON, 128), 6 + 14 + 12)),
            ResourceData(RT_ICON, WordAt(ResourceData(RT_GROUP_ICON, 129), 6 + 14 + 12)));
}

TEST(AppImages, StripsAreTenImagesInTwoHundredAndFiftySixColours) {
  for (UINT id : {142u, 143u}) {
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(id));
    EXPECT_EQ(BitmapSize(bitmap), (Size{160, 16})) << id;
    DeleteObject(bitmap);
    std::vector<uint8_t> dib = ResourceData(RT_BITMAP, id);
    ASSERT_GE(dib.size(), 40u) << id;
    EXPECT_EQ(WordAt(dib, 14), 8) << "bits per pixel of " << id;
    uint32_t used = DwordAt(dib, 32);
    EXPECT_TRUE(used == 0 || used == 256) << id;
  }
}
