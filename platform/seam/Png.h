#pragma once

#include <string>

#include "seam/Surface.h"

namespace gfx {

// Writes the surface as an 8-bit RGB PNG; false when the file cannot be written.
bool WritePng(const Surface& surface, const std::string& path);
// Reads an 8-bit RGB or RGBA PNG (alpha dropped); false on any error.
bool ReadPng(const std::string& path, Surface& out);

}  // namespace gfx
