/*
 * Runs a bar of push buttons: Handle takes the window's messages and passes the work to methods
 * over one list of TBBUTTON records. buttons_ is the model and rects_ its geometry, index for
 * index, so changes to the list, the hidden or wrap bits or the button size go through Layout,
 * which also registers the buttons with the tooltip. Row breaks live in the records as
 * TBSTATE_WRAP: Wrap sets them, Measure and Layout only read them. A press captures the mouse, and
 * a release over the same button updates checks and sends WM_COMMAND to the notify window.
 */
#include "controls/Toolbar.h"

#include <algorithm>
#include <cstring>

#include "base/winbase.h"
#include "controls/ControlDispatch.h"
#include "controls/tooltipapi.h"
#include "gdi/SysColorBitmap.h"
#include "user/UserInternal.h"

namespace controls {
namespace {

const UINT_PTR kHotTimer = 1;
const UINT kHotInterval = 100;  // how often a hot button looks for the pointer
const int kDivider = 2;         // the etched line above the buttons without CCS_NODIVIDER
const int kTextMargin = 2;

ATOM Register() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  // With this style the second press of a quick pair arrives as WM_LBUTTONDBLCLK, which Handle
  // treats as another press, so rapid clicks are not lost.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = Toolbar::Proc;
  wc.cbWndExtra = sizeof(void*);
  // A class names a system colour as its brush by the colour's index plus one, since a null brush
  // means no background at all.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = TOOLBARCLASSNAMEA;
  return user::RegisterSystemClass(wc);
}

// Initialising this constant is what registers the class, before any code asks for a toolbar
// window.
[[maybe_unused]] const ATOM g_class = Register();

bool IsSeparator(const TBBUTTON& b) { return (b.fsStyle & TBSTYLE_SEP) != 0; }
bool IsHidden(const TBBUTTON& b) { return (b.fsState & TBSTATE_HIDDEN) != 0; }

int ItemWidth(const TBBUTTON& b, int buttonWidth) {
  return IsSeparator(b) ? Toolbar::SeparatorWidth(b) : buttonWidth;
}

// The checks of a checked button's face: highlight and face colours alternating.
HBRUSH NewDitherBrush() {
  static const WORD kChecker[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  // The bitmap has one bit per pixel, so the brush has no colours of its own: it takes the text
  // and background colours of the dc it fills. The caller owns the brush.
  HBITMAP bits = CreateBitmap(8, 8, 1, 1, kChecker);
  HBRUSH brush = CreatePatternBrush(bits);
  // The brush keeps its own copy of the pattern, so the bitmap can go at once.
  DeleteObject(bits);
  return brush;
}

}  // namespace

// ---- Layout shared with the toolbar's users ----

int Toolbar::Wrap(TBBUTTON* buttons, int count, int width, int buttonWidth) {
  // Fills rows greedily and records the breaks only as TBSTATE_WRAP bits; the caller runs Layout
  // afterwards to move anything. Example with buttons 24 wide, a separator of 8 and a width of 60:
  // button, separator, button reach 56, and the next button would reach 80. The row then breaks at
  // the separator, the second button starts the new row with x = 24, and the waiting button is
  // tried again and ends at 48.
  int rows = 1;
  int x = 0;
  int rowStart = 0;
  for (int i = 0; i < count; ++i) buttons[i].fsState &= ~TBSTATE_WRAP;
  for (int i = 0; i < count;) {
    const TBBUTTON& b = buttons[i];
    if (IsHidden(b)) {
      ++i;
      continue;
    }
    int w = ItemWidth(b, buttonWidth);
    // A separator never forces a break, and the first item of a row is taken even when it is wider
    // than the row. Without the x == 0 test a button wider than `width` would be retried for ever.
    if (IsSeparator(b) || x == 0 || x + w <= width) {
      x += w;
      ++i;
      continue;
    }
    // The row ends: at its last plain separator, else at the item before this button.
    int at = -1;
    // Only separators without a command count as plain. The search stops at rowStart, because a
    // break before that belongs to a row already closed.
    for (int j = i - 1; j >= rowStart && at < 0; --j)
      if (!IsHidden(buttons[j]) && IsSeparator(buttons[j]) && buttons[j].idCommand == 0) at = j;
    for (int j = i - 1; j >= rowStart && at < 0; --j)
      if (!IsHidden(buttons[j])) at = j;
    buttons[at].fsState |= TBSTATE_WRAP;
    ++rows;
    rowStart = at + 1;
    x = 0;
    // Items between the break and button i have moved to the new row, so their widths are counted
    // again. i itself is not advanced; the loop tries it once more.
    for (int k = rowStart; k < i; ++k)
      if (!IsHidden(buttons[k])) x += ItemWidth(buttons[k], buttonWidth);
  }
  return rows;
}

// Walks the records as Layout does, and the two must stay in step. With buttons of 24 by 22, a row
// ended by a separator of 8 and followed by one more row gives 22 + 8 + 22 = 52 high.
SIZE Toolbar::Measure(const TBBUTTON* buttons, int count, SIZE button) {
  SIZE size{0, 0};
  POINT cur{0, 0};
  for (int i = 0; i < count; ++i) {
    const TBBUTTON& b = buttons[i];
    if (IsHidden(b)) continue;
    bool wrap = (b.fsState & TBSTATE_WRAP) != 0;
    int w = ItemWidth(b, button.cx);
    if (IsSeparator(b) && wrap) {
      // A separator that ends a row lies across the bar, so its width adds to the height and
      // leaves the total width alone.
      size.cy = std::max<LONG>(size.cy, cur.y + button.cy + w);
    } else {
      size.cx = std::max<LONG>(size.cx, cur.x + w);
      // A separator within a row widens it but gives it no height; only buttons do that.
      if (!IsSeparator(b)) size.cy = std::max<LONG>(size.cy, cur.y + button.cy);
    }
    cur.x += w;
    if (wrap) {
      cur.x = 0;
      cur.y += button.cy + (IsSeparator(b) ? w : 0);
    }
  }
  return size;
}

// ---- The control ----

Toolbar::Toolbar(HWND hwnd) : hwnd_(hwnd) {}

// Only bitmaps loaded from a module in AddBitmap are deleted here. Handles passed in by the caller
// stay the caller's.
Toolbar::~Toolbar() {
  for (const Bitmap& b : bitmaps_)
    if (b.owned) DeleteObject(b.bitmap);
}

LRESULT CALLBACK Toolbar::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl<Toolbar>(hwnd, msg, wParam, lParam);
}

