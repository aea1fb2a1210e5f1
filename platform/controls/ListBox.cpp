/*
 * Runs the window classes LISTBOX and ComboLBox, with one ListBox object per window, made in
 * WM_NCCREATE, reached through the window's extra bytes and deleted in WM_NCDESTROY. Proc hands
 * messages to Handle, which deals with painting, input and sizing and passes the LB_ messages on
 * to ListMessage. Items live in items_, with selected_ running parallel to it in
 * multiple-selection lists, while curSel_, caret_, anchor_ and top_ are item indices that
 * insertion and deletion keep in step. Changes of state invalidate rectangles, and a later
 * WM_PAINT draws them. Messages sent to the parent are synchronous and may end in the window's
 * destruction, hence the IsWindow checks on a local copy of the handle.
 */
#include "controls/ListBox.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "base/mbstring.h"
#include "base/winbase.h"
#include "controls/scrollbarapi.h"
#include "user/UserInternal.h"

namespace controls {
namespace {

// Keeps the selection moving while the pointer is held above or below the list.
const UINT_PTR kTrackTimer = 0xFFF6;
// In milliseconds. Each tick calls TrackTo, which brings one more row or column into view.
const UINT kTrackDelay = 50;
// Rows per wheel notch. A list in columns moves by one column instead.
const int kWheelLines = 3;
const int kTextIndent = 1;
const int kDefaultTabStop = 32;  // dialog template units

// The character at s[i] as one code (lead * 256 + trail for a double-byte one).
size_t CharAt(const char* s, size_t n, size_t i, unsigned* code) {
  size_t len = mbcs::CharLength(s + i, s + n);
  // Going through unsigned char keeps high bytes positive: 0x83 0x41 gives 0x8341, with no sign
  // bits smeared over it.
  auto b = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(s[k])); };
  *code = len == 2 ? (b(i) << 8) | b(i + 1) : b(i);
  return len;
}

// Case-insensitive comparison of CP932 text, a whole character at a time.
bool MatchNoCase(std::string_view s, const char* what, bool whole) {
  // An empty `what` matches any text as a prefix, but only an empty text when `whole` is set.
  size_t n = std::strlen(what), i = 0, j = 0;
  while (j < n) {
    if (i >= s.size()) return false;
    unsigned a, b;
    size_t la = CharAt(s.data(), s.size(), i, &a);
    size_t lb = CharAt(what, n, j, &b);
    // Whole codes are folded, so a trail byte that happens to equal an ASCII letter is not treated
    // as one.
    if (_mbctoupper(a) != _mbctoupper(b)) return false;
    i += la;
    j += lb;
  }
  return !whole || i == s.size();
}

// Division rounding down, for b > 0. Plain division rounds toward zero, so a point one pixel above
// the list would land in row 0: FloorDiv(-1, 16) is -((1 + 15) / 16) = -1, where -1 / 16 is 0.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The font's cell height, with its average character width and dialog base unit.
int FontHeight(HWND hwnd, HFONT font, int* charWidth, int* baseUnitX) {
  HDC dc = GetDC(hwnd);
  // A null font stands for the system font, here as in Paint, so measuring and drawing agree.
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE sz{};
  // The base unit is the mean width of the 52 letters, rounded to the nearest pixel: an extent of
  // 390 gives 390 / 26 = 15, then (15 + 1) / 2 = 8 for a mean of 7.5.
  GetTextExtentPoint32A(dc, letters, 52, &sz);
  // The old font goes back in before the DC is released, so the caller's font does not stay
  // selected in it.
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  *charWidth = std::max<int>(1, tm.tmAveCharWidth);
  *baseUnitX = std::max<int>(1, (sz.cx / 26 + 1) / 2);
  // At least 1, because MeasureFont makes this the item height, which Rows and ItemAt divide by.
  return std::max<int>(1, tm.tmHeight);
}

}  // namespace

// lpCreateParams is read as the combo box's window only under LBS_COMBOBOX. Without strings (owner
// drawing and no LBS_HASSTRINGS) an item is just its data value. The height is kept as it was
// asked for, because FitIntegralHeight cuts from that and not from the current height.
ListBox::ListBox(HWND hwnd, const CREATESTRUCTA& cs)
    : hwnd_(hwnd),
      combo_((cs.style & LBS_COMBOBOX) ? static_cast<HWND>(cs.lpCreateParams) : nullptr),
      style_(static_cast<DWORD>(cs.style)),
      hasStrings_(!(cs.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (cs.style & LBS_HASSTRINGS)),
      vscroll_((cs.style & WS_VSCROLL) != 0),
      hscroll_((cs.style & WS_HSCROLL) != 0),
      requestedHeight_(cs.cy),
      tabStops_{kDefaultTabStop} {
  // Extended selection is multiple selection with different keys and clicks.
  if (style_ & LBS_EXTENDEDSEL) style_ &= ~LBS_MULTIPLESEL;
}

// Messages that arrive before WM_NCCREATE has stored the object, or after WM_NCDESTROY has cleared
// it, find a null pointer and get the default handling.
LRESULT CALLBACK ListBox::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* lb = reinterpret_cast<ListBox*>(GetWindowLongPtrA(hwnd, 0));
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
    if (!cs) return FALSE;
    // When memory is short the FALSE below makes the window's creation fail, instead of an
    // exception crossing the window procedure.
    lb = new (std::nothrow) ListBox(hwnd, *cs);
    if (!lb) return FALSE;
    // Stored before the default handling, so that a message sent from inside it already finds the
    // object.
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(lb));
    // Cursors cannot be made while the library loads, so the class gets its arrow here.
    if (!GetClassLongPtrA(hwnd, GCLP_HCURSOR))
      SetClassLongPtrA(hwnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)));
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  if (!lb) return DefWindowProcA(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    // Cleared before the delete, so that a message arriving from here on, the default handling
    // below included, cannot reach the dead object.
    SetWindowLongPtrA(hwnd, 0, 0);
    delete lb;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  return lb->Handle(msg, wParam, lParam);
}

// Notifications and owner-draw messages of a combo box's list go to the combo box, whatever window
// the list is a child of.
HWND ListBox::Parent() const { return combo_ ? combo_ : GetParent(hwnd_); }

// Selection and double-click codes need LBS_NOTIFY; the others, such as focus changes and
// LBN_ERRSPACE, are sent regardless. The parent runs before this returns and may change or destroy
// the list, so a caller that goes on using members afterwards has to allow for that.
void ListBox::Notify(int code) {
  if ((code == LBN_SELCHANGE || code == LBN_DBLCLK || code == LBN_SELCANCEL) && !(style_ & LBS_NOTIFY)) return;
  HWND parent = Parent();
  if (!parent) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), code), reinterpret_cast<LPARAM>(hwnd_));
}

// selected_ is filled in multiple-selection lists only; elsewhere curSel_ alone tells, with -1 for
// no selection.
bool ListBox::IsSelected(int index) const {
  if (Multi()) return Valid(index) && selected_[index];
  return index == curSel_;
}

// ---- Items ----

int ListBox::SortedPosition(const char* text) const {
  // Lists are mostly filled in order: try the end first.
  int n = Count();
  // Text equal to the last item also goes to the end.
  if (n == 0 || lstrcmpiA(text, items_.CText(n - 1)) >= 0) return n;
  // Finds the first item greater than the text, so equal texts keep the order they were added in:
  // "b" into a, b, b, d goes to 3. The items must already be in order for the result to mean
  // anything.
  int low = 0, high = n;
  while (low < high) {
    int mid = low + (high - low) / 2;
    if (lstrcmpiA(text, items_.CText(mid)) < 0)
      high = mid;
    else
      low = mid + 1;
  }
  return low;
}

