/*
 * Recolours a bitmap resource by decoding it to a surface, swapping four fixed colours pixel by
 * pixel and making a new bitmap from the result. The lookup by name only finds the resource and
 * hands over to the overload that does the work. Colours are read at load time, so a bitmap made
 * earlier keeps its old ones when the system colours change.
 */
#include "gdi/SysColorBitmap.h"

#include "base/winbase.h"
#include "gdi/Bitmap.h"
#include "gdi/Dib.h"
#include "user/winuser.h"

namespace gdi {

HBITMAP LoadSysColorBitmap(HINSTANCE instance, LPCSTR name) {
  HRSRC r = FindResourceA(instance, name, RT_BITMAP);
  return r ? LoadSysColorBitmap(instance, r) : nullptr;
}

HBITMAP LoadSysColorBitmap(HINSTANCE instance, HRSRC r, bool mono) {
  if (!r) return nullptr;
  const void* data = LockResource(LoadResource(instance, r));
  gfx::Surface s;
  if (!DecodePackedDib(data, SizeofResource(instance, r), s, nullptr)) return nullptr;
  const struct {
    COLORREF from;
    int to;
    COLORREF toMono;
  } map[] = {{RGB(0, 0, 0), COLOR_BTNTEXT, RGB(0, 0, 0)},
             {RGB(128, 128, 128), COLOR_BTNSHADOW, RGB(0, 0, 0)},
             {RGB(192, 192, 192), COLOR_BTNFACE, RGB(255, 255, 255)},
             {RGB(255, 255, 255), COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}};
  gfx::Pixel from[4], to[4];
  for (int i = 0; i < 4; ++i) {
    from[i] = gfx::PixelFromColorref(map[i].from);
    to[i] = gfx::PixelFromColorref(mono ? map[i].toMono : GetSysColor(map[i].to));
  }
  // Every pixel is mapped, so true-colour bitmaps change as palette ones do.
  for (int y = 0; y < s.Height(); ++y) {
    gfx::Pixel* row = s.Row(y);
    for (int x = 0; x < s.Width(); ++x)
      for (int i = 0; i < 4; ++i)
        if (row[x] == from[i]) {
          row[x] = to[i];
          // Stops at the first match; otherwise a black pixel turned to (128,128,128) would match
          // the next entry and be mapped again.
          break;
        }
  }
  s.monochrome = false;
  return NewBitmap(s);
}

}  // namespace gdi
