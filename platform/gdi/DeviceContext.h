// A device context: where drawing goes (a memory bitmap, or a surface the window system
// owns), the objects selected, the modes and origins, and the clip.
#pragma once

#include <mutex>
#include <utility>
#include <vector>

#include "gdi/HandleTable.h"
#include "seam/Region.h"
#include "seam/Surface.h"
#include "gdi/wingdi.h"

namespace gdi {

class Bitmap;
class Brush;
class DeviceContext;
class Font;
class Pen;

// A device context taken for a call that reads or draws pixels. It holds the display
// lock as long as it lives, so that no other thread draws into the same pixels, moves
// the window or hands the surface to the screen meanwhile.
class PixelAccess {
 public:
  PixelAccess() = default;
  PixelAccess(DeviceContext* dc, std::unique_lock<std::recursive_mutex> lock)
      : lock_(std::move(lock)), dc_(dc) {}

  DeviceContext* get() const { return dc_; }
  DeviceContext* operator->() const { return dc_; }
  DeviceContext& operator*() const { return *dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  std::unique_lock<std::recursive_mutex> lock_;
  DeviceContext* dc_ = nullptr;
};

// Everything SaveDC saves.
struct DcState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  COLORREF bkColor = RGB(255, 255, 255);
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF dcBrushColor = RGB(255, 255, 255);
  COLORREF dcPenColor = RGB(0, 0, 0);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  int polyFillMode = ALTERNATE;
  int mapMode = MM_TEXT;
  int graphicsMode = GM_COMPATIBLE;
  UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  int charExtra = 0;
  POINT brushOrg{0, 0};
  POINT viewportOrg{0, 0};
  POINT windowOrg{0, 0};
  POINT current{0, 0};
  bool hasClip = false;
  gfx::Region clip;  // device coordinates
};

class DeviceContext : public GdiObject {
 public:
  // A memory device context with the default 1x1 monochrome bitmap.
  DeviceContext();
  // A device context onto a surface the window system owns.
  DeviceContext(gfx::Surface* target, POINT origin, const gfx::Region& clip, HWND hwnd);
  ~DeviceContext() override;

  static bool Is(const GdiObject& o) { return o.Kind() == ObjectKind::Dc || o.Kind() == ObjectKind::MemDc; }
  ObjectKind Kind() const override { return memory_ ? ObjectKind::MemDc : ObjectKind::Dc; }
  static DeviceContext* From(HDC hdc) { return HandleTable::Find<DeviceContext>(hdc); }
  // For a call that reads or draws pixels: a DIB section's bits are brought in first.
  static PixelAccess ForPixels(HDC hdc);

  bool IsMemory() const { return memory_; }
  HWND Window() const { return hwnd_; }
  POINT Origin() const { return origin_; }

  // What drawing goes into; null when there is nothing (a deleted surface).
  gfx::Surface* Target();
  Bitmap* SelectedBitmap();
  bool Monochrome();

  Pen* CurrentPen();
  Brush* CurrentBrush();
  Font* CurrentFont();
  // The colour the current pen draws with (the DC pen colour for DC_PEN).
  COLORREF PenColor();
  // Resolves DC_BRUSH to its colour; the brush's own colour otherwise.
  COLORREF BrushColor(const Brush& b) const;

  // Selects, keeping the selection counts; answers the previous handle or null.
  HGDIOBJ Select(GdiObject& obj);
  // Restores a saved state's objects (those still alive).
  void Reselect(const DcState& state);

  POINT ToDevice(int x, int y) const {
    return POINT{x - st.windowOrg.x + st.viewportOrg.x, y - st.windowOrg.y + st.viewportOrg.y};
  }
  POINT ToLogical(int x, int y) const {
    return POINT{x + st.windowOrg.x - st.viewportOrg.x, y + st.windowOrg.y - st.viewportOrg.y};
  }
  POINT ToTarget(int x, int y) const {
    POINT d = ToDevice(x, y);
    return POINT{d.x + origin_.x, d.y + origin_.y};
  }
  // A logical rectangle in target coordinates, normalised.
  RECT ToTarget(const RECT& r) const;

  // The clip in target coordinates: the window system's clip, the target's bounds and
  // the selected clip region together.
  const gfx::Region& Clip();
  void ClipChanged() { ++clipVersion_; }
  // The clip region the program selected, or the whole device area when none, in
  // device coordinates.
  gfx::Region DeviceClip();

  // Records drawing in a target rectangle (already clipped).
  void Touched(const RECT& targetRect);
  RECT Dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = RECT{0, 0, 0, 0}; }

  DcState st;
  std::vector<DcState> saved;

 private:
  void Release(HGDIOBJ h);

  bool memory_;
  gfx::Surface* surface_ = nullptr;
  POINT origin_{0, 0};
  gfx::Region baseClip_;
  HWND hwnd_ = nullptr;
  RECT dirty_{0, 0, 0, 0};

  gfx::Region clipCache_;
  int clipVersion_ = 0;
  int cachedVersion_ = -1;
  const gfx::Surface* cachedTarget_ = nullptr;
  int cachedWidth_ = -1;
  int cachedHeight_ = -1;
};

// Stock objects, made at first use.
HGDIOBJ StockObject(int index);
// The 1x1 monochrome bitmap every memory device context starts with.
HBITMAP DefaultBitmap();

}  // namespace gdi
