// Painting menu items: text with its accelerator, check marks, submenu arrows, embossed
// disabled items, bold default items, and owner-drawn items through WM_DRAWITEM.
#include "user/MenuPainter.h"

#include "user/MenuLayout.h"
#include "user/UserInternal.h"

namespace user {
namespace {

// Keeps a device context's font, colours and background mode across drawing.
class SavedDC {
 public:
  // The saved level is kept and restored by number, so further SaveDC calls left open by an
  // owner's drawing code are undone as well. The destructor covers the early returns and
  // `continue` in the painters.
  explicit SavedDC(HDC dc) : dc_(dc), state_(SaveDC(dc)) {}
  ~SavedDC() { RestoreDC(dc_, state_); }
  SavedDC(const SavedDC&) = delete;
  SavedDC& operator=(const SavedDC&) = delete;

 private:
  HDC dc_;
  int state_;
};

// How an item's marks and text are inked: in `ink` over `paper`, or embossed (a
// highlight copy one pixel down and right under the gray one).
struct Ink {
  COLORREF ink;
  COLORREF paper;
  bool embossed;
};

// The gray of a disabled item: COLOR_GRAYTEXT unless it would vanish into the paper.
COLORREF DisabledGray(COLORREF paper) {
  COLORREF gray = GetSysColor(COLOR_GRAYTEXT);
  return gray == paper ? GetSysColor(COLOR_3DSHADOW) : gray;
}

// A disabled item is embossed unless it is highlighted, where the gray shows on the
// selection colour; a gray that equals the selection colour is embossed there too.
Ink ItemInk(bool disabled, bool selected) {
  COLORREF paper = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
  if (!disabled) return Ink{GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT), paper, false};
  bool embossed = !selected || GetSysColor(COLOR_GRAYTEXT) == paper;
  return Ink{DisabledGray(paper), paper, embossed};
}

// Draws a monochrome image (black where inked) at (x, y).
void BlitMono(HDC dc, int x, int y, int cx, int cy, HBITMAP image, const Ink& look) {
  if (look.embossed) {
    DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(image), 0, x, y, cx, cy, DST_BITMAP | DSS_DISABLED);
    return;
  }
  HDC src = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(src, image);
  COLORREF oldText = SetTextColor(dc, look.ink);
  COLORREF oldBk = SetBkColor(dc, look.paper);
  BitBlt(dc, x, y, cx, cy, src, 0, 0, SRCCOPY);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
  SelectObject(src, old);
  DeleteDC(src);
}

