/*
 * Combines a size with points and rectangles; these operators need the complete CPoint and CRect
 * types, which the header only declares.
 */
#include "framework/Size.h"

#include "framework/Point.h"
#include "framework/Rect.h"

CPoint CSize::operator+(POINT point) const { return CPoint(cx + point.x, cy + point.y); }

CPoint CSize::operator-(POINT point) const { return CPoint(cx - point.x, cy - point.y); }

CRect CSize::operator+(const RECT* lpRect) const { return CRect(lpRect) + *this; }

CRect CSize::operator-(const RECT* lpRect) const { return CRect(lpRect) - *this; }
