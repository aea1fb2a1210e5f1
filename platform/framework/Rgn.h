// A region.
#pragma once

#include "framework/GdiObject.h"

// Starts without a region of its own making: call one of the Create methods before combining,
// moving or testing.
class CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)

 public:
  CRgn() = default;

  static CRgn* FromHandle(HRGN hRgn);
  // The handle is lent, and the object still holds it afterwards.
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }

  BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
  BOOL CreateRectRgnIndirect(LPCRECT lpRect);
  BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2);
  BOOL CreatePolygonRgn(LPPOINT lpPoints, int nCount, int nMode);
  // Reshapes the existing region into a rectangle, keeping the same handle, where CreateRectRgn
  // makes a new one.
  void SetRectRgn(int x1, int y1, int x2, int y2);
  void SetRectRgn(LPCRECT lpRect);
  // NULLREGION, SIMPLEREGION, COMPLEXREGION or ERROR, as CombineRgn answers.
  int CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode);
  int CopyRgn(CRgn* pRgnSrc);
  BOOL EqualRgn(CRgn* pRgn) const;
  int OffsetRgn(int x, int y);
  int OffsetRgn(POINT point);
  // Fills lpRect with the bounding box and returns the kind of region.
  int GetRgnBox(LPRECT lpRect) const;
  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(POINT point) const;
  BOOL RectInRegion(LPCRECT lpRect) const;
};
