// An icon in the desktop's notification area, as the shell hands it to a backend.
#pragma once

#include <string>
#include <vector>

#include "base/wintypes.h"
#include "seam/Surface.h"

namespace backend {

struct TrayIcon {
  HWND hwnd = nullptr;  // the window its mouse input is reported for
  UINT id = 0;          // with hwnd, names the icon
  // The picture at each size it comes in, 0xAARRGGBB with straight (not premultiplied)
  // alpha; none for an empty place.
  std::vector<gfx::Surface> images;
  std::string tip;  // UTF-8; empty for none
};

}  // namespace backend
