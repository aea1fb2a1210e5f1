#include "gdi/DeviceContext.h"

#include "gdi/Bitmap.h"
#include "gdi/Brush.h"
#include "gdi/Font.h"
#include "gdi/Pen.h"
#include "gdi/DisplayLock.h"

namespace gdi {

namespace {

void Retain(HGDIOBJ h) {
  if (GdiObject* o = HandleTable::Find(h)) o->Selected();
}

}  // namespace

// The first objects are counted directly, since there is no previous selection for Select to
// release.
DeviceContext::DeviceContext() : memory_(true) {
  st.pen = static_cast<HPEN>(StockObject(BLACK_PEN));
  st.brush = static_cast<HBRUSH>(StockObject(WHITE_BRUSH));
  st.font = static_cast<HFONT>(StockObject(SYSTEM_FONT));
  st.bitmap = DefaultBitmap();
  Retain(st.pen);
  Retain(st.brush);
  Retain(st.font);
  Retain(st.bitmap);
}

// No bitmap is selected here: st.bitmap stays null and drawing goes to the given surface.
DeviceContext::DeviceContext(gfx::Surface* target, POINT origin, const gfx::Region& clip, HWND hwnd)
    : memory_(false), surface_(target), origin_(origin), baseClip_(clip), hwnd_(hwnd) {
  st.pen = static_cast<HPEN>(StockObject(BLACK_PEN));
  st.brush = static_cast<HBRUSH>(StockObject(WHITE_BRUSH));
  st.font = static_cast<HFONT>(StockObject(SYSTEM_FONT));
  Retain(st.pen);
  Retain(st.brush);
  Retain(st.font);
}

// Only the current selection is released; saved states were never counted.
DeviceContext::~DeviceContext() {
  Release(st.pen);
  Release(st.brush);
  Release(st.font);
  Release(st.bitmap);
}

void DeviceContext::Release(HGDIOBJ h) {
  if (GdiObject* o = HandleTable::Find(h)) o->Deselected();
}

PixelAccess DeviceContext::ForPixels(HDC hdc) {
  std::unique_lock<std::recursive_mutex> lock(gdi_internal::DisplayLock());
  DeviceContext* dc = From(hdc);
  if (!dc) return PixelAccess();
  if (Bitmap* b = dc->SelectedBitmap()) b->Refresh();
  return PixelAccess(dc, std::move(lock));
}

gfx::Surface* DeviceContext::Target() {
  if (!memory_) return surface_;
  Bitmap* b = SelectedBitmap();
  return b ? &b->Pixels() : nullptr;
}

Bitmap* DeviceContext::SelectedBitmap() { return memory_ ? HandleTable::Find<Bitmap>(st.bitmap) : nullptr; }

bool DeviceContext::Monochrome() {
  gfx::Surface* t = Target();
  return t && t->monochrome;
}

Pen* DeviceContext::CurrentPen() {
  Pen* p = HandleTable::Find<Pen>(st.pen);
  // If the selected handle no longer finds a pen, the stock one is used, so callers need not
  // handle a missing object.
  return p ? p : HandleTable::Find<Pen>(StockObject(BLACK_PEN));
}

Brush* DeviceContext::CurrentBrush() {
  Brush* b = HandleTable::Find<Brush>(st.brush);
  return b ? b : HandleTable::Find<Brush>(StockObject(WHITE_BRUSH));
}

Font* DeviceContext::CurrentFont() {
  Font* f = HandleTable::Find<Font>(st.font);
  return f ? f : HandleTable::Find<Font>(StockObject(SYSTEM_FONT));
}

COLORREF DeviceContext::PenColor() {
  // DC_PEN is recognised by its handle, because its colour belongs to the device context and not
  // to the shared pen.
  if (st.pen == StockObject(DC_PEN)) return st.dcPenColor;
  return CurrentPen()->color;
}

COLORREF DeviceContext::BrushColor(const Brush& b) const {
  return b.Handle() == StockObject(DC_BRUSH) ? st.dcBrushColor : b.color;
}

HGDIOBJ DeviceContext::Select(GdiObject& obj) {
  HGDIOBJ* slot = nullptr;
  switch (obj.Kind()) {
    case ObjectKind::Pen:
    case ObjectKind::ExtPen:
      slot = reinterpret_cast<HGDIOBJ*>(&st.pen);
      break;
    case ObjectKind::Brush:
      slot = reinterpret_cast<HGDIOBJ*>(&st.brush);
      break;
    case ObjectKind::Font:
      slot = reinterpret_cast<HGDIOBJ*>(&st.font);
      break;
    case ObjectKind::Bitmap: {
      if (!memory_) return nullptr;
      // A bitmap is in one memory device context at a time, the default one excepted.
      if (obj.Selections() > 0 && !obj.IsStock() && obj.Handle() != st.bitmap) return nullptr;
      slot = reinterpret_cast<HGDIOBJ*>(&st.bitmap);
      ClipChanged();
      break;
    }
    default:
      return nullptr;
  }
  HGDIOBJ old = *slot;
  if (old == obj.Handle()) return old;
  Release(old);
  *slot = obj.Handle();
  obj.Selected();
  return old;
}

void DeviceContext::Reselect(const DcState& state) {
  HGDIOBJ handles[4] = {state.pen, state.brush, state.font, state.bitmap};
  // The current handles are put back after the attributes are copied, so that Select releases the
  // objects really selected. Otherwise it would lower the counts of the saved ones.
  DcState keep = st;
  st = state;
  st.pen = keep.pen;
  st.brush = keep.brush;
  st.font = keep.font;
  st.bitmap = keep.bitmap;
  for (HGDIOBJ h : handles)
    if (GdiObject* o = HandleTable::Find(h)) Select(*o);
  // The copied state may bring another clip region, which the cache cannot notice by itself.
  ClipChanged();
}

RECT DeviceContext::ToTarget(const RECT& r) const {
  POINT a = ToTarget(r.left, r.top);
  POINT b = ToTarget(r.right, r.bottom);
  // Swapped corners are put in order: left 10 and right 4 give 4 to 10.
  RECT out{a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y};
  return out;
}

const gfx::Region& DeviceContext::Clip() {
  gfx::Surface* t = Target();
  int w = t ? t->Width() : 0;
  int h = t ? t->Height() : 0;
  // Size is compared as well as address, since a different surface may turn up at the same
  // address.
  if (cachedVersion_ == clipVersion_ && cachedTarget_ == t && cachedWidth_ == w && cachedHeight_ == h)
    return clipCache_;
  clipCache_ = gfx::Region(RECT{0, 0, w, h});
  if (!memory_) clipCache_.Intersect(baseClip_);
  if (st.hasClip) {
    // Shifted as a copy, so the stored region stays in device coordinates.
    gfx::Region user = st.clip;
    user.Offset(origin_.x, origin_.y);
    clipCache_.Intersect(user);
  }
  cachedVersion_ = clipVersion_;
  cachedTarget_ = t;
  cachedWidth_ = w;
  cachedHeight_ = h;
  return clipCache_;
}

gfx::Region DeviceContext::DeviceClip() {
  if (st.hasClip) return st.clip;
  gfx::Region r;
  if (memory_) {
    gfx::Surface* t = Target();
    if (t) r.Add(RECT{0, 0, t->Width(), t->Height()});
  } else {
    r = baseClip_;
    // With origin (100, 50), a base clip starting at (100, 50) comes out starting at (0, 0).
    r.Offset(-origin_.x, -origin_.y);
  }
  return r;
}

void DeviceContext::Touched(const RECT& r) {
  if (gfx::RectEmpty(r)) return;
  dirty_ = gfx::RectUnion(dirty_, r);
  if (Bitmap* b = SelectedBitmap()) b->Changed(r);
}

}  // namespace gdi
