// DrawFrameControl: push buttons, check boxes and radio buttons, caption and scroll bar
// buttons, the size grip, and menu glyphs.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "gdi/DeviceContext.h"
#include "gdi/Raster.h"
#include "gdi/SpanPainter.h"
#include "user/winuser.h"

using gdi::DeviceContext;

namespace {

// A glyph as rows of '#' (drawn) and '.' (not drawn).
struct Design {
  // `rows` is one string of width * height characters, row after row. At does no bounds check, so
  // callers keep x and y inside the design.
  int width;
  int height;
  const char* rows;
  bool At(int x, int y) const { return rows[y * width + x] == '#'; }
};

const Design kClose{8, 7,
                    "##....##"
                    ".##..##."
                    "..####.."
                    "...##..."
                    "..####.."
                    ".##..##."
                    "##....##"};
const Design kMinimize{6, 2,
                       "######"
                       "######"};
const Design kMaximize{9, 9,
                       "#########"
                       "#########"
                       "#.......#"
                       "#.......#"
                       "#.......#"
                       "#.......#"
                       "#.......#"
                       "#.......#"
                       "#########"};
const Design kRestore{8, 8,
                      "..######"
                      "..######"
                      "..#....#"
                      "######.#"
                      "######.#"
                      "#....###"
                      "#....#.."
                      "######.."};
const Design kHelp{6, 9,
                   ".####."
                   "##..##"
                   "....##"
                   "...##."
                   "..##.."
                   "..##.."
                   "......"
                   "..##.."
                   "..##.."};
const Design kCheck{7, 7,
                    "......#"
                    ".....##"
                    "#...###"
                    "##.###."
                    "#####.."
                    ".###..."
                    "..#...."};

void FillColor(DeviceContext& dc, const RECT& r, COLORREF c) {
  gdi::FillTargetRect(dc, dc.ToTarget(r), gdi::SolidPaint(dc, c), 0xF0);
}

void FillSys(DeviceContext& dc, const RECT& r, int index) { FillColor(dc, r, GetSysColor(index)); }

// Paints the design centred in `area`, scaled by a whole factor that fits.
void DrawDesign(DeviceContext& dc, const RECT& area, const Design& d, COLORREF color, int dx = 0, int dy = 0) {
  // The + 2 reserves a margin of one design cell on each side. The 7 by 7 check in an 18 by 18
  // area gets scale 18 / 9 = 2 and covers 14 pixels, starting 2 from the edge. An area too small
  // for the margin still gets scale 1, so the drawing may then reach past the area.
  int aw = area.right - area.left, ah = area.bottom - area.top;
  int scale = std::max(1, std::min(aw / (d.width + 2), ah / (d.height + 2)));
  int w = d.width * scale, h = d.height * scale;
  int x0 = area.left + (aw - w) / 2 + dx, y0 = area.top + (ah - h) / 2 + dy;
  gdi::Paint p = gdi::SolidPaint(dc, color);
  gdi::SpanPainter painter(dc, p, 0xF0);
  // Walks the scaled size and divides back, so each design cell becomes a block of scale by scale
  // pixels. Points are mapped to the target one at a time because the painter works in target
  // coordinates.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (d.At(x / scale, y / scale)) {
        POINT t = dc.ToTarget(x0 + x, y0 + y);
        painter.Pixel(t.x, t.y);
      }
}

// A glyph in the text colour, or embossed (highlight below right, then shadow) when
// inactive.
void DrawGlyph(DeviceContext& dc, const RECT& area, const Design& d, bool inactive, int textColor = COLOR_BTNTEXT) {
  if (inactive) {
    // The highlight goes first, one pixel down and right. The shadow copy then covers it where the
    // two overlap, leaving a light rim; the other order would lose the shadow's edge.
    DrawDesign(dc, area, d, GetSysColor(COLOR_BTNHIGHLIGHT), 1, 1);
    DrawDesign(dc, area, d, GetSysColor(COLOR_BTNSHADOW));
  } else {
    DrawDesign(dc, area, d, GetSysColor(textColor));
  }
}