DWORD Toolbar::Style() const { return static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_STYLE)); }

HWND Toolbar::NotifyWindow() const { return notify_ ? notify_ : GetParent(hwnd_); }

// The first record with the command wins when several share it. Separators are compared too, by
// whatever idCommand they hold.
int Toolbar::IndexOf(WPARAM command) const {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].idCommand == static_cast<int>(command)) return static_cast<int>(i);
  return -1;
}

// Tells whether the mouse can press the button or make it hot. The index must be valid; it is not
// checked here.
bool Toolbar::Usable(int i) const {
  const TBBUTTON& b = buttons_[i];
  return !IsSeparator(b) && !IsHidden(b) && (b.fsState & TBSTATE_ENABLED);
}

int Toolbar::ButtonAt(POINT pt) const {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (Usable(static_cast<int>(i)) && PtInRect(&rects_[i], pt)) return static_cast<int>(i);
  return -1;
}

// A button's index; a separator's, or the nearest button's, negated.
LRESULT Toolbar::HitTest(POINT pt) const {
  int nearest = -1;
  long best = 0;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const RECT& r = rects_[i];
    if (IsHidden(buttons_[i])) continue;
    if (PtInRect(&r, pt)) return IsSeparator(buttons_[i]) ? -static_cast<LRESULT>(i) : static_cast<LRESULT>(i);
    // A separator is reported only on a direct hit and is never the nearest item.
    if (IsSeparator(buttons_[i])) continue;
    // Right and bottom edges lie outside a rectangle, hence the + 1: a point at r.right is one
    // pixel away. For a button of 24 by 22 at the origin, the point (30, 25) gives dx = 7, dy = 4
    // and d = 65. Squared distances order the same as real ones, and a tie keeps the lower index.
    long dx = pt.x < r.left ? r.left - pt.x : pt.x >= r.right ? pt.x - r.right + 1 : 0;
    long dy = pt.y < r.top ? r.top - pt.y : pt.y >= r.bottom ? pt.y - r.bottom + 1 : 0;
    long d = dx * dx + dy * dy;
    if (nearest < 0 || d < best) {
      nearest = static_cast<int>(i);
      best = d;
    }
  }
  return nearest < 0 ? -1 : -static_cast<LRESULT>(nearest);
}

// ---- Buttons ----

BOOL Toolbar::Insert(int index, const TBBUTTON* records, int count) {
  if (count < 0 || (count > 0 && !records)) return FALSE;
  // An index past the end appends and a negative one inserts at the front.
  index = std::clamp(index, 0, static_cast<int>(buttons_.size()));
  std::vector<TBBUTTON> added(static_cast<size_t>(count));
  // Records may be shorter or longer than ours, as TB_BUTTONSTRUCTSIZE said.
  const BYTE* p = reinterpret_cast<const BYTE*>(records);
  for (int i = 0; i < count; ++i) {
    std::memset(&added[i], 0, sizeof(TBBUTTON));
    // recordSize_ is the stride through the caller's array, while at most our own size is copied.
    // The zeroing above gives the fields a shorter record lacks a defined value.
    std::memcpy(&added[i], p + static_cast<size_t>(i) * recordSize_, std::min<size_t>(recordSize_, sizeof(TBBUTTON)));
  }
  // Both are indices into buttons_, so they move along with the buttons behind the insertion
  // point. The value -1 stays, as index is at least 0 here.
  if (pressed_ >= index) pressed_ += count;
  if (hot_ >= index) hot_ += count;
  buttons_.insert(buttons_.begin() + index, added.begin(), added.end());
  Layout();
  InvalidateRect(hwnd_, nullptr, TRUE);
  return TRUE;
}

BOOL Toolbar::Delete(int index) {
  if (index < 0 || index >= static_cast<int>(buttons_.size())) return FALSE;
  if (pressed_ == index) {
    // Cleared before the capture goes: ReleaseCapture sends WM_CAPTURECHANGED at once, and its
    // handler would otherwise still find a pressed button to change.
    pressed_ = -1;
    if (GetCapture() == hwnd_) ReleaseCapture();
  } else if (pressed_ > index) {
    --pressed_;
  }
  if (hot_ == index) hot_ = -1;
  else if (hot_ > index) --hot_;
  buttons_.erase(buttons_.begin() + index);
  Layout();
  InvalidateRect(hwnd_, nullptr, TRUE);
  return TRUE;
}

