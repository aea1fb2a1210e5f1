// An image list: equal-sized images side by side in one colour bitmap, with a
// monochrome mask bitmap beside it when the list has ILC_MASK.
#pragma once

#include "controls/commctrl.h"
#include "gdi/HandleTable.h"
#include "seam/Surface.h"

namespace controls {

class ImageList : public gdi::GdiObject {
 public:
  ImageList(int cx, int cy, UINT flags, int grow);
  ~ImageList() override;

  static bool Is(const gdi::GdiObject& o) { return o.Kind() == gdi::ObjectKind::ImageList; }
  gdi::ObjectKind Kind() const override { return gdi::ObjectKind::ImageList; }
  static ImageList* From(HIMAGELIST h) { return gdi::HandleTable::Find<ImageList>(h); }

  int Width() const { return cx_; }
  int Height() const { return cy_; }
  int Count() const { return count_; }
  bool Masked() const { return flags_ & ILC_MASK; }
  UINT Flags() const { return flags_; }
  int Grow() const { return grow_; }
  HBITMAP ImageBitmap() const { return image_; }
  HBITMAP MaskBitmap() const { return mask_; }
  gfx::Surface& Image();
  gfx::Surface& Mask();

  // Makes room for `count` images (new ones empty and opaque) or drops the last ones.
  void SetCount(int count);
  void Reserve(int capacity);
  // A new image size; every image goes.
  void Reset(int cx, int cy);
  // Removes image i, moving the later ones down.
  void Erase(int i);
  // The top-left corner of image i in the bitmaps.
  int Left(int i) const { return i * cx_; }
  // Copies pixels of an image in from `color` (and `mask`, white = transparent),
  // starting at column sx of those.
  void Put(int i, const gfx::Surface& color, const gfx::Surface* mask, int sx);

  COLORREF bkColor = CLR_NONE;

 private:
  int cx_, cy_;
  UINT flags_;
  int grow_;
  int count_ = 0;
  int capacity_ = 0;
  HBITMAP image_ = nullptr;
  HBITMAP mask_ = nullptr;
};

}  // namespace controls