enum class Direction { Up, Down, Left, Right };

// Draws a solid triangle n pixels deep and 2n - 1 wide at its base, centred in the area and then
// moved by dx, dy.
void DrawArrowShape(DeviceContext& dc, const RECT& area, Direction dir, COLORREF color, int dx, int dy) {
  int aw = area.right - area.left, ah = area.bottom - area.top;
  // For a 16 by 16 area n is 17 / 4 = 4, so an upward arrow is 7 wide and 4 high and starts at (4,
  // 6). The lower limit of 1 leaves a single dot in tiny areas.
  int n = std::max(1, (std::min(aw, ah) + 1) / 4);
  bool vertical = dir == Direction::Up || dir == Direction::Down;
  int w = vertical ? 2 * n - 1 : n, h = vertical ? n : 2 * n - 1;
  int x0 = area.left + (aw - w) / 2 + dx, y0 = area.top + (ah - h) / 2 + dy;
  gdi::Paint p = gdi::SolidPaint(dc, color);
  gdi::SpanPainter painter(dc, p, 0xF0);
  for (int i = 0; i < n; ++i) {
    // Row or column i of the triangle, counted from its tip.
    int len = 2 * i + 1, start = n - 1 - i;
    // With n = 4 the tip (i = 0) is one pixel at offset 3, and the base (i = 3) is seven pixels
    // from offset 0. Down and Right count i back from the far edge, so that their tip lies there.
    for (int k = 0; k < len; ++k) {
      int x, y;
      switch (dir) {
        case Direction::Up: x = x0 + start + k; y = y0 + i; break;
        case Direction::Down: x = x0 + start + k; y = y0 + n - 1 - i; break;
        case Direction::Left: x = x0 + i; y = y0 + start + k; break;
        default: x = x0 + n - 1 - i; y = y0 + start + k; break;
      }
      POINT t = dc.ToTarget(x, y);
      painter.Pixel(t.x, t.y);
    }
  }
}

void DrawArrow(DeviceContext& dc, const RECT& area, Direction dir, bool inactive, int shift, int color = COLOR_BTNTEXT) {
  // Embossed in the same order as DrawGlyph. The highlight's extra pixel is added to the caller's
  // shift, so a pressed arrow moves as a whole.
  if (inactive) {
    DrawArrowShape(dc, area, dir, GetSysColor(COLOR_BTNHIGHLIGHT), shift + 1, shift + 1);
    DrawArrowShape(dc, area, dir, GetSysColor(COLOR_BTNSHADOW), shift, shift);
  } else {
    DrawArrowShape(dc, area, dir, GetSysColor(color), shift, shift);
  }
}

// The face of a push-style button; answers the area inside its border.
RECT ButtonFace(HDC hdc, DeviceContext& dc, const RECT& rc, UINT state) {
  // Works on a copy: BF_ADJUST makes DrawEdge shrink it to the interior, and the caller's
  // rectangle stays as it was unless the caller stores the answer.
  RECT r = rc;
  UINT flags = BF_RECT | BF_MIDDLE | BF_ADJUST;
  if (state & DFCS_FLAT) flags |= BF_FLAT;
  if (state & DFCS_MONO) flags |= BF_MONO;
  // Checked and pushed buttons share the sunken edge; what tells them apart is the checkered face
  // painted below, for checked alone.
  bool in = state & (DFCS_PUSHED | DFCS_CHECKED);
  if (!(state & (DFCS_FLAT | DFCS_MONO))) flags |= BF_SOFT;
  DrawEdge(hdc, &r, in ? EDGE_SUNKEN : EDGE_RAISED, flags);
  if ((state & DFCS_CHECKED) && !(state & DFCS_PUSHED)) {
    // A button held down by its state: a checkered face of highlight and face colour.
    gdi::Paint p;
    p.width = p.height = 2;
    gfx::Pixel hi = gdi::TargetPixel(dc.Monochrome(), GetSysColor(COLOR_BTNHIGHLIGHT));
    gfx::Pixel face = gdi::TargetPixel(dc.Monochrome(), GetSysColor(COLOR_BTNFACE));
    // Two rows of two pixels, highlight and face on alternate diagonals. The tile starts at the
    // DC's origin, not the button's corner, so neighbouring buttons continue one pattern. `r` is
    // already the interior, so the fill leaves the border alone.
    p.pixels = {hi, face, face, hi};
    p.originX = dc.Origin().x;
    p.originY = dc.Origin().y;
    gdi::FillTargetRect(dc, dc.ToTarget(r), p, 0xF0);
  }
  return r;
}