// Stores a whole new state byte and repaints as little as needed. Returns false, with nothing
// redrawn, when the state is already the same.
bool Toolbar::SetState(int i, BYTE state) {
  TBBUTTON& b = buttons_[i];
  if (b.fsState == state) return false;
  BYTE changed = b.fsState ^ state;
  b.fsState = state;
  if (!(state & TBSTATE_ENABLED) && hot_ == i) hot_ = -1;
  // Only these two bits move other buttons. For the rest, redrawing the one button is enough.
  if (changed & (TBSTATE_HIDDEN | TBSTATE_WRAP)) {
    Layout();
    InvalidateRect(hwnd_, nullptr, TRUE);
  } else {
    Invalidate(i);
  }
  return true;
}

LRESULT Toolbar::SetFlag(WPARAM command, BYTE flag, bool on) {
  // The result tells whether the command exists, not whether its state changed: setting a flag
  // that is already set still returns TRUE.
  int i = IndexOf(command);
  if (i < 0) return FALSE;
  BYTE state = buttons_[i].fsState;
  SetState(i, on ? (state | flag) : (state & ~flag));
  return TRUE;
}

int Toolbar::AddBitmap(int count, const TBADDBITMAP* add) {
  if (!add || count < 0) return -1;
  // The system's standard images are not built in.
  if (add->hInst == HINST_COMMCTRL) return -1;
  Bitmap b;
  b.inst = add->hInst;
  b.id = add->nID;
  if (add->hInst) {
    b.bitmap = gdi::LoadSysColorBitmap(add->hInst, MAKEINTRESOURCEA(add->nID));
    // Marks the bitmap as ours to delete. In the other branch nID is itself a bitmap handle
    // supplied by the caller.
    b.owned = true;
  } else {
    b.bitmap = reinterpret_cast<HBITMAP>(add->nID);
  }
  BITMAP bm{};
  // GetObjectA serves as the test that the handle really is a bitmap. What it fills in is not
  // used.
  if (!b.bitmap || !GetObjectA(b.bitmap, sizeof bm, &bm)) {
    if (b.owned && b.bitmap) DeleteObject(b.bitmap);
    return -1;
  }
  // Images are numbered on through all bitmaps. After one of 10 images, a bitmap of 5 gets first =
  // 10 and covers the numbers 10 to 14.
  b.first = bitmaps_.empty() ? 0 : bitmaps_.back().first + bitmaps_.back().count;
  b.count = count;
  bitmaps_.push_back(b);
  InvalidateRect(hwnd_, nullptr, TRUE);
  return b.first;
}

BOOL Toolbar::ReplaceBitmap(const TBREPLACEBITMAP* replace) {
  if (!replace) return FALSE;
  for (size_t k = 0; k < bitmaps_.size(); ++k) {
    Bitmap& old = bitmaps_[k];
    if (old.inst != replace->hInstOld || old.id != replace->nIDOld) continue;
    TBADDBITMAP add{replace->hInstNew, replace->nIDNew};
    // The later bitmaps are set aside and the list is cut at k, so that AddBitmap, which only
    // appends, puts the new bitmap in the old one's place.
    std::vector<Bitmap> rest(bitmaps_.begin() + static_cast<long>(k) + 1, bitmaps_.end());
    // A copy, because `old` refers into the list and is dead after the erase.
    Bitmap gone = old;
    bitmaps_.erase(bitmaps_.begin() + static_cast<long>(k), bitmaps_.end());
    if (AddBitmap(replace->nButtons, &add) < 0) {
      // The new bitmap could not be taken, so the old list is rebuilt. Its entries kept their
      // `first` values and need no renumbering.
      bitmaps_.push_back(gone);
      bitmaps_.insert(bitmaps_.end(), rest.begin(), rest.end());
      return FALSE;
    }
    // The old bitmap is deleted only now that its replacement is in place, since a failure has to
    // put it back.
    if (gone.owned) DeleteObject(gone.bitmap);
    for (Bitmap& r : rest) {
      // The replacement may hold a different number of images, so the later ones are renumbered.
      // With bitmaps of 10, 5 and 4 images, replacing the second by one of 8 moves the third from
      // 15 to 18.
      r.first = bitmaps_.back().first + bitmaps_.back().count;
      bitmaps_.push_back(r);
    }
    return TRUE;
  }
  return FALSE;
}

// A string resource, or a list of strings each ended by a zero with an empty one last.
int Toolbar::AddStrings(WPARAM inst, LPARAM strings) {
  // The result is the index of the first string added, which is what a button's iString refers to.
  int first = static_cast<int>(strings_.size());
  if (inst) {
    char buffer[512];
    int n = LoadStringA(reinterpret_cast<HINSTANCE>(inst), static_cast<UINT>(strings), buffer, sizeof buffer);
    // A missing or empty resource adds nothing and gives -1.
    if (n <= 0) return -1;
    strings_.emplace_back(buffer, n);
    return first;
  }
  const char* p = reinterpret_cast<const char*>(strings);
  if (!p) return -1;
  // An empty string ends the list, so an empty string cannot be added this way.
  while (*p) {
    strings_.emplace_back(p);
    p += std::strlen(p) + 1;
  }
  return first;
}

