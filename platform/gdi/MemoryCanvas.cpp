/*
 * Sets up a filled 32-bit bitmap selected into a memory device context, and takes both down
 * together.
 */
#include "gdi/MemoryCanvas.h"

#include "gdi/Bitmap.h"

namespace gdi {

MemoryCanvas::MemoryCanvas(int width, int height, COLORREF fill) {
  dc_ = CreateCompatibleDC(nullptr);
  bitmap_ = CreateBitmap(width, height, 1, 32, nullptr);
  old_ = SelectObject(dc_, bitmap_);
  oldFont_ = GetCurrentObject(dc_, OBJ_FONT);
  HBRUSH b = CreateSolidBrush(fill);
  RECT r{0, 0, width, height};
  FillRect(dc_, &r, b);
  DeleteObject(b);
}

// The old objects go back first, because DeleteObject refuses a bitmap that is still selected.
MemoryCanvas::~MemoryCanvas() {
  SelectObject(dc_, oldFont_);
  SelectObject(dc_, old_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

const gfx::Surface& MemoryCanvas::Pixels() const { return HandleTable::Find<Bitmap>(bitmap_)->Pixels(); }

}  // namespace gdi