// The text the caller shares, when it holds no zero byte (the list box's text ends at
// the first); else a copy up to it. Null for an empty text, and when memory is short.
base::StringBlock* ListBox::HoldText(base::StringBlock* shared, bool* failed) {
  *failed = false;
  // A null result with *failed false means an empty text, not an error.
  if (shared == nullptr) return nullptr;
  // A block of 6 bytes holding "abc", a zero and two more bytes gives n = 3, and so a copy of
  // those three.
  int n = static_cast<int>(strnlen(shared->Text(), static_cast<size_t>(shared->nDataLength)));
  if (n == 0) return nullptr;
  // Sharing can be refused; the copy below then takes over.
  if (n == shared->nDataLength && base::ShareStringBlock(shared)) return shared;
  base::StringBlock* copy = base::CopyStringBlock(shared->Text(), n);
  *failed = copy == nullptr;
  return copy;
}

// The index must be in 0..Count(); ListMessage checks it. items_ and selected_ grow together or
// not at all.
LRESULT ListBox::Insert(int index, base::StringBlock* text, ULONG_PTR data) {
  bool added = items_.Insert(index, text, data);
  if (added && Multi()) {
    try {
      selected_.insert(selected_.begin() + index, 0);
    } catch (const std::bad_alloc&) {
      // Takes the item out again, so that selected_ and items_ keep the same length.
      items_.Erase(index);
      added = false;
    }
  }
  if (!added) {
    Notify(LBN_ERRSPACE);
    return LB_ERRSPACE;
  }
  // With no selection curSel_ is -1 and stays so, since index is not negative. Otherwise the
  // selection follows its item: selected item 2 becomes 3 when something is inserted at 2.
  if (curSel_ >= index) ++curSel_;
  // Count() already includes the new item. The first item of an empty list leaves caret and anchor
  // at 0, which is that item.
  if (Count() > 1) {
    if (caret_ >= index) ++caret_;
    if (anchor_ >= index) ++anchor_;
  }
  // While redrawing is off the bars and the picture are left alone; WM_SETREDRAW brings both up to
  // date at once, which keeps long fills cheap.
  if (redraw_) {
    InvalidateFrom(index);
    UpdateScrollBars();
  }
  return index;
}

// An owner-drawn list reports every item; other lists report just those that carry data, as the
// parent may have something to free.
void ListBox::SendDeleteItem(int index) {
  ULONG_PTR data = items_.Data(index);
  if (!OwnerDraw() && !data) return;
  HWND parent = Parent();
  if (!parent) return;
  UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd_));
  DELETEITEMSTRUCT d{ODT_LISTBOX, id, static_cast<UINT>(index), hwnd_, data};
  SendMessageA(parent, WM_DELETEITEM, id, reinterpret_cast<LPARAM>(&d));
}

LRESULT ListBox::Delete(int index) {
  if (!Valid(index)) return LB_ERR;
  // Sent while the item is still in place, so the parent can still ask for it.
  SendDeleteItem(index);
  // Checked again because the parent may have removed items while it handled the message.
  if (!Valid(index)) return LB_ERR;
  items_.Erase(index);
  if (Multi()) selected_.erase(selected_.begin() + index);
  // Deleting the selected item leaves no selection; it does not pass to a neighbour.
  if (curSel_ == index) curSel_ = -1;
  else if (curSel_ > index) --curSel_;
  // Keeps an index on its item, or on the last one if its own went: with the caret on 4 of 5
  // items, deleting 4 gives 3. An empty list gives 0.
  auto shift = [&](int& i) {
    if (i > index) --i;
    i = std::clamp(i, 0, std::max(0, Count() - 1));
  };
  shift(caret_);
  shift(anchor_);
  // A shorter list may not fill the view from the old top. In columns MaxTop is a multiple of
  // Rows, so the view still starts at a column.
  top_ = std::min(top_, MaxTop());
  if (redraw_) {
    InvalidateFrom(index);
    UpdateScrollBars();
  }
  return Count();
}

// Called once the items are in their final state, because UpdateScrollBars works from their count.
void ListBox::ShowAnewFromTheTop() {
  top_ = 0;
  curSel_ = -1;
  caret_ = anchor_ = 0;
  if (redraw_) {
    Invalidate();
    UpdateScrollBars();
  }
}

void ListBox::Reset() {
  // The messages go out before Clear, while the data values can still be read. The loop is skipped
  // when there would be nothing to send.
  if (OwnerDraw() || items_.HasData())
    for (int i = 0; i < Count(); ++i) SendDeleteItem(i);
  items_.Clear();
  selected_.clear();
  ShowAnewFromTheTop();
}

LRESULT ListBox::Reorder(WPARAM count, const int* order) {
  // The order must cover the whole list; a null order is accepted only for an empty one.
  if (count != static_cast<WPARAM>(Count()) || (count > 0 && order == nullptr)) return LB_ERR;
  // `count` values in range with no repeats form a permutation: 2, 0, 1 passes, while 0, 0, 1
  // fails at its second value. The check ends before anything is moved, so a bad order leaves the
  // list as it was.
  std::vector<bool> seen(count);
  for (WPARAM i = 0; i < count; ++i) {
    if (order[i] < 0 || static_cast<WPARAM>(order[i]) >= count || seen[static_cast<size_t>(order[i])]) return LB_ERR;
    seen[static_cast<size_t>(order[i])] = true;
  }
  if (!items_.Reorder(order)) {
    Notify(LBN_ERRSPACE);
    return LB_ERRSPACE;
  }
  // The flags belong to positions, which now hold other items.
  std::fill(selected_.begin(), selected_.end(), 0);
  ShowAnewFromTheTop();
  return LB_OKAY;
}

// The search begins after `start` and wraps round, so `start` itself comes last: with 5 items and
// start 3 it goes 4, 0, 1, 2, 3. A start of -1 or out of range begins at item 0. Without strings
// the pointer is not read as text but compared as a data value, and may be null.
int ListBox::Find(int start, const char* text, bool exact) const {
  int n = Count();
  if (n == 0 || (hasStrings_ && !text)) return LB_ERR;
  if (start < -1 || start >= n) start = -1;
  for (int k = 0; k < n; ++k) {
    int i = (start + 1 + k) % n;
    if (hasStrings_ ? MatchNoCase(items_.Text(i), text, exact) : items_.Data(i) == reinterpret_cast<ULONG_PTR>(text))
      return i;
  }
  return LB_ERR;
}

// ---- Geometry ----

SIZE ListBox::ClientSize() const {
  RECT c;
  GetClientRect(hwnd_, &c);
  return SIZE{c.right, c.bottom};
}

// Counts whole rows, 100 pixels at 16 each giving 6. It is at least 1 even in a window of no
// height, since others divide by it.
int ListBox::Rows() const { return std::max(1, static_cast<int>(ClientSize().cy) / itemHeight_); }

int ListBox::WholeColumns() const { return std::max(1, static_cast<int>(ClientSize().cx) / ColumnWidth()); }

int ListBox::PageSize() const { return MultiColumn() ? Rows() * WholeColumns() : Rows(); }

int ListBox::MaxTop() const {
  // The last page is then full: 20 items at 6 to a page give 14, showing 14 to 19.
  if (!MultiColumn()) return std::max(0, Count() - PageSize());
  // 23 items in 5 rows end in column 22 / 5 = 4. With 2 whole columns in view the first may be
  // column 3, so the result is 15, an item index and not a column.
  int lastColumn = std::max(0, Count() - 1) / Rows();
  return std::max(0, lastColumn - WholeColumns() + 1) * Rows();
}

RECT ListBox::ItemRect(int index) const {
  SIZE cs = ClientSize();
  if (MultiColumn()) {
    int rows = Rows(), w = ColumnWidth();
    // Relative to the first visible column: with 5 rows and top_ 10, item 13 is in column 2 - 2 =
    // 0, row 3. Items outside the view get rectangles outside the client area.
    int column = index / rows - top_ / rows;
    int top = index % rows * itemHeight_;
    return RECT{column * w, top, column * w + w, top + itemHeight_};
  }
  // As wide as the scrollable extent, so that the highlight still reaches the right edge after
  // scrolling sideways.
  int width = hscroll_ ? std::max<int>(cs.cx, hExtent_) : cs.cx;
  int top = (index - top_) * itemHeight_;
  return RECT{-hPos_, top, width - hPos_, top + itemHeight_};
}

