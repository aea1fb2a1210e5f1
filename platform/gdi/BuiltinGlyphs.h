// The pixel font of the built-in font engine: 6x12 cells for single-byte codes and
// 12x12 cells for double-byte codes, one bit per pixel, most significant bit leftmost.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gdi::builtin {

constexpr int kCellWidth = 6;
constexpr int kCellHeight = 12;
constexpr int kCellAscent = 10;

// Indexed by the byte; bits 7..2 of each row are the six pixels.
extern const uint8_t kNarrowGlyphs[256][kCellHeight];

// Sorted by code (lead byte * 256 + trail byte); bits 15..4 of each row are the pixels.
struct WideGlyph {
  uint16_t code;
  uint16_t rows[kCellHeight];
};
extern const WideGlyph kWideGlyphs[];
extern const size_t kWideGlyphCount;

}  // namespace gdi::builtin