BOOL Toolbar::SetRows(int rows, bool larger, RECT* bounds) {
  int count = static_cast<int>(buttons_.size());
  rows = std::max(rows, 1);
  SIZE one = Measure(buttons_.data(), count, button_);
  // The narrowest width with at most `rows` rows; with `larger`, one with more rows
  // is taken rather than one with fewer.
  int lo = 0, hi = std::max<int>(one.cx, 1);
  // Binary search on the width. Each trial rewrites the wrap bits, so they mean nothing until the
  // Wrap call after the loop. Three buttons of 24 starting from a single row of 72, with 2 rows
  // asked, end at 48: 47 still gives 3 rows.
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (Wrap(buttons_.data(), count, mid, button_.cx) <= rows) hi = mid;
    else lo = mid + 1;
  }
  int got = Wrap(buttons_.data(), count, lo, button_.cx);
  // When lo is above 0, lo - 1 is a width the search has already tried and found to give more than
  // `rows` rows.
  if (got < rows && larger && lo > 0) Wrap(buttons_.data(), count, lo - 1, button_.cx);
  Layout();
  InvalidateRect(hwnd_, nullptr, TRUE);
  if (bounds) {
    SIZE s = Measure(buttons_.data(), count, button_);
    SetRect(bounds, 0, 0, s.cx, s.cy);
  }
  return TRUE;
}

// ---- Layout ----

void Toolbar::Layout() {
  size_t count = buttons_.size();
  // Hidden buttons keep an empty rectangle, so rects_ always has one entry per button and no point
  // hits a hidden one.
  rects_.assign(count, RECT{0, 0, 0, 0});
  int x = 0, y = 0, widest = 0;
  std::vector<size_t> wrappedSeparators;
  for (size_t i = 0; i < count; ++i) {
    const TBBUTTON& b = buttons_[i];
    if (IsHidden(b)) continue;
    int w = ItemWidth(b, button_.cx);
    bool wrap = (b.fsState & TBSTATE_WRAP) != 0;
    if (IsSeparator(b) && wrap) {
      // A separator that ends a row lies across the bar below it.
      rects_[i] = RECT{0, y + button_.cy, 0, y + button_.cy + w};
      wrappedSeparators.push_back(i);
    } else {
      rects_[i] = RECT{x, y, x + w, y + button_.cy};
      widest = std::max(widest, x + w);
    }
    x += w;
    if (wrap) {
      x = 0;
      y += button_.cy + (IsSeparator(b) ? w : 0);
    }
  }
  // The widest row is known only after the whole walk, so these separators get their right edge
  // last.
  for (size_t i : wrappedSeparators) rects_[i].right = widest;
  // The tooltip holds copies of the rectangles as tools, so they have to follow each new layout.
  SyncTools();
}

void Toolbar::SyncTools() {
  if (!tooltip_ || !IsWindow(tooltip_)) return;
  TOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = hwnd_;
  // Tools are removed by the ids they were registered under. buttons_ may by now hold other
  // commands or fewer buttons, so it cannot tell which tools exist.
  for (int id : tools_) {
    ti.uId = static_cast<UINT_PTR>(id);
    SendMessageA(tooltip_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  }
  tools_.clear();
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const TBBUTTON& b = buttons_[i];
    if (IsSeparator(b) || IsHidden(b)) continue;
    ti.uFlags = 0;
    ti.uId = static_cast<UINT_PTR>(b.idCommand);
    ti.rect = rects_[i];
    // The tooltip asks for the text when it needs it, by a WM_NOTIFY that Handle passes on to the
    // notify window.
    ti.lpszText = LPSTR_TEXTCALLBACKA;
    if (SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti))) tools_.push_back(b.idCommand);
  }
}

void Toolbar::Invalidate(int i) {
  // Takes -1 quietly, which lets SetHot pass the old and the new button without testing them.
  if (i < 0 || i >= static_cast<int>(rects_.size())) return;
  InvalidateRect(hwnd_, &rects_[i], TRUE);
}

// Without CCS_NORESIZE the bar is as high as its rows and, unless CCS_NOPARENTALIGN,
// as wide as its parent, along its top (or bottom with CCS_BOTTOM).
void Toolbar::AutoSize() {
  DWORD style = Style();
  HWND parent = GetParent(hwnd_);
  if ((style & CCS_NORESIZE) || !parent) return;
  SIZE rows = Measure(buttons_.data(), static_cast<int>(buttons_.size()), button_);
  RECT window, client;
  GetWindowRect(hwnd_, &window);
  GetClientRect(hwnd_, &client);
  // What lies outside the client area in height, the divider included. Two rows of 22 with only
  // the 2 pixel divider around them make a window 46 high.
  int extra = (window.bottom - window.top) - client.bottom;
  // A bar without buttons still gets the height of one row.
  int height = std::max<int>(rows.cy, button_.cy) + extra;
  // SetWindowPos places a child in its parent's client coordinates, while GetWindowRect gave
  // screen ones.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&window), 2);
  int x = window.left, y = window.top, width = window.right - window.left;
  if (!(style & CCS_NOPARENTALIGN)) {
    RECT pc;
    GetClientRect(parent, &pc);
    x = 0;
    width = pc.right;
    // CCS_BOTTOM consists of two bits, CCS_TOP and CCS_NOMOVEY, and serves as the mask as well.
    // The results have to be compared whole; a test for non-zero would take either of the others
    // for the bottom.
    DWORD align = style & CCS_BOTTOM;
    if (align == CCS_BOTTOM) y = pc.bottom - height;
    else if (align != CCS_NOMOVEY) y = 0;
  }
  SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- Painting ----

void Toolbar::Paint(HDC dc, const RECT& clip) {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    RECT overlap;
    if (!IsHidden(buttons_[i]) && IntersectRect(&overlap, &rects_[i], &clip)) PaintButton(dc, static_cast<int>(i));
  }
}

