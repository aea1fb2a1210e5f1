/*
 * Checks region arithmetic by testing single points and by summing the areas of the rectangles a
 * region is made of.
 */
#include <gtest/gtest.h>

#include "seam/Region.h"

using gfx::Region;

TEST(Region, SubtractLeavesTheFrameAroundAHole) {
  Region r(RECT{0, 0, 10, 10});
  r.Subtract(RECT{2, 2, 8, 8});
  EXPECT_FALSE(r.Contains(5, 5));
  EXPECT_TRUE(r.Contains(0, 0));
  EXPECT_TRUE(r.Contains(9, 9));
  // Right and bottom edges are exclusive: the hole covers 2 to 7, so 1 and 8 are still inside the
  // region.
  EXPECT_TRUE(r.Contains(1, 5));
  EXPECT_TRUE(r.Contains(8, 5));
  int area = 0;
  for (const RECT& q : r.Rects()) area += (q.right - q.left) * (q.bottom - q.top);
  EXPECT_EQ(area, 100 - 36);
}

TEST(Region, UnionOfOverlappingRectanglesCountsEachPointOnce) {
  Region r(RECT{0, 0, 10, 10});
  r.Add(RECT{5, 5, 15, 15});
  int area = 0;
  for (const RECT& q : r.Rects()) area += (q.right - q.left) * (q.bottom - q.top);
  // 100 + 100 less the shared 5 by 5 = 175; overlapping rectangles in the list would give more.
  EXPECT_EQ(area, 175);
  RECT b = r.Bounds();
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.bottom, 15);
  Region x(RECT{0, 0, 10, 10});
  x.Xor(Region(RECT{5, 5, 15, 15}));
  EXPECT_FALSE(x.Contains(7, 7));
  EXPECT_TRUE(x.Contains(12, 12));
  EXPECT_TRUE(x.Contains(2, 2));
}
