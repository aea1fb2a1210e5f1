/*
 * Wraps the GDI region functions in methods of the same names. The creating methods hand a new
 * handle to Attach and return its answer; the others work on the handle already held in m_hObject.
 * The leading :: is needed throughout, since a plain call would find the member instead of the GDI
 * function.
 */
#include "framework/Rgn.h"

IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {

// Lets a null CRgn pointer pass to GDI as a null handle instead of being dereferenced.
HRGN HandleOf(const CRgn* pRgn) {
  return pRgn != nullptr ? static_cast<HRGN>(pRgn->m_hObject) : nullptr;
}

}  // namespace

// The cast is unchecked, so hRgn has to be a region handle.
CRgn* CRgn::FromHandle(HRGN hRgn) { return static_cast<CRgn*>(CGdiObject::FromHandle(hRgn)); }

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) {
  return Attach(::CreateRectRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2) {
  return Attach(::CreateEllipticRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreatePolygonRgn(LPPOINT lpPoints, int nCount, int nMode) {
  return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode));
}

void CRgn::SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn(HandleOf(this), x1, y1, x2, y2); }

void CRgn::SetRectRgn(LPCRECT lpRect) {
  ::SetRectRgn(HandleOf(this), lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

// GDI writes the result into the region this object already holds; it does not create one, so a
// Create call has to come first.
int CRgn::CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode) {
  return ::CombineRgn(HandleOf(this), HandleOf(pRgn1), HandleOf(pRgn2), nCombineMode);
}

int CRgn::CopyRgn(CRgn* pRgnSrc) {
  // RGN_COPY uses just the first source, so the second is null.
  return ::CombineRgn(HandleOf(this), HandleOf(pRgnSrc), nullptr, RGN_COPY);
}

BOOL CRgn::EqualRgn(CRgn* pRgn) const { return ::EqualRgn(HandleOf(this), HandleOf(pRgn)); }

int CRgn::OffsetRgn(int x, int y) { return ::OffsetRgn(HandleOf(this), x, y); }

int CRgn::OffsetRgn(POINT point) { return ::OffsetRgn(HandleOf(this), point.x, point.y); }

int CRgn::GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox(HandleOf(this), lpRect); }

BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(HandleOf(this), x, y); }

BOOL CRgn::PtInRegion(POINT point) const { return ::PtInRegion(HandleOf(this), point.x, point.y); }

BOOL CRgn::RectInRegion(LPCRECT lpRect) const { return ::RectInRegion(HandleOf(this), lpRect); }