void Toolbar::PaintButton(HDC dc, int i) {
  const TBBUTTON& b = buttons_[i];
  RECT r = rects_[i];
  bool flat = (Style() & TBSTYLE_FLAT) != 0;
  if (IsSeparator(b)) {
    // On a bar that is not flat a separator is just a gap.
    if (!flat) return;
    RECT line = r;
    // Higher than wide means a separator within a row, drawn upright; otherwise it ends a row and
    // is drawn across. The line is 2 pixels, centred: a separator from 24 to 32 gets it from 27 to
    // 29.
    if (r.right - r.left < r.bottom - r.top) {
      line.left = r.left + (r.right - r.left) / 2 - 1;
      line.right = line.left + 2;
      DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
    } else {
      line.top = r.top + (r.bottom - r.top) / 2 - 1;
      line.bottom = line.top + 2;
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    }
    return;
  }
  BYTE state = b.fsState;
  bool enabled = (state & TBSTATE_ENABLED) != 0;
  // A disabled button never looks pressed, whatever its state bits say, and a pressed look takes
  // precedence over a checked one.
  bool down = enabled && (state & TBSTATE_PRESSED);
  bool checked = (state & TBSTATE_CHECKED) && !down;
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  // An indeterminate checked button keeps the sunken edge but a plain face.
  if (checked && !(state & TBSTATE_INDETERMINATE)) {
    // The face of a checked button is checkered with the highlight colour.
    RECT inner = r;
    InflateRect(&inner, -2, -2);
    HBRUSH dither = NewDitherBrush();
    // The dither brush is monochrome and takes both its colours from the dc, so they are set just
    // for this fill and then put back.
    COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNFACE));
    COLORREF oldBk = SetBkColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    FillRect(dc, &inner, dither);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
    DeleteObject(dither);
  }
  RECT edge = r;
  if (down || checked)
    DrawEdge(dc, &edge, flat ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
  else if (!flat)
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
  else if (i == hot_ && enabled)
    DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
  // The image and text move one pixel down and right with a sunken face.
  int shift = down || checked ? 1 : 0;
  bool hasText = b.iString >= 0 && b.iString < static_cast<int>(strings_.size());
  int height = r.bottom - r.top;
  // With text the image sits near the top to leave room below it. Alone it is centred: 15 high in
  // a button of 22 starts 3 pixels down.
  int imageTop = hasText ? r.top + 3 : r.top + (height - image_.cy) / 2;
  int x = r.left + (r.right - r.left - image_.cx) / 2 + shift;
  DrawImage(dc, b.iBitmap, x, imageTop + shift, state);
  if (hasText) {
    const std::string& text = strings_[b.iString];
    RECT tr{r.left + kTextMargin + shift, imageTop + image_.cy + 1 + shift, r.right - kTextMargin + shift,
            r.bottom - kTextMargin + shift};
    HGDIOBJ oldFont = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(DEFAULT_GUI_FONT));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &tr, DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
  }
}

void Toolbar::DrawImage(HDC dc, int image, int x, int y, BYTE state) {
  if (image < 0) return;
  // Finds the bitmap whose range holds the number; one outside all ranges draws nothing. With
  // bitmaps of 10 and 5 images, number 12 is the third image of the second, so sx is twice the
  // image width.
  for (const Bitmap& b : bitmaps_) {
    if (image < b.first || image >= b.first + b.count) continue;
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(src, b.bitmap);
    int sx = (image - b.first) * image_.cx;
    if (!(state & TBSTATE_ENABLED) || (state & TBSTATE_INDETERMINATE))
      DrawEmbossed(dc, src, sx, x, y);
    else
      BitBlt(dc, x, y, image_.cx, image_.cy, src, sx, 0, SRCCOPY);
    // The bitmap is taken out of the dc before that goes, since it outlives this call and can be
    // selected into only one dc at a time.
    SelectObject(src, old);
    DeleteDC(src);
    return;
  }
}

