/*
 * Wraps a GDI device context: calls are passed on to Win32 with the handle the object holds. A
 * handle map kept per thread ties handles to objects, and Attach, Detach and FromHandle must all
 * go through it so that they agree on which object stands for a handle. Output and state changes
 * go to m_hDC, while colour, mapping and text queries go to m_hAttribDC; Attach and Detach keep
 * the two equal. Framework objects passed in are reduced to raw handles by HandleOf, and what GDI
 * hands back becomes a framework object through CGdiObject::FromHandle. Solid fills, 3D borders
 * and the inverted drag outline are built on top of these thin calls.
 */
#include "framework/DC.h"

#include <mutex>

#include "framework/HandleMap.h"
#include "framework/ThreadState.h"
#include "framework/Wnd.h"

IMPLEMENT_DYNCREATE(CDC, CObject)

namespace {

// Makes the wrapper the map hands out for a handle that has no CDC of its own. The handles are set
// directly because Attach would register the wrapper as the permanent owner.
CObject* MakeTempDC(HANDLE h) {
  CDC* pDC = new CDC;
  pDC->m_hDC = pDC->m_hAttribDC = static_cast<HDC>(h);
  return pDC;
}

// The handles are cleared before the delete; otherwise ~CDC would call DeleteDC on a DC that
// belongs to somebody else.
void FreeTempDC(CObject* pObject) {
  CDC* pDC = static_cast<CDC*>(pObject);
  pDC->m_hDC = pDC->m_hAttribDC = nullptr;
  delete pDC;
}

// Lets a null object stand for a null handle, which GDI gives a meaning of its own in some calls,
// such as removing the clip region.
HGDIOBJ HandleOf(const CGdiObject* pObject) {
  return pObject != nullptr ? pObject->m_hObject : nullptr;
}

}  // namespace

// The map hangs on the thread state and is made at the first call with bCreate set; without it a
// thread that has no map gets null. A CDC attached on one thread is therefore not found through
// the map of another.
CHandleMap* AfxMapHDC(BOOL bCreate) {
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  if (pState->m_pmapHDC == nullptr && bCreate)
    pState->m_pmapHDC = new CHandleMap(MakeTempDC, FreeTempDC);
  return pState->m_pmapHDC;
}

CDC::CDC() : m_hDC(nullptr), m_hAttribDC(nullptr) {}

// Deletes whatever DC is still held, so a DC that must be given back in another way, such as one
// from GetDC, has to be detached first. Detach runs before ::DeleteDC, so the map entry is gone by
// the time GDI may reuse the handle value.
CDC::~CDC() {
  if (m_hDC != nullptr) ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC hDC) { return static_cast<CDC*>(AfxMapHDC(TRUE)->FromHandle(hDC)); }

void CDC::DeleteTempMap() {
  // A thread without a map has no temporary objects to delete.
  if (CHandleMap* pMap = AfxMapHDC()) pMap->DeleteTemp();
}

BOOL CDC::Attach(HDC hDC) {
  // Refusing while a DC is held keeps the old handle from being lost without a DeleteDC.
  if (hDC == nullptr || m_hDC != nullptr) return FALSE;
  CHandleMap* pMap = AfxMapHDC(TRUE);
  // One handle may have only one permanent object on a thread; with two, both destructors would
  // delete the same DC.
  if (pMap->LookupPermanent(hDC) != nullptr) return FALSE;
  m_hDC = m_hAttribDC = hDC;
  pMap->SetPermanent(hDC, this);
  return TRUE;
}

HDC CDC::Detach() {
  HDC hDC = m_hDC;
  if (hDC != nullptr) {
    // Only the object's own entry is removed. A temporary wrapper, or a CDC whose handle was set
    // directly, leaves another object's registration alone.
    if (CHandleMap* pMap = AfxMapHDC(); pMap != nullptr && pMap->LookupPermanent(hDC) == this)
      pMap->RemoveHandle(hDC);
  }
  m_hDC = m_hAttribDC = nullptr;
  return hDC;
}

