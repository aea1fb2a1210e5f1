// The FreeType library and the faces opened from it, shared by every FreeType font.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace gdi {

class FreeTypeLibrary {
 public:
  static std::shared_ptr<FreeTypeLibrary> Create();
  ~FreeTypeLibrary();
  // Opens a face (owned by the library, kept open); null when the file is unusable.
  FT_Face OpenFace(const std::string& file, int index);

 private:
  FT_Library library_ = nullptr;
  std::mutex mutex_;
  std::vector<FT_Face> faces_;
};

}  // namespace gdi
