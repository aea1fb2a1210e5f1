// The system colours of the classic Windows scheme, and their brushes.
#include "gdi/SysColors.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "gdi/Brush.h"
#include "gdi/wingdi.h"

namespace gdi {

namespace {

// The position in this table is the COLOR_ index, so the order must hold; the filler at 25 keeps
// COLOR_HOTLIGHT at 26.
constexpr COLORREF kClassic[kSysColorCount] = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(192, 192, 192),  // COLOR_3DLIGHT: the face colour in the classic scheme
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(192, 192, 192),  // 25: unused
    RGB(0, 0, 255),      // COLOR_HOTLIGHT
    RGB(16, 132, 208),   // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 0, 128),      // COLOR_MENUHILIGHT
    RGB(192, 192, 192),  // COLOR_MENUBAR
};

// The mutex guards all three arrays. `brushes` holds borrowed pointers to objects that were handed
// to the handle table, and an entry of `brushes` and `handles` stays null until GetSysColorBrush
// is first asked for it.
struct SysColors {
  std::mutex mutex;
  COLORREF colors[kSysColorCount];
  Brush* brushes[kSysColorCount] = {};
  HBRUSH handles[kSysColorCount] = {};
};

// Filled from kClassic on first use; a local static is initialised once even when several threads
// arrive together. The object is never deleted, so calls made while the program exits still find
// it.
SysColors& TheColors() {
  static SysColors* colors = [] {
    auto* c = new SysColors;
    for (int i = 0; i < kSysColorCount; ++i) c->colors[i] = kClassic[i];
    return c;
  }();
  return *colors;
}

// Atomic because it is exchanged and read without the colour mutex.
std::atomic<SysColorsNotifier> notifier{nullptr};

}  // namespace

SysColorsNotifier SetSysColorsNotifier(SysColorsNotifier n) { return notifier.exchange(n); }

}  // namespace gdi

// An index out of range gives 0, which a caller cannot tell from black.
DWORD GetSysColor(int index) {
  if (index < 0 || index >= gdi::kSysColorCount) return 0;
  gdi::SysColors& c = gdi::TheColors();
  std::lock_guard<std::mutex> lock(c.mutex);
  return c.colors[index];
}

// Creates each brush once and then answers the same handle for that index.
HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= gdi::kSysColorCount) return nullptr;
  gdi::SysColors& c = gdi::TheColors();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (!c.handles[index]) {
    auto b = std::make_unique<gdi::Brush>();
    b->style = BS_SOLID;
    b->color = c.colors[index];
    b->sysColor = index;
    b->MakeStock();
    // The raw pointer has to be taken before the move below empties `b`.
    c.brushes[index] = b.get();
    c.handles[index] = gdi::HandleAs<HBRUSH>(gdi::HandleTable::Add(std::move(b)));
  }
  return c.handles[index];
}

// Bad arguments change nothing, but an index out of range is merely skipped and the rest still
// apply.
BOOL SetSysColors(int count, const INT* indices, const COLORREF* colors) {
  if (count < 0 || (count > 0 && (!indices || !colors))) return FALSE;
  gdi::SysColors& c = gdi::TheColors();
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    for (int i = 0; i < count; ++i) {
      int index = indices[i];
      if (index < 0 || index >= gdi::kSysColorCount) continue;
      c.colors[index] = colors[i] & 0xFFFFFF;
      // Recolouring the existing brush in place lets handles already given out follow the new
      // colour.
      if (c.brushes[index]) c.brushes[index]->color = c.colors[index];
    }
  }
  // Called after the lock is released: a notifier that asks for GetSysColor would otherwise block
  // on the mutex its own thread holds. It runs even when no entry changed.
  if (gdi::SysColorsNotifier n = gdi::notifier.load()) n();
  return TRUE;
}
