/*
 * Implements a tab control with a single row of tabs, using one object per window held in the
 * window's extra bytes. The state is the list of items, the selected index, or -1 for none, and
 * first_, the leftmost tab on show. Positions are not stored: ItemRect adds up measured widths
 * from first_ onward, and painting, hit testing and scrolling all build on it. Clicks and keys go
 * through SelectByUser, which asks the parent before a change and tells it afterwards, while
 * TCM_SETCURSEL changes the selection silently.
 */
#include "controls/TabControl.h"

#include <algorithm>
#include <new>

#include "user/UserInternal.h"

namespace controls {
namespace {

const int kPadX = 6;     // on each side of a tab's text
const int kPadY = 3;     // above and below it
const int kMargin = 2;   // room for the selected tab to stand out
const int kBody = 4;     // the display area's inset from the control's edges
const int kMinWidth = 24;

// Drops the '&' that DrawTextA turns into an underline, so the measured width matches what is
// drawn. "&File" gives "File", "A&&B" gives "A&B", and a '&' at the very end stays.
std::string Visible(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

}  // namespace

TabControl::TabControl(HWND hwnd) : hwnd_(hwnd) {}

LRESULT CALLBACK TabControl::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* tc = reinterpret_cast<TabControl*>(GetWindowLongPtrA(hwnd, 0));
  if (msg == WM_NCCREATE) {
    tc = new (std::nothrow) TabControl(hwnd);
    // Returning FALSE makes the window's creation fail, so no control runs without its object.
    if (!tc) return FALSE;
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(tc));
    if (!GetClassLongPtrA(hwnd, GCLP_HCURSOR))
      SetClassLongPtrA(hwnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)));
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  // Messages that come before WM_NCCREATE or after WM_NCDESTROY find no object and get the default
  // treatment.
  if (!tc) return DefWindowProcA(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    // Cleared before the delete, so that no later message can reach the freed object.
    SetWindowLongPtrA(hwnd, 0, 0);
    delete tc;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  return tc->Handle(msg, wParam, lParam);
}

int TabControl::RowHeight() const {
  HDC dc = GetDC(hwnd_);
  HGDIOBJ old = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  // A font 13 pixels high gives 13 + 6 + 1 = 20.
  return tm.tmHeight + 2 * kPadY + 1;
}

// Measures anew at each call, so a changed font or label needs no cache to be refreshed. The index
// must be valid, as it is not checked here.
int TabControl::TabWidth(int index) const {
  HDC dc = GetDC(hwnd_);
  HGDIOBJ old = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(DEFAULT_GUI_FONT));
  std::string text = Visible(items_[index].text);
  SIZE s{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &s);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  // Text 30 pixels wide gives a tab of 42; text of 8 would give 20 and is raised to 24.
  return std::max<int>(kMinWidth, s.cx + 2 * kPadX);
}

RECT TabControl::ItemRect(int index) const {
  int x = kMargin;
  // One of the two loops runs at most. With tabs 40 wide and first_ at 1, tab 1 starts at 2, tab 2
  // at 42 and tab 0 at -38, out of sight on the left.
  for (int i = first_; i < index; ++i) x += TabWidth(i);
  for (int i = index; i < first_; ++i) x -= TabWidth(i);
  return RECT{x, kMargin, x + TabWidth(index), kMargin + RowHeight()};
}

// Needs a selection. The tab grows over its neighbours and one pixel into the body: 2, 2, 42, 22
// becomes 0, 0, 44, 23.
RECT TabControl::SelectedRect() const {
  RECT r = ItemRect(selected_);
  return RECT{r.left - kMargin, r.top - kMargin, r.right + kMargin, r.bottom + 1};
}

int TabControl::HitTest(POINT pt) const {
  // The selected tab is tried first because its larger rectangle lies over the edges of its
  // neighbours.
  if (selected_ >= 0) {
    RECT s = SelectedRect();
    if (PtInRect(&s, pt)) return selected_;
  }
  RECT client;
  GetClientRect(hwnd_, &client);
  for (int i = first_; i < static_cast<int>(items_.size()); ++i) {
    RECT r = ItemRect(i);
    // Tabs run from left to right, so those after this one are out of view too.
    if (r.left >= client.right) break;
    if (PtInRect(&r, pt)) return i;
  }
  return -1;
}

