/*
 * Turns fixed-size bitmap designs into glyphs of the requested size. The constructor works out the
 * cell and metrics that all later steps rely on. GlyphOf renders a character on first use and
 * caches it under a lock; Render scales the design, then applies bold, italic and rotation in that
 * order.
 */
#include "gdi/BuiltinFace.h"

#include <algorithm>
#include <cstring>

#include "gdi/BuiltinGlyphs.h"
#include "gdi/Charset.h"
#include "gdi/GlyphRotation.h"

namespace gdi {

namespace {

// Binary search, so kWideGlyphs must stay sorted by code. Returns null when the code has no
// design.
const builtin::WideGlyph* FindWide(unsigned code) {
  const builtin::WideGlyph* begin = builtin::kWideGlyphs;
  const builtin::WideGlyph* end = begin + builtin::kWideGlyphCount;
  const builtin::WideGlyph* it =
      std::lower_bound(begin, end, code, [](const builtin::WideGlyph& g, unsigned c) { return g.code < c; });
  return it != end && it->code == code ? it : nullptr;
}

// Whether the design cell has pixel (x, y).
using CellBit = bool (*)(const void* design, int x, int y);

// The leftmost pixel is the highest bit, so x must be 0 to 7 here and 0 to 15 in WideBit.
bool NarrowBit(const void* design, int x, int y) {
  return static_cast<const uint8_t*>(design)[y] & (0x80 >> x);
}

bool WideBit(const void* design, int x, int y) {
  return static_cast<const uint16_t*>(design)[y] & (0x8000 >> x);
}

}  // namespace

BuiltinFace::BuiltinFace(const LOGFONTA& lf) {
  int em = RequestedHeight(lf);
  // Without a requested width, a narrow cell is half the height, rounded up: a height of 15 gives
  // 8. Wide characters take two such cells.
  narrow_ = lf.lfWidth > 0 ? static_cast<int>(lf.lfWidth) : (em + 1) / 2;
  metrics_.height = em;
  // A height of 12 gives a descent of 2 and an ascent of 10. The minimum of 1 keeps a row below
  // the baseline in tiny fonts.
  metrics_.descent = std::max(1, em / 6);
  metrics_.ascent = em - metrics_.descent;
  metrics_.aveCharWidth = narrow_;
  metrics_.maxCharWidth = 2 * narrow_;
  metrics_.weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : static_cast<int>(lf.lfWeight);
  metrics_.fixedPitch = true;
  metrics_.trueType = false;
  metrics_.charSet = lf.lfCharSet == DEFAULT_CHARSET ? SHIFTJIS_CHARSET : lf.lfCharSet;
  metrics_.italic = lf.lfItalic != 0;
  metrics_.underline = lf.lfUnderline != 0;
  metrics_.strikeOut = lf.lfStrikeOut != 0;
  metrics_.lineThickness = std::max(1, em / 12);
  metrics_.underlinePos = std::max(0, metrics_.descent - metrics_.lineThickness);
  metrics_.strikeOutPos = metrics_.ascent / 3;
  escapement = static_cast<int>(lf.lfEscapement);
  face_ = lf.lfFaceName[0] ? std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)) : "System";
}

int BuiltinFace::Advance(unsigned code) { return code > 0xFF ? 2 * narrow_ : narrow_; }

// Returns null for characters with nothing to draw, and caches that result too. The pointer stays
// valid as the map grows, because each glyph is allocated separately and this method removes none.
const Glyph* BuiltinFace::GlyphOf(unsigned code) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = glyphs_.find(code);
  if (it == glyphs_.end()) {
    Glyph g = Render(code);
    it = glyphs_.emplace(code, g.width ? std::make_unique<Glyph>(std::move(g)) : nullptr).first;
  }
  return it->second.get();
}

Glyph BuiltinFace::Render(unsigned code) const {
  int width = code > 0xFF ? 2 * narrow_ : narrow_;
  int em = metrics_.height;
  const void* design = nullptr;
  CellBit bit = nullptr;
  int designWidth = builtin::kCellWidth;
  if (code <= 0xFF) {
    bool known = code >= 0x20 && code < 0x7F;
    known = known || (code >= 0xA1 && code <= 0xDF);
    // A space yields a glyph of width 0, which GlyphOf stores as null. Its spacing still comes
    // from Advance.
    if (code == ' ') return Glyph{};
    if (known) {
      design = builtin::kNarrowGlyphs[code];
      bit = NarrowBit;
    }
  } else if (const builtin::WideGlyph* w = FindWide(code)) {
    design = w->rows;
    bit = WideBit;
    designWidth = 2 * builtin::kCellWidth;
  }
  Glyph g;
  g.width = width;
  g.height = em;
  g.left = 0;
  g.top = -metrics_.ascent;
  g.coverage.assign(static_cast<size_t>(width) * em, 0);
  // Ignores pixels outside the cell, which the box drawing relies on: in a cell one pixel wide, x1
  // is -1.
  auto set = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < width && y < em) g.coverage[static_cast<size_t>(y) * width + x] = 255;
  };
  if (!design) {
    // Characters without a glyph show as a box in their cell.
    int x0 = code > 0xFF ? 1 : 0, x1 = width - 2;
    int y0 = std::max(0, em - metrics_.ascent), y1 = metrics_.ascent - 1;
    for (int x = x0; x <= x1; ++x) {
      set(x, y0);
      set(x, y1);
    }
    for (int y = y0; y <= y1; ++y) {
      set(x0, y);
      set(x1, y);
    }
  } else {
    for (int y = 0; y < em; ++y) {
      // Truncating division repeats or skips design rows to fit. As y is below em, sy stays below
      // kCellHeight.
      int sy = y * builtin::kCellHeight / em;
      for (int x = 0; x < width; ++x) {
        int sx = x * designWidth / width;
        if (bit(design, sx, sy)) set(x, y);
      }
    }
  }
  // The scan must run from right to left. Going the other way, each newly darkened pixel would
  // darken the next and smear to the cell's edge.
  if (metrics_.weight >= FW_SEMIBOLD) {
    // Synthetic bold: each pixel also darkens its right neighbour.
    for (int y = 0; y < em; ++y)
      for (int x = width - 1; x > 0; --x)
        if (g.coverage[y * width + x - 1]) g.coverage[y * width + x] = 255;
  }
  if (metrics_.italic) {
    // Synthetic italic: rows lean right by a quarter of their height above the baseline.
    std::vector<uint8_t> slanted(g.coverage.size(), 0);
    for (int y = 0; y < em; ++y) {
      // With an ascent of 10, row 0 moves right by 2 and rows from 7 down stay put. Pixels pushed
      // past the cell's edge are dropped, so the width does not change.
      int shift = (metrics_.ascent - y) / 4;
      for (int x = 0; x < width; ++x) {
        int nx = x + shift;
        if (nx >= 0 && nx < width) slanted[y * width + nx] = g.coverage[y * width + x];
      }
    }
    g.coverage.swap(slanted);
  }
  // Rotation comes last because the earlier steps index coverage as an upright cell of width by
  // em.
  return escapement ? RotateGlyph(g, escapement) : g;
}

}  // namespace gdi