// A null pDC asks GDI for a memory DC compatible with the screen. If GDI fails it returns null,
// which Attach turns into FALSE.
BOOL CDC::CreateCompatibleDC(CDC* pDC) {
  return Attach(::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr));
}

BOOL CDC::DeleteDC() {
  if (m_hDC == nullptr) return FALSE;
  // Detaching first leaves the object empty, so the destructor does not delete the DC a second
  // time and the object can attach another.
  return ::DeleteDC(Detach());
}

// WindowFromDC finds a window only for a DC that belongs to one; a memory DC has none.
CWnd* CDC::GetWindow() const { return CWnd::FromHandle(::WindowFromDC(m_hDC)); }

int CDC::SaveDC() { return ::SaveDC(m_hDC); }

BOOL CDC::RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }

int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hAttribDC, nIndex); }

// ---- Objects ----

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }

CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, HandleOf(pObject)));
}

// The cast holds because GDI keeps one selected object of each kind: selecting a pen puts out a
// pen. The brush, font and bitmap overloads rest on the same rule.
CPen* CDC::SelectObject(CPen* pPen) {
  return static_cast<CPen*>(CGdiObject::FromHandle(::SelectObject(m_hDC, HandleOf(pPen))));
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
  return static_cast<CBrush*>(CGdiObject::FromHandle(::SelectObject(m_hDC, HandleOf(pBrush))));
}

CFont* CDC::SelectObject(CFont* pFont) {
  return static_cast<CFont*>(CGdiObject::FromHandle(::SelectObject(m_hDC, HandleOf(pFont))));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  return static_cast<CBitmap*>(CGdiObject::FromHandle(::SelectObject(m_hDC, HandleOf(pBitmap))));
}

// A region is not swapped in like the other objects: GDI copies it into the clip, so there is no
// previous region to return and the caller may delete pRgn afterwards. A null pRgn removes the
// clip.
int CDC::SelectObject(CRgn* pRgn) {
  return ::SelectClipRgn(m_hDC, static_cast<HRGN>(HandleOf(pRgn)));
}

CGdiObject* CDC::SelectStockObject(int nIndex) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}

// The OBJ_ constant given to GetCurrentObject decides the kind of handle returned, so it must
// match the cast here and in the three getters below.
CPen* CDC::GetCurrentPen() const {
  return static_cast<CPen*>(CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_PEN)));
}

CBrush* CDC::GetCurrentBrush() const {
  return static_cast<CBrush*>(CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}

CFont* CDC::GetCurrentFont() const {
  return static_cast<CFont*>(CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const {
  return static_cast<CBitmap*>(CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

// ---- Attributes ----

COLORREF CDC::SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
int CDC::SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
COLORREF CDC::SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
int CDC::SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
UINT CDC::SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
int CDC::SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }

CPoint CDC::SetViewportOrg(int x, int y) {
  // Zeroed first, so a call that fails returns (0, 0) instead of stack contents; the other origin
  // methods and MoveTo do the same.
  POINT old{};
  ::SetViewportOrgEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CPoint CDC::SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }

CPoint CDC::GetViewportOrg() const {
  POINT org{};
  ::GetViewportOrgEx(m_hAttribDC, &org);
  return CPoint(org);
}

// Moves the origin relative to where it is: from (10, 20), an offset of (5, -5) gives (15, 15) and
// returns (10, 20).
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) {
  POINT old{};
  ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &old);
  return CPoint(old);
}

CPoint CDC::SetWindowOrg(int x, int y) {
  POINT old{};
  ::SetWindowOrgEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CPoint CDC::SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }

CPoint CDC::SetBrushOrg(int x, int y) {
  POINT old{};
  ::SetBrushOrgEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CPoint CDC::SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const { ::DPtoLP(m_hAttribDC, lpPoints, nCount); }
// A RECT is four LONGs laid out like two POINTs, so the top-left and bottom-right corners are
// converted as an array of two.
void CDC::DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const { ::LPtoDP(m_hAttribDC, lpPoints, nCount); }
void CDC::LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }

// ---- Clipping ----

int CDC::GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }

int CDC::SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, static_cast<HRGN>(HandleOf(pRgn))); }

