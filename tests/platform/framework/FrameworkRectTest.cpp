// CRect, CPoint and CSize arithmetic.
#include <gtest/gtest.h>

#include "framework/Point.h"
#include "framework/Rect.h"
#include "framework/Size.h"

namespace {

// Checks CRect, CPoint and CSize against coordinates worked out by hand. Tables cover
// intersection, union and subtraction, where the return value says whether any area is left; the
// other tests carry one rectangle through a chain of edits, so each expected value depends on the
// steps before it. This helper compares edge by edge, which makes a failure name the wrong side.
void ExpectRect(const RECT& r, LONG l, LONG t, LONG rt, LONG b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rt);
  EXPECT_EQ(r.bottom, b);
}

TEST(FrameworkRectTest, CombiningRectangles) {
  struct Case {
    CRect a, b;
    BOOL bIntersect;
    CRect intersection;
    BOOL bUnion;
    CRect unionRect;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, TRUE, {0, 0, 15, 15}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {}, TRUE, {0, 0, 20, 10}},  // edges touch
      {{0, 0, 10, 10}, {2, 2, 4, 4}, TRUE, {2, 2, 4, 4}, TRUE, {0, 0, 10, 10}},
      {{0, 0, 10, 10}, {3, 3, 3, 8}, FALSE, {}, TRUE, {0, 0, 10, 10}},  // empty b is ignored
      {{5, 5, 5, 5}, {1, 1, 1, 9}, FALSE, {}, FALSE, {}},
      {{-10, -10, -5, -5}, {-7, -20, 0, -6}, TRUE, {-7, -10, -5, -6}, TRUE, {-10, -20, 0, -5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.a.left << "," << c.a.top << " & " << c.b.left << "," << c.b.top);
    // Starts with unrelated values to show that a FALSE result still overwrites the target with an
    // empty rectangle.
    CRect r(1, 2, 3, 4);
    EXPECT_EQ(r.IntersectRect(c.a, c.b), c.bIntersect);
    EXPECT_TRUE(r == c.intersection);
    EXPECT_EQ(r.UnionRect(c.a, c.b), c.bUnion);
    EXPECT_TRUE(r == c.unionRect);
    EXPECT_TRUE((c.a & c.b) == c.intersection);
    EXPECT_TRUE((c.a | c.b) == c.unionRect);
  }
  CRect r(0, 0, 10, 10);
  // Takes the larger left and top and the smaller right and bottom: left max(0, 5) = 5, top max(0,
  // -5) = 0, right min(10, 20) = 10, bottom min(10, 5) = 5.
  r &= CRect(5, -5, 20, 5);
  ExpectRect(r, 5, 0, 10, 5);
  r |= CRect(0, 0, 1, 1);
  ExpectRect(r, 0, 0, 10, 5);
}

// A cut shortens the rectangle only if it spans the full width or height and also reaches an edge.
// Anything else would leave a shape that isn't a rectangle, so the first operand comes back whole.
// The result is FALSE only when nothing remains.
TEST(FrameworkRectTest, SubtractLeavesARectangleOnlyForFullCuts) {
  struct Case {
    CRect a, b;
    BOOL bResult;
    CRect result;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {0, 0, 10, 4}, TRUE, {0, 4, 10, 10}},     // top strip
      {{0, 0, 10, 10}, {-5, 6, 15, 20}, TRUE, {0, 0, 10, 6}},    // bottom strip
      {{0, 0, 10, 10}, {-1, -1, 3, 11}, TRUE, {3, 0, 10, 10}},   // left strip
      {{0, 0, 10, 10}, {7, 0, 10, 10}, TRUE, {0, 0, 7, 10}},     // right strip
      {{0, 0, 10, 10}, {2, 2, 5, 5}, TRUE, {0, 0, 10, 10}},      // a hole: unchanged
      {{0, 0, 10, 10}, {0, 3, 10, 6}, TRUE, {0, 0, 10, 10}},     // a band: unchanged
      {{0, 0, 10, 10}, {20, 20, 30, 30}, TRUE, {0, 0, 10, 10}},  // apart
      {{0, 0, 10, 10}, {-1, -1, 11, 11}, FALSE, {}},             // covered
      {{0, 0, 0, 10}, {20, 20, 30, 30}, FALSE, {}},              // empty to begin with
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.b.left << "," << c.b.top << "," << c.b.right << "," << c.b.bottom);
    CRect r;
    EXPECT_EQ(r.SubtractRect(c.a, c.b), c.bResult);
    EXPECT_TRUE(r == c.result);
  }
}