// Gives the nearest visible item even for a point off the items, which dragging relies on; onItem
// says whether the point is really on one. The result is -1 only for an empty list.
int ListBox::ItemAt(POINT p, bool* onItem) const {
  if (onItem) *onItem = false;
  if (Count() == 0) return -1;
  SIZE cs = ClientSize();
  if (MultiColumn()) {
    int rows = Rows(), w = ColumnWidth();
    // Counts a column cut off at the right edge too: 250 pixels with columns of 100 give (250 +
    // 99) / 100 = 3.
    int shown = std::max(1, (static_cast<int>(cs.cx) + w - 1) / w);
    int column = std::clamp(FloorDiv(p.x, w), 0, shown - 1);
    int row = std::clamp(FloorDiv(p.y, itemHeight_), 0, rows - 1);
    int index = top_ + column * rows + row;
    if (onItem)
      *onItem = index < Count() && p.x >= 0 && p.y >= 0 && p.x < cs.cx && p.y < rows * itemHeight_;
    return std::min(index, Count() - 1);
  }
  // Sideways position is not looked at here; LB_ITEMFROMPOINT tests it itself.
  if (onItem) *onItem = p.y >= 0 && p.y < (Count() - top_) * itemHeight_;
  // A partly visible bottom row counts: 100 pixels at 16 each give 99 / 16 = 6, the seventh row.
  int lastVisible = std::min(Count() - 1, top_ + std::max(0, static_cast<int>(cs.cy) - 1) / itemHeight_);
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires.
  return std::clamp(top_ + FloorDiv(p.y, itemHeight_), top_, std::max(top_, lastVisible));
}

void ListBox::SetTop(int top) {
  // A list in columns starts its view at a column.
  if (MultiColumn()) top -= top % Rows();
  // Callers can therefore pass top_ - 1 or top_ + page without checking the ends.
  top = std::clamp(top, 0, MaxTop());
  if (top == top_) return;
  top_ = top;
  Invalidate();
  // The new top holds even with redrawing off; just the bar waits for WM_SETREDRAW.
  if (!redraw_) return;
  if (MultiColumn()) {
    // In columns the bar counts columns, not items, and Scroll multiplies back by Rows.
    if (hscroll_) SetScrollPos(hwnd_, SB_HORZ, top_ / Rows(), TRUE);
  } else if (vscroll_) {
    SetScrollPos(hwnd_, SB_VERT, top_, TRUE);
  }
}

void ListBox::SetHorizontalPos(int pos) {
  // The inner max covers an extent narrower than the window, where 0 is the only position.
  pos = std::clamp(pos, 0, std::max(0, hExtent_ - static_cast<int>(ClientSize().cx)));
  if (pos == hPos_) return;
  hPos_ = pos;
  Invalidate();
  if (hscroll_ && redraw_) SetScrollPos(hwnd_, SB_HORZ, hPos_, TRUE);
}

void ListBox::EnsureVisible(int index) {
  if (!Valid(index)) return;
  if (MultiColumn()) {
    // Scrolls no further than needed: with 2 whole columns in view, reaching column 4 from the
    // left puts column 3 first.
    int rows = Rows(), column = index / rows, first = top_ / rows, whole = WholeColumns();
    if (column < first) SetTop(column * rows);
    else if (column >= first + whole) SetTop((column - whole + 1) * rows);
    return;
  }
  // An item above the view becomes the first row, one below it the last whole row: with a page of
  // 6 from top 0, item 8 gives top 3, showing 3 to 8.
  if (index < top_) SetTop(index);
  else if (index >= top_ + PageSize()) SetTop(index - PageSize() + 1);
}

// Without LBS_NOINTEGRALHEIGHT the window is cut to whole items, always from the height
// its owner asked for, so that scroll bars coming and going do not shrink it further.
void ListBox::FitIntegralHeight() {
  // SetWindowPos below sends WM_SIZE, which comes back here; fitting_ stops that. It also keeps
  // WM_WINDOWPOSCHANGING from recording the cut height as the requested one.
  if ((style_ & LBS_NOINTEGRALHEIGHT) || fitting_) return;
  RECT wr;
  GetWindowRect(hwnd_, &wr);
  int height = wr.bottom - wr.top;
  // What the borders and a horizontal scroll bar take of the height at present.
  int frame = height - ClientSize().cy;
  int client = requestedHeight_ - frame;
  // With no room for even one item the window keeps its height.
  if (client < itemHeight_) return;
  // Asked for 104 with a frame of 4 and items of 16: the client part is 100, 100 % 16 = 4 is cut,
  // and 100 remains for 6 whole rows and the frame.
  int want = requestedHeight_ - client % itemHeight_;
  if (want == height) return;
  fitting_ = true;
  SetWindowPos(hwnd_, nullptr, 0, 0, wr.right - wr.left, want, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  fitting_ = false;
}

void ListBox::UpdateScrollBars() {
  // Setting a bar can show or hide it, which resizes the client area and brings WM_SIZE back here;
  // updatingBars_ stops that nesting.
  if (!redraw_ || updatingBars_ || (!vscroll_ && !hscroll_)) return;
  updatingBars_ = true;
  // A local copy, because the object may be gone after SetScrollInfo and its members can then no
  // longer be read.
  HWND self = hwnd_;
  // Showing one bar narrows the room of the other: settle in a few rounds.
  for (int round = 0; round < 3 && IsWindow(self); ++round) {
    SIZE before = ClientSize();
    top_ = std::min(top_, MaxTop());
    UINT noScroll = (style_ & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0;
    if (MultiColumn()) {
      // Columns scroll sideways; there is nothing to scroll up or down.
      if (hscroll_) {
        // Range, page and position are in columns here.
        int rows = Rows();
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS | noScroll, 0, std::max(0, Count() - 1) / rows,
                      static_cast<UINT>(WholeColumns()), top_ / rows, 0};
        SetScrollInfo(hwnd_, SB_HORZ, &si, TRUE);
      }
    } else if (vscroll_) {
      // The range ends at the last item, and a bar stops at its maximum less the page plus one: 20
      // items and a page of 6 give 19 - 6 + 1 = 14, the same as MaxTop.
      SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS | noScroll, 0, std::max(0, Count() - 1),
                    static_cast<UINT>(PageSize()), top_, 0};
      SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
    }
    // Done after the vertical bar, which may just have changed the client width that limits hPos_.
    if (hscroll_ && !MultiColumn() && IsWindow(self)) {
      hPos_ = std::clamp(hPos_, 0, std::max(0, hExtent_ - static_cast<int>(ClientSize().cx)));
      SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS | noScroll, 0, std::max(0, hExtent_ - 1),
                    static_cast<UINT>(ClientSize().cx), hPos_, 0};
      SetScrollInfo(hwnd_, SB_HORZ, &si, TRUE);
    }
    // The object went with the window, so not even updatingBars_ may be reset.
    if (!IsWindow(self)) return;
    SIZE after = ClientSize();
    // An unchanged client size means no bar came or went, and the bars have settled.
    if (after.cx == before.cx && after.cy == before.cy) break;
    // A bar took room or gave it back.
    FitIntegralHeight();
    Invalidate();
  }
  updatingBars_ = false;
}

void ListBox::MeasureFont() {
  // Character width and base unit are needed by owner-drawn lists too. Their item height is left
  // as it is, since it comes from WM_MEASUREITEM or LB_SETITEMHEIGHT.
  int height = FontHeight(hwnd_, font_, &charWidth_, &baseUnitX_);
  if (!OwnerDraw()) itemHeight_ = std::min(height, 255);
}

