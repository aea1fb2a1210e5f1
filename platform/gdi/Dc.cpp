// Device contexts: creation, selection, attributes, saved states, coordinates.
#include <memory>

#include "backend/Backend.h"
#include "gdi/Bitmap.h"
#include "gdi/DeviceContext.h"
#include "gdi/DisplayLock.h"
#include "gdi/GdiRegion.h"
#include "gdi/SurfaceDC.h"

using gdi::DeviceContext;

namespace gdi_internal {

std::recursive_mutex& DisplayLock() {
  static std::recursive_mutex* lock = new std::recursive_mutex;  // used until the process ends
  return *lock;
}

// The handle table takes ownership of the device context, but the surface is held only as a
// pointer, so it must outlive any drawing through the handle.
HDC CreateSurfaceDC(gfx::Surface* target, POINT origin, const gfx::Region& clip, HWND hwnd) {
  if (!target) return nullptr;
  auto dc = std::make_unique<DeviceContext>(target, origin, clip, hwnd);
  return gdi::HandleAs<HDC>(gdi::HandleTable::Add(std::move(dc)));
}

// Counterpart of DeleteDC for device contexts onto surfaces. A memory device context or an invalid
// handle is left alone, so each kind can be removed by one of the two functions only.
void DeleteSurfaceDC(HDC hdc) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (dc && !dc->IsMemory()) gdi::HandleTable::Remove(hdc);
}

// False both for a memory device context and for a handle that is no device context.
bool IsSurfaceDC(HDC hdc) {
  DeviceContext* dc = DeviceContext::From(hdc);
  return dc && !dc->IsMemory();
}

HWND SurfaceDCWindow(HDC hdc) {
  DeviceContext* dc = DeviceContext::From(hdc);
  return dc ? dc->Window() : nullptr;
}

// The rectangle is in target coordinates, not the device coordinates of the caller. It only grows
// over the life of the device context, since Touched adds to it by union.
RECT SurfaceDCDirty(HDC hdc) {
  DeviceContext* dc = DeviceContext::From(hdc);
  return dc ? dc->Dirty() : RECT{0, 0, 0, 0};
}

RECT TakeSurfaceDCDirty(HDC hdc) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc) return RECT{0, 0, 0, 0};
  RECT dirty = dc->Dirty();
  dc->ClearDirty();
  return dirty;
}

}  // namespace gdi_internal

// The argument is only checked: a null handle is accepted, a bad one fails. Nothing is copied from
// it, so the new device context starts with the stock objects, the default bitmap and default
// attributes.
HDC CreateCompatibleDC(HDC hdc) {
  if (hdc && !DeviceContext::From(hdc)) return nullptr;
  return gdi::HandleAs<HDC>(gdi::HandleTable::Add(std::make_unique<DeviceContext>()));
}

BOOL DeleteDC(HDC hdc) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc) return FALSE;
  // Window and desktop device contexts belong to the window system.
  if (!dc->IsMemory()) return FALSE;
  return gdi::HandleTable::Remove(hdc);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  DeviceContext* dc = DeviceContext::From(hdc);
  gdi::GdiObject* o = gdi::HandleTable::Find(obj);
  if (!dc || !o) return nullptr;
  // Regions are not held in a selection slot. They go to SelectClipRgn, and the result is its
  // region type code cast to a handle, not a previous object that could be selected back.
  if (o->Kind() == gdi::ObjectKind::Region) {
    int rc = SelectClipRgn(hdc, static_cast<HRGN>(obj));
    return rc == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(rc));
  }
  return dc->Select(*o);
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: case OBJ_EXTPEN: return dc->st.pen;
    case OBJ_BRUSH: return dc->st.brush;
    case OBJ_FONT: return dc->st.font;
    // A surface device context has no bitmap selected, so it answers null here.
    case OBJ_BITMAP: return dc->IsMemory() ? static_cast<HGDIOBJ>(dc->st.bitmap) : nullptr;
    default: return nullptr;
  }
}

