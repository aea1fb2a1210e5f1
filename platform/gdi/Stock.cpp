// Stock objects: made once, never deleted.
#include <cstring>
#include <mutex>

#include "gdi/Bitmap.h"
#include "gdi/Brush.h"
#include "gdi/DeviceContext.h"
#include "gdi/Font.h"
#include "gdi/Pen.h"

namespace gdi {

namespace {

// Stock indices double as array slots, so the array runs from 0 up to DC_PEN, the highest index
// filled below.
constexpr int kStockCount = DC_PEN + 1;

// Marks the object as stock while it is still owned here; after the move only the handle is left
// to reach it by.
HGDIOBJ AddStock(std::unique_ptr<GdiObject> obj) {
  obj->MakeStock();
  return HandleTable::Add(std::move(obj));
}

HGDIOBJ StockBrush(UINT style, COLORREF color) {
  auto b = std::make_unique<Brush>();
  b->style = style;
  b->color = color;
  return AddStock(std::move(b));
}

HGDIOBJ StockPen(int style, COLORREF color) {
  auto p = std::make_unique<Pen>();
  p->style = style;
  p->color = color;
  return AddStock(std::move(p));
}

HGDIOBJ StockFont(LONG height, LONG weight, BYTE charSet, BYTE pitch, const char* face) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = charSet;
  lf.lfPitchAndFamily = pitch;
  // The structure starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so a longer name is
  // cut and the last byte stays 0.
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return AddStock(std::make_unique<Font>(lf));
}

struct Stock {
  // Slots that TheStock does not fill stay null, and StockObject answers null for them as it does
  // for an index out of range.
  HGDIOBJ objects[kStockCount] = {};
  HBITMAP defaultBitmap = nullptr;
};

// The first call builds the whole set inside a function-local static, so concurrent first callers
// wait until every slot is filled. Nothing run by the initialiser may call StockObject or
// DefaultBitmap, since that would re-enter the static while it is being made. The Stock itself is
// never freed, so its handles can still be looked up during static destruction.
Stock& TheStock() {
  static Stock* stock = [] {
    auto* s = new Stock;
    s->objects[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
    s->objects[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
    s->objects[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
    s->objects[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
    s->objects[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
    s->objects[NULL_BRUSH] = StockBrush(BS_NULL, 0);
    s->objects[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    s->objects[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    s->objects[NULL_PEN] = StockPen(PS_NULL, 0);
    s->objects[OEM_FIXED_FONT] = StockFont(12, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal");
    // A negative height asks for a character height and a positive one for a cell height, so -12
    // here and 12 above give different sizes.
    s->objects[ANSI_FIXED_FONT] = StockFont(-12, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier");
    s->objects[ANSI_VAR_FONT] =
        StockFont(-12, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    s->objects[SYSTEM_FONT] =
        StockFont(kSystemFontCell, FW_NORMAL, SHIFTJIS_CHARSET, VARIABLE_PITCH | FF_SWISS, "System");
    s->objects[DEVICE_DEFAULT_FONT] =
        StockFont(kSystemFontCell, FW_NORMAL, SHIFTJIS_CHARSET, VARIABLE_PITCH | FF_SWISS, "System");
    s->objects[SYSTEM_FIXED_FONT] =
        StockFont(16, FW_NORMAL, SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN, "ＭＳ ゴシック");
    s->objects[DEFAULT_GUI_FONT] =
        StockFont(-12, FW_NORMAL, SHIFTJIS_CHARSET, VARIABLE_PITCH | FF_SWISS, "ＭＳ Ｐゴシック");
    s->objects[DC_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
    s->objects[DC_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    // The 1 x 1 default bitmap has no stock index, so it is kept beside the array and reached
    // through DefaultBitmap only.
    auto bmp = std::make_unique<Bitmap>(1, 1, 1);
    bmp->MakeStock();
    s->defaultBitmap = HandleAs<HBITMAP>(HandleTable::Add(std::move(bmp)));
    return s;
  }();
  return *stock;
}

}  // namespace

HGDIOBJ StockObject(int index) {
  // With DC_PEN at 19, both -1 and 20 give null without building the set.
  if (index < 0 || index >= kStockCount) return nullptr;
  return TheStock().objects[index];
}

HBITMAP DefaultBitmap() { return TheStock().defaultBitmap; }

}  // namespace gdi

HGDIOBJ GetStockObject(int index) { return gdi::StockObject(index); }