// The square or circle of a check box or radio button: left-aligned, centred
// vertically, no larger than 13 pixels.
RECT ControlBox(const RECT& rc) {
  int w = rc.right - rc.left, h = rc.bottom - rc.top;
  // A rectangle 80 wide and 17 high gives a 13 pixel box placed 2 pixels from the top. The width
  // is limited too, so the box never runs past a narrow rectangle.
  int s = std::min({w, h, 13});
  int top = rc.top + (h - s) / 2;
  return RECT{rc.left, top, rc.left + s, top + s};
}

BOOL DrawCheckBox(HDC hdc, DeviceContext& dc, const RECT& rc, UINT state) {
  RECT box = ControlBox(rc);
  UINT flags = BF_RECT | BF_ADJUST;
  if (state & DFCS_FLAT) flags |= BF_FLAT;
  if (state & DFCS_MONO) flags |= BF_MONO;
  RECT in = box;
  // No BF_MIDDLE here: DrawEdge draws just the border and shrinks `in`, and the interior colour is
  // chosen and filled afterwards.
  DrawEdge(hdc, &in, EDGE_SUNKEN, flags);
  // A three-state box that is checked shows its undetermined state: grey interior with a
  // shadow-coloured check. Unchecked and enabled, it looks like an ordinary empty box.
  bool grey = (state & (DFCS_PUSHED | DFCS_INACTIVE)) || ((state & DFCS_BUTTON3STATE) && (state & DFCS_CHECKED));
  FillSys(dc, in, grey ? COLOR_BTNFACE : COLOR_WINDOW);
  if (state & DFCS_CHECKED) {
    bool dim = (state & DFCS_INACTIVE) || (state & DFCS_BUTTON3STATE);
    DrawDesign(dc, in, kCheck, GetSysColor(dim ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
  }
  return TRUE;
}

// Shades the circle pixel by pixel, by the distance of each pixel's centre from the circle's
// centre. The rectangles filled are one logical unit square. DrawEdge is not used, as it draws
// straight borders.
BOOL DrawRadio(DeviceContext& dc, const RECT& rc, UINT state) {
  RECT box = ControlBox(rc);
  int s = box.right - box.left;
  // At the full 13 pixels the radius is 6.5: the outer ring covers distances from 5.5, the inner
  // ring from 4.5, and the dot lies below 6.5 / 3 + 0.5, about 2.67.
  double c = s / 2.0, radius = s / 2.0;
  bool mask = (state & 0xFF) == DFCS_BUTTONRADIOMASK;
  bool grey = state & (DFCS_PUSHED | DFCS_INACTIVE);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      double dx = x + 0.5 - c, dy = y + 0.5 - c;
      double d = std::sqrt(dx * dx + dy * dy);
      // Outside the circle the mask form paints white and the other forms leave the background
      // untouched, so the corners keep what was there.
      if (d >= radius) {
        if (mask) FillColor(dc, RECT{box.left + x, box.top + y, box.left + x + 1, box.top + y + 1}, RGB(255, 255, 255));
        continue;
      }
      COLORREF color;
      // Light comes from the upper left, so that half of the rings is dark and the other light.
      // Pixels exactly on the dividing diagonal (dx + dy = 0) count as lower right.
      bool upperLeft = dx + dy < 0;
      if (mask)
        color = RGB(0, 0, 0);
      else if (d >= radius - 1)
        color = GetSysColor(upperLeft ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
      else if (d >= radius - 2)
        color = GetSysColor(upperLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT);
      else if ((state & DFCS_CHECKED) && d < radius / 3 + 0.5)
        color = GetSysColor((state & DFCS_INACTIVE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
      else
        color = GetSysColor(grey ? COLOR_BTNFACE : COLOR_WINDOW);
      FillColor(dc, RECT{box.left + x, box.top + y, box.left + x + 1, box.top + y + 1}, color);
    }
  return TRUE;
}

BOOL DrawButton(HDC hdc, DeviceContext& dc, LPRECT rc, UINT state) {
  // The low five bits select the kind of button. DFCS_BUTTONCHECK is zero, so a state with none of
  // these bits draws a check box. DFCS_ADJUSTRECT is honoured for push buttons alone; an unlisted
  // combination draws nothing and answers FALSE.
  switch (state & 0x1F) {
    case DFCS_BUTTONPUSH: {
      RECT in = ButtonFace(hdc, dc, *rc, state);
      if (state & DFCS_ADJUSTRECT) *rc = in;
      return TRUE;
    }
    case DFCS_BUTTONCHECK:
    case DFCS_BUTTON3STATE:
      return DrawCheckBox(hdc, dc, *rc, state);
    case DFCS_BUTTONRADIO:
    case DFCS_BUTTONRADIOIMAGE:
    case DFCS_BUTTONRADIOMASK:
      return DrawRadio(dc, *rc, state);
    default:
      return FALSE;
  }
}

BOOL DrawCaption(HDC hdc, DeviceContext& dc, LPRECT rc, UINT state) {
  const Design* d;
  // The glyph is settled before anything is drawn, so an unknown code answers FALSE with the
  // target and the rectangle unchanged.
  switch (state & 0xFF) {
    case DFCS_CAPTIONCLOSE: d = &kClose; break;
    case DFCS_CAPTIONMIN: d = &kMinimize; break;
    case DFCS_CAPTIONMAX: d = &kMaximize; break;
    case DFCS_CAPTIONRESTORE: d = &kRestore; break;
    case DFCS_CAPTIONHELP: d = &kHelp; break;
    default: return FALSE;
  }
  RECT in = ButtonFace(hdc, dc, *rc, state);
  if (state & DFCS_PUSHED) in = gfx::RectOffset(in, 1, 1);
  if (d == &kMinimize) {
    // The bar sits low, where a minimized window goes.
    RECT low = in;
    // Keeps the lowest 2 * (2 + 2) = 8 rows of the interior, enough for the bar at double scale.
    // In an interior 12 wide the scale is 12 / 8 = 1, and the 2 pixel bar ends 3 pixels above the
    // bottom. The max keeps the band inside a shorter interior.
    low.top = std::max(low.top, low.bottom - 2 * (d->height + 2));
    DrawGlyph(dc, low, *d, state & DFCS_INACTIVE);
  } else {
    DrawGlyph(dc, in, *d, state & DFCS_INACTIVE);
  }
  if (state & DFCS_ADJUSTRECT) *rc = in;
  return TRUE;
}

void DrawSizeGrip(DeviceContext& dc, const RECT& rc, UINT state) {
  // With DFCS_TRANSPARENT the gaps between the ridges show what is already there.
  if (!(state & DFCS_TRANSPARENT)) FillSys(dc, rc, COLOR_BTNFACE);
  int w = rc.right - rc.left, h = rc.bottom - rc.top;
  int size = std::min(w, h);
  // Three ridges from the corner: two shadow lines and a highlight line each.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int d = x + y;  // distance from the bottom-right corner along the diagonal
      if (d < 1 || d > 11) continue;
      // Distances 1 and 2 are shadow, 3 is highlight, 4 is a gap, and so on up to 11; the corner
      // pixel itself (distance 0) stays bare. Stopping at 11 gives the same three ridges however
      // large the rectangle is.
      int phase = (d - 1) % 4;
      if (phase == 3) continue;
      int color = phase == 2 ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW;
      int px = rc.right - 1 - x, py = rc.bottom - 1 - y;
      FillSys(dc, RECT{px, py, px + 1, py + 1}, color);
    }
}

BOOL DrawScroll(HDC hdc, DeviceContext& dc, LPRECT rc, UINT state) {
  Direction dir;
  switch (state & 0xFF) {
    case DFCS_SCROLLUP: dir = Direction::Up; break;
    case DFCS_SCROLLDOWN:
    case DFCS_SCROLLCOMBOBOX: dir = Direction::Down; break;
    case DFCS_SCROLLLEFT: dir = Direction::Left; break;
    case DFCS_SCROLLRIGHT: dir = Direction::Right; break;
    case DFCS_SCROLLSIZEGRIP:
    case DFCS_SCROLLSIZEGRIPRIGHT:
      DrawSizeGrip(dc, *rc, state);
      return TRUE;
    default:
      return FALSE;
  }
  // DFCS_CHECKED is taken out of the state for the unpressed case, so ButtonFace neither sinks the
  // edge nor paints the checkered face.
  RECT in;
  if (state & DFCS_PUSHED) {
    // A pressed scroll arrow is flat, its arrow shifted down and right.
    in = *rc;
    DrawEdge(hdc, &in, EDGE_RAISED, BF_RECT | BF_FLAT | BF_MIDDLE | BF_ADJUST);
  } else {
    in = ButtonFace(hdc, dc, *rc, state & ~DFCS_CHECKED);
  }
  // The press offset goes to the arrow alone; `in` is not moved, so DFCS_ADJUSTRECT hands back the
  // plain interior.
  DrawArrow(dc, in, dir, state & DFCS_INACTIVE, (state & DFCS_PUSHED) ? 1 : 0);
  if (state & DFCS_ADJUSTRECT) *rc = in;
  return TRUE;
}

// Menu glyphs are black on white, for use as masks.
BOOL DrawMenuGlyph(DeviceContext& dc, const RECT& rc, UINT state) {
  // Painted before the glyph code is examined: an unknown code answers FALSE with the rectangle
  // already white.
  FillColor(dc, rc, RGB(255, 255, 255));
  switch (state & 0xFF) {
    case DFCS_MENUCHECK:
      DrawDesign(dc, rc, kCheck, RGB(0, 0, 0));
      return TRUE;
    case DFCS_MENUBULLET: {
      int w = rc.right - rc.left, h = rc.bottom - rc.top;
      // The bullet's diameter is a third of the shorter side: 16 pixels give a radius of about
      // 2.67. Below 9 pixels the radius stays at 1.5, so the bullet does not vanish.
      double r = std::max(1.5, std::min(w, h) / 6.0);
      double cx = rc.left + w / 2.0, cy = rc.top + h / 2.0;
      for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) {
          double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
          // Tests pixel centres, and compares squares to spare the root.
          if (dx * dx + dy * dy < r * r) FillColor(dc, RECT{x, y, x + 1, y + 1}, RGB(0, 0, 0));
        }
      return TRUE;
    }
    case DFCS_MENUARROW:
      DrawArrowShape(dc, rc, Direction::Right, RGB(0, 0, 0), 0, 0);
      return TRUE;
    // This code draws an arrow pointing left, the one that right-to-left menus use.
    case DFCS_MENUARROWRIGHT:
      DrawArrowShape(dc, rc, Direction::Left, RGB(0, 0, 0), 0, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

// The rectangle is in logical coordinates. The handle travels along with the DeviceContext because
// DrawEdge takes the handle, while the fills and glyphs use the object. A null rectangle, a handle
// without a pixel DC or an unknown type answers FALSE before anything is drawn.
BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state) {
  auto dc = DeviceContext::ForPixels(hdc);
  if (!dc || !rect) return FALSE;
  switch (type) {
    case DFC_BUTTON: return DrawButton(hdc, *dc, rect, state);
    case DFC_CAPTION: return DrawCaption(hdc, *dc, rect, state);
    case DFC_SCROLL: return DrawScroll(hdc, *dc, rect, state);
    case DFC_MENU:
    case DFC_POPUPMENU: return DrawMenuGlyph(*dc, *rect, state);
    default: return FALSE;
  }
}
