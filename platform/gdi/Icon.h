// Icons and cursors: a colour image with its mask (or a monochrome pair), an alpha
// channel for 32-bit images, and for cursors the hot spot and any standard id.
#pragma once

#include <string>
#include <vector>

#include "gdi/HandleTable.h"
#include "seam/Surface.h"

namespace gdi {

class Icon : public GdiObject {
 public:
  static bool Is(const GdiObject& o) { return o.Kind() == ObjectKind::Icon; }
  ObjectKind Kind() const override { return ObjectKind::Icon; }

  int Width() const { return mask.Width(); }
  // A monochrome icon's mask holds both halves: AND above, XOR below.
  int Height() const { return color.Empty() ? mask.Height() / 2 : mask.Height(); }

  // Fills the surfaces a cursor shape shows.
  void PrepareShape();

  bool isIcon = true;
  POINT hotspot{0, 0};
  int standardId = 0;   // IDC_ or IDI_ number of a system image
  bool shared = false;  // loaded shared: DestroyIcon leaves it
  gfx::Surface color;   // empty for a monochrome icon
  gfx::Surface mask;    // white where the background shows
  std::vector<uint8_t> alpha;  // per pixel of `color`, empty when the image has none
  gfx::Surface shapeImage;  // the colour with the mask applied
  gfx::Surface shapeMask;
  // The resource group an icon was loaded from, whose other sizes a desktop may want;
  // a null module when it came from elsewhere.
  HMODULE groupModule = nullptr;
  std::string groupName;  // "#id" for a numbered resource
};

// The picture as 0xAARRGGBB pixels with straight alpha: its own alpha channel, else
// opaque where the mask does not show the background.
gfx::Surface ArgbImage(const Icon& icon);

// Adds an icon to the handle table.
HICON NewIcon(std::unique_ptr<Icon> icon);

}  // namespace gdi
