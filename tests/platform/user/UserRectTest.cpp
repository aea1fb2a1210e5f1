/*
 * Checks the rectangle functions of user/winuser.h against results worked out by hand: which
 * points lie inside, what counts as empty, setting and moving edges, intersection, union and
 * subtraction. Most tests walk a table of inputs and expected outputs. Outputs start from a junk
 * value, so a function that returns the right answer but leaves its result unwritten still fails.
 * No window or message queue is needed, and the tests share nothing that changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/wintypes.h"

#include "user/winuser.h"

namespace {

// Compares the fields directly because EqualRect is itself under test below.
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT& r) {
  return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + "}";
}

// Differs from each result expected below, the zero rectangle included, so an output left
// untouched cannot pass for a correct one.
const RECT kJunk{-7, -7, -7, -7};

}  // namespace

TEST(UserRect, PtInRectExcludesRightAndBottomEdges) {
  RECT r{10, 20, 30, 40};
  struct Case {
    POINT pt;
    BOOL in;
  } cases[] = {
      {{10, 20}, TRUE}, {{29, 39}, TRUE},  {{30, 20}, FALSE}, {{10, 40}, FALSE},
      {{9, 25}, FALSE}, {{15, 19}, FALSE}, {{29, 40}, FALSE}, {{30, 39}, FALSE},
  };
  for (const Case& c : cases) EXPECT_EQ(PtInRect(&r, c.pt), c.in) << c.pt.x << "," << c.pt.y;
  // With left and right both 5, x = 5 passes the left edge but not the right one, so a rectangle
  // without width holds no point, not even its own corner.
  RECT empty{5, 5, 5, 10};
  EXPECT_FALSE(PtInRect(&empty, POINT{5, 5}));
  EXPECT_FALSE(PtInRect(nullptr, POINT{0, 0}));
}

TEST(UserRect, EmptinessCountsZeroAndInvertedSizes) {
  struct Case {
    RECT r;
    BOOL empty;
  } cases[] = {
      {{0, 0, 1, 1}, FALSE}, {{0, 0, 0, 5}, TRUE}, {{0, 0, 5, 0}, TRUE},
      {{5, 0, 0, 5}, TRUE},  {{0, 5, 5, 0}, TRUE}, {{-3, -3, -1, -1}, FALSE},
  };
  // One size of zero or less is enough: {5,0,0,5} is 5 high but -5 wide. Negative coordinates
  // alone do not matter, as {-3,-3,-1,-1} is 2 by 2.
  for (const Case& c : cases) EXPECT_EQ(IsRectEmpty(&c.r), c.empty) << Show(c.r);
  EXPECT_TRUE(IsRectEmpty(nullptr));
}

TEST(UserRect, SettersAndMovesChangeEveryEdge) {
  RECT r = kJunk;
  ASSERT_TRUE(SetRect(&r, 1, 2, 3, 4));
  EXPECT_TRUE(Same(r, RECT{1, 2, 3, 4}));
  ASSERT_TRUE(OffsetRect(&r, 10, -20));
  EXPECT_TRUE(Same(r, RECT{11, -18, 13, -16}));
  ASSERT_TRUE(InflateRect(&r, 2, 3));
  EXPECT_TRUE(Same(r, RECT{9, -21, 15, -13}));
  // Shrinking past zero is not clamped: the 6 by 8 rectangle loses 8 and 10, so its edges cross
  // and the size becomes -2 by -2.
  ASSERT_TRUE(InflateRect(&r, -4, -5));
  EXPECT_TRUE(Same(r, RECT{13, -16, 11, -18}));
  EXPECT_TRUE(IsRectEmpty(&r));

  RECT copy = kJunk;
  ASSERT_TRUE(CopyRect(&copy, &r));
  EXPECT_TRUE(EqualRect(&copy, &r));
  copy.bottom++;
  EXPECT_FALSE(EqualRect(&copy, &r));
  ASSERT_TRUE(SetRectEmpty(&copy));
  EXPECT_TRUE(Same(copy, RECT{0, 0, 0, 0}));

  EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
  EXPECT_FALSE(SetRectEmpty(nullptr));
  EXPECT_FALSE(CopyRect(nullptr, &r));
  EXPECT_FALSE(CopyRect(&copy, nullptr));
  EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
  EXPECT_FALSE(InflateRect(nullptr, 1, 1));
  EXPECT_FALSE(EqualRect(&r, nullptr));
  // Two null pointers do not count as equal; a null argument is a failure.
  EXPECT_FALSE(EqualRect(nullptr, nullptr));
}

TEST(UserRect, IntersectAndUnionTable) {
  struct Case {
    RECT a, b;
    BOOL intersects;
    RECT intersection;
    BOOL unites;
    RECT unionRect;
  } cases[] = {
      // overlapping
      {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, TRUE, {0, 0, 15, 15}},
      // one inside the other
      {{0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}, TRUE, {0, 0, 10, 10}},
      // touching edges share no pixel
      {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 20, 10}},
      // apart
      {{0, 0, 5, 5}, {20, 20, 30, 30}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 30, 30}},
      // an empty one does not widen the union, even when far away
      {{0, 0, 5, 5}, {100, 100, 100, 200}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 5, 5}},
      {{50, 50, 40, 60}, {1, 2, 3, 4}, FALSE, {0, 0, 0, 0}, TRUE, {1, 2, 3, 4}},
      // both empty
      {{0, 0, 0, 0}, {3, 3, 3, 9}, FALSE, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}},
  };
  // Both functions run with the operands in either order, and out goes back to junk before each
  // call so that the previous result cannot satisfy the next check.
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.a) + " with " + Show(c.b));
    RECT out = kJunk;
    EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.intersects);
    EXPECT_TRUE(Same(out, c.intersection)) << Show(out);
    out = kJunk;
    EXPECT_EQ(IntersectRect(&out, &c.b, &c.a), c.intersects);
    EXPECT_TRUE(Same(out, c.intersection)) << Show(out);
    out = kJunk;
    EXPECT_EQ(UnionRect(&out, &c.a, &c.b), c.unites);
    EXPECT_TRUE(Same(out, c.unionRect)) << Show(out);
    out = kJunk;
    EXPECT_EQ(UnionRect(&out, &c.b, &c.a), c.unites);
    EXPECT_TRUE(Same(out, c.unionRect)) << Show(out);
  }
}

TEST(UserRect, IntersectAndUnionInPlace) {
  RECT a{0, 0, 10, 10};
  RECT b{5, -5, 20, 5};
  // The output may be one of the inputs, so the edges have to be read before they are overwritten.
  // Here left is max(0, 5) = 5, top max(0, -5) = 0, right min(10, 20) = 10 and bottom min(10, 5) =
  // 5. The new a lies within b, so the union below leaves b as it was.
  ASSERT_TRUE(IntersectRect(&a, &a, &b));
  EXPECT_TRUE(Same(a, RECT{5, 0, 10, 5}));
  ASSERT_TRUE(UnionRect(&b, &b, &a));
  EXPECT_TRUE(Same(b, RECT{5, -5, 20, 5}));
  EXPECT_FALSE(IntersectRect(nullptr, &a, &b));
  EXPECT_FALSE(IntersectRect(&a, nullptr, &b));
  EXPECT_FALSE(UnionRect(&a, &b, nullptr));
}

TEST(UserRect, SubtractOnlyCutsWholeSides) {
  // The result is a single rectangle, so a cut happens only when b spans the full width or height
  // of a and reaches one of its sides. {-10,-10,30,60} covers y from 0 to 50 and moves the left
  // edge to 30; a band, notch or hole would leave a shape that is no rectangle, and a comes back
  // whole.
  const RECT a{0, 0, 100, 50};
  struct Case {
    RECT b;
    BOOL ok;
    RECT result;
  } cases[] = {
      {{-10, -10, 30, 60}, TRUE, {30, 0, 100, 50}},   // left side
      {{70, 0, 100, 50}, TRUE, {0, 0, 70, 50}},       // right side, exact edges
      {{-5, -5, 105, 20}, TRUE, {0, 20, 100, 50}},    // top
      {{0, 40, 100, 90}, TRUE, {0, 0, 100, 40}},      // bottom
      {{40, -1, 60, 51}, TRUE, {0, 0, 100, 50}},      // a vertical band through the middle
      {{-1, 10, 30, 20}, TRUE, {0, 0, 100, 50}},      // a notch in the left side
      {{10, 10, 20, 20}, TRUE, {0, 0, 100, 50}},      // a hole
      {{200, 200, 300, 300}, TRUE, {0, 0, 100, 50}},  // apart
      {{0, 0, 0, 0}, TRUE, {0, 0, 100, 50}},          // empty
      {{-1, -1, 101, 51}, FALSE, {0, 0, 0, 0}},       // everything
      {{0, 0, 100, 50}, FALSE, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    RECT out = kJunk;
    EXPECT_EQ(SubtractRect(&out, &a, &c.b), c.ok) << Show(c.b);
    EXPECT_TRUE(Same(out, c.result)) << Show(c.b) << " gave " << Show(out);
  }
  RECT empty{5, 5, 5, 5};
  RECT out = kJunk;
  // Nothing is left of an empty source, which gives FALSE and a zeroed output, the same as when b
  // covers everything.
  EXPECT_FALSE(SubtractRect(&out, &empty, &a));
  EXPECT_TRUE(Same(out, RECT{0, 0, 0, 0}));
  EXPECT_FALSE(SubtractRect(nullptr, &a, &a));
  EXPECT_FALSE(SubtractRect(&out, &a, nullptr));
}
