/*
 * Starts fontconfig and FreeType, then opens faces under a lock and keeps each one until the
 * library object is destroyed, so callers must not free a face.
 */
#include "gdi/FreeTypeLibrary.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace gdi {

std::shared_ptr<FreeTypeLibrary> FreeTypeLibrary::Create() {
  if (!FcInit()) return nullptr;
  std::atexit(FcFini);
  auto lib = std::shared_ptr<FreeTypeLibrary>(new FreeTypeLibrary);
  if (FT_Init_FreeType(&lib->library_) != 0) {
    lib->library_ = nullptr;
    return nullptr;
  }
  return lib;
}

FreeTypeLibrary::~FreeTypeLibrary() {
  // Faces go first, because FT_Done_FreeType ends the library they depend on.
  for (FT_Face f : faces_) FT_Done_Face(f);
  if (library_) FT_Done_FreeType(library_);
}

FT_Face FreeTypeLibrary::OpenFace(const std::string& file, int index) {
  std::lock_guard<std::mutex> lock(mutex_);
  FT_Face face = nullptr;
  if (FT_New_Face(library_, file.c_str(), index, &face) != 0) return nullptr;
  faces_.push_back(face);
  return face;
}

}  // namespace gdi