// Combines pRgn with the present clip as nMode says. A null region is valid only with RGN_COPY,
// where it removes the clip.
int CDC::SelectClipRgn(CRgn* pRgn, int nMode) {
  return ::ExtSelectClipRgn(m_hDC, static_cast<HRGN>(HandleOf(pRgn)), nMode);
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
  return ::IntersectClipRect(m_hDC, x1, y1, x2, y2);
}

int CDC::IntersectClipRect(LPCRECT lpRect) {
  return ::IntersectClipRect(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) {
  return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2);
}

int CDC::ExcludeClipRect(LPCRECT lpRect) {
  return ::ExcludeClipRect(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }

BOOL CDC::RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }

// ---- Lines and shapes ----

CPoint CDC::MoveTo(int x, int y) {
  POINT old{};
  ::MoveToEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CPoint CDC::MoveTo(POINT point) { return MoveTo(point.x, point.y); }
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::LineTo(POINT point) { return ::LineTo(m_hDC, point.x, point.y); }
BOOL CDC::Polyline(LPPOINT lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
BOOL CDC::Polygon(LPPOINT lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }

BOOL CDC::Rectangle(LPCRECT lpRect) {
  return ::Rectangle(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }

BOOL CDC::Ellipse(LPCRECT lpRect) {
  return ::Ellipse(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

// x3 and y3 are the width and height of the ellipse that rounds the corners, not a third point.
BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) {
  ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(HandleOf(pBrush)));
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) {
  ::FrameRect(m_hDC, lpRect, static_cast<HBRUSH>(HandleOf(pBrush)));
}

void CDC::InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush) {
  return ::FillRgn(m_hDC, static_cast<HRGN>(HandleOf(pRgn)), static_cast<HBRUSH>(HandleOf(pBrush)));
}

// The background colour stays set to clr, as callers of the framework expect.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  ::SetBkColor(m_hDC, clr);
  ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  CRect rect(x, y, x + cx, y + cy);
  // A negative width or height extends to the left or upwards: x = 10 with cx = -4 gives left 10
  // and right 6, which is turned into 6 to 10.
  rect.NormalizeRect();
  FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  // Goes from edges to sizes, which the other overload works with: left 10 and right 30 become x
  // 10 and cx 20.
  Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
             lpRect->bottom - lpRect->top, clrTopLeft, clrBottomRight);
}

// Draws a border one pixel thick inside the rectangle, as four solid fills. The background colour
// is left at clrBottomRight, the last colour filled.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  // The top-left colour owns the corner pixels of its two edges, except the far ends.
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  // With x = y = 0, cx = 10 and cy = 5, the top edge covers columns 0 to 8 and this left edge rows
  // 0 to 3.
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  // In the same example this is column 9 over rows 0 to 4 and the next fill is row 4 over columns
  // 0 to 9, so the top-right and bottom-left corners take the bottom-right colour.
  FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
  FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}

void CDC::DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }

BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) {
  return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags);
}

BOOL CDC::DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) {
  return ::DrawFrameControl(m_hDC, lpRect, nType, nState);
}

// One brush shared by all callers and threads and kept for the life of the process; callers must
// not delete it. call_once makes the first callers wait until it is complete.
CBrush* CDC::GetHalftoneBrush() {
  static CBrush* pBrush;
  static std::once_flag once;
  std::call_once(once, [] {
    // Every other pixel, in rows shifted by one: the 1 bits take the background colour.
    static const WORD grayPattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    // CreateBitmap wants each row padded to 16 bits, hence an array of WORD for rows of only 8
    // pixels.
    HBITMAP hBitmap = ::CreateBitmap(8, 8, 1, 1, grayPattern);
    pBrush = new CBrush;
    if (hBitmap != nullptr) {
      // The brush keeps its own copy of the pattern, so the bitmap can go at once. The handle is
      // stored directly, not through a thread's handle map, since the brush serves every thread.
      pBrush->m_hObject = ::CreatePatternBrush(hBitmap);
      ::DeleteObject(hBitmap);
    }
  });
  return pBrush;
}

