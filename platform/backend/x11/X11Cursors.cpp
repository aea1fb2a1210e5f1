/*
 * Turns a requested pointer shape into an X cursor and keeps it, so that asking again creates
 * nothing new. Get sends a non-empty image to FromImage, which reduces it to black, white and
 * transparent and caches it under a hash of its content; other shapes go through FontShape to a
 * glyph of the cursor font. The cached cursors are freed here, so callers must not free them.
 */
#include "backend/x11/X11Cursors.h"

#include <algorithm>
#include <vector>

namespace backend {
namespace {

// Image cursors are kept by content; a program that makes new ones endlessly stays
// within this many.
constexpr size_t kMaxImageCursors = 64;

uint64_t Hash(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ull; }

}  // namespace

X11Cursors::X11Cursors(Display* dpy, Window root, const X11ErrorLog& errors)
    : dpy_(dpy), root_(root), errors_(errors) {}

X11Cursors::~X11Cursors() {
  // The server frees a client's cursors itself when the connection ends.
  if (errors_.lost) return;
  for (auto& [id, c] : standard_) XFreeCursor(dpy_, c);
  for (auto& [key, c] : images_) XFreeCursor(dpy_, c);
}

unsigned X11Cursors::FontShape(int standardId) {
  switch (standardId) {
    case 32513: return XC_xterm;
    case 32514: return XC_watch;
    case 32515: return XC_crosshair;
    case 32516: return XC_sb_up_arrow;
    case 32640:
    case 32646: return XC_fleur;
    case 32641: return XC_icon;
    case 32642: return XC_bottom_right_corner;
    case 32643: return XC_bottom_left_corner;
    case 32644: return XC_sb_h_double_arrow;
    case 32645: return XC_sb_v_double_arrow;
    case 32648: return XC_X_cursor;
    case 32649: return XC_hand2;
    case 32650: return XC_watch;
    case 32651: return XC_question_arrow;
    default: return XC_left_ptr;
  }
}

Cursor X11Cursors::Get(const CursorShape& shape) {
  if (shape.image && !shape.image->Empty()) return FromImage(shape);
  unsigned font = FontShape(shape.standardId);
  // Keyed by glyph, not by id: 32514 and 32650 both give XC_watch and share one cursor.
  auto it = standard_.find(font);
  if (it != standard_.end()) return it->second;
  Cursor c = XCreateFontCursor(dpy_, font);
  standard_[font] = c;
  return c;
}

Cursor X11Cursors::FromImage(const CursorShape& shape) {
  const gfx::Surface& image = *shape.image;
  const gfx::Surface* mask = shape.mask;
  int w = image.Width(), h = image.Height();
  // The hotspot is part of the key, so the same picture with another hotspot gets its own cursor.
  uint64_t key = Hash(Hash(Hash(0xCBF29CE484222325ull, w), h),
                      (static_cast<uint64_t>(shape.hotspot.x) << 32) ^ shape.hotspot.y);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      key = Hash(key, (static_cast<uint64_t>(image.Row(y)[x]) << 32) | (mask ? mask->At(x, y) : 0));
  auto it = images_.find(key);
  if (it != images_.end()) return it->second;

  // Bitmaps in XBM order: rows of bytes, least significant bit first.
  int stride = (w + 7) / 8;
  std::vector<char> source(static_cast<size_t>(stride) * h), opaque(source.size());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      gfx::Pixel p = image.Row(y)[x];
      // Pure red gives 255 * 30 / 100 = 76 and turns black, pure green gives 150 and stays light;
      // alpha plays no part.
      int luminance = (((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100;
      size_t byte = static_cast<size_t>(y) * stride + x / 8;
      char bit = static_cast<char>(1 << (x % 8));
      if (luminance < 128) source[byte] |= bit;
      // A black mask pixel, or having no mask, makes the pixel visible; any other mask colour
      // leaves it transparent.
      if (!mask || (mask->At(x, y) & 0xFFFFFF) == 0) opaque[byte] |= bit;
    }
  }
  Pixmap src = XCreateBitmapFromData(dpy_, root_, source.data(), w, h);
  Pixmap msk = XCreateBitmapFromData(dpy_, root_, opaque.data(), w, h);
  XColor black{}, white{};
  white.red = white.green = white.blue = 0xFFFF;
  black.flags = white.flags = DoRed | DoGreen | DoBlue;
  // The server rejects a hotspot outside the bitmap with BadMatch.
  unsigned hotX = static_cast<unsigned>(std::clamp<LONG>(shape.hotspot.x, 0, w - 1));
  unsigned hotY = static_cast<unsigned>(std::clamp<LONG>(shape.hotspot.y, 0, h - 1));
  Cursor c = XCreatePixmapCursor(dpy_, src, msk, &black, &white, hotX, hotY);
  XFreePixmap(dpy_, src);
  XFreePixmap(dpy_, msk);
  // The map is ordered by hash, so the entry dropped is the one with the lowest key, whatever its
  // age.
  if (images_.size() >= kMaxImageCursors) {
    XFreeCursor(dpy_, images_.begin()->second);
    images_.erase(images_.begin());
  }
  images_[key] = c;
  return c;
}

}  // namespace backend