// ---- Selection ----

void ListBox::SetCurSel(int index) {
  // -1 clears the selection; InvalidateItem ignores it. The parent is not told, which is up to the
  // callers, because a change made by a program is not reported.
  if (index == curSel_) return;
  InvalidateItem(curSel_);
  curSel_ = index;
  InvalidateItem(curSel_);
}

// Tells whether the flag really changed, which TrackTo uses to decide on a notification. For
// multiple-selection lists only, as selected_ is empty in others.
bool ListBox::SetItemSelected(int index, bool on) {
  if (!Valid(index) || (selected_[index] != 0) == on) return false;
  selected_[index] = on;
  InvalidateItem(index);
  return true;
}

void ListBox::SelectRange(int from, int to, bool on) {
  // The ends may come in either order and beyond the list: 8 to 2 in a list of 5 items covers 2 to
  // 4. In an empty list the loop does not run.
  if (from > to) std::swap(from, to);
  from = std::max(from, 0);
  to = std::min(to, Count() - 1);
  for (int i = from; i <= to; ++i) SetItemSelected(i, on);
}

void ListBox::SelectOnly(int index) {
  for (int i = 0; i < Count(); ++i) SetItemSelected(i, i == index);
}

void ListBox::MoveCaret(int index) {
  if (index == caret_) return;
  InvalidateItem(caret_);
  caret_ = index;
  InvalidateItem(caret_);
}

// A selection made with the keyboard (or a typed letter) at `index`.
void ListBox::UserSelect(int index, bool shift, bool ctrl) {
  if (!Valid(index)) return;
  if (!Multi()) {
    // Compared before SetCurSel overwrites the old selection.
    bool changed = index != curSel_;
    SetCurSel(index);
    MoveCaret(index);
    EnsureVisible(index);
    if (changed) Notify(LBN_SELCHANGE);
    return;
  }
  // With Ctrl held, or in an LBS_MULTIPLESEL list, a key moves the caret and leaves the selection
  // as it is; the space bar then changes it.
  if ((style_ & LBS_EXTENDEDSEL) && !ctrl) {
    // With Shift the selection becomes the range between anchor and new caret, and the anchor
    // stays, so further keys grow or shrink the same range.
    if (shift) {
      for (int i = 0; i < Count(); ++i)
        SetItemSelected(i, i >= std::min(anchor_, index) && i <= std::max(anchor_, index));
    } else {
      SelectOnly(index);
      anchor_ = index;
    }
  }
  MoveCaret(index);
  EnsureVisible(index);
  // Multiple-selection lists report every caret move, changed or not.
  Notify(LBN_SELCHANGE);
}

// The item a key leads to, or -1 for a key that does not move the caret. The list must not be
// empty, or the clamps would have an upper bound of -1; OnKeyDown sees to that.
int ListBox::KeyTarget(UINT vk) const {
  int n = Count(), page = PageSize(), c = caret_;
  // One less than a page, so that a row stays in view for context.
  int step = std::max(1, page - 1);
  int t;
  if (MultiColumn()) {
    // Left and right go a column across, the page keys a view across.
    int rows = Rows();
    int across = vk == VK_LEFT ? -rows : vk == VK_RIGHT ? rows : vk == VK_PRIOR ? -page : vk == VK_NEXT ? page : 0;
    if (across) {
      // In a single-selection list with nothing selected the first key selects the caret's item
      // instead of moving off it.
      if (!Multi() && curSel_ < 0) across = 0;
      return std::clamp(c + across, 0, n - 1);
    }
  }
  switch (vk) {
    case VK_UP:
    case VK_LEFT:
      t = (!Multi() && curSel_ < 0) ? c : c - 1;
      break;
    case VK_DOWN:
    case VK_RIGHT:
      t = (!Multi() && curSel_ < 0) ? c : c + 1;
      break;
    case VK_PRIOR:
      // First to the top of the view, then back by a step: with top_ 10 and a page of 6 the caret
      // goes from 13 to 10, and next to 5.
      t = c > top_ ? top_ : c - step;
      break;
    case VK_NEXT: {
      // The mirror image: to the last whole row first, then on by a step.
      int last = top_ + page - 1;
      t = c < last ? last : c + step;
      break;
    }
    case VK_HOME:
      t = 0;
      break;
    case VK_END:
      t = n - 1;
      break;
    default:
      return -1;
  }
  return std::clamp(t, 0, n - 1);
}

// ---- Drawing ----

void ListBox::Invalidate() {
  // No background erase is asked for, as Paint fills the whole area itself.
  if (redraw_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void ListBox::InvalidateItem(int index) {
  if (!redraw_ || !Valid(index)) return;
  RECT r = ItemRect(index);
  SIZE cs = ClientSize();
  if (r.bottom <= 0 || r.top >= cs.cy) return;
  InvalidateRect(hwnd_, &r, FALSE);
}

void ListBox::InvalidateFrom(int index) {
  if (!redraw_) return;
  // One item more or less shifts the later ones across columns, so no single strip below the item
  // would do.
  if (MultiColumn()) {
    Invalidate();
    return;
  }
  SIZE cs = ClientSize();
  // An item above the view gives a negative offset; the strip then starts at the top edge.
  int top = std::max(0, (index - top_) * itemHeight_);
  if (top >= cs.cy) return;
  RECT r{0, top, cs.cx, cs.cy};
  InvalidateRect(hwnd_, &r, FALSE);
}

// x and the result are pixels from the start of the text. The result lies strictly beyond x, so
// each tab moves on.
int ListBox::NextTabStop(int x) const {
  // Four dialog units make one base unit: the default stop of 32 is 64 pixels with a base unit of
  // 8.
  auto px = [&](int dtu) { return dtu * baseUnitX_ / 4; };
  // A single stop repeats: with one every 64 pixels, x = 70 gives (70 / 64 + 1) * 64 = 128.
  if (tabStops_.size() == 1) {
    int s = std::max(1, px(tabStops_[0]));
    return (x / s + 1) * s;
  }
  for (int t : tabStops_)
    if (px(t) > x) return px(t);
  // Beyond the last stop the last interval repeats.
  int last = px(tabStops_.back());
  // At least two stops exist here, since tabStops_ is never left empty and a single one returned
  // above. With stops at 40 and 100 pixels, x = 130 gives 100 + (30 / 60 + 1) * 60 = 160.
  int step = std::max(1, last - px(tabStops_[tabStops_.size() - 2]));
  return last + ((x - last) / step + 1) * step;
}

void ListBox::DrawItemText(HDC dc, const RECT& r, std::string_view s) {
  int origin = r.left + kTextIndent;
  if (!(style_ & LBS_USETABSTOPS)) {
    ExtTextOutA(dc, origin, r.top, ETO_CLIPPED, &r, s.data(), static_cast<UINT>(s.size()), nullptr);
    return;
  }
  // A tab byte is never the trail byte of a double-byte character.
  size_t start = 0;
  // Tab stops count from `origin`, which moves with the item's rectangle, so tabbed columns stay
  // aligned when the list scrolls sideways.
  int x = origin;
  for (;;) {
    size_t tab = s.find('\t', start);
    size_t end = tab == std::string_view::npos ? s.size() : tab;
    UINT len = static_cast<UINT>(end - start);
    if (len) ExtTextOutA(dc, x, r.top, ETO_CLIPPED, &r, s.data() + start, len, nullptr);
    if (tab == std::string_view::npos) break;
    SIZE sz{};
    // An empty piece, as between two tabs in a row, has no width, yet the tab still moves x to the
    // next stop.
    if (len) GetTextExtentPoint32A(dc, s.data() + start, static_cast<int>(len), &sz);
    x = origin + NextTabStop(x - origin + sz.cx);
    start = tab + 1;
  }
}

void ListBox::DrawItem(HDC dc, int index, HBRUSH background, COLORREF text) {
  RECT r = ItemRect(index);
  bool selected = IsSelected(index);
  bool enabled = IsWindowEnabled(hwnd_) != FALSE;
  // Owner-drawn items are always asked for whole: selection and caret changes merely invalidate
  // the item, and the state flags tell the parent how it should look now.
  if (OwnerDraw()) {
    UINT state = (selected ? ODS_SELECTED : 0) | (focused_ && index == caret_ ? ODS_FOCUS : 0) |
                 (enabled ? 0 : ODS_DISABLED);
    UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd_));
    DRAWITEMSTRUCT d{ODT_LISTBOX, id, static_cast<UINT>(index), ODA_DRAWENTIRE, state, hwnd_, dc, r,
                     items_.Data(index)};
    if (HWND parent = Parent()) SendMessageA(parent, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&d));
    return;
  }
  // A selected item keeps its highlighted background in a disabled window; only its text turns
  // grey.
  FillRect(dc, &r, selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : background);
  SetTextColor(dc, !enabled ? GetSysColor(COLOR_GRAYTEXT) : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
  DrawItemText(dc, r, items_.Text(index));
  // Drawn last, because DrawFocusRect inverts the pixels that are already there.
  if (focused_ && index == caret_) DrawFocusRect(dc, &r);
}

