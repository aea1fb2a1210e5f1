// A memory device context over its own 32-bit bitmap: where the system draws the
// images it makes for itself (standard icons, disabled items).
#pragma once

#include "base/wintypes.h"
#include "seam/Surface.h"

namespace gdi {

class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height, COLORREF fill);
  ~MemoryCanvas();
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  HDC dc() const { return dc_; }
  const gfx::Surface& Pixels() const;

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  HGDIOBJ oldFont_;
};

}  // namespace gdi
