// DrawState, GrayString and DrawFocusRect: images and text drawn plain, disabled
// (embossed), dithered or in one colour, and the dotted focus frame.
#include <cstring>
#include <vector>

#include "gdi/Bitmap.h"
#include "gdi/DeviceContext.h"
#include "gdi/Icon.h"
#include "gdi/MemoryCanvas.h"
#include "gdi/Raster.h"
#include "gdi/SpanPainter.h"
#include "user/winuser.h"

using gdi::DeviceContext;

namespace {

// Draws an item in black on a white scratch bitmap, with the device context's font,
// and answers where it drew.
template <class Draw>
bool InkOf(HDC like, int w, int h, Draw draw, std::vector<bool>& ink) {
  // The item is drawn on its own bitmap, so only the shape it leaves is kept and whatever lies
  // under the destination cannot be mistaken for ink.
  gdi::MemoryCanvas canvas(w, h, RGB(255, 255, 255));
  // Text must be drawn in the caller's font, because its size was measured on the caller's device
  // context.
  SelectObject(canvas.dc(), GetCurrentObject(like, OBJ_FONT));
  SetTextColor(canvas.dc(), RGB(0, 0, 0));
  SetBkMode(canvas.dc(), TRANSPARENT);
  if (!draw(canvas.dc())) return false;
  const gfx::Surface& s = canvas.Pixels();
  ink.assign(static_cast<size_t>(w) * h, false);
  // The mask is row by row, index y * w + x. Anything not pure white is ink, so a coloured icon
  // keeps its outline but loses its colours, and its white parts become holes.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ink[static_cast<size_t>(y) * w + x] = s.Row(y)[x] != 0xFFFFFF;
  return true;
}

// Paints the ink at (x, y) with a brush; `dither` keeps every other pixel only.
void PaintInk(DeviceContext& dc, const std::vector<bool>& ink, int w, int h, int x, int y, const gdi::Brush* brush,
              bool dither) {
  gdi::Paint p = gdi::BrushPaint(dc, brush);
  gdi::SpanPainter painter(dc, p, 0xF0);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      if (!ink[static_cast<size_t>(j) * w + i]) continue;
      // The pattern follows the logical position, not the item's own corner, so neighbouring items
      // share one checkerboard. With x = 3 and y = 0, column 0 of the first row is odd and
      // skipped, and column 1 sums to 4 and is painted.
      if (dither && ((x + i + y + j) & 1)) continue;
      // The mask starts at (0, 0). Each pixel goes through the viewport, window and surface
      // origins here, as direct drawing at (x, y) would.
      POINT t = dc.ToTarget(x + i, y + j);
      painter.Pixel(t.x, t.y);
    }
}

// Draws the item itself at (x, y) in `hdc` with size cx, cy.
BOOL DrawItem(HDC hdc, DRAWSTATEPROC proc, LPARAM data, WPARAM wData, int x, int y, int cx, int cy, UINT flags) {
  // The low four bits name the kind of item; the higher bits carry the effects and prefix options,
  // so they are masked off first.
  switch (flags & 0x0F) {
    case DST_TEXT:
    case DST_PREFIXTEXT: {
      const char* text = reinterpret_cast<const char*>(data);
      if (!text) return FALSE;
      // A zero length means the text must be zero-terminated.
      int len = wData ? static_cast<int>(wData) : static_cast<int>(std::strlen(text));
      UINT format = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP;
      // Plain text shows '&' as it is; only DST_PREFIXTEXT turns it into an underline.
      if ((flags & 0x0F) == DST_TEXT) format |= DT_NOPREFIX;
      if (flags & DSS_HIDEPREFIX) format |= DT_HIDEPREFIX;
      if (flags & DSS_PREFIXONLY) format |= DT_PREFIXONLY;
      RECT r{x, y, x + cx, y + cy};
      DrawTextA(hdc, text, len, &r, format);
      return TRUE;
    }
    case DST_ICON:
      return DrawIconEx(hdc, x, y, reinterpret_cast<HICON>(data), cx, cy, 0, nullptr, DI_NORMAL);
    case DST_BITMAP: {
      HDC mem = CreateCompatibleDC(hdc);
      HGDIOBJ old = SelectObject(mem, reinterpret_cast<HBITMAP>(data));
      BOOL ok = old && BitBlt(hdc, x, y, cx, cy, mem, 0, 0, SRCCOPY);
      // The previous bitmap goes back in before the context is deleted, so the caller's bitmap
      // does not stay selected there.
      if (old) SelectObject(mem, old);
      DeleteDC(mem);
      return ok;
    }
    case DST_COMPLEX: {
      if (!proc) return FALSE;
      POINT old;
      // The callback draws from (0, 0), so the origin moves to the item. With a viewport origin of
      // (10, 10) and an item at (5, 3), its (0, 0) lands at device (15, 13). The saved origin is
      // put back whether the callback succeeds or not.
      OffsetViewportOrgEx(hdc, x, y, &old);
      BOOL ok = proc(hdc, data, wData, cx, cy);
      SetViewportOrgEx(hdc, old.x, old.y, nullptr);
      return ok;
    }
    default:
      return FALSE;
  }
}

