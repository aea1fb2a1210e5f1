// Files a script names, and the image files among them: checked, and cut into what
// the resources hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

bool ReadBinary(const std::string& path, std::vector<uint8_t>& data);
// A name relative to a script's folder ("." for the current one), or absolute.
std::string JoinPath(const std::string& folder, const std::string& name);

// A .bmp without its file header, the pixels moved up to follow the colour table
// where the file left a gap. False with the reason for a file that is no bitmap.
bool PackedBitmap(const std::vector<uint8_t>& file, std::vector<uint8_t>& dib, std::string& problem);

// One image of an .ico or .cur file with its directory entry.
struct IconImage {
  uint8_t width, height, colorCount;
  uint16_t planes, bitCount;  // a cursor's hot spot x and y
  std::vector<uint8_t> data;
};

// The images of an icon (type 1) or cursor (type 2) file.
bool ReadIconFile(const std::vector<uint8_t>& file, uint16_t type, std::vector<IconImage>& images,
                  std::string& problem);

// The planes and bits per pixel of an image in an icon file: from its bitmap header,
// or 1 and 32 for a PNG.
void ImageFormat(const std::vector<uint8_t>& image, uint16_t& planes, uint16_t& bitCount);

}  // namespace rescomp
