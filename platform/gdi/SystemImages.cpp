/*
 * Draws the stock icons, cursors and OBM_ bitmaps in code, on a fresh canvas for each request.
 * Icons and cursors start from a canvas filled with a key colour, are painted with ordinary GDI
 * calls, and pass through FromArtwork, which turns whatever is still key-coloured into
 * transparency. Bitmaps have no transparency: they are DrawFrameControl pictures on a plain
 * background. Nothing is cached here, so each successful call hands the caller a new image.
 */
#include "gdi/SystemImages.h"

#include <cstring>
#include <vector>

#include "gdi/Bitmap.h"
#include "gdi/MemoryCanvas.h"
#include "user/winuser.h"

namespace gdi {

namespace {

// The colour that stands for "transparent" while artwork is drawn.
constexpr COLORREF kKey = RGB(255, 0, 255);

// FillRect leaves out the right and bottom edges, so the box covers columns l to r-1 and rows t to
// b-1.
void Box(HDC dc, int l, int t, int r, int b, COLORREF c) {
  HBRUSH br = CreateSolidBrush(c);
  RECT rc{l, t, r, b};
  FillRect(dc, &rc, br);
  DeleteObject(br);
}

// A filled shape with a one-pixel outline.
template <class F>
void Shape(HDC dc, COLORREF fill, COLORREF line, F draw) {
  HBRUSH br = CreateSolidBrush(fill);
  HPEN pen = CreatePen(PS_SOLID, 1, line);
  HGDIOBJ ob = SelectObject(dc, br), op = SelectObject(dc, pen);
  draw(dc);
  // The old objects go back first, because GDI objects should not be deleted while a device
  // context has them selected.
  SelectObject(dc, ob);
  SelectObject(dc, op);
  DeleteObject(br);
  DeleteObject(pen);
}

// Polygon closes the figure itself, so the first point need not be repeated at the end.
void Poly(HDC dc, std::vector<POINT> pts, COLORREF fill, COLORREF line) {
  Shape(dc, fill, line, [&](HDC d) { Polygon(d, pts.data(), static_cast<int>(pts.size())); });
}

// A line with both ends drawn.
void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF c, int width = 1) {
  HPEN pen = CreatePen(PS_SOLID, width, c);
  HGDIOBJ op = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  // LineTo stops short of its end point, so that pixel is set by hand. With a wider pen this still
  // adds just the one pixel.
  SetPixel(dc, x1, y1, c);
  SelectObject(dc, op);
  DeleteObject(pen);
}

// Rows of '#' in colour c, one pixel per character, from (x, y).
void Glyph(HDC dc, int x, int y, const char* const* rows, int count, COLORREF c) {
  // `count` must not exceed the number of rows, as nothing marks the end of the array; each row
  // ends at its own terminating zero. Characters other than '#' leave the background as it is.
  for (int j = 0; j < count; ++j)
    for (int i = 0; rows[j][i]; ++i)
      if (rows[j][i] == '#') SetPixel(dc, x + i, y + j, c);
}

// Turns artwork drawn over the key colour into an icon: the key becomes transparent.
std::unique_ptr<Icon> FromArtwork(const MemoryCanvas& s, bool isIcon, POINT hotspot, int id) {
  auto icon = std::make_unique<Icon>();
  icon->color = s.Pixels();
  // The mask starts at 0, meaning opaque, and only key pixels are switched to white.
  icon->mask.Resize(icon->color.Width(), icon->color.Height(), 0);
  icon->mask.monochrome = true;
  gfx::Pixel key = gfx::PixelFromColorref(kKey);
  for (int y = 0; y < icon->color.Height(); ++y)
    for (int x = 0; x < icon->color.Width(); ++x)
      if (icon->color.Row(y)[x] == key) {
        // Black colour under a white mask is the pair that leaves the screen unchanged when an
        // icon is drawn by AND with the mask and then XOR with the colour. Leaving the key colour
        // here would tint the background instead.
        icon->color.Row(y)[x] = 0;
        icon->mask.Row(y)[x] = 0xFFFFFF;
      }
  icon->isIcon = isIcon;
  icon->hotspot = hotspot;
  icon->standardId = id;
  icon->shared = true;
  return icon;
}

const COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

// Each of these three glyphs has nine rows, the count passed to Glyph.
const char* const kQuestion[] = {".####.", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##..", "..##.."};
const char* const kBang[] = {"##", "##", "##", "##", "##", "##", "..", "##", "##"};
const char* const kInfo[] = {"##", "##", "..", "##", "##", "##", "##", "##", "##"};

void Disc(HDC dc, COLORREF fill, COLORREF line) {
  Shape(dc, fill, line, [](HDC d) { Ellipse(d, 2, 2, 30, 30); });
}

}  // namespace

// The hotspot is the centre, (16,16), for every icon. The numbers overlap with those of
// SystemCursor: 32512 is the application window here and the arrow there.
std::unique_ptr<Icon> SystemIcon(int id) {
  MemoryCanvas s(32, 32, kKey);
  switch (id) {
    case 32512:  // IDI_APPLICATION: a window
      Shape(s.dc(), kWhite, kBlack, [](HDC d) { Rectangle(d, 2, 4, 30, 28); });
      // The caption fills columns 3 to 28 and rows 5 to 9, just inside the outline at columns 2
      // and 29 and row 4.
      Box(s.dc(), 3, 5, 29, 10, RGB(0, 0, 128));
      break;
    case 32513:  // IDI_HAND: a red disc with a white cross
      Disc(s.dc(), RGB(255, 0, 0), RGB(128, 0, 0));
      Line(s.dc(), 10, 10, 21, 21, kWhite, 3);
      Line(s.dc(), 21, 10, 10, 21, kWhite, 3);
      break;
    case 32514:  // IDI_QUESTION: a blue disc with a question mark
      Disc(s.dc(), RGB(0, 0, 255), RGB(0, 0, 128));
      Glyph(s.dc(), 13, 11, kQuestion, 9, kWhite);
      break;
    case 32515:  // IDI_EXCLAMATION: a yellow triangle with an exclamation mark
      Poly(s.dc(), {{16, 2}, {30, 28}, {2, 28}}, RGB(255, 255, 0), kBlack);
      Glyph(s.dc(), 15, 12, kBang, 9, kBlack);
      break;
    case 32516:  // IDI_ASTERISK: a white disc with a blue "i"
      Disc(s.dc(), kWhite, RGB(0, 0, 255));
      Glyph(s.dc(), 15, 10, kInfo, 9, RGB(0, 0, 255));
      break;
    case 32517:  // IDI_WINLOGO: four coloured panes
      // Each pane is 11 pixels square, at 4 to 14 or 17 to 27 on either axis. The two-pixel gap at
      // 15 and 16 keeps the key colour and so becomes transparent.
      Box(s.dc(), 4, 4, 15, 15, RGB(255, 0, 0));
      Box(s.dc(), 17, 4, 28, 15, RGB(0, 160, 0));
      Box(s.dc(), 4, 17, 15, 28, RGB(0, 0, 255));
      Box(s.dc(), 17, 17, 28, 28, RGB(255, 200, 0));
      break;
    default:
      return nullptr;
  }
  return FromArtwork(s, true, POINT{16, 16}, id);
}

// Works like SystemIcon, but each shape also sets the hotspot that fits it; the arrow keeps the
// default (0,0), where its tip is.
std::unique_ptr<Icon> SystemCursor(int id) {
  MemoryCanvas s(32, 32, kKey);
  POINT hot{0, 0};
  auto arrow = [&](int dx, int dy) {
    Poly(s.dc(), {{dx, dy}, {dx, dy + 15}, {dx + 4, dy + 11}, {dx + 7, dy + 17}, {dx + 9, dy + 16}, {dx + 6, dy + 10},
            {dx + 11, dy + 10}},
           kWhite, kBlack);
  };
  // Takes the direction as a sign on each axis, so it suits horizontal, vertical and 45-degree
  // lines only; other slopes would get crooked heads.
  auto doubleArrow = [&](int x0, int y0, int x1, int y1) {
    Line(s.dc(), x0, y0, x1, y1, kBlack, 1);
    int dx = x1 > x0 ? 1 : x1 < x0 ? -1 : 0, dy = y1 > y0 ? 1 : y1 < y0 ? -1 : 0;
    // Arrow heads: short strokes back from each end, on both sides of the line.
    const int k = 4;
    // Each head stroke goes k pixels back along the line and k to one side. From (4,16) to (28,16)
    // the first end gets strokes to (8,20) and (8,12). From (6,6) to (26,26) they run to (6,14)
    // and (14,6), the sides of a corner.
    Line(s.dc(), x0, y0, x0 + dx * k - dy * k, y0 + dy * k + dx * k, kBlack);
    Line(s.dc(), x0, y0, x0 + dx * k + dy * k, y0 + dy * k - dx * k, kBlack);
    Line(s.dc(), x1, y1, x1 - dx * k - dy * k, y1 - dy * k + dx * k, kBlack);
    Line(s.dc(), x1, y1, x1 - dx * k + dy * k, y1 - dy * k - dx * k, kBlack);
  };
  switch (id) {
    case 32512:  // IDC_ARROW
    case 32649:  // IDC_HAND
    case 32650:  // IDC_APPSTARTING
    case 32651:  // IDC_HELP
    case 32641:  // IDC_ICON
      arrow(0, 0);
      // The question mark takes columns 13 to 18, clear of the arrow, which reaches no further
      // than column 11.
      if (id == 32651) Glyph(s.dc(), 13, 2, kQuestion, 9, kBlack);
      break;
    case 32513:  // IDC_IBEAM
      Line(s.dc(), 13, 4, 19, 4, kBlack);
      Line(s.dc(), 13, 27, 19, 27, kBlack);
      Line(s.dc(), 16, 4, 16, 27, kBlack);
      hot = POINT{16, 16};
      break;
    case 32514:  // IDC_WAIT: an hourglass
      // The two triangles share the point (16,16), which is also the hotspot.
      Poly(s.dc(), {{8, 2}, {24, 2}, {16, 16}}, kWhite, kBlack);
      Poly(s.dc(), {{16, 16}, {24, 30}, {8, 30}}, kWhite, kBlack);
      hot = POINT{16, 16};
      break;
    case 32515:  // IDC_CROSS
      Line(s.dc(), 16, 4, 16, 28, kBlack);
      Line(s.dc(), 4, 16, 28, 16, kBlack);
      hot = POINT{16, 16};
      break;
    case 32516:  // IDC_UPARROW
      Poly(s.dc(), {{16, 2}, {24, 12}, {19, 12}, {19, 28}, {13, 28}, {13, 12}, {8, 12}}, kWhite, kBlack);
      // The hotspot is the tip of the arrow rather than the centre.
      hot = POINT{16, 2};
      break;
    case 32642: doubleArrow(6, 6, 26, 26); hot = POINT{16, 16}; break;   // IDC_SIZENWSE
    case 32643: doubleArrow(26, 6, 6, 26); hot = POINT{16, 16}; break;   // IDC_SIZENESW
    case 32644: doubleArrow(4, 16, 28, 16); hot = POINT{16, 16}; break;  // IDC_SIZEWE
    case 32645: doubleArrow(16, 4, 16, 28); hot = POINT{16, 16}; break;  // IDC_SIZENS
    case 32640:                                                          // IDC_SIZE
    case 32646:                                                          // IDC_SIZEALL
      doubleArrow(4, 16, 28, 16);
      doubleArrow(16, 4, 16, 28);
      hot = POINT{16, 16};
      break;
    case 32648:  // IDC_NO: a ring with a bar
      // Filling with the key colour makes the inside of the ring transparent. The bar must come
      // afterwards, or the fill would erase it.
      Shape(s.dc(), kKey, RGB(255, 0, 0), [](HDC d) { Ellipse(d, 4, 4, 28, 28); });
      Line(s.dc(), 8, 8, 23, 23, RGB(255, 0, 0), 3);
      hot = POINT{16, 16};
      break;
    default:
      return nullptr;
  }
  return FromArtwork(s, false, hot, id);
}

namespace {

// The background is the button face colour at the time of the call, so an image made earlier does
// not follow a later SetSysColors.
gfx::Surface FrameControlImage(int w, int h, UINT type, UINT state) {
  MemoryCanvas s(w, h, GetSysColor(COLOR_BTNFACE));
  RECT r{0, 0, w, h};
  DrawFrameControl(s.dc(), &r, type, state);
  return s.Pixels();
}

}  // namespace

// `out` is replaced only when the number is known; otherwise it is left untouched.
bool SystemBitmap(int id, gfx::Surface& out) {
  switch (id) {
    case OBM_CHECK: {
      MemoryCanvas s(13, 13, kWhite);
      RECT r{0, 0, 13, 13};
      DrawFrameControl(s.dc(), &r, DFC_MENU, DFCS_MENUCHECK);
      out = s.Pixels();
      // Set after the assignment, which replaces the whole surface including this flag.
      out.monochrome = true;
      return true;
    }
    case OBM_MNARROW: {
      MemoryCanvas s(13, 13, kWhite);
      RECT r{0, 0, 13, 13};
      DrawFrameControl(s.dc(), &r, DFC_MENU, DFCS_MENUARROW);
      out = s.Pixels();
      out.monochrome = true;
      return true;
    }
    case OBM_CHECKBOXES: {
      // Four columns (clear, checked, pushed, pushed and checked) by three rows
      // (check box, radio button, three-state box) of 13 x 13 images.
      MemoryCanvas s(52, 39, GetSysColor(COLOR_BTNFACE));
      const UINT columns[4] = {0, DFCS_CHECKED, DFCS_PUSHED, DFCS_PUSHED | DFCS_CHECKED};
      const UINT rows[3] = {DFCS_BUTTONCHECK, DFCS_BUTTONRADIO, DFCS_BUTTON3STATE};
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
          RECT r{col * 13, row * 13, col * 13 + 13, row * 13 + 13};
          // Row 1, column 2 gives the rectangle (26,13,39,26) and a pushed radio button.
          DrawFrameControl(s.dc(), &r, DFC_BUTTON, rows[row] | columns[col]);
        }
      out = s.Pixels();
      return true;
    }
    case OBM_UPARROW: out = FrameControlImage(16, 16, DFC_SCROLL, DFCS_SCROLLUP); return true;
    case OBM_DNARROW: out = FrameControlImage(16, 16, DFC_SCROLL, DFCS_SCROLLDOWN); return true;
    case OBM_RGARROW: out = FrameControlImage(16, 16, DFC_SCROLL, DFCS_SCROLLRIGHT); return true;
    case OBM_LFARROW: out = FrameControlImage(16, 16, DFC_SCROLL, DFCS_SCROLLLEFT); return true;
    case OBM_UPARROWD: out = FrameControlImage(16, 16, DFC_SCROLL, DFCS_SCROLLUP | DFCS_PUSHED); return true;
    case OBM_DNARROWD: out = FrameControlImage(16, 16, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED); return true;
    case OBM_RGARROWD: out = FrameControlImage(16, 16, DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_PUSHED); return true;
    case OBM_LFARROWD: out = FrameControlImage(16, 16, DFC_SCROLL, DFCS_SCROLLLEFT | DFCS_PUSHED); return true;
    case OBM_UPARROWI: out = FrameControlImage(16, 16, DFC_SCROLL, DFCS_SCROLLUP | DFCS_INACTIVE); return true;
    case OBM_DNARROWI: out = FrameControlImage(16, 16, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_INACTIVE); return true;
    case OBM_RGARROWI: out = FrameControlImage(16, 16, DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_INACTIVE); return true;
    case OBM_LFARROWI: out = FrameControlImage(16, 16, DFC_SCROLL, DFCS_SCROLLLEFT | DFCS_INACTIVE); return true;
    case OBM_COMBO: out = FrameControlImage(16, 16, DFC_SCROLL, DFCS_SCROLLCOMBOBOX); return true;
    case OBM_REDUCE: out = FrameControlImage(16, 14, DFC_CAPTION, DFCS_CAPTIONMIN); return true;
    case OBM_REDUCED: out = FrameControlImage(16, 14, DFC_CAPTION, DFCS_CAPTIONMIN | DFCS_PUSHED); return true;
    case OBM_ZOOM: out = FrameControlImage(16, 14, DFC_CAPTION, DFCS_CAPTIONMAX); return true;
    case OBM_ZOOMD: out = FrameControlImage(16, 14, DFC_CAPTION, DFCS_CAPTIONMAX | DFCS_PUSHED); return true;
    case OBM_RESTORE: out = FrameControlImage(16, 14, DFC_CAPTION, DFCS_CAPTIONRESTORE); return true;
    case OBM_RESTORED:
      out = FrameControlImage(16, 14, DFC_CAPTION, DFCS_CAPTIONRESTORE | DFCS_PUSHED);
      return true;
    case OBM_SIZE:
    case OBM_BTSIZE: out = FrameControlImage(16, 16, DFC_SCROLL, DFCS_SCROLLSIZEGRIP); return true;
    default: return false;
  }
}

}  // namespace gdi
