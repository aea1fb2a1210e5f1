/*
 * Computes normalised, intersected, united and subtracted rectangles, and the operators that
 * return a new CRect. The set operations work out their result before they write to this object,
 * so an argument may be the object itself, as in operator&= and operator|=. An empty result is
 * stored as the null rectangle and reported as FALSE.
 */
#include "framework/Rect.h"

namespace {

// Inverted sides count as empty too, so a rectangle dragged backwards needs NormalizeRect before
// the set operations.
bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

}  // namespace

void CRect::NormalizeRect() {
  if (left > right) {
    LONG t = left;
    left = right;
    right = t;
  }
  if (top > bottom) {
    LONG t = top;
    top = bottom;
    bottom = t;
  }
}

BOOL CRect::IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) {
  RECT r = {lpRect1->left > lpRect2->left ? lpRect1->left : lpRect2->left,
            lpRect1->top > lpRect2->top ? lpRect1->top : lpRect2->top,
            lpRect1->right < lpRect2->right ? lpRect1->right : lpRect2->right,
            lpRect1->bottom < lpRect2->bottom ? lpRect1->bottom : lpRect2->bottom};
  // The inputs are tested as well as r, because an empty input means no overlap whatever its
  // coordinates.
  if (IsEmpty(*lpRect1) || IsEmpty(*lpRect2) || IsEmpty(r)) {
    SetRectEmpty();
    return FALSE;
  }
  CopyRect(&r);
  return TRUE;
}

BOOL CRect::UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) {
  bool bEmpty1 = IsEmpty(*lpRect1);
  bool bEmpty2 = IsEmpty(*lpRect2);
  if (bEmpty1 && bEmpty2) {
    SetRectEmpty();
    return FALSE;
  }
  // An empty rectangle adds nothing; taking its sides into the minimum and maximum would stretch
  // the union towards its position, for instance to the origin for a null one.
  if (bEmpty1) {
    CopyRect(lpRect2);
  } else if (bEmpty2) {
    CopyRect(lpRect1);
  } else {
    RECT r = {lpRect1->left < lpRect2->left ? lpRect1->left : lpRect2->left,
              lpRect1->top < lpRect2->top ? lpRect1->top : lpRect2->top,
              lpRect1->right > lpRect2->right ? lpRect1->right : lpRect2->right,
              lpRect1->bottom > lpRect2->bottom ? lpRect1->bottom : lpRect2->bottom};
    CopyRect(&r);
  }
  return TRUE;
}

BOOL CRect::SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2) {
  RECT r = *lpRectSrc1;
  CRect overlap;
  if (!IsEmpty(r) && overlap.IntersectRect(&r, lpRectSrc2)) {
    // Only a cut across the whole width or height leaves a rectangle.
    if (overlap.left <= r.left && overlap.right >= r.right) {
      // Taking {0,0,10,4} from {0,0,10,10} leaves {0,4,10,10}. A strip that touches neither edge
      // leaves r whole, and a full cover moves r.top down to r.bottom, which the test below finds
      // empty.
      if (overlap.top <= r.top)
        r.top = overlap.bottom;
      else if (overlap.bottom >= r.bottom)
        r.bottom = overlap.top;
    } else if (overlap.top <= r.top && overlap.bottom >= r.bottom) {
      if (overlap.left <= r.left)
        r.left = overlap.right;
      else if (overlap.right >= r.right)
        r.right = overlap.left;
    }
  }
  if (IsEmpty(r)) {
    SetRectEmpty();
    return FALSE;
  }
  CopyRect(&r);
  return TRUE;
}

CRect CRect::operator+(POINT point) const {
  CRect rect(*this);
  rect.OffsetRect(point);
  return rect;
}

CRect CRect::operator+(SIZE size) const {
  CRect rect(*this);
  rect.OffsetRect(size);
  return rect;
}

// Each member of lpRect is the distance for its own side, not a coordinate: {10,10,20,20} +
// {1,2,3,4} gives {9,8,23,24}.
CRect CRect::operator+(LPCRECT lpRect) const {
  CRect rect(*this);
  rect.InflateRect(lpRect);
  return rect;
}

CRect CRect::operator-(POINT point) const {
  CRect rect(*this);
  rect.OffsetRect(-point.x, -point.y);
  return rect;
}

CRect CRect::operator-(SIZE size) const {
  CRect rect(*this);
  rect.OffsetRect(-size.cx, -size.cy);
  return rect;
}

CRect CRect::operator-(LPCRECT lpRect) const {
  CRect rect(*this);
  rect.DeflateRect(lpRect);
  return rect;
}

CRect CRect::operator&(const RECT& rect2) const {
  CRect rect;
  rect.IntersectRect(this, &rect2);
  return rect;
}

CRect CRect::operator|(const RECT& rect2) const {
  CRect rect;
  rect.UnionRect(this, &rect2);
  return rect;
}