TEST(FrameworkRectTest, InflatingDeflatingAndMoving) {
  CRect r(10, 20, 30, 40);
  r.InflateRect(1, 2);
  ExpectRect(r, 9, 18, 31, 42);
  r.InflateRect(CSize(1, 1));
  ExpectRect(r, 8, 17, 32, 43);
  // Four arguments move each side outwards by its own amount: 8-1 = 7, 17-2 = 15, 32+3 = 35, 43+4
  // = 47.
  r.InflateRect(1, 2, 3, 4);
  ExpectRect(r, 7, 15, 35, 47);
  // Used as four margins, one for each side, and not as a position.
  CRect by(1, 1, 1, 1);
  r.DeflateRect(&by);
  ExpectRect(r, 8, 16, 34, 46);
  r.DeflateRect(CSize(2, 2));
  r.DeflateRect(1, 1, 1, 1);
  // The three deflations add up to 4 on every side: 8+4 = 12, 16+4 = 20, 34-4 = 30, 46-4 = 42.
  r.DeflateRect(1, 1);
  ExpectRect(r, 12, 20, 30, 42);
  r.OffsetRect(-2, 3);
  r.OffsetRect(CPoint(1, 1));
  // The three moves cancel out: -2+1+1 = 0 across and 3+1-4 = 0 down.
  r.OffsetRect(CSize(1, -4));
  ExpectRect(r, 12, 20, 30, 42);
  r += CPoint(5, 5);
  r -= CSize(5, 5);
  // With a rectangle pointer, += pushes the sides outwards and -= pulls them in, whereas a point
  // or size moves the whole rectangle.
  r += &by;
  ExpectRect(r, 11, 19, 31, 43);
  r -= &by;
  ExpectRect(r + CPoint(1, 2) - CSize(1, 2), 12, 20, 30, 42);
  ExpectRect(r + &by, 11, 19, 31, 43);
  ExpectRect(r - &by, 13, 21, 29, 41);
  RECT raw = by;
  const RECT constRaw = by;
  ExpectRect(r - &raw, 13, 21, 29, 41);
  ExpectRect(r - &constRaw, 13, 21, 29, 41);

  // Right lies before left and bottom before top, which counts as empty until NormalizeRect swaps
  // each pair.
  CRect flipped(30, 40, 10, 20);
  EXPECT_TRUE(flipped.IsRectEmpty());
  flipped.NormalizeRect();
  ExpectRect(flipped, 10, 20, 30, 40);
}

TEST(FrameworkRectTest, MeasuresAndCorners) {
  CRect r(CPoint(10, 20), CSize(31, 40));
  ExpectRect(r, 10, 20, 41, 60);
  EXPECT_EQ(r.Width(), 31);
  EXPECT_EQ(r.Height(), 40);
  EXPECT_TRUE(r.Size() == CSize(31, 40));
  // Halves are dropped: (10+41)/2 gives 25, and (20+60)/2 gives 40.
  EXPECT_TRUE(r.CenterPoint() == CPoint(25, 40));
  // TopLeft and BottomRight return references into the rectangle, so assigning to them moves its
  // corners.
  r.TopLeft() = CPoint(0, 0);
  r.BottomRight().x = 5;
  ExpectRect(r, 0, 0, 5, 60);
  EXPECT_TRUE(CRect(CPoint(1, 2), CPoint(3, 4)) == CRect(1, 2, 3, 4));

  EXPECT_TRUE(r.PtInRect(CPoint(0, 0)));
  // Left and top edges belong to the rectangle, right and bottom don't. With right 5 and bottom
  // 60, the last point inside is (4, 59).
  EXPECT_TRUE(r.PtInRect(CPoint(4, 59)));
  EXPECT_FALSE(r.PtInRect(CPoint(5, 10)));
  EXPECT_FALSE(r.PtInRect(CPoint(2, 60)));
  EXPECT_FALSE(r.PtInRect(CPoint(-1, 3)));

  EXPECT_TRUE(CRect().IsRectNull());
  EXPECT_TRUE(CRect().IsRectEmpty());
  // Null means that all four coordinates are zero; empty only means that there is no area.
  EXPECT_FALSE(CRect(1, 1, 1, 1).IsRectNull());
  EXPECT_TRUE(CRect(1, 1, 1, 1).IsRectEmpty());
  r.SetRectEmpty();
  EXPECT_TRUE(r.IsRectNull());
  r.SetRect(1, 2, 3, 4);
  RECT raw = r;
  EXPECT_TRUE(r.EqualRect(&raw));
  LPRECT p = r;
  EXPECT_EQ(p, static_cast<RECT*>(&r));
  CRect copy;
  copy.CopyRect(r);
  EXPECT_TRUE(copy == r);
  EXPECT_FALSE(copy != r);
}

TEST(FrameworkRectTest, PointsAndSizes) {
  CPoint pt(3, 4);
  pt += CSize(1, 1);
  pt -= CPoint(2, 2);
  EXPECT_TRUE(pt == CPoint(2, 3));
  EXPECT_TRUE(pt - CPoint(1, 1) == CSize(1, 2));
  EXPECT_TRUE(pt + CSize(1, 1) == CPoint(3, 4));
  EXPECT_TRUE(-pt == CPoint(-2, -3));
  pt.Offset(1, 1);
  EXPECT_TRUE(pt == CPoint(3, 4));
  // Mouse messages pack signed coordinates.
  EXPECT_TRUE(CPoint(static_cast<DWORD>(MAKELONG(-5, 7))) == CPoint(-5, 7));
  // The low word is the first coordinate and the high word the second, each sign-extended, so a
  // packed -1 doesn't turn into 65535.
  EXPECT_TRUE(CSize(static_cast<DWORD>(MAKELONG(3, -1))) == CSize(3, -1));

  CSize sz(10, 20);
  sz += CSize(1, 2);
  sz -= CSize(1, 2);
  EXPECT_TRUE(sz == CSize(10, 20));
  EXPECT_TRUE(sz + CSize(1, 1) != sz);
  EXPECT_TRUE(-sz == CSize(-10, -20));
  EXPECT_TRUE(sz + CPoint(1, 1) == CPoint(11, 21));
  CRect r(0, 0, 5, 5);
  ExpectRect(CPoint(1, 2) + &r, 1, 2, 6, 7);
  // The rectangle is moved by the negated size, despite the order of the operands: 0-10 = -10,
  // 0-20 = -20, 5-10 = -5, 5-20 = -15.
  ExpectRect(sz - &r, -10, -20, -5, -15);
}

}  // namespace
