// A SIZE with arithmetic.
#pragma once

#include "base/wintypes.h"

// Forward declarations are enough for operators that are only declared here; Size.cpp includes the
// full classes where it defines them.
class CPoint;
class CRect;

class CSize : public tagSIZE {
 public:
  // A default CSize is 0 by 0, whereas a plain local SIZE starts uninitialized.
  CSize() : tagSIZE{0, 0} {}
  CSize(int initCX, int initCY) : tagSIZE{initCX, initCY} {}
  CSize(SIZE initSize) : tagSIZE(initSize) {}
  // x becomes cx and y becomes cy.
  CSize(POINT initPt) : tagSIZE{initPt.x, initPt.y} {}
  // cx in the low word, cy in the high word, both signed.
  CSize(DWORD dwSize)
      : tagSIZE{static_cast<SHORT>(LOWORD(dwSize)), static_cast<SHORT>(HIWORD(dwSize))} {}

  BOOL operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
  BOOL operator!=(SIZE size) const { return !(*this == size); }
  // Returns nothing, so the compound forms cannot be chained.
  void operator+=(SIZE size) {
    cx += size.cx;
    cy += size.cy;
  }
  void operator-=(SIZE size) {
    cx -= size.cx;
    cy -= size.cy;
  }

  CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
  CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
  // Both parts change sign: (3, -4) becomes (-3, 4).
  CSize operator-() const { return CSize(-cx, -cy); }
  CPoint operator+(POINT point) const;
  CPoint operator-(POINT point) const;
  CRect operator+(const RECT* lpRect) const;
  CRect operator-(const RECT* lpRect) const;
};
