/*
 * Keeps equally sized images side by side in one wide 32-bit bitmap, with a second bitmap of the
 * same layout as the mask when the list has one. The ImageList_ functions turn a handle into the
 * list, check their arguments and report failure by their return value before touching pixels.
 * Adding goes through SetCount, which makes room by way of Reserve, and then Put, which writes the
 * pixels; drawing reads both strips row by row. In a mask, zero is opaque and nonzero is
 * transparent. Capacity is counted in image slots and may exceed the number of images in use.
 */
#include "controls/ImageList.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "gdi/Bitmap.h"
#include "gdi/DeviceContext.h"
#include "gdi/Icon.h"
#include "gdi/Raster.h"
#include "user/winuser.h"

namespace controls {

// Makes no bitmap yet: Reserve must run before Image or Mask is used, as ImageList_Create sees to.
// A grow of zero or less becomes 4.
ImageList::ImageList(int cx, int cy, UINT flags, int grow) : cx_(cx), cy_(cy), flags_(flags), grow_(grow > 0 ? grow : 4) {}

ImageList::~ImageList() {
  DeleteObject(image_);
  if (mask_) DeleteObject(mask_);
}

// The handle is looked up on each call. Don't keep the reference across Reserve, SetCount or
// Reset, which may replace the bitmap behind it.
gfx::Surface& ImageList::Image() { return gdi::HandleTable::Find<gdi::Bitmap>(image_)->Pixels(); }
gfx::Surface& ImageList::Mask() { return gdi::HandleTable::Find<gdi::Bitmap>(mask_)->Pixels(); }

// Only ever enlarges the strips. Even a capacity of 0 yields one slot, so an empty list still has
// a bitmap to look up.
void ImageList::Reserve(int capacity) {
  if (image_ && capacity <= capacity_) return;
  int slots = std::max(capacity, 1);
  auto image = std::make_unique<gdi::Bitmap>(slots * cx_, cy_, 32);
  std::unique_ptr<gdi::Bitmap> mask;
  if (Masked()) mask = std::make_unique<gdi::Bitmap>(slots * cx_, cy_, 1);
  if (image_) {
    // Width in pixels of the images to carry over. The mask rows are copied with the same pixel
    // size, since a monochrome surface also holds one gfx::Pixel for each dot.
    int keep = std::min(count_, slots) * cx_;
    for (int y = 0; y < cy_; ++y) {
      std::memcpy(image->Pixels().Row(y), Image().Row(y), keep * sizeof(gfx::Pixel));
      if (mask) std::memcpy(mask->Pixels().Row(y), Mask().Row(y), keep * sizeof(gfx::Pixel));
    }
    DeleteObject(image_);
    if (mask_) DeleteObject(mask_);
  }
  // The bitmaps get new handles here, so bitmap handles taken from the list earlier no longer name
  // its storage.
  image_ = gdi::HandleAs<HBITMAP>(gdi::HandleTable::Add(std::move(image)));
  mask_ = mask ? gdi::HandleAs<HBITMAP>(gdi::HandleTable::Add(std::move(mask))) : nullptr;
  capacity_ = slots;
}

void ImageList::Reset(int cx, int cy) {
  DeleteObject(image_);
  if (mask_) DeleteObject(mask_);
  // Cleared before Reserve, which would otherwise try to copy rows out of the deleted bitmaps.
  image_ = mask_ = nullptr;
  cx_ = cx;
  cy_ = cy;
  count_ = capacity_ = 0;
  Reserve(grow_);
}

void ImageList::SetCount(int count) {
  // Grows by at least grow_ slots, so that adding images singly doesn't reallocate each time: with
  // capacity 4 and grow 4, a count of 5 reserves 8.
  if (count > capacity_) Reserve(std::max(count, capacity_ + grow_));
  for (int i = count_; i < count; ++i) {
    // New images are black and opaque.
    for (int y = 0; y < cy_; ++y) {
      std::fill_n(Image().Row(y) + Left(i), cx_, gfx::Pixel{0});
      if (mask_) std::fill_n(Mask().Row(y) + Left(i), cx_, gfx::Pixel{0});
    }
  }
  // Shrinking only lowers the count. The old pixels stay in the strip, but the loop above clears
  // them if the count rises again.
  count_ = count;
}

// Closes the gap by shifting the later images left: with four images, erasing 1 moves 2 and 3 into
// slots 1 and 2. The ranges overlap, which std::copy allows because the destination starts before
// the source. The count drops last, as the copies need the old end.
void ImageList::Erase(int i) {
  for (int y = 0; y < cy_; ++y) {
    gfx::Pixel* row = Image().Row(y);
    std::copy(row + Left(i + 1), row + Left(count_), row + Left(i));
    if (mask_) {
      gfx::Pixel* m = Mask().Row(y);
      std::copy(m + Left(i + 1), m + Left(count_), m + Left(i));
    }
  }
  --count_;
}

// Copies one image from column sx of a source strip into slot i, which must already exist. Without
// a source mask the image becomes fully opaque; any nonzero mask pixel is stored as 0xFFFFFF.
void ImageList::Put(int i, const gfx::Surface& color, const gfx::Surface* mask, int sx) {
  for (int y = 0; y < cy_; ++y) {
    gfx::Pixel* dst = Image().Row(y) + Left(i);
    gfx::Pixel* dm = mask_ ? Mask().Row(y) + Left(i) : nullptr;
    for (int x = 0; x < cx_; ++x) {
      dst[x] = color.At(sx + x, y);
      if (dm) dm[x] = mask && mask->At(sx + x, y) ? 0xFFFFFF : 0;
    }
  }
}

}  // namespace controls