namespace {

// The frame of rect, size thick, as a region of its own.
HRGN FrameRegion(LPCRECT lpRect, SIZE size) {
  // A rectangle (0, 0, 100, 50) with a size of 3 by 3 gives the inside (3, 3, 97, 47).
  CRect rectInside(lpRect);
  rectInside.InflateRect(-size.cx, -size.cy);
  // If the frame is thicker than half the rectangle, the inside turns over: width 4 with thickness
  // 3 gives left 3 and right 1. The intersection makes that empty, so the frame becomes the whole
  // rectangle.
  rectInside.IntersectRect(rectInside, lpRect);
  HRGN hRgnFrame = ::CreateRectRgnIndirect(lpRect);
  HRGN hRgnInside = ::CreateRectRgnIndirect(&rectInside);
  ::CombineRgn(hRgnFrame, hRgnFrame, hRgnInside, RGN_XOR);
  ::DeleteObject(hRgnInside);
  // The caller owns the region and must delete it.
  return hRgnFrame;
}

}  // namespace

// Works by inversion, so the caller must pass back the rectangle, size and brush of the previous
// call for the old outline to vanish. A null lpRectLast starts a drag and a null lpRect ends it.
// The clip region is replaced along the way and removed at the end, so a caller that needs one
// must select it again.
void CDC::DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast,
                       CBrush* pBrush, CBrush* pBrushLast) {
  if (pBrush == nullptr) pBrush = GetHalftoneBrush();
  // Filled in after pBrush has its default, so leaving out both brushes compares as one brush
  // below.
  if (pBrushLast == nullptr) pBrushLast = pBrush;
  // An empty region rather than null, because CombineRgn needs a valid one: XOR with the old frame
  // then leaves just the old frame, which is erased.
  HRGN hRgnNew = lpRect != nullptr ? FrameRegion(lpRect, size) : ::CreateRectRgn(0, 0, 0, 0);
  HRGN hRgnLast = lpRectLast != nullptr ? FrameRegion(lpRectLast, sizeLast) : nullptr;
  // Fills the bounding box of the clip, while the clip itself confines the inversion to the frame.
  // The old brush is selected back so that pFill is not left in the DC.
  auto invertIn = [this](HRGN hRgn, CBrush* pFill) {
    ::SelectClipRgn(m_hDC, hRgn);
    CRect rect;
    ::GetClipBox(m_hDC, &rect);
    HGDIOBJ hOld = ::SelectObject(m_hDC, pFill->m_hObject);
    ::PatBlt(m_hDC, rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
    ::SelectObject(m_hDC, hOld);
  };
  // When an outline moves by one pixel, the parts where old and new frames overlap are left alone,
  // which avoids flicker.
  if (hRgnLast != nullptr && pBrush->m_hObject == pBrushLast->m_hObject) {
    // Inverting twice restores, so with one brush only the difference is touched.
    ::CombineRgn(hRgnNew, hRgnNew, hRgnLast, RGN_XOR);
  } else if (hRgnLast != nullptr) {
    // With different brushes the two patterns do not cancel, so the old frame is inverted by
    // itself with the brush that drew it.
    invertIn(hRgnLast, pBrushLast);
  }
  invertIn(hRgnNew, pBrush);
  ::SelectClipRgn(m_hDC, nullptr);
  ::DeleteObject(hRgnNew);
  if (hRgnLast != nullptr) ::DeleteObject(hRgnLast);
}

// ---- Bitmaps and icons ----

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                 DWORD dwRop) {
  // The source may be null for raster operations that read no source, such as BLACKNESS or
  // PATCOPY.
  return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr, xSrc,
                  ySrc, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, DWORD dwRop) {
  return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr,
                      xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
  return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
BOOL CDC::DrawIcon(POINT point, HICON hIcon) { return ::DrawIcon(m_hDC, point.x, point.y, hIcon); }

// The DrawState overloads all end in DrawStateA and differ in the DST_ type they add to nFlags, so
// callers pass just the DSS_ state flags.
BOOL CDC::DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush) {
  return ::DrawStateA(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(hBitmap), 0, pt.x, pt.y,
                      size.cx, size.cy, nFlags | DST_BITMAP);
}

