// Icon and cursor data: images (a DIB of the colour and AND mask halves), the
// directories of icon files and RT_GROUP_ICON / RT_GROUP_CURSOR resources, and loading
// from modules and files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gdi/Icon.h"

namespace gdi {

// One image; `withHotspot` when the data starts with the hot spot (cursor
// resources). cx, cy: the size wanted (0: the image's own). Null for bad data.
std::unique_ptr<Icon> IconFromImage(const uint8_t* data, size_t size, bool isIcon, bool withHotspot, int cx, int cy);

// The best image of an .ico or .cur file held in memory.
std::unique_ptr<Icon> IconFromFile(const uint8_t* data, size_t size, bool isIcon, int cx, int cy);

// An icon or cursor group of a module's resources.
std::unique_ptr<Icon> IconFromResource(HMODULE module, LPCSTR name, bool isIcon, int cx, int cy);

// Every image of the icon group an icon was loaded from, each at its own size; only
// the icon itself when it has no group.
std::vector<std::unique_ptr<Icon>> IconGroupImages(const Icon& icon);

}  // namespace gdi