using controls::ImageList;

namespace {

// A copy of a bitmap's pixels; false for a handle that is no bitmap.
bool PixelsOf(HBITMAP h, gfx::Surface& out) {
  gdi::Bitmap* b = gdi::HandleTable::Find<gdi::Bitmap>(h);
  if (!b) return false;
  b->Refresh();
  out = b->Pixels();
  return true;
}

// An icon's colour and mask at a size, 32-bit images with alpha turned into a mask.
void IconAt(const gdi::Icon& icon, int cx, int cy, gfx::Surface& color, gfx::Surface& mask) {
  color.Resize(cx, cy);
  mask.Resize(cx, cy);
  mask.monochrome = true;
  int w = icon.Width(), h = icon.Height();
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) {
      // Nearest-pixel scaling: for a 32-wide icon at 16, x = 5 reads column 10.
      int sx = x * w / cx, sy = y * h / cy;
      // An icon without a colour surface holds two pictures in its mask, one above the other: the
      // transparency in the upper half, the image h rows further down.
      gfx::Pixel c = icon.color.Empty() ? icon.mask.Row(sy + h)[sx] : icon.color.Row(sy)[sx];
      bool clear = icon.mask.Row(sy)[sx] != 0;
      if (!icon.alpha.empty()) {
        unsigned a = icon.alpha[static_cast<size_t>(sy) * w + sx];
        // Alpha replaces the icon's own mask. The list's mask has no half-tones, so pixels below
        // 128 disappear and the rest become opaque.
        clear = a < 128;
        gfx::Pixel pre = 0;
        // Scales each channel by alpha, which amounts to blending over black: 200 at alpha 192
        // becomes 150.
        for (int s = 0; s <= 16; s += 8) pre |= (((c >> s) & 0xFF) * a / 255) << s;
        c = pre;
      }
      color.Row(y)[x] = clear ? 0 : c;
      mask.Row(y)[x] = clear ? 0xFFFFFF : 0;
    }
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
  // Within these limits the strip is at most 65536 * 4096 = 268435456 pixels wide, which still
  // fits an int.
  if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096 || initial < 0 || initial > 65536) return nullptr;
  auto list = std::make_unique<ImageList>(cx, cy, flags, grow);
  // Sets aside room only; the list starts with no images.
  list->Reserve(initial);
  return reinterpret_cast<HIMAGELIST>(gdi::HandleTable::Add(std::move(list)));
}

BOOL ImageList_Destroy(HIMAGELIST h) {
  if (!ImageList::From(h)) return FALSE;
  return gdi::HandleTable::Remove(h);
}