int SaveDC(HDC hdc) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc) return 0;
  // The copy holds plain handles and does not raise the selection counts, so a saved state does
  // not keep its objects selected. RestoreDC has to cope with handles that died meanwhile.
  dc->saved.push_back(dc->st);
  // The depth after the push is the level to hand to RestoreDC, so the first save answers 1 and 0
  // is free to mean failure.
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc) return FALSE;
  int count = static_cast<int>(dc->saved.size());
  // A negative number counts back from the newest state. With three states saved, -1 gives 3 - 1 +
  // 1 = level 3 and -3 gives level 1, while -4 gives 0 and fails.
  int level = saved < 0 ? count + saved + 1 : saved;
  if (saved == 0 || level < 1 || level > count) return FALSE;
  // Copied out first, because the resize below destroys this entry. That resize drops the restored
  // level and all newer ones: restoring level 2 of 3 leaves one state.
  gdi::DcState state = dc->saved[level - 1];
  dc->saved.resize(level - 1);
  dc->Reselect(state);
  return TRUE;
}

// Defines a setter and getter pair over one DcState field. The setter stores any value unchecked
// and answers the old one; both answer the failure value when the handle is no device context.
#define DC_ATTRIBUTE(Set, Get, Type, field, failure)  \
  Type Set(HDC hdc, Type value) {                     \
    DeviceContext* dc = DeviceContext::From(hdc);     \
    if (!dc) return failure;                          \
    Type old = dc->st.field;                          \
    dc->st.field = value;                             \
    return old;                                       \
  }                                                   \
  Type Get(HDC hdc) {                                 \
    DeviceContext* dc = DeviceContext::From(hdc);     \
    return dc ? dc->st.field : failure;               \
  }

DC_ATTRIBUTE(SetBkColor, GetBkColor, COLORREF, bkColor, CLR_INVALID)
DC_ATTRIBUTE(SetTextColor, GetTextColor, COLORREF, textColor, CLR_INVALID)
DC_ATTRIBUTE(SetDCBrushColor, GetDCBrushColor, COLORREF, dcBrushColor, CLR_INVALID)
DC_ATTRIBUTE(SetDCPenColor, GetDCPenColor, COLORREF, dcPenColor, CLR_INVALID)
DC_ATTRIBUTE(SetTextCharacterExtra, GetTextCharacterExtra, int, charExtra, static_cast<int>(0x80000000))

#undef DC_ATTRIBUTE

// Modes accept only their documented values; anything else fails with 0.
#define DC_MODE(Set, Get, field, lowest, highest) \
  int Set(HDC hdc, int mode) {                    \
    DeviceContext* dc = DeviceContext::From(hdc); \
    if (!dc || mode < (lowest) || mode > (highest)) return 0; \
    int old = dc->st.field;                       \
    dc->st.field = mode;                          \
    return old;                                   \
  }                                               \
  int Get(HDC hdc) {                              \
    DeviceContext* dc = DeviceContext::From(hdc); \
    return dc ? dc->st.field : 0;                 \
  }

DC_MODE(SetBkMode, GetBkMode, bkMode, TRANSPARENT, OPAQUE)
DC_MODE(SetROP2, GetROP2, rop2, R2_BLACK, R2_WHITE)
DC_MODE(SetGraphicsMode, GetGraphicsMode, graphicsMode, GM_COMPATIBLE, GM_ADVANCED)
DC_MODE(SetStretchBltMode, GetStretchBltMode, stretchMode, BLACKONWHITE, HALFTONE)
DC_MODE(SetPolyFillMode, GetPolyFillMode, polyFillMode, ALTERNATE, WINDING)
DC_MODE(SetMapMode, GetMapMode, mapMode, MM_TEXT, MM_TEXT)

#undef DC_MODE

UINT SetTextAlign(HDC hdc, UINT align) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc) return GDI_ERROR;
  UINT old = dc->st.textAlign;
  // Bits outside TA_MASK are dropped silently, not rejected, so GetTextAlign may answer less than
  // was set.
  dc->st.textAlign = align & TA_MASK;
  return old;
}

UINT GetTextAlign(HDC hdc) {
  DeviceContext* dc = DeviceContext::From(hdc);
  return dc ? dc->st.textAlign : GDI_ERROR;
}

namespace {

// Shared body of the origin setters; the member pointer picks which point of the state to change.
// With relative set, x and y are added to the present value instead of replacing it.
BOOL SetPoint(HDC hdc, POINT gdi::DcState::*field, int x, int y, bool relative, LPPOINT old) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc) return FALSE;
  POINT& p = dc->st.*field;
  // Must come before the change, since p refers to the live field. The caller may pass null when
  // the old value is of no interest.
  if (old) *old = p;
  if (relative) {
    p.x += x;
    p.y += y;
  } else {
    p = POINT{x, y};
  }
  return TRUE;
}