void ListBox::Paint(HDC dc, const RECT& area) {
  HWND self = hwnd_;
  // Selected before the parent is asked for colours, so the parent sees the DC with the list's
  // font.
  HGDIOBJ oldFont = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(SYSTEM_FONT));
  HWND parent = Parent();
  WPARAM wp = reinterpret_cast<WPARAM>(dc);
  LPARAM lp = reinterpret_cast<LPARAM>(hwnd_);
  // The parent may set the text colour in the DC and return the background brush, so GetTextColor
  // has to come after this.
  auto brush = reinterpret_cast<HBRUSH>(parent ? SendMessageA(parent, WM_CTLCOLORLISTBOX, wp, lp)
                                                 : DefWindowProcA(hwnd_, WM_CTLCOLORLISTBOX, wp, lp));
  if (!IsWindow(self)) return;
  if (!brush) brush = GetSysColorBrush(COLOR_WINDOW);
  COLORREF text = GetTextColor(dc);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  if (MultiColumn()) {
    PaintColumns(dc, area, brush, text);
  } else {
    PaintRows(dc, area, brush, text);
  }
  if (!IsWindow(self)) return;
  // An empty list shows its focus where the first item would be.
  if (focused_ && Count() == 0 && !OwnerDraw()) {
    RECT r = ItemRect(0);
    DrawFocusRect(dc, &r);
  }
  // WM_PRINTCLIENT passes in a DC belonging to someone else, so mode and font are put back.
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
}

void ListBox::PaintRows(HDC dc, const RECT& area, HBRUSH brush, COLORREF text) {
  HWND self = hwnd_;
  SIZE cs = ClientSize();
  int itemsBottom = std::min<int>(cs.cy, (Count() - top_) * itemHeight_);
  if (Count() > 0 && area.top < itemsBottom) {
    int first = top_ + std::max<int>(0, area.top) / itemHeight_;
    // The area's bottom is exclusive, hence the - 1: with rows of 16 and top_ 0, an area from 20
    // to 48 covers rows 1 and 47 / 16 = 2, not row 3.
    int last = std::min(Count() - 1, top_ + (std::min<int>(area.bottom, itemsBottom) - 1) / itemHeight_);
    // An owner-drawn item runs the parent's code, which may destroy the window between two items.
    for (int i = first; i <= last && IsWindow(self); ++i) DrawItem(dc, i, brush, text);
    if (!IsWindow(self)) return;
  }
  // What lies below the last item gets the background here, as nothing else erases it.
  RECT rest{area.left, std::max<int>(area.top, itemsBottom), area.right, area.bottom};
  if (rest.top < rest.bottom) FillRect(dc, &rest, brush);
}

void ListBox::PaintColumns(HDC dc, const RECT& area, HBRUSH brush, COLORREF text) {
  HWND self = hwnd_;
  // Filled first because gaps can remain below and to the right of the columns.
  FillRect(dc, &area, brush);
  int rows = Rows();
  // One column beyond the whole ones, for the one cut off at the edge: 2 whole columns of 5 rows
  // from top_ 10 end at item 24.
  int last = std::min(Count() - 1, top_ + (WholeColumns() + 1) * rows - 1);
  for (int i = top_; i <= last && IsWindow(self); ++i) {
    RECT r = ItemRect(i), hit;
    if (IntersectRect(&hit, &r, &area)) DrawItem(dc, i, brush, text);
  }
}

// ---- Input ----

void ListBox::OnKeyDown(UINT vk) {
  HWND self = hwnd_;
  if (style_ & LBS_WANTKEYBOARDINPUT) {
    HWND parent = Parent();
    // The parent may answer -2, having dealt with the key completely, or an item index, from which
    // the normal handling below then continues. Any other negative answer leaves the key to that
    // handling.
    LRESULT r = parent ? SendMessageA(parent, WM_VKEYTOITEM, MAKEWPARAM(vk, caret_), reinterpret_cast<LPARAM>(hwnd_)) : -1;
    if (!IsWindow(self) || r == -2) return;
    if (r >= 0 && Valid(static_cast<int>(r))) MoveCaret(static_cast<int>(r));
  }
  if (Count() == 0) return;
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  // Space toggles the caret's item in LBS_MULTIPLESEL lists or with Ctrl held; in an extended list
  // without Ctrl it selects that item alone.
  if (vk == VK_SPACE && Multi()) {
    if ((style_ & LBS_MULTIPLESEL) || ctrl) SetItemSelected(caret_, !selected_[caret_]);
    else SelectOnly(caret_);
    anchor_ = caret_;
    Notify(LBN_SELCHANGE);
    return;
  }
  int target = KeyTarget(vk);
  if (target >= 0) UserSelect(target, shift, ctrl);
}

void ListBox::OnChar(BYTE ch) {
  HWND self = hwnd_;
  // With no text to search, the parent picks the item for the character; a negative answer selects
  // nothing.
  if (!hasStrings_) {
    HWND parent = Parent();
    if (!(style_ & LBS_WANTKEYBOARDINPUT) || !parent) return;
    LRESULT r = SendMessageA(parent, WM_CHARTOITEM, MAKEWPARAM(ch, caret_), reinterpret_cast<LPARAM>(hwnd_));
    if (IsWindow(self) && r >= 0) UserSelect(static_cast<int>(r), false, false);
    return;
  }
  char prefix[3] = {0, 0, 0};
  // A stored lead byte takes this byte as its trail byte whatever its value, so it is tested
  // before the filter for control characters.
  if (leadByte_) {
    prefix[0] = static_cast<char>(leadByte_);
    prefix[1] = static_cast<char>(ch);
    leadByte_ = 0;
  } else if (IsDBCSLeadByte(ch)) {
    leadByte_ = ch;  // the trail byte follows in the next WM_CHAR
    return;
  } else {
    // In a multiple-selection list the space bar has already acted in OnKeyDown and must not start
    // a search as well.
    if (ch < 0x20 || (ch == ' ' && Multi())) return;
    prefix[0] = static_cast<char>(ch);
  }
  // Find looks at the caret's item last, so typing the same letter again steps through the items
  // that begin with it.
  int index = Find(caret_, prefix, false);
  if (index >= 0) UserSelect(index, false, false);
}