// The image's shape in the shadow colour with a highlight copy one pixel down and to
// the right: everything of the face or highlight colour counts as background.
void Toolbar::DrawEmbossed(HDC dc, HDC source, int sx, int x, int y) {
  int w = image_.cx, h = image_.cy;
  HDC mono = CreateCompatibleDC(dc);
  HBITMAP bits = CreateBitmap(w, h, 1, 1, nullptr);
  HGDIOBJ oldBits = SelectObject(mono, bits);
  // A blit from colour to monochrome turns pixels of the source's background colour white and the
  // others black. This pass marks the face colour.
  COLORREF oldSourceBk = SetBkColor(source, GetSysColor(COLOR_BTNFACE));
  BitBlt(mono, 0, 0, w, h, source, sx, 0, SRCCOPY);
  SetBkColor(source, GetSysColor(COLOR_BTNHIGHLIGHT));
  // The second pass marks the highlight colour, and SRCPAINT adds its white pixels to those of the
  // first. What stays black is the shape.
  BitBlt(mono, 0, 0, w, h, source, sx, 0, SRCPAINT);
  SetBkColor(source, oldSourceBk);
  // A monochrome source takes the text and background colours of the destination. The raster
  // operation needs a true black and white mask, so whatever colours the dc had must give way.
  COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
  // Where the mask is black the brush is painted; elsewhere the destination stays.
  const DWORD kPaintWhereBlack = 0x00B8074A;
  HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  // The offset highlight goes first, so the shadow copy covers it where the two overlap.
  BitBlt(dc, x + 1, y + 1, w, h, mono, 0, 0, kPaintWhereBlack);
  SelectObject(dc, GetSysColorBrush(COLOR_BTNSHADOW));
  BitBlt(dc, x, y, w, h, mono, 0, 0, kPaintWhereBlack);
  SelectObject(dc, oldBrush);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
  SelectObject(mono, oldBits);
  DeleteObject(bits);
  DeleteDC(mono);
}

// ---- The mouse ----