BOOL GetPoint(HDC hdc, POINT gdi::DcState::*field, LPPOINT out) {
  DeviceContext* dc = DeviceContext::From(hdc);
  // Unlike the old value in SetPoint, the output pointer is required here.
  if (!dc || !out) return FALSE;
  *out = dc->st.*field;
  return TRUE;
}

}  // namespace

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return SetPoint(hdc, &gdi::DcState::brushOrg, x, y, false, old);
}
BOOL GetBrushOrgEx(HDC hdc, LPPOINT org) { return GetPoint(hdc, &gdi::DcState::brushOrg, org); }
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return SetPoint(hdc, &gdi::DcState::viewportOrg, x, y, false, old);
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT org) { return GetPoint(hdc, &gdi::DcState::viewportOrg, org); }
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  return SetPoint(hdc, &gdi::DcState::viewportOrg, dx, dy, true, old);
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return SetPoint(hdc, &gdi::DcState::windowOrg, x, y, false, old);
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT org) { return GetPoint(hdc, &gdi::DcState::windowOrg, org); }
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  return SetPoint(hdc, &gdi::DcState::windowOrg, dx, dy, true, old);
}
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pt) { return GetPoint(hdc, &gdi::DcState::current, pt); }

BOOL DPtoLP(HDC hdc, LPPOINT pts, int count) {
  DeviceContext* dc = DeviceContext::From(hdc);
  // A null array is accepted when there is nothing to convert, so a count of zero or less succeeds
  // without touching pts.
  if (!dc || (count > 0 && !pts)) return FALSE;
  // Points are converted in place. With MM_TEXT as the only map mode the conversion is a pure
  // shift by the two origins, without scaling.
  for (int i = 0; i < count; ++i) pts[i] = dc->ToLogical(pts[i].x, pts[i].y);
  return TRUE;
}

BOOL LPtoDP(HDC hdc, LPPOINT pts, int count) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc || (count > 0 && !pts)) return FALSE;
  // The result is in device coordinates: the offset of the device context within its surface is
  // not added, as that is done by ToTarget.
  for (int i = 0; i < count; ++i) pts[i] = dc->ToDevice(pts[i].x, pts[i].y);
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc) return 0;
  // Screen size comes from the backend when there is one, even for a memory device context.
  // Without a backend the drawing target stands in for the screen, and with no target either the
  // size is 0 by 0.
  auto screen = [&]() -> SIZE {
    if (backend::HasCurrent()) return backend::Current().ScreenSize();
    gfx::Surface* t = dc->Target();
    return t ? SIZE{t->Width(), t->Height()} : SIZE{0, 0};
  };
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return screen().cx;
    case VERTRES: return screen().cy;
    case DESKTOPHORZRES: return screen().cx;
    case DESKTOPVERTRES: return screen().cy;
    // Millimetres at 96 pixels per inch.
    case HORZSIZE: return MulDiv(screen().cx, 254, 960);
    // MulDiv rounds to the nearest integer: 1080 pixels give 285.75, answered as 286.
    case VERTSIZE: return MulDiv(screen().cy, 254, 960);
    case LOGPIXELSX: case LOGPIXELSY: return 96;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case NUMBRUSHES: case NUMPENS: return -1;
    case NUMFONTS: return 0;
    case NUMMARKERS: return 0;
    case ASPECTX: case ASPECTY: return 36;
    // Length of the diagonal of a 36 by 36 pixel: the root of 2592 is about 50.9.
    case ASPECTXY: return 51;
    case SIZEPALETTE: case NUMRESERVED: return 0;
    // Of the 32 bits per pixel, 24 carry colour.
    case COLORRES: return 24;
    case CLIPCAPS: return CP_RECTANGLE | CP_REGION;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT |
             RC_STRETCHDIB;
    case VREFRESH: return 60;
    case BLTALIGNMENT: return 0;
    case CURVECAPS: return 0xFF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7807;
    // An unknown index answers 0, the same as an invalid device context.
    default: return 0;
  }
}
