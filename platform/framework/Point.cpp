/*
 * Forwards to CRect's operators on a copy, leaving *lpRect unchanged.
 */
#include "framework/Point.h"

#include "framework/Rect.h"

CRect CPoint::operator+(const RECT* lpRect) const { return CRect(lpRect) + *this; }

CRect CPoint::operator-(const RECT* lpRect) const { return CRect(lpRect) - *this; }
