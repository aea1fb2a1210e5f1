/*
 * Lays a byte string out along the font's escapement and paints it in a fixed order: background
 * band, glyph coverage, then underline and strike-out. DrawTextRun first turns the bytes into
 * character codes with pen offsets, because alignment can shift the origin only once the total
 * width is known. Bands become quadrilaterals filled through SpanPainter, while glyphs are blended
 * straight into the target surface and reported through Touched. TextWidth repeats the same
 * advance arithmetic without drawing, so the two loops must stay in step.
 */
#include "gdi/TextRun.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gdi/Charset.h"
#include "gdi/Font.h"
#include "gdi/GlyphRotation.h"
#include "gdi/Raster.h"
#include "gdi/SpanPainter.h"
#include "gdi/Spans.h"

namespace gdi {

FontFace& FaceOf(DeviceContext& dc) { return dc.CurrentFont()->Face(); }

int TextWidth(DeviceContext& dc, const char* text, int count) {
  FontFace& face = FaceOf(dc);
  int w = 0;
  for (int i = 0; i < count;) {
    int n = CharBytes(text, count, i);
    w += face.Advance(CharCode(text, count, i)) + dc.st.charExtra;
    i += n;
  }
  return w;
}

namespace {

// Mixes the three low bytes separately, rounding to nearest; the top byte comes out 0. With f =
// 200, b = 100 and a = 128 the sum is 38300, plus 127, divided by 255: 150.
gfx::Pixel Blend(gfx::Pixel fg, gfx::Pixel bg, unsigned a) {
  gfx::Pixel out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    unsigned f = (fg >> shift) & 0xFF, b = (bg >> shift) & 0xFF;
    out |= ((f * a + b * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

// Paints a quadrilateral given by its corners (target coordinates).
void FillQuad(DeviceContext& dc, const double (&xy)[8], const Paint& paint, const RECT* clip) {
  POINT pts[4];
  for (int i = 0; i < 4; ++i)
    pts[i] = POINT{static_cast<LONG>(std::lround(xy[2 * i])), static_cast<LONG>(std::lround(xy[2 * i + 1]))};
  int four = 4;
  SpanPainter p(dc, paint, 0xF0);
  for (const Span& s : PolygonSpans(pts, &four, 1, ALTERNATE)) {
    int a = s.x0, b = s.x1;
    if (clip) {
      if (s.y < clip->top || s.y >= clip->bottom) continue;
      a = std::max<int>(a, clip->left);
      b = std::min<int>(b, clip->right);
    }
    p.Span(s.y, a, b);
  }
}

// A band along the text from `from` to `to` (along the text) between the offsets a and
// b below the baseline.
void Band(DeviceContext& dc, double bx, double by, const TextAxes& ax, double from, double to, double a, double b,
          const Paint& paint, const RECT* clip) {
  // The corners run round the outline; swapping the last two would cross the sides into a bow tie.
  double xy[8] = {bx + from * ax.ux + a * ax.dx, by + from * ax.uy + a * ax.dy,
                  bx + to * ax.ux + a * ax.dx,   by + to * ax.uy + a * ax.dy,
                  bx + to * ax.ux + b * ax.dx,   by + to * ax.uy + b * ax.dy,
                  bx + from * ax.ux + b * ax.dx, by + from * ax.uy + b * ax.dy};
  FillQuad(dc, xy, paint, clip);
}

}  // namespace

int DrawTextRun(DeviceContext& dc, POINT ref, const char* text, int count, const TextRunOptions& o) {
  FontFace& face = FaceOf(dc);
  const FontMetrics& m = face.Metrics();
  struct Placed {
    unsigned code;
    int at;
  };
  std::vector<Placed> chars;
  int width = 0;
  for (int i = 0; i < count;) {
    int n = CharBytes(text, count, i);
    unsigned code = CharCode(text, count, i);
    // Explicit advances replace charExtra as well as the font's advance. With dx {6, 5, 7} and a
    // double-byte character first, the offsets are 0 and 11 and the width is 18.
    int adv = o.dx ? o.dx[i] + (n == 2 ? o.dx[i + 1] : 0) : face.Advance(code) + dc.st.charExtra;
    chars.push_back(Placed{code, width});
    width += adv;
    i += n;
  }
  TextAxes ax = AxesOf(face.escapement);
  double bx = ref.x, by = ref.y;
  // TA_CENTER (6) contains the TA_RIGHT bit (2), so the masked value is compared whole.
  switch (o.align & TA_CENTER) {
    case TA_RIGHT: bx -= width * ax.ux; by -= width * ax.uy; break;
    case TA_CENTER: bx -= width / 2 * ax.ux; by -= width / 2 * ax.uy; break;
    default: break;
  }
  switch (o.align & TA_BASELINE) {
    case TA_BASELINE: break;
    case TA_BOTTOM: bx -= m.descent * ax.dx; by -= m.descent * ax.dy; break;
    // By default ref is the top of the cell, so the baseline lies one ascent further down the
    // text's own axis.
    default: bx += m.ascent * ax.dx; by += m.ascent * ax.dy; break;
  }
  if (o.background)
    Band(dc, bx, by, ax, 0, width, -m.ascent, m.descent, SolidPaint(dc, dc.st.bkColor), o.clip);

  gfx::Surface* target = dc.Target();
  if (!target) return width;
  bool mono = target->monochrome;
  gfx::Pixel ink = TargetPixel(mono, dc.st.textColor);
  RECT dirty{0, 0, 0, 0};
  const std::vector<RECT>& clipRects = dc.Clip().Rects();
  for (const Placed& c : chars) {
    const Glyph* g = face.GlyphOf(c.code);
    if (!g) continue;
    int px = static_cast<int>(std::lround(bx + c.at * ax.ux)) + g->left;
    int py = static_cast<int>(std::lround(by + c.at * ax.uy)) + g->top;
    RECT box{px, py, px + g->width, py + g->height};
    if (o.clip) box = gfx::RectIntersect(box, *o.clip);
    // Blend reads the pixel it overwrites, so clip rectangles that overlapped would blend a
    // glyph's edges twice.
    for (const RECT& cr : clipRects) {
      RECT r = gfx::RectIntersect(box, cr);
      if (gfx::RectEmpty(r)) continue;
      for (int y = r.top; y < r.bottom; ++y) {
        // Coverage is indexed from the unclipped corner (px, py), which keeps the glyph in place
        // when clipping cuts its top or left.
        const uint8_t* cov = g->coverage.data() + static_cast<size_t>(y - py) * g->width;
        gfx::Pixel* row = target->Row(y);
        for (int x = r.left; x < r.right; ++x) {
          unsigned a = cov[x - px];
          if (!a) continue;
          if (mono)
            row[x] = a >= 128 ? ink : row[x];
          else
            row[x] = a == 255 ? ink : Blend(ink, row[x], a);
        }
      }
      dirty = gfx::RectUnion(dirty, r);
    }
  }
  dc.Touched(dirty);
  Paint inkPaint = SolidPaint(dc, dc.st.textColor);
  if (m.underline)
    Band(dc, bx, by, ax, 0, width, m.underlinePos, m.underlinePos + m.lineThickness, inkPaint, o.clip);
  // strikeOutPos counts upwards from the baseline and underlinePos downwards, hence the negation.
  if (m.strikeOut)
    Band(dc, bx, by, ax, 0, width, -m.strikeOutPos, -m.strikeOutPos + m.lineThickness, inkPaint, o.clip);
  return width;
}

void DrawUnderlineBar(DeviceContext& dc, int x0, int x1, int top, const RECT* clip) {
  const FontMetrics& m = FaceOf(dc).Metrics();
  int y = top + m.ascent + m.underlinePos;
  RECT r{x0, y, x1, y + m.lineThickness};
  if (clip) r = gfx::RectIntersect(r, *clip);
  FillTargetRect(dc, r, SolidPaint(dc, dc.st.textColor), 0xF0);
}

}  // namespace gdi
