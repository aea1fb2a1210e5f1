/*
 * Copies a Surface to and from a PNG file, one row at a time, through libpng. Both directions rest
 * on setjmp: an error inside libpng jumps back to the test near the top, which frees the structs,
 * closes the file and returns false. Only the three colour bytes are carried; the top byte of each
 * pixel read is 0.
 */
#include "seam/Png.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace gfx {

bool WritePng(const Surface& surface, const std::string& path) {
  if (surface.Empty()) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Later libpng calls jump back here on an error, so the file and both structs have to exist
  // before this test.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::remove(path.c_str());
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, surface.Width(), surface.Height(), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(surface.Width()) * 3);
  for (int y = 0; y < surface.Height(); ++y) {
    const Pixel* src = surface.Row(y);
    for (int x = 0; x < surface.Width(); ++x) {
      row[x * 3 + 0] = (src[x] >> 16) & 0xFF;
      row[x * 3 + 1] = (src[x] >> 8) & 0xFF;
      row[x * 3 + 2] = src[x] & 0xFF;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only on closing, so the result of fclose decides success.
  return std::fclose(f) == 0;
}

bool ReadPng(const std::string& path, Surface& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  // These transforms bring palette, grey and 16-bit images to four 8-bit channels, which the row
  // buffer of w * 4 bytes relies on.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  int w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  // png_error does not return: it jumps to the cleanup above, before anything is allocated for the
  // size.
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) png_error(png, "size");
  std::vector<png_byte> row(static_cast<size_t>(w) * 4);
  out.Resize(w, h);
  for (int y = 0; y < h; ++y) {
    png_read_row(png, row.data(), nullptr);
    Pixel* dst = out.Row(y);
    for (int x = 0; x < w; ++x)
      dst[x] = (Pixel(row[x * 4]) << 16) | (Pixel(row[x * 4 + 1]) << 8) | row[x * 4 + 2];
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

}  // namespace gfx