void Toolbar::Relay(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!tooltip_ || !IsWindow(tooltip_)) return;
  // A window procedure gets only part of a message, so the time and the screen position are asked
  // for again to rebuild the MSG the tooltip expects.
  DWORD pos = GetMessagePos();
  MSG m{hwnd_, msg, wParam, lParam, static_cast<DWORD>(GetMessageTime()),
        POINT{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)}};
  SendMessageA(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

void Toolbar::MouseDown(POINT pt) {
  int i = ButtonAt(pt);
  if (i < 0) return;
  // From here until release or loss of capture pressed_ names the button held, and inside_ tells
  // whether the pointer is over it.
  pressed_ = i;
  inside_ = true;
  SetState(i, buttons_[i].fsState | TBSTATE_PRESSED);
  // With the capture, moves and the release arrive even when the pointer has left the bar.
  SetCapture(hwnd_);
}

void Toolbar::MouseMove(POINT pt) {
  if (pressed_ >= 0) {
    // While a button is held, only crossing its edge matters: it pops up outside and goes down
    // again inside. No other button reacts, and no button becomes hot.
    bool inside = PtInRect(&rects_[pressed_], pt) != 0;
    if (inside == inside_) return;
    inside_ = inside;
    BYTE state = buttons_[pressed_].fsState;
    SetState(pressed_, inside ? (state | TBSTATE_PRESSED) : (state & ~TBSTATE_PRESSED));
    return;
  }
  if (Style() & TBSTYLE_FLAT) SetHot(ButtonAt(pt));
}

void Toolbar::MouseUp(POINT) {
  if (pressed_ < 0) return;
  int i = pressed_;
  bool inside = inside_;
  // Cleared before the release, so that WM_CAPTURECHANGED finds nothing pressed and leaves the
  // state to the code below.
  pressed_ = -1;
  if (GetCapture() == hwnd_) ReleaseCapture();
  // Let go outside means no click. MouseMove has already taken the pressed look away.
  if (!inside) return;
  TBBUTTON& b = buttons_[i];
  BYTE state = b.fsState & ~TBSTATE_PRESSED;
  if (b.fsStyle & TBSTYLE_CHECK) {
    // A check button outside a group toggles. A group button can only be switched on by a click;
    // clicking the checked one leaves it so.
    if ((b.fsStyle & TBSTYLE_GROUP) == 0) {
      state ^= TBSTATE_CHECKED;
    } else if (!(state & TBSTATE_CHECKED)) {
      // One button of a group is checked: its neighbours of the group let go.
      for (int j = i - 1; j >= 0 && (buttons_[j].fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP; --j)
        SetState(j, buttons_[j].fsState & ~TBSTATE_CHECKED);
      // A group is a run of adjacent buttons with both style bits, so a separator or another kind
      // of button bounds it on either side.
      for (int j = i + 1; j < static_cast<int>(buttons_.size()) &&
                          (buttons_[j].fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
           ++j)
        SetState(j, buttons_[j].fsState & ~TBSTATE_CHECKED);
      state |= TBSTATE_CHECKED;
    }
  }
  SetState(i, state);
  // The command is copied first and the message sent last, because its receiver may delete buttons
  // or destroy the toolbar. Nothing of the object is used afterwards.
  int command = b.idCommand;
  SendMessageA(NotifyWindow(), WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd_));
}

void Toolbar::SetHot(int i) {
  if (i == hot_) return;
  Invalidate(hot_);
  hot_ = i;
  Invalidate(hot_);
  // Once the pointer leaves the window no more mouse moves arrive, so a timer has to notice that.
  // It runs only while some button is hot.
  if (hot_ >= 0) SetTimer(hwnd_, kHotTimer, kHotInterval, nullptr);
  else KillTimer(hwnd_, kHotTimer);
}

// ---- Messages ----

LRESULT Toolbar::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = hwnd_;
  int count = static_cast<int>(buttons_.size());
  switch (msg) {
    case WM_NCCREATE:
      // The class is registered without a cursor; the first toolbar created sets the arrow for the
      // whole class.
      if (!GetClassLongPtrA(hwnd, GCLP_HCURSOR))
        SetClassLongPtrA(hwnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)));
      break;
    case WM_CREATE:
      if (Style() & TBSTYLE_TOOLTIPS) {
        tooltip_ = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd, nullptr,
                                   nullptr, nullptr);
        ownTooltip_ = tooltip_ != nullptr;
      }
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd, kHotTimer);
      if (ownTooltip_ && IsWindow(tooltip_)) DestroyWindow(tooltip_);
      // Layout and Relay test this handle, so clearing it stops their use of the tooltip during
      // the rest of the teardown.
      tooltip_ = nullptr;
      return 0;
    case WM_NCCALCSIZE: {
      LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
      // For both values of wParam lParam points at data that begins with the window's rectangle,
      // so the cast holds either way. Moving the top down keeps the divider out of the client
      // area.
      if (!(Style() & CCS_NODIVIDER)) reinterpret_cast<RECT*>(lParam)->top += kDivider;
      return r;
    }
    case WM_NCPAINT: {
      DefWindowProcA(hwnd, msg, wParam, lParam);
      if (!(Style() & CCS_NODIVIDER)) {
        HDC dc = GetWindowDC(hwnd);
        RECT wr;
        GetWindowRect(hwnd, &wr);
        RECT line{0, 0, wr.right - wr.left, kDivider};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        ReleaseDC(hwnd, dc);
      }
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint(dc, ps.rcPaint);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      Relay(msg, wParam, lParam);
      MouseDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSEMOVE:
      Relay(msg, wParam, lParam);
      MouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONUP:
      Relay(msg, wParam, lParam);
      MouseUp(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      Relay(msg, wParam, lParam);
      break;
    case WM_CAPTURECHANGED:
      // lParam is the window that gains the capture. If another one takes it in mid-press, the
      // button pops up and no command is sent.
      if (pressed_ >= 0 && reinterpret_cast<HWND>(lParam) != hwnd) {
        int i = pressed_;
        pressed_ = -1;
        SetState(i, buttons_[i].fsState & ~TBSTATE_PRESSED);
      }
      return 0;
    case WM_TIMER:
      if (wParam == kHotTimer) {
        POINT pt;
        GetCursorPos(&pt);
        RECT wr;
        GetWindowRect(hwnd, &wr);
        // A held button keeps the hot state as it is. Leaving a button for another part of the bar
        // is handled by MouseMove, so only the window's edge is tested.
        if (!PtInRect(&wr, pt) && pressed_ < 0) SetHot(-1);
        return 0;
      }
      break;
    case WM_NOTIFY:
      // The tooltip asks the toolbar; its owner knows the texts.
      if (lParam && reinterpret_cast<NMHDR*>(lParam)->hwndFrom == tooltip_)
        return SendMessageA(NotifyWindow(), WM_NOTIFY, wParam, lParam);
      return 0;

    case TB_BUTTONSTRUCTSIZE:
      // Insert steps through the caller's array by this size, so it has to be set before the
      // records are handed over.
      recordSize_ = static_cast<UINT>(wParam);
      return 0;
    case TB_ADDBUTTONSA:
      return Insert(count, reinterpret_cast<const TBBUTTON*>(lParam), static_cast<int>(wParam));
    case TB_INSERTBUTTONA:
      return Insert(static_cast<int>(wParam), reinterpret_cast<const TBBUTTON*>(lParam), 1);
    case TB_DELETEBUTTON:
      return Delete(static_cast<int>(wParam));
    case TB_BUTTONCOUNT:
      return count;
    case TB_GETBUTTON: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= count || !lParam) return FALSE;
      *reinterpret_cast<TBBUTTON*>(lParam) = buttons_[i];
      return TRUE;
    }
    case TB_COMMANDTOINDEX:
      return IndexOf(wParam);
    case TB_GETITEMRECT: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= count || !lParam || IsHidden(buttons_[i])) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = rects_[i];
      return TRUE;
    }
    case TB_GETRECT: {
      int i = IndexOf(wParam);
      if (i < 0 || !lParam || IsHidden(buttons_[i])) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = rects_[i];
      return TRUE;
    }
    case TB_HITTEST:
      return lParam ? HitTest(*reinterpret_cast<const POINT*>(lParam)) : -1;
    case TB_GETSTATE: {
      int i = IndexOf(wParam);
      return i < 0 ? -1 : buttons_[i].fsState;
    }
    case TB_SETSTATE: {
      int i = IndexOf(wParam);
      if (i < 0) return FALSE;
      SetState(i, static_cast<BYTE>(LOWORD(lParam)));
      return TRUE;
    }
    case TB_ENABLEBUTTON:
      return SetFlag(wParam, TBSTATE_ENABLED, LOWORD(lParam) != 0);
    case TB_CHECKBUTTON:
      return SetFlag(wParam, TBSTATE_CHECKED, LOWORD(lParam) != 0);
    case TB_PRESSBUTTON:
      return SetFlag(wParam, TBSTATE_PRESSED, LOWORD(lParam) != 0);
    case TB_HIDEBUTTON:
      return SetFlag(wParam, TBSTATE_HIDDEN, LOWORD(lParam) != 0);
    case TB_INDETERMINATE:
      return SetFlag(wParam, TBSTATE_INDETERMINATE, LOWORD(lParam) != 0);
    case TB_MARKBUTTON:
      return SetFlag(wParam, TBSTATE_MARKED, LOWORD(lParam) != 0);
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN:
    case TB_ISBUTTONINDETERMINATE:
    case TB_ISBUTTONHIGHLIGHTED: {
      // Indexed by the message's distance from TB_ISBUTTONENABLED, so the flags must keep the
      // order of the message numbers.
      static const BYTE kFlags[] = {TBSTATE_ENABLED, TBSTATE_CHECKED, TBSTATE_PRESSED,
                                    TBSTATE_HIDDEN, TBSTATE_INDETERMINATE, TBSTATE_MARKED};
      int i = IndexOf(wParam);
      return i < 0 ? 0 : (buttons_[i].fsState & kFlags[msg - TB_ISBUTTONENABLED]) != 0;
    }
    case TB_SETCMDID: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= count) return FALSE;
      buttons_[i].idCommand = static_cast<int>(lParam);
      // Tools are registered by command, so the tooltip needs the new one. The rectangles have not
      // changed, and Layout is not needed.
      SyncTools();
      return TRUE;
    }
    case TB_GETBITMAP: {
      int i = IndexOf(wParam);
      return i < 0 ? 0 : buttons_[i].iBitmap;
    }
    case TB_CHANGEBITMAP: {
      int i = IndexOf(wParam);
      if (i < 0) return FALSE;
      buttons_[i].iBitmap = static_cast<int>(LOWORD(lParam));
      Invalidate(i);
      return TRUE;
    }
    case TB_ADDBITMAP:
      return AddBitmap(static_cast<int>(wParam), reinterpret_cast<const TBADDBITMAP*>(lParam));
    case TB_REPLACEBITMAP: {
      BOOL ok = ReplaceBitmap(reinterpret_cast<const TBREPLACEBITMAP*>(lParam));
      if (ok) InvalidateRect(hwnd, nullptr, TRUE);
      return ok;
    }
    case TB_ADDSTRINGA:
      return AddStrings(wParam, lParam);
    case TB_GETBUTTONTEXTA: {
      int i = IndexOf(wParam);
      if (i < 0 || buttons_[i].iString < 0 || buttons_[i].iString >= static_cast<int>(strings_.size())) return -1;
      const std::string& s = strings_[buttons_[i].iString];
      // The caller's buffer must hold the text and its ending zero. A null lParam asks just for
      // the length, which does not count the zero.
      if (lParam) std::memcpy(reinterpret_cast<char*>(lParam), s.c_str(), s.size() + 1);
      return static_cast<LRESULT>(s.size());
    }
    case TB_SETBUTTONSIZE:
      // A zero half keeps that dimension as it was.
      if (LOWORD(lParam)) button_.cx = LOWORD(lParam);
      if (HIWORD(lParam)) button_.cy = HIWORD(lParam);
      Layout();
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case TB_GETBUTTONSIZE:
      return MAKELONG(button_.cx, button_.cy);
    case TB_SETBITMAPSIZE:
      if (LOWORD(lParam)) image_.cx = LOWORD(lParam);
      if (HIWORD(lParam)) image_.cy = HIWORD(lParam);
      // Buttons have a size of their own, so a new image size needs a repaint but no layout.
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case TB_AUTOSIZE:
      AutoSize();
      return 0;
    case TB_SETROWS:
      return SetRows(LOWORD(wParam), HIWORD(wParam) != 0, reinterpret_cast<RECT*>(lParam));
    case TB_GETROWS: {
      int rows = 1, last = -1;
      for (int i = 0; i < count; ++i)
        if (!IsHidden(buttons_[i])) last = i;
      // A wrap on the last visible button starts no further row and is left out. Three visible
      // buttons with wraps on the first and the third make 2 rows.
      for (int i = 0; i < last; ++i)
        if (!IsHidden(buttons_[i]) && (buttons_[i].fsState & TBSTATE_WRAP)) ++rows;
      return rows;
    }
    case TB_SETTOOLTIPS:
      // Only a tooltip the toolbar created itself is destroyed, and not when the same one is
      // handed back. From here on its owner is the caller.
      if (ownTooltip_ && IsWindow(tooltip_) && tooltip_ != reinterpret_cast<HWND>(wParam)) DestroyWindow(tooltip_);
      tooltip_ = reinterpret_cast<HWND>(wParam);
      ownTooltip_ = false;
      // The list names tools registered in the old tooltip. Emptied first, it keeps SyncTools from
      // asking the new one to delete them.
      tools_.clear();
      SyncTools();
      return 0;
    case TB_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(tooltip_);
    case TB_SETPARENT: {
      // Read before the change, so the caller gets the window that was in effect, which is the
      // parent if none was set.
      HWND old = NotifyWindow();
      notify_ = reinterpret_cast<HWND>(wParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case TB_SETSTYLE:
      SetWindowLongPtrA(hwnd, GWL_STYLE, static_cast<LONG_PTR>(lParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TB_GETSTYLE:
      return static_cast<LRESULT>(Style());
    case TB_GETHOTITEM:
      return hot_;
    case TB_SETHOTITEM: {
      int old = hot_;
      int i = static_cast<int>(wParam);
      // An index out of range or a button that cannot be used clears the hot button. On a bar that
      // is not flat nothing changes, and the old index is returned all the same.
      if (Style() & TBSTYLE_FLAT) SetHot(i >= 0 && i < count && Usable(i) ? i : -1);
      return old;
    }
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace controls