HIMAGELIST ImageList_Duplicate(HIMAGELIST h) {
  ImageList* src = ImageList::From(h);
  if (!src) return nullptr;
  HIMAGELIST copy = ImageList_Create(src->Width(), src->Height(), src->Flags(), src->Count(), src->Grow());
  ImageList* dst = ImageList::From(copy);
  dst->SetCount(src->Count());
  for (int y = 0; y < src->Height(); ++y) {
    // Both strips begin with image 0 at the left, so one run per row carries all the images even
    // where the two capacities differ.
    std::copy_n(src->Image().Row(y), src->Count() * src->Width(), dst->Image().Row(y));
    if (src->Masked()) std::copy_n(src->Mask().Row(y), src->Count() * src->Width(), dst->Mask().Row(y));
  }
  dst->bkColor = src->bkColor;
  return copy;
}

namespace {

int AddImages(ImageList& list, const gfx::Surface& color, const gfx::Surface* mask) {
  // A remainder is dropped: a 70-pixel bitmap in a 16-pixel list gives 4 images and ignores 6
  // columns. One narrower than a single image is refused before the count changes.
  int n = color.Width() / list.Width();
  if (n <= 0) return -1;
  int first = list.Count();
  list.SetCount(first + n);
  for (int k = 0; k < n; ++k) list.Put(first + k, color, mask, k * list.Width());
  return first;
}

}  // namespace

int ImageList_Add(HIMAGELIST h, HBITMAP image, HBITMAP mask) {
  ImageList* list = ImageList::From(h);
  gfx::Surface color, m;
  if (!list || !PixelsOf(image, color)) return -1;
  bool hasMask = mask && PixelsOf(mask, m);
  // A mask that was given but can't be read fails the call while the list is still unchanged.
  if (mask && !hasMask) return -1;
  return AddImages(*list, color, hasMask ? &m : nullptr);
}

int ImageList_AddMasked(HIMAGELIST h, HBITMAP image, COLORREF maskColor) {
  ImageList* list = ImageList::From(h);
  gfx::Surface color;
  if (!list || !PixelsOf(image, color)) return -1;
  // With no mask to record the key colour in, the pixels go in as they are and the caller's bitmap
  // isn't altered.
  if (!list->Masked()) return AddImages(*list, color, nullptr);
  // CLR_DEFAULT takes the top-left pixel as the transparent colour. It is read before the loop
  // below blackens any pixels.
  gfx::Pixel key = maskColor == CLR_DEFAULT ? color.At(0, 0) : gfx::PixelFromColorref(maskColor & 0xFFFFFF);
  gfx::Surface mask(color.Width(), color.Height());
  mask.monochrome = true;
  for (int y = 0; y < color.Height(); ++y)
    for (int x = 0; x < color.Width(); ++x)
      if (color.Row(y)[x] == key) {
        mask.Row(y)[x] = 0xFFFFFF;
        color.Row(y)[x] = 0;
      }
  // The source bitmap is blackened where it is transparent, as the list's copy is.
  if (gdi::Bitmap* b = gdi::HandleTable::Find<gdi::Bitmap>(image)) {
    // The mask was made from a copy of this same bitmap, so its coordinates match.
    gfx::Surface& src = b->Pixels();
    for (int y = 0; y < src.Height(); ++y)
      for (int x = 0; x < src.Width(); ++x)
        if (mask.Row(y)[x]) src.Row(y)[x] = 0;
    b->Changed(RECT{0, 0, src.Width(), src.Height()});
  }
  return AddImages(*list, color, &mask);
}

int ImageList_ReplaceIcon(HIMAGELIST h, int index, HICON icon) {
  ImageList* list = ImageList::From(h);
  gdi::Icon* i = gdi::HandleTable::Find<gdi::Icon>(icon);
  if (!list || !i || index < -1 || index >= list->Count()) return -1;
  gfx::Surface color, mask;
  IconAt(*i, list->Width(), list->Height(), color, mask);
  // -1 appends; any other index overwrites that image. The icon has been scaled to the list's size
  // either way.
  if (index == -1) {
    index = list->Count();
    list->SetCount(index + 1);
  }
  list->Put(index, color, &mask, 0);
  return index;
}

BOOL ImageList_Replace(HIMAGELIST h, int index, HBITMAP image, HBITMAP mask) {
  ImageList* list = ImageList::From(h);
  gfx::Surface color, m;
  if (!list || index < 0 || index >= list->Count() || !PixelsOf(image, color)) return FALSE;
  bool hasMask = mask && PixelsOf(mask, m);
  list->Put(index, color, hasMask ? &m : nullptr, 0);
  return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST h, int index) {
  ImageList* list = ImageList::From(h);
  if (!list || index < -1 || index >= list->Count()) return FALSE;
  // Removing all images keeps the bitmaps and their capacity for later additions.
  if (index == -1)
    list->SetCount(0);
  else
    list->Erase(index);
  return TRUE;
}