// The size an item takes when the caller gives none.
bool ItemSize(HDC hdc, LPARAM data, WPARAM wData, UINT flags, int& cx, int& cy) {
  // Only a dimension of zero is filled in, so a caller may fix the width and have the height
  // measured.
  switch (flags & 0x0F) {
    case DST_TEXT:
    case DST_PREFIXTEXT: {
      const char* text = reinterpret_cast<const char*>(data);
      if (!text) return false;
      int len = wData ? static_cast<int>(wData) : static_cast<int>(std::strlen(text));
      RECT r{0, 0, 0, 0};
      // DT_CALCRECT makes DrawTextA write the extent into the rectangle instead of drawing. The
      // rectangle may start empty because a single line does not wrap. The prefix choice matches
      // DrawItem, or a hidden '&' would be counted in the width.
      UINT format = DT_CALCRECT | DT_SINGLELINE | ((flags & 0x0F) == DST_TEXT ? DT_NOPREFIX : 0);
      DrawTextA(hdc, text, len, &r, format);
      if (cx == 0) cx = r.right - r.left;
      if (cy == 0) cy = r.bottom - r.top;
      return true;
    }
    case DST_ICON: {
      gdi::Icon* i = gdi::HandleTable::Find<gdi::Icon>(reinterpret_cast<HICON>(data));
      if (!i) return false;
      if (cx == 0) cx = i->Width();
      if (cy == 0) cy = i->Height();
      return true;
    }
    case DST_BITMAP: {
      gdi::Bitmap* b = gdi::HandleTable::Find<gdi::Bitmap>(reinterpret_cast<HBITMAP>(data));
      if (!b) return false;
      if (cx == 0) cx = b->Width();
      if (cy == 0) cy = b->Height();
      return true;
    }
    default:
      // A callback's drawing cannot be measured here, so the caller must give both dimensions.
      return cx > 0 && cy > 0;
  }
}

}  // namespace

BOOL DrawStateA(HDC hdc, HBRUSH brush, DRAWSTATEPROC proc, LPARAM data, WPARAM wData, int x, int y, int cx, int cy,
                UINT flags) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc) return FALSE;
  // Text given without a length runs to its terminator.
  if (!ItemSize(hdc, data, wData, flags, cx, cy) || cx <= 0 || cy <= 0) return FALSE;
  UINT effects = flags & (DSS_DISABLED | DSS_UNION | DSS_MONO);
  // Without an effect the item is drawn directly and keeps its own colours. The prefix options are
  // not effects; DrawItem handles them on either path.
  if (!effects) return DrawItem(hdc, proc, data, wData, x, y, cx, cy, flags);
  std::vector<bool> ink;
  if (!InkOf(hdc, cx, cy, [&](HDC scratch) { return DrawItem(scratch, proc, data, wData, 0, 0, cx, cy, flags); }, ink))
    return FALSE;
  auto pixels = DeviceContext::ForPixels(hdc);
  if (!pixels) return FALSE;
  gdi::Brush* given = brush ? gdi::ResolveBrush(brush) : nullptr;
  // When several effects are set, DSS_DISABLED comes before DSS_MONO, and that before DSS_UNION.
  // The embossed look uses system colours and ignores the given brush.
  if (flags & DSS_DISABLED) {
    // Embossed: the highlight one pixel down and right, then the shadow.
    PaintInk(*pixels, ink, cx, cy, x + 1, y + 1, gdi::ResolveBrush(reinterpret_cast<HBRUSH>(COLOR_BTNHIGHLIGHT + 1)), false);
    // The shadow covers the highlight where they overlap. Ink at (4, 4) puts highlight at (5, 5)
    // and shadow at (4, 4), so highlight stays visible only along the lower right edges.
    PaintInk(*pixels, ink, cx, cy, x, y, gdi::ResolveBrush(reinterpret_cast<HBRUSH>(COLOR_BTNSHADOW + 1)), false);
  } else if (flags & DSS_MONO) {
    // A system colour passed as a brush is its index plus one, which keeps index 0 distinct from a
    // null handle.
    PaintInk(*pixels, ink, cx, cy, x, y, given ? given : gdi::ResolveBrush(reinterpret_cast<HBRUSH>(COLOR_WINDOWTEXT + 1)),
             false);
  } else {
    // The item goes down first and the brush then covers half of its ink, so the original shows
    // through the rest. Drawing takes the display lock again while it is held, which works because
    // the lock is recursive.
    DrawItem(hdc, proc, data, wData, x, y, cx, cy, flags);
    PaintInk(*pixels, ink, cx, cy, x, y, given ? given : gdi::ResolveBrush(reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1)),
             true);
  }
  return TRUE;
}