BOOL CDC::DrawState(CPoint pt, CSize size, CBitmap* pBitmap, UINT nFlags, CBrush* pBrush) {
  return DrawState(pt, size, static_cast<HBITMAP>(HandleOf(pBitmap)), nFlags,
                   static_cast<HBRUSH>(HandleOf(pBrush)));
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush) {
  return ::DrawStateA(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(hIcon), 0, pt.x, pt.y,
                      size.cx, size.cy, nFlags | DST_ICON);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush* pBrush) {
  return DrawState(pt, size, hIcon, nFlags, static_cast<HBRUSH>(HandleOf(pBrush)));
}

// bPrefixText chooses whether an ampersand underlines the next character as a mnemonic or is drawn
// as it stands.
BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText,
                    int nTextLen, HBRUSH hBrush) {
  return ::DrawStateA(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(lpszText),
                      static_cast<WPARAM>(nTextLen), pt.x, pt.y, size.cx, size.cy,
                      nFlags | (bPrefixText ? DST_PREFIXTEXT : DST_TEXT));
}

BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText,
                    int nTextLen, CBrush* pBrush) {
  return DrawState(pt, size, lpszText, nFlags, bPrefixText, nTextLen,
                   static_cast<HBRUSH>(HandleOf(pBrush)));
}

// GDI calls lpDrawProc to draw the image and hands it lData unchanged, so whatever lData points to
// must live until this returns.
BOOL CDC::DrawState(CPoint pt, CSize size, DRAWSTATEPROC lpDrawProc, LPARAM lData, UINT nFlags,
                    HBRUSH hBrush) {
  return ::DrawStateA(m_hDC, hBrush, lpDrawProc, lData, 0, pt.x, pt.y, size.cx, size.cy,
                      nFlags | DST_COMPLEX);
}

// ---- Text ----

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount) {
  return ::TextOutA(m_hDC, x, y, lpszString, nCount);
}

BOOL CDC::TextOut(int x, int y, const CString& str) {
  return ::TextOutA(m_hDC, x, y, str, str.GetLength());
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString,
                     UINT nCount, LPINT lpDxWidths) {
  return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str,
                     LPINT lpDxWidths) {
  return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, str, static_cast<UINT>(str.GetLength()),
                       lpDxWidths);
}

// With DT_CALCRECT in nFormat the text is measured instead of drawn and lpRect is changed to fit
// it. An nCount of -1 means a null-terminated string.
int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
  return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
  return ::DrawTextA(m_hDC, str, str.GetLength(), lpRect, nFormat);
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const {
  // Stays 0 by 0 if GDI cannot measure the text.
  SIZE size{};
  ::GetTextExtentPoint32A(m_hAttribDC, lpszString, nCount, &size);
  return CSize(size);
}

CSize CDC::GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const {
  return ::GetTextMetricsA(m_hAttribDC, lpMetrics);
}

int CDC::GetTextFace(int nCount, LPTSTR lpszFacename) const {
  return ::GetTextFaceA(m_hAttribDC, nCount, lpszFacename);
}

int CDC::GetTextFace(CString& rString) const {
  // LF_FACESIZE counts the terminating null, so a face name that fills it has one character less.
  int nResult = ::GetTextFaceA(m_hAttribDC, LF_FACESIZE, rString.GetBuffer(LF_FACESIZE));
  // Sets the string's length from the terminator GDI wrote; the string must not be used between
  // GetBuffer and this call.
  rString.ReleaseBuffer();
  return nResult;
}

// lpBuffer needs nLastChar - nFirstChar + 1 entries, as both ends are included: 'A' to 'Z' takes
// 26.
BOOL CDC::GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const {
  return ::GetCharWidthA(m_hAttribDC, nFirstChar, nLastChar, lpBuffer);
}