BOOL ImageList_DrawEx(HIMAGELIST h, int index, HDC hdc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg,
                      UINT style) {
  ImageList* list = ImageList::From(h);
  auto dc = gdi::DeviceContext::ForPixels(hdc);
  if (!list || !dc || index < 0 || index >= list->Count()) return FALSE;
  gfx::Surface* t = dc->Target();
  if (!t) return FALSE;
  // dx and dy can only crop the image, never stretch it; zero or less means its full size.
  int w = dx > 0 ? std::min(dx, list->Width()) : list->Width();
  int hgt = dy > 0 ? std::min(dy, list->Height()) : list->Height();
  if (bk == CLR_DEFAULT) bk = list->bkColor;
  if (fg == CLR_DEFAULT) fg = GetSysColor(COLOR_HIGHLIGHT);
  bool masked = list->Masked();
  // Transparent pixels are left alone on request or when there is no background colour; otherwise
  // they are filled with it. The 0 that back takes for CLR_NONE therefore never reaches the
  // target.
  bool transparent = masked && ((style & ILD_TRANSPARENT) || bk == CLR_NONE);
  bool mono = t->monochrome;
  gfx::Pixel back = bk == CLR_NONE ? 0 : gdi::TargetPixel(mono, bk);
  gfx::Pixel blend = gdi::TargetPixel(mono, fg);
  gfx::Pixel maskInk = gdi::TargetPixel(mono, dc->st.textColor);
  gfx::Pixel maskClear = gdi::TargetPixel(mono, dc->st.bkColor);
  // The 50 percent blend wins if both are asked for, and CLR_NONE as foreground turns blending
  // off.
  bool blend50 = (style & ILD_BLEND50) && fg != CLR_NONE;
  bool blend25 = !blend50 && (style & ILD_BLEND25) && fg != CLR_NONE;
  const gfx::Surface& image = list->Image();
  const gfx::Surface* mask = masked ? &list->Mask() : nullptr;
  POINT o = dc->ToTarget(x, y);
  RECT box{o.x, o.y, o.x + w, o.y + hgt};
  RECT dirty{0, 0, 0, 0};
  for (const RECT& c : dc->Clip().Rects()) {
    RECT r = gfx::RectIntersect(c, box);
    if (gfx::RectEmpty(r)) continue;
    for (int py = r.top; py < r.bottom; ++py) {
      // Source positions are measured from the unclipped box, so a partly clipped image still
      // shows the right part.
      int sy = py - box.top;
      const gfx::Pixel* irow = image.Row(sy) + list->Left(index);
      const gfx::Pixel* mrow = mask ? mask->Row(sy) + list->Left(index) : nullptr;
      gfx::Pixel* out = t->Row(py);
      for (int px = r.left; px < r.right; ++px) {
        int sx = px - box.left;
        bool clear = mrow && mrow[sx];
        if (style & ILD_MASK) {
          // The mask itself, as a monochrome bitmap copies onto the device.
          out[px] = clear ? maskClear : maskInk;
          continue;
        }
        gfx::Pixel v = irow[sx];
        // ILD_IMAGE ignores the mask and draws the stored colour even where the image is
        // transparent.
        if (!(style & ILD_IMAGE) && clear) {
          if (transparent) continue;
          v = back;
        } else {
          // The list's own bitmap is blitted from a DC with a white background: onto a
          // monochrome target only its white stays white.
          if (mono) v = v == gfx::PixelFromColorref(RGB(255, 255, 255)) ? v : 0;
          // Selected and focused images are dithered with the highlight colour.
          if (blend50 && ((px + py) & 1)) v = blend;
          // One pixel in four, at even columns and rows. Both dithers follow target coordinates
          // rather than the image's: for the 50 percent one, (11, 4) is highlighted and (10, 4) is
          // not.
          if (blend25 && !(px & 1) && !(py & 1)) v = blend;
        }
        out[px] = v;
      }
    }
    dirty = gfx::RectUnion(dirty, r);
  }
  // An image clipped away entirely leaves the rectangle empty, and the call still succeeds.
  dc->Touched(dirty);
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST h, int index, HDC hdc, int x, int y, UINT style) {
  return ImageList_DrawEx(h, index, hdc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

COLORREF ImageList_SetBkColor(HIMAGELIST h, COLORREF bk) {
  ImageList* list = ImageList::From(h);
  // CLR_NONE is also a valid background, so the result alone doesn't tell a bad handle from a list
  // without one.
  if (!list) return CLR_NONE;
  COLORREF old = list->bkColor;
  list->bkColor = bk;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST h) {
  ImageList* list = ImageList::From(h);
  return list ? list->bkColor : CLR_NONE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST h, int index, IMAGEINFO* info) {
  ImageList* list = ImageList::From(h);
  if (!list || !info || index < 0 || index >= list->Count()) return FALSE;
  info->hbmImage = list->ImageBitmap();
  info->hbmMask = list->MaskBitmap();
  info->Unused1 = info->Unused2 = 0;
  // The image's place within the strip: index 2 in a 16 by 16 list gives (32, 0, 48, 16).
  info->rcImage = RECT{list->Left(index), 0, list->Left(index) + list->Width(), list->Height()};
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST h) {
  ImageList* list = ImageList::From(h);
  return list ? list->Count() : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST h, UINT count) {
  ImageList* list = ImageList::From(h);
  // The count is unsigned, so a negative value passed in arrives as a huge one and is refused.
  if (!list || count > 65536) return FALSE;
  list->SetCount(static_cast<int>(count));
  return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST h, int* cx, int* cy) {
  ImageList* list = ImageList::From(h);
  if (!list || !cx || !cy) return FALSE;
  *cx = list->Width();
  *cy = list->Height();
  return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST h, int cx, int cy) {
  ImageList* list = ImageList::From(h);
  if (!list || cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096) return FALSE;
  // Empties the list, even when the size stays the same.
  list->Reset(cx, cy);
  return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST h, int index, UINT) {
  ImageList* list = ImageList::From(h);
  if (!list || index < 0 || index >= list->Count()) return nullptr;
  auto icon = std::make_unique<gdi::Icon>();
  icon->color.Resize(list->Width(), list->Height());
  // Single height is enough here because the icon has a colour surface; compare IconAt.
  icon->mask.Resize(list->Width(), list->Height());
  icon->mask.monochrome = true;
  for (int y = 0; y < list->Height(); ++y)
    for (int x = 0; x < list->Width(); ++x) {
      icon->color.Row(y)[x] = list->Image().Row(y)[list->Left(index) + x];
      if (list->Masked()) icon->mask.Row(y)[x] = list->Mask().Row(y)[list->Left(index) + x];
    }
  icon->hotspot = POINT{list->Width() / 2, list->Height() / 2};
  return gdi::NewIcon(std::move(icon));
}

HIMAGELIST ImageList_LoadImageA(HINSTANCE instance, LPCSTR name, int cx, int grow, COLORREF mask, UINT type,
                                UINT flags) {
  if (type != IMAGE_BITMAP) return nullptr;
  HBITMAP bmp = static_cast<HBITMAP>(LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, flags));
  BITMAP bm{};
  // cx is checked here because it divides the bitmap's width below.
  if (!bmp || !GetObjectA(bmp, sizeof(bm), &bm) || cx <= 0) {
    if (bmp) DeleteObject(bmp);
    return nullptr;
  }
  // Any mask value but CLR_NONE, CLR_DEFAULT included, makes a masked list. The initial capacity
  // is the number of whole images in the bitmap, so adding them needs no second allocation.
  HIMAGELIST list = ImageList_Create(cx, bm.bmHeight, mask == CLR_NONE ? ILC_COLOR : ILC_COLOR | ILC_MASK,
                                     bm.bmWidth / cx, grow);
  if (list) {
    if (mask == CLR_NONE)
      ImageList_Add(list, bmp, nullptr);
    else
      ImageList_AddMasked(list, bmp, mask);
  }
  // The list holds its own copy of the pixels, so the loaded bitmap goes whether or not the list
  // was created.
  DeleteObject(bmp);
  return list;
}