BOOL GrayStringA(HDC hdc, HBRUSH brush, GRAYSTRINGPROC proc, LPARAM data, int count, int x, int y, int width,
                 int height) {
  DeviceContext* dc = DeviceContext::From(hdc);
  // With a callback, data is the callback's own value and may be zero; without one it must point
  // to the text.
  if (!dc || (!proc && !data)) return FALSE;
  const char* text = reinterpret_cast<const char*>(data);
  if (!proc && count == 0) count = static_cast<int>(std::strlen(text));
  if (width == 0 || height == 0) {
    // Only text can be measured, so a callback needs both dimensions given.
    if (proc) return FALSE;
    SIZE s;
    GetTextExtentPoint32A(hdc, text, count, &s);
    if (width == 0) width = s.cx;
    if (height == 0) height = s.cy;
  }
  if (width <= 0 || height <= 0) return FALSE;
  std::vector<bool> ink;
  bool drawn = InkOf(hdc, width, height, [&](HDC scratch) {
    return proc ? proc(scratch, data, count) != FALSE : TextOutA(scratch, 0, 0, text, count) != FALSE;
  }, ink);
  if (!drawn) return FALSE;
  // Access is taken after the callback has returned, so the program's code does not run while this
  // function holds the display lock.
  auto pixels = DeviceContext::ForPixels(hdc);
  if (!pixels) return FALSE;
  gdi::Brush* b = brush ? gdi::ResolveBrush(brush) : gdi::ResolveBrush(reinterpret_cast<HBRUSH>(COLOR_GRAYTEXT + 1));
  PaintInk(*pixels, ink, width, height, x, y, b, false);
  return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
  auto dc = DeviceContext::ForPixels(hdc);
  if (!dc || !rect) return FALSE;
  RECT r = dc->ToTarget(*rect);
  // ToTarget has already put the corners in order, so only a rectangle without width or height
  // ends here, and that counts as success.
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  // Every other pixel of the frame, each exactly once, so that a second call undoes
  // the first.
  std::vector<POINT> pixels;
  for (int x = r.left; x < r.right; ++x) {
    pixels.push_back(POINT{x, r.top});
    // A frame one row high has the same top and bottom line; adding it twice would invert its
    // pixels back. A 4 by 3 frame gives 4 + 4 + 2 = 10 points, a 4 by 1 frame just 4.
    if (r.bottom - 1 > r.top) pixels.push_back(POINT{x, r.bottom - 1});
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    pixels.push_back(POINT{r.left, y});
    if (r.right - 1 > r.left) pixels.push_back(POINT{r.right - 1, y});
  }
  POINT o = dc->Origin();
  gdi::Paint none;
  gdi::SpanPainter painter(*dc, none, 0x55);
  // Taking the surface origin off ties the dots to the device context's own coordinates. If the
  // window moves by one pixel between two calls, the second still hits the same dots.
  for (const POINT& p : pixels)
    if (((p.x - o.x + p.y - o.y) & 1) == 0) painter.Pixel(p.x, p.y);
  return TRUE;
}