void TabControl::AdjustRect(BOOL larger, RECT& r) const {
  // With rows 20 high the top inset is 2 + 20 + 4 - 2 = 24. A control of 0, 0, 200, 100 then has
  // the display area 4, 24, 196, 96, and the larger direction is the exact reverse.
  int top = kMargin + RowHeight() + kBody - 2;
  if (larger) {
    r.left -= kBody;
    r.top -= top;
    r.right += kBody;
    r.bottom += kBody;
  } else {
    r.left += kBody;
    r.top += top;
    r.right -= kBody;
    r.bottom -= kBody;
  }
}

void TabControl::ScrollToSelection() {
  if (selected_ < 0) return;
  RECT client;
  GetClientRect(hwnd_, &client);
  // A selection left of the view becomes the first tab. Otherwise tabs leave on the left until the
  // selected one fits with its margin. With tabs of 40 and a client width of 100, tab 2 ends at
  // 122, so first_ goes to 1 and the tab ends at 82. The loop stops at the selected tab even if
  // that alone is too wide.
  if (selected_ < first_) first_ = selected_;
  while (first_ < selected_ && ItemRect(selected_).right + kMargin > client.right) ++first_;
}

// SendMessageA waits for the parent, so the header can live on the stack and the parent's answer
// can be returned.
LRESULT TabControl::Notify(UINT code) {
  NMHDR nm{hwnd_, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_)), code};
  return SendMessageA(GetParent(hwnd_), WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void TabControl::SelectByUser(int index) {
  // Indexes out of range are ignored, so the arrow keys can pass the neighbour's index without
  // checking for the ends.
  if (index < 0 || index >= static_cast<int>(items_.size()) || index == selected_) return;
  // A nonzero answer from the parent forbids the change.
  if (Notify(TCN_SELCHANGING)) return;
  // The parent may have deleted tabs while it answered, so the index is checked against the list
  // again.
  if (!IsWindow(hwnd_) || index >= static_cast<int>(items_.size())) return;
  selected_ = index;
  ScrollToSelection();
  InvalidateRect(hwnd_, nullptr, TRUE);
  // Sent last, so a parent that asks for the selection now gets the new tab.
  Notify(TCN_SELCHANGE);
}

void TabControl::DrawTab(HDC dc, const RECT& r, const Item& item, bool selected) {
  RECT face = r;
  // With rows 20 high the body's edge takes the pixel rows 22 and 23, and the selected rectangle
  // ends before 23. One more row covers the edge fully, so the tab opens onto the body.
  if (selected) face.bottom += 1;
  FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
  RECT edge = r;
  edge.bottom += 1;  // the tab's sides run down to the body's edge
  // The bottom is left out, as the tab joins the body there.
  DrawEdge(dc, &edge, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_SOFT);
  RECT text = r;
  text.top += selected ? 1 : 0;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawTextA(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
            DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  if (selected && GetFocus() == hwnd_) {
    RECT focus = r;
    InflateRect(&focus, -3, -3);
    focus.top += 1;
    DrawFocusRect(dc, &focus);
  }
}

void TabControl::Paint(HDC dc) {
  RECT client;
  GetClientRect(hwnd_, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ old = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(DEFAULT_GUI_FONT));
  RECT body{client.left, kMargin + RowHeight(), client.right, client.bottom};
  DrawEdge(dc, &body, EDGE_RAISED, BF_RECT | BF_SOFT);
  for (int i = first_; i < static_cast<int>(items_.size()); ++i) {
    // The selected tab is left for the end, so that it covers its neighbours and the body's edge.
    if (i == selected_) continue;
    RECT r = ItemRect(i);
    if (r.left >= client.right) break;
    DrawTab(dc, r, items_[i], false);
  }
  // A selection of -1 fails this test too, because first_ is not negative.
  if (selected_ >= first_) DrawTab(dc, SelectedRect(), items_[selected_], true);
  SelectObject(dc, old);
}

LRESULT TabControl::GetItem(int index, TCITEMA* out) const {
  if (!out || index < 0 || index >= static_cast<int>(items_.size())) return FALSE;
  const Item& item = items_[index];
  // lstrcpynA cuts a long label to the buffer and still ends it with a terminator.
  if ((out->mask & TCIF_TEXT) && out->pszText && out->cchTextMax > 0)
    lstrcpynA(out->pszText, item.text.c_str(), out->cchTextMax);
  if (out->mask & TCIF_PARAM) out->lParam = item.param;
  if (out->mask & TCIF_IMAGE) out->iImage = item.image;
  if (out->mask & TCIF_STATE) out->dwState = item.state & out->dwStateMask;
  return TRUE;
}

LRESULT TabControl::SetItem(int index, const TCITEMA* in) {
  if (!in || index < 0 || index >= static_cast<int>(items_.size())) return FALSE;
  Item& item = items_[index];
  // The label is copied into the item. A null pointer leaves the old one, even with TCIF_TEXT set.
  if ((in->mask & TCIF_TEXT) && in->pszText) item.text = in->pszText;
  if (in->mask & TCIF_PARAM) item.param = in->lParam;
  if (in->mask & TCIF_IMAGE) item.image = in->iImage;
  // Just the bits in the mask change: state 3 with mask 2 and new state 0 becomes 1.
  if (in->mask & TCIF_STATE) item.state = (item.state & ~in->dwStateMask) | (in->dwState & in->dwStateMask);
  InvalidateRect(hwnd_, nullptr, TRUE);
  return TRUE;
}

LRESULT TabControl::InsertItem(int index, const TCITEMA* in) {
  if (!in || index < 0) return -1;
  // An index past the end appends: 9 in a list of 3 becomes 3.
  index = std::min(index, static_cast<int>(items_.size()));
  Item item;
  items_.insert(items_.begin() + index, item);
  SetItem(index, in);
  // Whenever nothing is selected, an insertion selects tab 0 without telling the parent. Otherwise
  // the selection stays on the same tab: inserting at 0 moves selected index 1 to 2.
  if (selected_ < 0) selected_ = 0;
  else if (index <= selected_) ++selected_;
  ScrollToSelection();
  InvalidateRect(hwnd_, nullptr, TRUE);
  return index;
}

LRESULT TabControl::DeleteItem(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return FALSE;
  items_.erase(items_.begin() + index);
  // Deleting the selected tab leaves no selection, and the parent is not notified.
  if (index == selected_) selected_ = -1;
  else if (index < selected_) --selected_;
  // Keeps first_ on an existing tab: deleting one of three with first_ at 2 moves it to 1. The
  // inner maximum keeps the upper bound at 0 for an empty list, as std::clamp needs bounds in
  // order.
  first_ = std::clamp(first_, 0, std::max(0, static_cast<int>(items_.size()) - 1));
  InvalidateRect(hwnd_, nullptr, TRUE);
  return TRUE;
}

LRESULT TabControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  int count = static_cast<int>(items_.size());
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      Paint(dc);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Paint fills the whole client area, so there is nothing to erase.
      return 1;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SIZE:
      // A narrower control could otherwise hide the selected tab.
      ScrollToSelection();
      InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      // Without this a dialog would use the arrow keys to move between its controls.
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Only the selected tab shows the focus.
      if (selected_ >= first_) {
        RECT r = SelectedRect();
        InvalidateRect(hwnd_, &r, TRUE);
      }
      return 0;
    case WM_NCHITTEST: {
      // Only the tabs are the control's own: elsewhere the pointer reaches what lies
      // beneath, such as a property sheet's page.
      POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ScreenToClient(hwnd_, &pt);
      return HitTest(pt) >= 0 ? HTCLIENT : HTTRANSPARENT;
    }
    case WM_LBUTTONDOWN: {
      POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      int hit = HitTest(pt);
      if (hit < 0) return 0;
      if (!(GetWindowLongPtrA(hwnd_, GWL_STYLE) & TCS_FOCUSNEVER)) SetFocus(hwnd_);
      if (!IsWindow(hwnd_)) return 0;
      SelectByUser(hit);
      // Comes after any change of selection, and also when the tab clicked was selected already.
      if (IsWindow(hwnd_)) Notify(NM_CLICK);
      return 0;
    }
    case WM_RBUTTONUP:
      Notify(NM_RCLICK);
      return 0;
    case WM_KEYDOWN: {
      NMTCKEYDOWN kd{};
      // The structure begins with an NMHDR, so the parent can receive it as an ordinary WM_NOTIFY.
      // It hears of the key before the selection moves.
      kd.hdr = NMHDR{hwnd_, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_)), TCN_KEYDOWN};
      kd.wVKey = static_cast<WORD>(wParam);
      kd.flags = static_cast<UINT>(lParam);
      SendMessageA(GetParent(hwnd_), WM_NOTIFY, kd.hdr.idFrom, reinterpret_cast<LPARAM>(&kd));
      if (!IsWindow(hwnd_)) return 0;
      switch (wParam) {
        case VK_LEFT: SelectByUser(selected_ - 1); break;
        case VK_RIGHT: SelectByUser(selected_ + 1); break;
        case VK_HOME: SelectByUser(0); break;
        case VK_END: SelectByUser(count - 1); break;
      }
      return 0;
    }
    case TCM_GETITEMCOUNT:
      return count;
    case TCM_GETITEMA:
      return GetItem(static_cast<int>(wParam), reinterpret_cast<TCITEMA*>(lParam));
    case TCM_SETITEMA:
      return SetItem(static_cast<int>(wParam), reinterpret_cast<const TCITEMA*>(lParam));
    case TCM_INSERTITEMA:
      return InsertItem(static_cast<int>(wParam), reinterpret_cast<const TCITEMA*>(lParam));
    case TCM_DELETEITEM:
      return DeleteItem(static_cast<int>(wParam));
    case TCM_DELETEALLITEMS:
      items_.clear();
      selected_ = -1;
      first_ = 0;
      InvalidateRect(hwnd_, nullptr, TRUE);
      return TRUE;
    case TCM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      int i = static_cast<int>(wParam);
      if (!r || i < 0 || i >= count) return FALSE;
      *r = ItemRect(i);
      return TRUE;
    }
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS:
      // Focus and selection are one and the same here, so both questions get this answer.
      return selected_;
    case TCM_SETCURSEL: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= count) return -1;
      // The former index is returned, -1 if there was none, and no notification is sent.
      int old = selected_;
      selected_ = i;
      ScrollToSelection();
      InvalidateRect(hwnd_, nullptr, TRUE);
      return old;
    }
    case TCM_SETCURFOCUS:
      // Unlike TCM_SETCURSEL, this counts as the user's choice, so the parent is asked and may
      // refuse.
      SelectByUser(static_cast<int>(wParam));
      return 0;
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!info) return -1;
      int hit = HitTest(info->pt);
      info->flags = hit < 0 ? TCHT_NOWHERE : TCHT_ONITEMLABEL;
      return hit;
    }
    case TCM_ADJUSTRECT:
      if (lParam) AdjustRect(static_cast<BOOL>(wParam), *reinterpret_cast<RECT*>(lParam));
      return 0;
    case TCM_GETROWCOUNT:
      // Tabs that do not fit are reached by moving first_ and are not wrapped into a second row.
      return 1;
  }
  return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

namespace {

[[maybe_unused]] const bool g_registered = [] {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  // The body's edge follows the client area, so a change of size has to redraw all of it.
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = TabControl::Proc;
  wc.cbWndExtra = sizeof(TabControl*);
  wc.lpszClassName = WC_TABCONTROLA;
  return user::RegisterSystemClass(wc) != 0;
}();

}  // namespace

}  // namespace controls