// A frame-control glyph (check mark, bullet, arrow) centred in `area`.
void DrawGlyph(HDC dc, const RECT& area, UINT kind, const Ink& look) {
  int cx = GetSystemMetrics(SM_CXMENUCHECK), cy = GetSystemMetrics(SM_CYMENUCHECK);
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bits = CreateBitmap(cx, cy, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(mem, bits);
  RECT r{0, 0, cx, cy};
  DrawFrameControl(mem, &r, DFC_MENU, kind);
  SelectObject(mem, old);
  DeleteDC(mem);
  int x = area.left + (area.right - area.left - cx) / 2;
  int y = area.top + (area.bottom - area.top - cy) / 2;
  BlitMono(dc, x, y, cx, cy, bits, look);
  DeleteObject(bits);
}

void DrawBitmap(HDC dc, const RECT& area, HBITMAP bitmap, const Ink& look) {
  SIZE s = BitmapSize(bitmap);
  if (!s.cx || !s.cy) return;
  int x = area.left + (area.right - area.left - s.cx) / 2;
  int y = area.top + (area.bottom - area.top - s.cy) / 2;
  BlitMono(dc, x, y, s.cx, s.cy, bitmap, look);
}

void DrawItemText(HDC dc, const std::string& s, RECT r, UINT format, const Ink& look) {
  if (s.empty()) return;
  SetBkMode(dc, TRANSPARENT);
  int n = static_cast<int>(s.size());
  if (look.embossed) {
    RECT lit = r;
    OffsetRect(&lit, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    DrawTextA(dc, s.c_str(), n, &lit, format);
  }
  SetTextColor(dc, look.ink);
  DrawTextA(dc, s.c_str(), n, &r, format);
}

// Grayed and disabled are passed on as separate states, so the owner can tell an item that is
// disabled but not grayed.
UINT OwnerDrawState(const MenuItem& it, bool selected) {
  UINT s = 0;
  if (selected) s |= ODS_SELECTED;
  if (it.state & MF_GRAYED) s |= ODS_GRAYED;
  if (it.state & MF_DISABLED) s |= ODS_DISABLED;
  if (it.state & MFS_CHECKED) s |= ODS_CHECKED;
  if (it.state & MFS_DEFAULT) s |= ODS_DEFAULT;
  return s;
}

void SendDrawItem(HDC dc, HMENU menu, const MenuItem& it, const RECT& r, HWND owner, UINT action,
                  bool selected) {
  // The owner draws straight into this DC and may leave other objects or colours in it; the
  // destructor puts them back after Send returns.
  SavedDC saved(dc);
  SelectObject(dc, MenuFont(false));
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_MENU;
  dis.itemID = it.id;
  dis.itemAction = action;
  dis.itemState = OwnerDrawState(it, selected);
  // For menus, WM_DRAWITEM carries the menu handle in the window field.
  dis.hwndItem = reinterpret_cast<HWND>(menu);
  dis.hDC = dc;
  dis.rcItem = r;
  dis.itemData = it.data;
  Send(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
}

void PaintSeparator(HDC dc, const RECT& r) {
  FillRect(dc, &r, GetSysColorBrush(COLOR_MENU));
  // The etched edge is two pixels high, so starting one above the middle centres it: a row from 0
  // to 9 has its line at 3 and 4.
  RECT line{r.left + 1, r.top + (r.bottom - r.top) / 2 - 1, r.right - 1, r.bottom};
  DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
}

}  // namespace

void PaintPopupItem(HDC dc, HMENU menu, int index, HWND owner, UINT action) {
  Menu* m = MenuOf(menu);
  MenuItem* item = m ? m->At(index) : nullptr;
  if (!item || !m->layoutValid) return;
  const MenuItem it = *item;
  bool selected = m->selected == index;
  RECT r = it.rect;
  int arrow = ArrowColumnWidth();
  if (it.OwnerDrawn()) {
    SendDrawItem(dc, menu, it, r, owner, action, selected);
    // The owner draws the item; the submenu arrow is still the menu's own.
    if (it.submenu) {
      SavedDC saved(dc);
      RECT arrowArea{r.right - arrow, r.top, r.right, r.bottom};
      DrawGlyph(dc, arrowArea, DFCS_MENUARROW, ItemInk(it.Disabled(), selected));
    }
    return;
  }
  if (it.Separator()) {
    PaintSeparator(dc, r);
    return;
  }
  SavedDC saved(dc);
  Ink look = ItemInk(it.Disabled(), selected);
  FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));

  RECT checkArea{r.left, r.top, r.left + m->checkColumn, r.bottom};
  bool checked = (it.state & MFS_CHECKED) != 0;
  if (checked && it.checkedBitmap) DrawBitmap(dc, checkArea, it.checkedBitmap, look);
  else if (checked) DrawGlyph(dc, checkArea, (it.type & MFT_RADIOCHECK) ? DFCS_MENUBULLET : DFCS_MENUCHECK, look);
  else if (it.uncheckedBitmap) DrawBitmap(dc, checkArea, it.uncheckedBitmap, look);
  else if (it.bitmap) DrawBitmap(dc, checkArea, it.bitmap, look);

  if (it.submenu) {
    RECT arrowArea{r.right - arrow, r.top, r.right, r.bottom};
    DrawGlyph(dc, arrowArea, DFCS_MENUARROW, look);
  }
  if (it.type & MFT_BITMAP) {
    RECT area{r.left + m->checkColumn, r.top, r.right - arrow, r.bottom};
    DrawBitmap(dc, area, reinterpret_cast<HBITMAP>(it.typeData), look);
    return;
  }
  std::string label, accel;
  SplitItemText(it.text, &label, &accel);
  SelectObject(dc, MenuFont((it.state & MFS_DEFAULT) != 0));
  UINT format = DT_SINGLELINE | DT_VCENTER;
  RECT labelRect{r.left + m->checkColumn, r.top, r.right - arrow, r.bottom};
  DrawItemText(dc, label, labelRect, format | DT_LEFT, look);
  RECT accelRect{it.tabX, r.top, r.right - arrow, r.bottom};
  DrawItemText(dc, accel, accelRect, format | DT_RIGHT, look);
}