void ListBox::OnButtonDown(POINT pt, WPARAM keys, bool doubleClick) {
  HWND self = hwnd_;
  // A combo box's list leaves the focus with its combo box.
  HWND focus = GetFocus();
  HWND takes = combo_ ? combo_ : self;
  // Focus that is already on the window or on a child of it stays where it is.
  if (focus != takes && !IsChild(takes, focus)) {
    SetFocus(takes);
    // Moving the focus runs other windows' handlers, which may destroy this list.
    if (!IsWindow(self)) return;
  }
  bool onItem = false;
  int index = ItemAt(pt, &onItem);
  if (!onItem) index = -1;
  // The mouse is captured even for a click on empty space, so dragging from there onto an item
  // still selects.
  SetCapture(self);
  tracking_ = true;
  trackChanged_ = false;
  if (index >= 0) {
    if (!Multi()) {
      // In a single-selection list a click on the selected item is no change; in the branches
      // below a click on an item always counts as one.
      trackChanged_ = index != curSel_;
      SetCurSel(index);
    } else if ((style_ & LBS_MULTIPLESEL) || (keys & MK_CONTROL)) {
      // The item becomes the anchor for a later Shift click or drag, whether it was switched on or
      // off.
      SetItemSelected(index, !selected_[index]);
      anchor_ = index;
      trackChanged_ = true;
    } else if (keys & MK_SHIFT) {
      // The anchor is left alone, so another Shift click measures from the same item.
      for (int i = 0; i < Count(); ++i)
        SetItemSelected(i, i >= std::min(anchor_, index) && i <= std::max(anchor_, index));
      trackChanged_ = true;
    } else {
      SelectOnly(index);
      anchor_ = index;
      trackChanged_ = true;
    }
    MoveCaret(index);
    EnsureVisible(index);
  }
  // Sent at once, on the second press, while LBN_SELCHANGE waits for EndTracking.
  if (doubleClick && index >= 0) Notify(LBN_DBLCLK);
}

void ListBox::TrackTo(POINT p) {
  // Dragging does nothing in an LBS_MULTIPLESEL list, where each click toggles one item.
  if (Count() == 0 || (style_ & LBS_MULTIPLESEL)) return;
  SIZE cs = ClientSize();
  bool outside;
  int index;
  if (MultiColumn()) {
    // Past the left or right side the next column scrolls in.
    outside = p.x < 0 || p.x >= cs.cx;
    // ItemAt stops at the edge of the view, so a further Rows() items lead into the next column
    // outside it.
    index = ItemAt(p, nullptr);
    if (p.x < 0) index -= Rows();
    else if (p.x >= cs.cx) index += Rows();
  } else {
    outside = p.y < 0 || p.y >= cs.cy;
    // One row outside the view; EnsureVisible below scrolls by that row, and the timer repeats it.
    if (p.y < 0) index = top_ - 1;
    else if (p.y >= cs.cy) index = top_ + PageSize();
    else index = ItemAt(p, nullptr);
  }
  index = std::clamp(index, 0, Count() - 1);
  // The same timer id is used again, which restarts the timer rather than adding a second one.
  if (outside) SetTimer(hwnd_, kTrackTimer, kTrackDelay, nullptr);
  else KillTimer(hwnd_, kTrackTimer);
  if (!Multi()) {
    if (index != curSel_) trackChanged_ = true;
    SetCurSel(index);
  } else {
    // The selection is always the range from the anchor to the pointer, so items passed over are
    // released when the pointer comes back.
    for (int i = 0; i < Count(); ++i)
      if (SetItemSelected(i, i >= std::min(anchor_, index) && i <= std::max(anchor_, index))) trackChanged_ = true;
  }
  MoveCaret(index);
  EnsureVisible(index);
}

void ListBox::EndTracking(bool notify) {
  if (!tracking_) return;
  // Reset before ReleaseCapture, which sends WM_CAPTURECHANGED and so comes back here. The nested
  // call then returns at once, and the parent hears of the change a single time.
  tracking_ = false;
  KillTimer(hwnd_, kTrackTimer);
  if (GetCapture() == hwnd_) ReleaseCapture();
  if (notify && trackChanged_) Notify(LBN_SELCHANGE);
}

void ListBox::Scroll(UINT bar, int code, int pos) {
  // A bar at 70000 sends 70000 & 0xFFFF = 4464; as the low 16 bits agree, the full value is used.
  // If they differ, the message's own position stands.
  SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
  // The message carries 16 bits of the position; the bar knows all of it.
  if ((code == SB_THUMBTRACK || code == SB_THUMBPOSITION) && GetScrollInfo(hwnd_, static_cast<int>(bar), &si) &&
      (si.nTrackPos & 0xFFFF) == (pos & 0xFFFF))
    pos = si.nTrackPos;
  if (bar == SB_VERT) {
    int page = PageSize();
    switch (code) {
      case SB_LINEUP: SetTop(top_ - 1); break;
      case SB_LINEDOWN: SetTop(top_ + 1); break;
      case SB_PAGEUP: SetTop(top_ - page); break;
      case SB_PAGEDOWN: SetTop(top_ + page); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: SetTop(pos); break;
      case SB_TOP: SetTop(0); break;
      case SB_BOTTOM: SetTop(MaxTop()); break;
    }
    return;
  }
  if (MultiColumn()) {
    // The bar's position is a column number here, so it is multiplied by the rows to give an item.
    int rows = Rows();
    switch (code) {
      case SB_LINELEFT: SetTop(top_ - rows); break;
      case SB_LINERIGHT: SetTop(top_ + rows); break;
      case SB_PAGELEFT: SetTop(top_ - PageSize()); break;
      case SB_PAGERIGHT: SetTop(top_ + PageSize()); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: SetTop(pos * rows); break;
      case SB_LEFT: SetTop(0); break;
      case SB_RIGHT: SetTop(MaxTop()); break;
    }
    return;
  }
  // A list without columns scrolls sideways in pixels, a character width to the line.
  int width = ClientSize().cx;
  switch (code) {
    case SB_LINELEFT: SetHorizontalPos(hPos_ - charWidth_); break;
    case SB_LINERIGHT: SetHorizontalPos(hPos_ + charWidth_); break;
    case SB_PAGELEFT: SetHorizontalPos(hPos_ - width); break;
    case SB_PAGERIGHT: SetHorizontalPos(hPos_ + width); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetHorizontalPos(pos); break;
    case SB_LEFT: SetHorizontalPos(0); break;
    case SB_RIGHT: SetHorizontalPos(hExtent_); break;
  }
}

// ---- Messages ----

