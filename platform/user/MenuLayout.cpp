// Measuring menus: popups in columns, menu bars in rows.
#include "user/MenuLayout.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "user/UserInternal.h"

namespace user {
namespace {

// A memory device context for measuring text in the menu font.
class MeasureDC {
 public:
  // The regular menu font stays selected for the whole life of the object, which is why LineHeight
  // can measure without choosing a font.
  MeasureDC() : dc_(CreateCompatibleDC(nullptr)) { old_ = SelectObject(dc_, MenuFont(false)); }
  // The earlier object goes back in before the DC is deleted, so the shared font, which MenuFont
  // owns, is not left selected in a dying DC.
  ~MeasureDC() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  // A copy would restore and delete the same DC a second time.
  MeasureDC(const MeasureDC&) = delete;
  MeasureDC& operator=(const MeasureDC&) = delete;

  // Size of a text with '&' prefixes, as DrawText shows it.
  SIZE Text(const std::string& s, bool bold) {
    HGDIOBJ prev = SelectObject(dc_, MenuFont(bold));
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT draws nothing and only sets the rectangle. Empty text stays 0 by 0, so a column
    // without accelerators ends with accelW 0 and LayoutPopup drops the tab gap.
    if (!s.empty()) DrawTextA(dc_, s.c_str(), static_cast<int>(s.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc_, prev);
    return SIZE{r.right - r.left, r.bottom - r.top};
  }
  int LineHeight() {
    SIZE s{0, 0};
    GetTextExtentPoint32A(dc_, "X", 1, &s);
    return s.cy;
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// Asks the owner for an owner-drawn item's size.
SIZE Measure(HWND owner, const MenuItem& it) {
  // Zeroed first, so an owner that fills in nothing yields a size of 0 by 0.
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = ODT_MENU;
  mis.itemID = it.id;
  mis.itemData = it.data;
  Send(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
  return SIZE{static_cast<LONG>(mis.itemWidth), static_cast<LONG>(mis.itemHeight)};
}

// Owner-drawn sizes first: the owner may change the menu while it answers.
std::vector<SIZE> MeasureOwnerDrawn(HMENU menu, HWND owner) {
  // Items that are not owner-drawn get a 0 by 0 entry too, so that sizes[i] belongs to items[i].
  std::vector<SIZE> sizes;
  Menu* m = MenuOf(menu);
  for (size_t i = 0; m && i < m->items.size(); ++i) {
    SIZE s{0, 0};
    if (m->items[i].OwnerDrawn()) {
      s = Measure(owner, m->items[i]);
      // The owner's handler may have destroyed or edited the menu, so the pointer is looked up
      // again. Null ends the loop, and i is tested against the new count.
      m = MenuOf(menu);
    }
    sizes.push_back(s);
  }
  return sizes;
}

bool Breaks(const MenuItem& it) { return (it.type & (MFT_MENUBREAK | MFT_MENUBARBREAK)) != 0; }

}  // namespace

// Both fonts are cached here and shared by all callers, who must not delete them. A change in the
// system's menu font deletes the pair and builds a new one, so ask for the font at each use
// instead of keeping the handle.
HFONT MenuFont(bool bold) {
  static std::mutex lock;
  static LOGFONTA current{};
  static HFONT fonts[2] = {nullptr, nullptr};
  std::lock_guard<std::mutex> guard(lock);
  NONCLIENTMETRICSA ncm{};
  ncm.cbSize = sizeof(ncm);
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
  if (!fonts[0] || std::memcmp(&current, &ncm.lfMenuFont, sizeof(LOGFONTA)) != 0) {
    for (HFONT& f : fonts)
      if (f) DeleteObject(f);
    current = ncm.lfMenuFont;
    fonts[0] = CreateFontIndirectA(&current);
    LOGFONTA heavy = current;
    heavy.lfWeight = FW_BOLD;
    fonts[1] = CreateFontIndirectA(&heavy);
  }
  return fonts[bold ? 1 : 0];
}

// The check-mark width with a margin on each side: 13 gives 13 + 2 * 2 = 17. Layout and painting
// both call this, which keeps the reserved and the drawn column equal.
int ArrowColumnWidth() { return GetSystemMetrics(SM_CXMENUCHECK) + 2 * kMarkMargin; }

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP bm{};
  // Values up to 0xFF are not passed to GetObject as handles. They give 0 by 0 just as null does,
  // and DrawBitmap then draws nothing.
  if (!bitmap || reinterpret_cast<uintptr_t>(bitmap) <= 0xFF || !GetObjectA(bitmap, sizeof(bm), &bm))
    return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

void SplitItemText(const std::string& text, std::string* label, std::string* accel) {
  // Only the first tab splits: "Open\tCtrl+O" gives "Open" and "Ctrl+O". Without a tab, substr up
  // to npos takes the whole text as the label.
  size_t tab = text.find('\t');
  *label = text.substr(0, tab);
  *accel = tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

void LayoutPopup(HMENU menu, HWND owner) {
  std::vector<SIZE> drawn = MeasureOwnerDrawn(menu, owner);
  Menu* m = MenuOf(menu);
  if (!m) return;
  drawn.resize(m->items.size(), SIZE{0, 0});
  MeasureDC dc;
  int itemHeight = std::max(GetSystemMetrics(SM_CYMENUSIZE), dc.LineHeight() + 4);
  int separatorHeight = GetSystemMetrics(SM_CYMENUSIZE) / 2;
  int markWidth = GetSystemMetrics(SM_CXMENUCHECK);
  for (const MenuItem& it : m->items)
    markWidth = std::max({markWidth, BitmapSize(it.checkedBitmap).cx, BitmapSize(it.uncheckedBitmap).cx,
                          BitmapSize(it.bitmap).cx});
  int check = markWidth + 2 * kMarkMargin;
  int arrow = ArrowColumnWidth();
  // Owner-drawn items get room for a check mark besides what they ask for.
  int ownerExtra = GetSystemMetrics(SM_CXMENUCHECK) - 1;

  int x = 0, height = 0;
  size_t n = m->items.size();
  for (size_t first = 0; first < n;) {
    size_t last = first + 1;
    while (last < n && !Breaks(m->items[last])) ++last;
    int labelW = 0, accelW = 0, wholeW = 0, y = 0;
    std::vector<int> heights;
    for (size_t i = first; i < last; ++i) {
      const MenuItem& it = m->items[i];
      int h = itemHeight;
      // An owner-drawn separator is measured by its owner too.
      if (it.OwnerDrawn()) {
        wholeW = std::max<int>(wholeW, drawn[i].cx + ownerExtra);
        h = drawn[i].cy;
      } else if (it.Separator()) {
        h = separatorHeight;
      } else if (it.type & MFT_BITMAP) {
        SIZE b = BitmapSize(reinterpret_cast<HBITMAP>(it.typeData));
        wholeW = std::max<int>(wholeW, check + b.cx + arrow);
        h = std::max<int>(b.cy, 1);
      } else {
        std::string label, accel;
        SplitItemText(it.text, &label, &accel);
        bool bold = (it.state & MFS_DEFAULT) != 0;
        SIZE ls = dc.Text(label, bold), as = dc.Text(accel, bold);
        labelW = std::max<int>(labelW, ls.cx);
        accelW = std::max<int>(accelW, as.cx);
        h = std::max<int>(h, std::max(ls.cy, as.cy) + 4);
      }
      heights.push_back(h);
    }
    int width = std::max(check + labelW + (accelW ? kTabGap + accelW : 0) + arrow, wholeW);
    for (size_t i = first; i < last; ++i) {
      MenuItem& it = m->items[i];
      int h = heights[i - first];
      it.rect = RECT{x, y, x + width, y + h};
      it.tabX = x + check + labelW + kTabGap;
      y += h;
    }
    height = std::max(height, y);
    x += width;
    if (last < n && (m->items[last].type & MFT_MENUBARBREAK)) x += kBarBreakGap;
    first = last;
  }
  m->size = SIZE{x, height};
  m->checkColumn = check;
  m->laidOutWidth = -1;
  m->layoutValid = true;
}

int LayoutBar(HMENU menu, HWND owner, int width) {
  std::vector<SIZE> drawn = MeasureOwnerDrawn(menu, owner);
  Menu* m = MenuOf(menu);
  if (!m) return 0;
  drawn.resize(m->items.size(), SIZE{0, 0});
  MeasureDC dc;
  int rowHeight = GetSystemMetrics(SM_CYMENU) - 1;
  int x = 0, y = 0, rowTall = rowHeight;
  size_t rowStart = 0;
  auto finishRow = [&](size_t end) {
    int shift = 0;
    for (size_t i = rowStart; i < end; ++i) {
      MenuItem& it = m->items[i];
      if ((it.type & MFT_RIGHTJUSTIFY) && !shift) shift = std::max<int>(0, width - m->items[end - 1].rect.right);
      it.rect.bottom = y + rowTall;
      OffsetRect(&it.rect, shift, 0);
    }
  };
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    SIZE s;
    if (it.OwnerDrawn()) {
      s = drawn[i];
    } else if ((it.type & MFT_BITMAP) && IsPredefinedBitmap(reinterpret_cast<HBITMAP>(it.typeData))) {
      s = PredefinedBitmapSize(reinterpret_cast<HBITMAP>(it.typeData));
    } else if (it.type & MFT_BITMAP) {
      s = BitmapSize(reinterpret_cast<HBITMAP>(it.typeData));
      s.cx += 2 * kBarPadding;
    } else {
      std::string label, accel;
      SplitItemText(it.text, &label, &accel);
      s = dc.Text(label, (it.state & MFS_DEFAULT) != 0);
      s.cx += 2 * kBarPadding;
    }
    s.cy = std::max<int>(s.cy, rowHeight);
    if (i > rowStart && (Breaks(it) || x + s.cx > width)) {
      finishRow(i);
      y += rowTall;
      x = 0;
      rowTall = rowHeight;
      rowStart = i;
    }
    it.rect = RECT{x, y, x + s.cx, y + s.cy};
    rowTall = std::max<int>(rowTall, s.cy);
    x += s.cx;
  }
  finishRow(m->items.size());
  m->size = SIZE{width, y + rowTall + 1};
  m->laidOutWidth = width;
  m->layoutValid = true;
  return m->size.cy;
}

}  // namespace user