void PaintPopup(HDC dc, HMENU menu, HWND owner) {
  Menu* m = MenuOf(menu);
  if (!m || !m->layoutValid) return;
  int n = m->Count();
  for (int i = 0; i < n; ++i) {
    PaintPopupItem(dc, menu, i, owner, ODA_DRAWENTIRE);
    // Painting an owner-drawn item runs the owner's code, which may destroy or shorten the menu.
    // The pointer is fetched again, and the next item is tested against both the old and the
    // present count.
    m = MenuOf(menu);
    if (!m) return;
    if (i + 1 < n && i + 1 < m->Count() && (m->items[i + 1].type & MFT_MENUBARBREAK)) {
      const RECT& next = m->items[i + 1].rect;
      // The strip that LayoutPopup left free before the next column, over the full height of the
      // popup and not just of this item.
      RECT line{next.left - kBarBreakGap, 0, next.left, m->size.cy};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
    }
  }
}

void PaintBar(HDC dc, HMENU menu, const RECT& bar, HWND owner) {
  Menu* m = MenuOf(menu);
  if (!m) return;
  FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
  if (!m->layoutValid) return;
  int n = m->Count();
  for (int i = 0; i < n; ++i) {
    m = MenuOf(menu);
    if (!m || i >= m->Count()) return;
    const MenuItem it = m->items[i];
    bool tracked = m->selected == i;
    bool pushed = tracked && m->barPushed;
    RECT r = it.rect;
    OffsetRect(&r, bar.left, bar.top);
    if (it.OwnerDrawn()) {
      SendDrawItem(dc, menu, it, r, owner, ODA_DRAWENTIRE, tracked);
      continue;
    }
    if ((it.type & MFT_BITMAP) && IsPredefinedBitmap(reinterpret_cast<HBITMAP>(it.typeData))) {
      DrawPredefinedBitmap(dc, r, reinterpret_cast<HBITMAP>(it.typeData), it.data, tracked);
      continue;
    }
    SavedDC saved(dc);
    // Outside the menu loop, HiliteMenuItem shows a title in the selection colours.
    bool hilited = !tracked && (it.state & MFS_HILITE);
    Ink look = ItemInk(it.Disabled(), hilited);
    if (hilited) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    if (tracked) {
      RECT edge = r;
      DrawEdge(dc, &edge, pushed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
    RECT text = r;
    if (pushed) OffsetRect(&text, 1, 1);
    if (it.type & MFT_BITMAP) {
      DrawBitmap(dc, text, reinterpret_cast<HBITMAP>(it.typeData), look);
      continue;
    }
    std::string label, accel;
    SplitItemText(it.text, &label, &accel);
    SelectObject(dc, MenuFont((it.state & MFS_DEFAULT) != 0));
    DrawItemText(dc, label, text, DT_SINGLELINE | DT_VCENTER | DT_CENTER, look);
  }
}

}  // namespace user