LRESULT ListBox::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      MeasureFont();
      if (OwnerDraw()) {
        int dummy;
        UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd_));
        // Filled in with the font's height, which stays if the parent does not answer.
        MEASUREITEMSTRUCT m{ODT_LISTBOX, id, 0, static_cast<UINT>(ClientSize().cx),
                            static_cast<UINT>(FontHeight(hwnd_, font_, &dummy, &dummy)), 0};
        if (HWND parent = Parent()) SendMessageA(parent, WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&m));
        itemHeight_ = std::clamp<int>(static_cast<int>(m.itemHeight), 1, 255);
      }
      UpdateScrollBars();
      return 0;
    }
    case WM_DESTROY:
      // Sent at WM_DESTROY, while the window and the object still exist and the parent can use the
      // handle it is given.
      if (OwnerDraw() || items_.HasData())
        for (int i = 0; i < Count(); ++i) SendDeleteItem(i);
      items_.Clear();
      selected_.clear();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Called even with redrawing off: it validates the window, and without that WM_PAINT would
      // keep coming.
      HDC dc = BeginPaint(hwnd_, &ps);
      HWND self = hwnd_;
      if (dc && redraw_) Paint(dc, ps.rcPaint);
      // Uses the copied handle, since Paint may have cost the object its life.
      EndPaint(self, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: {
      SIZE cs = ClientSize();
      Paint(reinterpret_cast<HDC>(wParam), RECT{0, 0, cs.cx, cs.cy});
      return 0;
    }
    case WM_ERASEBKGND:
      // Reports the background as done. Paint covers the whole area, and erasing first would make
      // it flicker.
      return 1;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      // The new row height has to be known before the window is fitted and the bars are set.
      MeasureFont();
      FitIntegralHeight();
      UpdateScrollBars();
      if (LOWORD(lParam)) Invalidate();
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SETREDRAW:
      redraw_ = wParam != 0;
      if (redraw_) {
        // Makes up for the bar updates skipped while redrawing was off.
        UpdateScrollBars();
        Invalidate();
      }
      return 0;
    case WM_WINDOWPOSCHANGING: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      // Remembers the height the owner asks for. Pure moves and the window's own fitting do not
      // count.
      if (wp && !fitting_ && !(wp->flags & SWP_NOSIZE)) requestedHeight_ = wp->cy;
      return DefWindowProcA(hwnd_, msg, wParam, lParam);
    }
    case WM_SIZE:
      FitIntegralHeight();
      // A new height can change the number of rows, so the view is moved back to a column start:
      // top_ 10 with 4 rows becomes 8.
      if (MultiColumn()) top_ -= top_ % Rows();
      top_ = std::min(top_, MaxTop());
      hPos_ = std::clamp(hPos_, 0, std::max(0, hExtent_ - static_cast<int>(ClientSize().cx)));
      UpdateScrollBars();
      Invalidate();
      return 0;
    case WM_SETFOCUS:
      focused_ = true;
      InvalidateItem(caret_);
      // An empty list has no item to invalidate, yet its focus rectangle must appear.
      if (Count() == 0) Invalidate();
      Notify(LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS: {
      HWND self = hwnd_;
      focused_ = false;
      InvalidateItem(caret_);
      if (Count() == 0) Invalidate();
      // Ends a drag first, so the parent gets LBN_SELCHANGE before LBN_KILLFOCUS.
      EndTracking(true);
      if (IsWindow(self)) Notify(LBN_KILLFOCUS);
      return 0;
    }
    case WM_ENABLE:
      Invalidate();
      return 0;
    case WM_GETDLGCODE:
      // Keeps a dialog from using the arrow keys and characters for its own navigation.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR:
      OnChar(static_cast<BYTE>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam, msg == WM_LBUTTONDBLCLK);
      return 0;
    case WM_MOUSEMOVE:
      if (tracking_) TrackTo(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    // Releasing the button leads to both messages; EndTracking acts on the first and ignores the
    // second.
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      EndTracking(true);
      return 0;
    case WM_TIMER:
      if (wParam != kTrackTimer) return DefWindowProcA(hwnd_, msg, wParam, lParam);
      if (tracking_) {
        // WM_TIMER carries no pointer position, so it is asked for.
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(hwnd_, &p);
        TrackTo(p);
      }
      return 0;
    case WM_MOUSEWHEEL: {
      // Fine-grained wheels send parts of a notch, which add up here: three times 40 makes 120,
      // one notch. From 150 one notch is used and 30 is kept. Turning forward is positive and
      // scrolls up, hence the minus below.
      wheelDelta_ += static_cast<SHORT>(HIWORD(wParam));
      int notches = wheelDelta_ / WHEEL_DELTA;
      wheelDelta_ -= notches * WHEEL_DELTA;
      if (notches) SetTop(top_ - notches * (MultiColumn() ? Rows() : kWheelLines));
      return 0;
    }
    case WM_VSCROLL:
      Scroll(SB_VERT, LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_HSCROLL:
      Scroll(SB_HORZ, LOWORD(wParam), HIWORD(wParam));
      return 0;
  }
  // The second range holds messages this list box adds to the standard ones. A new message has to
  // fall within one of the two ranges to reach ListMessage.
  if ((msg >= LB_ADDSTRING && msg <= LB_ITEMFROMPOINT) || (msg >= LB_SETITEMORDER && msg <= LB_INSERTSHAREDSTRING))
    return ListMessage(msg, wParam, lParam);
  return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

LRESULT ListBox::ListMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Signed, so that a wParam of -1 arrives as -1. Some messages use it for something else, such as
  // a buffer size or a width.
  int index = static_cast<int>(static_cast<INT_PTR>(wParam));
  switch (msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_ADDSHAREDSTRING:
    case LB_INSERTSHAREDSTRING: {
      bool shared = msg == LB_ADDSHAREDSTRING || msg == LB_INSERTSHAREDSTRING;
      if (shared && !hasStrings_) return LB_ERR;
      bool insert = msg == LB_INSERTSTRING || msg == LB_INSERTSHAREDSTRING;
      // Inserting at -1 means appending.
      if (insert && (index < -1 || index > Count())) return LB_ERR;
      // Stays null for an empty text, which is no failure; `failed` alone tells of a memory
      // shortage.
      base::StringBlock* text = nullptr;
      ULONG_PTR data = 0;
      bool failed = false;
      if (shared) {
        text = HoldText(reinterpret_cast<base::StringBlock*>(lParam), &failed);
      } else if (!hasStrings_) {
        data = static_cast<ULONG_PTR>(lParam);
      } else if (lParam && *reinterpret_cast<LPCSTR>(lParam)) {
        LPCSTR s = reinterpret_cast<LPCSTR>(lParam);
        size_t n = std::strlen(s);
        // Block lengths are ints; longer text is refused like a shortage of memory.
        text = n <= INT_MAX - 64 ? base::CopyStringBlock(s, static_cast<int>(n)) : nullptr;
        failed = text == nullptr;
      }
      if (failed) {
        Notify(LBN_ERRSPACE);
        return LB_ERRSPACE;
      }
      int at;
      // Only adding honours LBS_SORT; an insertion goes exactly where it is told, even out of
      // order.
      if (insert)
        at = index == -1 ? Count() : index;
      else
        at = (style_ & LBS_SORT) && hasStrings_ ? SortedPosition(text ? text->Text() : "") : Count();
      return Insert(at, text, data);
    }
    case LB_ADDSHAREDSTRINGS: {
      auto* blocks = reinterpret_cast<base::StringBlock* const*>(lParam);
      // The answer is the index of the last text added. Adding stops at the first error, which is
      // returned, and the earlier texts stay. No blocks at all gives LB_ERR.
      LRESULT last = LB_ERR;
      for (WPARAM i = 0; i < wParam && blocks; ++i) {
        // The blocks a few on are fetched while this one is added.
        if (i + 8 < wParam && blocks[i + 8]) __builtin_prefetch(blocks[i + 8], 1);
        last = ListMessage(LB_ADDSHAREDSTRING, 0, reinterpret_cast<LPARAM>(blocks[i]));
        if (last < 0) break;
      }
      return last;
    }
    case LB_SETITEMORDER:
      return Reorder(wParam, reinterpret_cast<const int*>(lParam));
    case LB_DELETESTRING:
      return Delete(index);
    case LB_RESETCONTENT:
      Reset();
      return LB_OKAY;
    case LB_INITSTORAGE:
      // Room for the items is laid out ahead; each text has a block of its own, or the
      // caller's, so the bytes are not.
      try {
        // vector::reserve throws length_error for an absurd count as well as bad_alloc for lack of
        // memory, so both are caught.
        if (Multi()) selected_.reserve(selected_.size() + wParam);
      } catch (const std::exception&) {
        return LB_ERRSPACE;
      }
      if (!items_.Reserve(wParam)) return LB_ERRSPACE;
      return static_cast<LRESULT>(items_.Capacity());
    case LB_GETCOUNT:
      return Count();
    case LB_GETTEXT: {
      if (!Valid(index) || !lParam) return LB_ERR;
      if (!hasStrings_) {
        ULONG_PTR data = items_.Data(index);
        // Copied bytewise, as the caller's buffer need not be aligned for a pointer-sized value.
        std::memcpy(reinterpret_cast<void*>(lParam), &data, sizeof(ULONG_PTR));
        return sizeof(ULONG_PTR);
      }
      std::string_view t = items_.Text(index);
      // The buffer's size is not passed, so the caller must provide LB_GETTEXTLEN plus one byte
      // for the closing zero.
      std::memcpy(reinterpret_cast<char*>(lParam), items_.CText(index), t.size() + 1);
      return static_cast<LRESULT>(t.size());
    }
    case LB_GETTEXTLEN:
      if (!Valid(index)) return LB_ERR;
      return hasStrings_ ? static_cast<LRESULT>(items_.Text(index).size()) : sizeof(ULONG_PTR);
    case LB_GETITEMDATA:
      if (!Valid(index)) return LB_ERR;
      return static_cast<LRESULT>(items_.Data(index));
    case LB_SETITEMDATA:
      if (!Valid(index)) return LB_ERR;
      if (!items_.SetData(index, static_cast<ULONG_PTR>(lParam))) return LB_ERRSPACE;
      return TRUE;
    case LB_SETCURSEL:
      if (Multi() || index < -1 || index >= Count()) return LB_ERR;
      SetCurSel(index);
      // Clearing with -1 has worked at this point, but is still answered with LB_ERR; the caret
      // stays where it was.
      if (index < 0) return LB_ERR;
      MoveCaret(index);
      EnsureVisible(index);
      return index;
    case LB_GETCURSEL:
      if (Multi()) return caret_;
      return curSel_;
    case LB_GETSEL:
      if (!Valid(static_cast<int>(wParam))) return LB_ERR;
      return IsSelected(index) ? 1 : 0;
    case LB_SETSEL: {
      // This message has its operands the other way round: the item is in lParam and the new state
      // in wParam.
      int which = static_cast<int>(lParam);
      if (!Multi() || which < -1 || which >= Count()) return LB_ERR;
      if (which == -1) {
        SelectRange(0, Count() - 1, wParam != 0);
      } else {
        SetItemSelected(which, wParam != 0);
        // Selecting a single item also moves caret and anchor there; deselecting, or changing all
        // items with -1, leaves them.
        if (wParam) {
          MoveCaret(which);
          anchor_ = which;
        }
      }
      return LB_OKAY;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
      if (!Multi()) return LB_ERR;
      // LB_SELITEMRANGE packs both ends into 16 bits each. The EX form has whole ints and takes
      // the state from their order: 2 to 5 selects, 5 to 2 deselects the same items.
      int first = msg == LB_SELITEMRANGE ? LOWORD(lParam) : index;
      int last = msg == LB_SELITEMRANGE ? HIWORD(lParam) : static_cast<int>(lParam);
      bool on = msg == LB_SELITEMRANGE ? wParam != 0 : first <= last;
      SelectRange(first, last, on);
      return LB_OKAY;
    }
    case LB_GETSELCOUNT:
      if (!Multi()) return LB_ERR;
      return std::count(selected_.begin(), selected_.end(), 1);
    case LB_GETSELITEMS: {
      if (!Multi()) return LB_ERR;
      auto* out = reinterpret_cast<int*>(lParam);
      int n = 0;
      // Here `index` is the number of ints the caller's buffer can hold.
      for (int i = 0; i < Count() && n < index && out; ++i)
        if (selected_[i]) out[n++] = i;
      return n;
    }
    case LB_SETANCHORINDEX:
      if (!Valid(index)) return LB_ERR;
      anchor_ = index;
      return LB_OKAY;
    case LB_GETANCHORINDEX:
      return anchor_;
    case LB_SETCARETINDEX:
      if (!Valid(index)) return LB_ERR;
      MoveCaret(index);
      if (!lParam) EnsureVisible(index);
      return LB_OKAY;
    case LB_GETCARETINDEX:
      // In a single-selection list the selected item counts as the caret, if there is one.
      return Multi() ? caret_ : (curSel_ >= 0 ? curSel_ : caret_);
    case LB_GETITEMRECT: {
      if (!Valid(index) || !lParam) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(index);
      return TRUE;
    }
    case LB_ITEMFROMPOINT: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      SIZE cs = ClientSize();
      bool onItem = false;
      int item = ItemAt(p, &onItem);
      // An empty list answers item 0 with the outside flag set.
      if (item < 0) return MAKELRESULT(0, 1);
      bool outside = !onItem || p.x < 0 || p.x >= cs.cx || p.y < 0 || p.y >= cs.cy;
      return MAKELRESULT(item, outside ? 1 : 0);
    }
    case LB_SETTOPINDEX:
      // The max lets an empty list accept 0. SetTop may still settle on a smaller top than the one
      // given.
      if (index < 0 || index >= std::max(1, Count())) return LB_ERR;
      SetTop(index);
      return LB_OKAY;
    case LB_GETTOPINDEX:
      return top_;
    case LB_GETITEMHEIGHT:
      return itemHeight_;
    case LB_SETITEMHEIGHT: {
      int h = LOWORD(lParam);
      if (h <= 0 || h > 255) return LB_ERR;
      itemHeight_ = h;
      // Fitting comes first, as the bars depend on the client height it leaves.
      FitIntegralHeight();
      UpdateScrollBars();
      Invalidate();
      return LB_OKAY;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return Find(index, reinterpret_cast<LPCSTR>(lParam), msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      // Selects like a typed letter does, but by prefix of any length and without notifying the
      // parent.
      int found = Find(index, reinterpret_cast<LPCSTR>(lParam), false);
      if (found < 0) return LB_ERR;
      if (Multi()) {
        SetItemSelected(found, true);
        MoveCaret(found);
      } else {
        SetCurSel(found);
        MoveCaret(found);
      }
      EnsureVisible(found);
      return found;
    }
    case LB_SETHORIZONTALEXTENT:
      // Kept even without a horizontal bar, so LB_GETHORIZONTALEXTENT can return it.
      hExtent_ = std::max(0, index);
      if (hscroll_) {
        hPos_ = std::clamp(hPos_, 0, std::max(0, hExtent_ - static_cast<int>(ClientSize().cx)));
        UpdateScrollBars();
        Invalidate();
      }
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return hExtent_;
    case LB_SETTABSTOPS: {
      if (!(style_ & LBS_USETABSTOPS)) return FALSE;
      auto* stops = reinterpret_cast<const int*>(lParam);
      if (wParam == 0 || !stops) {
        // With no stops given, tabs fall every 2 dialog units, 4 pixels with a base unit of 8.
        tabStops_.assign(1, 2);
      } else {
        tabStops_.assign(stops, stops + wParam);
        for (int& t : tabStops_) t = std::max(t, 1);
      }
      Invalidate();
      return TRUE;
    }
    case LB_SETCOLUMNWIDTH:
      columnWidth_ = std::max(1, index);
      // MaxTop depends on how many columns now fit, so the view may have to move back.
      top_ = std::min(top_ - top_ % Rows(), MaxTop());
      UpdateScrollBars();
      Invalidate();
      return LB_OKAY;
    // Known messages this list box does not carry out, refused openly instead of going to the
    // default handling.
    case LB_DIR:
    case LB_ADDFILE:
    case LB_SETCOUNT:
    case LB_SETLOCALE:
    case LB_GETLOCALE:
      return LB_ERR;
  }
  return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

namespace {

// Runs while the library loads and registers both classes with the same window procedure; a
// failure with the first skips the second.
[[maybe_unused]] const bool g_registered = [] {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and so send no LBN_DBLCLK.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ListBox::Proc;
  // Room for the object pointer that Proc keeps at offset 0.
  wc.cbWndExtra = sizeof(ListBox*);
  wc.lpszClassName = "LISTBOX";
  if (!user::RegisterSystemClass(wc)) return false;
  // The drop-down list covers other windows briefly; CS_SAVEBITS lets the system restore what was
  // beneath it.
  wc.style |= CS_SAVEBITS;
  wc.lpszClassName = "ComboLBox";
  return user::RegisterSystemClass(wc) != 0;
}();

}  // namespace

}  // namespace controls
