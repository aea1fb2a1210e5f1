/*
 * Implements a status bar window with one object per window, kept in the window's extra bytes from
 * WM_NCCREATE to WM_NCDESTROY. Proc finds the object and Handle changes its state, then
 * invalidates what the change shows. The parts store just their right edges; PartRect works out
 * rectangles from these and the grip, for painting, invalidating and queries alike. Simple mode
 * shows one separate part in place of the list, which keeps its contents meanwhile. Reposition
 * takes the bar's place from the parent's client area, and the functions at the end create a bar
 * or draw one part without a window.
 */
#include "controls/StatusBar.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/mbstring.h"
#include "controls/listboxapi.h"
#include "user/UserInternal.h"

namespace controls {
namespace {

const int kTextMargin = 2;  // between a part's border and its text
// SB_SETPARTS refuses more than this; the text messages carry the part number in a single byte.
const size_t kMaxParts = 256;

int TextHeight(HWND hwnd, HFONT font) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  // The font must be out of the DC before the DC is released, or it could not be deleted later.
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return tm.tmHeight;
}

}  // namespace

// Starts with one part that reaches the right end. SB_SETPARTS refuses a count of 0, so parts_[0]
// exists for the bar's whole life and the text messages use it unchecked.
StatusBar::StatusBar(HWND hwnd) : hwnd_(hwnd), parts_(1) {}

LRESULT CALLBACK StatusBar::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* sb = reinterpret_cast<StatusBar*>(GetWindowLongPtrA(hwnd, 0));
  if (msg == WM_NCCREATE) {
    sb = new (std::nothrow) StatusBar(hwnd);
    // Returning FALSE here makes the window's creation fail, so no bar goes on without its object.
    if (!sb) return FALSE;
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(sb));
    // Cursors cannot be made while the library loads, so the class gets its arrow here.
    if (!GetClassLongPtrA(hwnd, GCLP_HCURSOR))
      SetClassLongPtrA(hwnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)));
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  // Some messages, such as WM_GETMINMAXINFO, can come before WM_NCCREATE, when there is no object
  // yet.
  if (!sb) return DefWindowProcA(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    // The slot is cleared before the delete, so a later message finds null and not a freed object.
    SetWindowLongPtrA(hwnd, 0, 0);
    // font_ is left alone: it came with WM_SETFONT and belongs to its sender.
    if (sb->ownFont_) DeleteObject(sb->ownFont_);
    delete sb;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  return sb->Handle(msg, wParam, lParam);
}

// The font's height, one pixel of room, the part's edge and the borders above and below.
int StatusBar::DefaultHeight() const {
  int text = TextHeight(hwnd_, font_ ? font_ : ownFont_);
  // With text 13 pixels high and no minimum this gives 13 + 1 + 2 + 4 = 20. A minimum of 30 gives
  // 34, as the borders are added to it.
  return std::max(text + 1 + 2 + 2 * kBorderY, minHeight_ + 2 * kBorderY);
}

bool StatusBar::ParentSizable() const {
  HWND parent = GetParent(hwnd_);
  if (!parent) return false;
  LONG_PTR style = GetWindowLongPtrA(parent, GWL_STYLE);
  // A maximized window keeps WS_THICKFRAME, so both bits have to be tested.
  return (style & WS_THICKFRAME) && !(style & WS_MAXIMIZE);
}

// Without CCS_NORESIZE the bar takes its own height and, unless CCS_NOPARENTALIGN,
// the full width of its parent at the bottom (or the top with CCS_TOP).
void StatusBar::Reposition() {
  DWORD style = static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_STYLE));
  HWND parent = GetParent(hwnd_);
  // SetWindowPos below sends WM_SIZE, which leads back here; positioning_ stops that second round.
  if (positioning_ || !parent || (style & CCS_NORESIZE)) return;
  RECT pc;
  GetClientRect(parent, &pc);
  RECT wr;
  GetWindowRect(hwnd_, &wr);
  // A child is placed in its parent's client coordinates, while GetWindowRect answers in screen
  // coordinates.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&wr), 2);
  int height = DefaultHeight();
  int x = wr.left, y = wr.top, width = wr.right - wr.left;
  if (!(style & CCS_NOPARENTALIGN)) {
    x = 0;
    width = pc.right;
    // CCS_BOTTOM has both bits of the alignment field set, so it serves as the mask as well. A
    // field of 0 counts as bottom: in a client area 300 high, a bar of 20 goes to y 280.
    DWORD align = style & CCS_BOTTOM;
    if (align == CCS_TOP) y = 0;
    else if (align != CCS_NOMOVEY) y = pc.bottom - height;
  }
  positioning_ = true;
  SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  positioning_ = false;
  InvalidateRect(hwnd_, nullptr, TRUE);
}

// A maximized parent cannot be sized: its bar shows no grip and the parts reach the end.
RECT StatusBar::GripRect() const {
  RECT c;
  GetClientRect(hwnd_, &c);
  // The empty rectangle has no width, so callers can subtract the grip's width without asking
  // whether there is a grip.
  if (!(GetWindowLongPtrA(hwnd_, GWL_STYLE) & SBARS_SIZEGRIP)) return RECT{0, 0, 0, 0};
  HWND parent = GetParent(hwnd_);
  if (parent && IsZoomed(parent)) return RECT{0, 0, 0, 0};
  int w = GetSystemMetrics(SM_CXVSCROLL);
  // The grip is never taller than the bar. In a client area of 400 by 20, a grip of 17 by 17
  // covers 383, 3 to 400, 20.
  int h = std::min<int>(c.bottom, GetSystemMetrics(SM_CYHSCROLL));
  return RECT{c.right - w, c.bottom - h, c.right, c.bottom};
}

RECT StatusBar::PartRect(int index) const {
  RECT c;
  GetClientRect(hwnd_, &c);
  RECT grip = GripRect();
  // The part that reaches the right end stops at the grip.
  int end = c.right - (grip.right - grip.left);
  // Any negative edge, not just -1, means the right end.
  auto edge = [&](int k) { return parts_[k].right < 0 ? end : parts_[k].right; };
  // Take edges 100 and -1, a client area of 400 by 20 and a grip 17 wide. Part 0 spans 0 to 100
  // and part 1 spans 102 to 383, both from y 2 to 18.
  int left = index == 0 ? kBorderX : edge(index - 1) + kSpacing;
  int right = edge(index);
  // Edges may come in any order; the maximum turns a part whose right edge lies before its left
  // into an empty one.
  return RECT{left, kBorderY, std::max(left, right), std::max<int>(kBorderY, c.bottom - kBorderY)};
}

// Null means there is no such part. The pointer goes into parts_, so it must not be kept across
// SB_SETPARTS, which can move the elements.
StatusBar::Part* StatusBar::PartAt(WPARAM index) {
  if (index == SB_SIMPLEID) return &simple_;
  return index < parts_.size() ? &parts_[index] : nullptr;
}

void StatusBar::InvalidatePart(WPARAM index) {
  RECT r;
  // Text set for the mode not on show is just stored; SB_SIMPLE repaints the whole bar when the
  // mode changes.
  if (simpleMode_) {
    if (index != SB_SIMPLEID) return;
    GetClientRect(hwnd_, &r);
  } else {
    if (index >= parts_.size()) return;
    r = PartRect(static_cast<int>(index));
  }
  InvalidateRect(hwnd_, &r, TRUE);
}

RECT StatusBar::DrawBorder(HDC dc, const RECT& r, UINT type) {
  RECT inner = r;
  // Shrinks by the one pixel that the edge would take, so text sits at the same place with or
  // without a border.
  if (type & SBT_NOBORDERS) InflateRect(&inner, -1, -1);
  else DrawEdge(dc, &inner, (type & SBT_POPOUT) ? BDR_RAISEDOUTER : BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  return inner;
}

// Up to three pieces: left, centred after one tab, right-aligned after a second.
void StatusBar::DrawTexts(HDC dc, RECT inner, const char* text, UINT type) {
  inner.left += kTextMargin;
  inner.right -= kTextMargin;
  if (!text || !*text) return;
  int mode = SetBkMode(dc, TRANSPARENT);
  // A tab byte is never the trail byte of a double-byte character.
  const char* segment = text;
  static const UINT kAlign[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  for (int k = 0; k < 3 && segment; ++k) {
    // The third piece takes the rest, further tabs included. "A\tB\tC" puts A left, B in the
    // centre and C right; in "\t\tC" the empty pieces draw nothing but still move the alignment
    // on.
    const char* tab = (type & SBT_NOTABPARSING) || k == 2 ? nullptr : std::strchr(segment, '\t');
    int len = tab ? static_cast<int>(tab - segment) : static_cast<int>(std::strlen(segment));
    // The pieces share one rectangle, so long ones can overlap.
    if (len) DrawTextA(dc, segment, len, &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | kAlign[k]);
    segment = tab ? tab + 1 : nullptr;
  }
  SetBkMode(dc, mode);
}

void StatusBar::DrawPartText(HDC dc, const RECT& r, const char* text, UINT type) {
  DrawTexts(dc, DrawBorder(dc, r, type), text, type);
}

void StatusBar::DrawPart(HDC dc, const RECT& r, const Part& part, int index) {
  RECT inner = DrawBorder(dc, r, part.type);
  if (part.type & SBT_OWNERDRAW) {
    HWND parent = GetParent(hwnd_);
    UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd_));
    // The parent gets the area inside the border, already drawn, with the part number as itemID
    // and the value from SB_SETTEXTA as itemData.
    DRAWITEMSTRUCT d{0, id, static_cast<UINT>(index), ODA_DRAWENTIRE, 0, hwnd_, dc, inner, part.data};
    if (parent) SendMessageA(parent, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&d));
    return;
  }
  if (part.icon) {
    int size = GetSystemMetrics(SM_CXSMICON);
    DrawIconEx(dc, inner.left + kTextMargin, (inner.top + inner.bottom - size) / 2, part.icon, size, size, 0,
               nullptr, DI_NORMAL);
    // With the inside starting at 1 and an icon of 16, the icon covers 3 to 19, inner.left becomes
    // 19 and the text starts at 21.
    inner.left += size + kTextMargin;
  }
  DrawTexts(dc, inner, part.text.c_str(), part.type);
}

void StatusBar::Paint(HDC dc) {
  HWND self = hwnd_;
  RECT c;
  GetClientRect(hwnd_, &c);
  // CLR_DEFAULT stands for the system's face colour. Just the brush made here is deleted, as
  // system brushes are shared.
  HBRUSH own = background_ == CLR_DEFAULT ? nullptr : CreateSolidBrush(background_);
  FillRect(dc, &c, own ? own : GetSysColorBrush(COLOR_BTNFACE));
  if (own) DeleteObject(own);
  if (!(GetWindowLongPtrA(hwnd_, GWL_STYLE) & CCS_NODIVIDER)) {
    // The line fills the two pixels that kBorderY leaves above the parts.
    RECT line{0, 0, c.right, 2};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
  }
  HGDIOBJ oldFont = SelectObject(dc, font_ ? font_ : ownFont_);
  COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  if (simpleMode_) {
    RECT r{kBorderX, kBorderY, c.right - (GripRect().right - GripRect().left), c.bottom - kBorderY};
    DrawPart(dc, r, simple_, SB_SIMPLEID);
  } else {
    for (size_t i = 0; i < parts_.size() && IsWindow(self); ++i)
      DrawPart(dc, PartRect(static_cast<int>(i)), parts_[i], static_cast<int>(i));
  }
  // An owner-drawing parent may have destroyed the bar, and this object with it, so the copied
  // handle is tested before GripRect reads the members.
  if (!IsWindow(self)) return;
  RECT grip = GripRect();
  if (!IsRectEmpty(&grip)) DrawFrameControl(dc, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  // WM_PRINTCLIENT paints into the sender's DC, so its colour and font are put back.
  SetTextColor(dc, oldText);
  SelectObject(dc, oldFont);
}

LRESULT StatusBar::SetText(WPARAM which, LPARAM text) {
  // The low byte names the part and the next byte holds its flags: 0x1001 is part 1 with
  // SBT_OWNERDRAW.
  WPARAM index = which & 0xFF;
  Part* p = PartAt(index);
  if (!p) return FALSE;
  p->type = static_cast<UINT>(which & 0xFF00);
  // For an owner-drawn part the parameter is the application's own value and must not be read as a
  // string. Each branch clears what the other one uses.
  if (p->type & SBT_OWNERDRAW) {
    p->data = static_cast<ULONG_PTR>(text);
    p->text.clear();
  } else {
    p->text = text ? reinterpret_cast<LPCSTR>(text) : "";
    p->data = 0;
  }
  InvalidatePart(index);
  return TRUE;
}

// For an owner-drawn part the result is the application's value instead of a length. The message
// carries no buffer size, so out needs room for the length from SB_GETTEXTLENGTHA plus a
// terminator.
LRESULT StatusBar::GetText(WPARAM which, char* out) const {
  const Part* p = which == SB_SIMPLEID ? &simple_ : which < parts_.size() ? &parts_[which] : nullptr;
  if (!p) return 0;
  if (p->type & SBT_OWNERDRAW) return static_cast<LRESULT>(p->data);
  if (out) std::memcpy(out, p->text.c_str(), p->text.size() + 1);
  // The length is in the low word and the flags in the high word: "Ready" with SBT_POPOUT gives
  // 0x02000005.
  return MAKELRESULT(p->text.size(), p->type);
}

LRESULT StatusBar::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) parts_[0].text = cs->lpszName;
      // The font must exist before Reposition, which derives the height from it.
      NONCLIENTMETRICSA ncm{};
      ncm.cbSize = sizeof(ncm);
      if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
        ownFont_ = CreateFontIndirectA(&ncm.lfStatusFont);
      Reposition();
      return 0;
    }
    case WM_SIZE:
      // The size in the message is ignored and the parent is measured instead, so a parent can
      // pass on its own WM_SIZE to have the bar follow.
      Reposition();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      HWND self = hwnd_;
      if (dc) Paint(dc);
      EndPaint(self, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      // Another font means another height. A null font brings back ownFont_.
      Reposition();
      if (LOWORD(lParam)) InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_ ? font_ : ownFont_);
    case WM_SETTEXT:
      // Window text is the text of part 0, whose flags are reset as well.
      SetText(0, lParam);
      return DefWindowProcA(hwnd_, msg, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(parts_[0].type & SBT_OWNERDRAW ? 0 : parts_[0].text.size());
    case WM_GETTEXT: {
      if (!lParam || wParam == 0) return 0;
      const std::string& t = parts_[0].text;
      // One byte is kept for the terminator. With two double-byte characters and a buffer of 4, n
      // is 3: the first character fits, the second would reach 4, so 2 bytes are copied.
      size_t n = std::min(t.size(), static_cast<size_t>(wParam) - 1);
      // A double-byte character is never cut in half.
      size_t whole = 0;
      while (whole < n) {
        size_t len = mbcs::CharLength(t.data() + whole, t.data() + t.size());
        if (whole + len > n) break;
        whole += len;
      }
      std::memcpy(reinterpret_cast<char*>(lParam), t.data(), whole);
      reinterpret_cast<char*>(lParam)[whole] = 0;
      return static_cast<LRESULT>(whole);
    }
    case WM_NCHITTEST: {
      LRESULT hit = DefWindowProcA(hwnd_, msg, wParam, lParam);
      if (hit != HTCLIENT || !ParentSizable()) return hit;
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(hwnd_, &p);
      RECT grip = GripRect();
      // HTBOTTOMRIGHT brings the sizing cursor and comes back as wParam of the button messages
      // below. An empty grip contains no point.
      return PtInRect(&grip, p) ? HTBOTTOMRIGHT : hit;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      // The grip sizes the parent, not the bar.
      if (wParam == HTBOTTOMRIGHT) {
        // The position is in screen coordinates, so it holds for the parent unchanged. A double
        // click is passed on as a plain press.
        if (HWND parent = GetParent(hwnd_)) SendMessageA(parent, WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, lParam);
        return 0;
      }
      break;
    case SB_SETTEXTA:
      return SetText(wParam, lParam);
    case SB_GETTEXTA:
      return GetText(wParam & 0xFF, reinterpret_cast<char*>(lParam));
    case SB_GETTEXTLENGTHA: {
      const Part* p = PartAt(wParam & 0xFF);
      if (!p) return 0;
      return MAKELRESULT(p->type & SBT_OWNERDRAW ? 0 : p->text.size(), p->type);
    }
    case SB_SETPARTS: {
      auto* edges = reinterpret_cast<const int*>(lParam);
      if (wParam == 0 || wParam > kMaxParts || !edges) return FALSE;
      // Parts that remain keep their text, flags and icon; new ones start empty, and those past
      // the new count are dropped.
      parts_.resize(wParam);
      for (size_t i = 0; i < wParam; ++i) parts_[i].right = edges[i];
      InvalidateRect(hwnd_, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETPARTS: {
      auto* edges = reinterpret_cast<int*>(lParam);
      if (edges)
        for (size_t i = 0; i < std::min<size_t>(wParam, parts_.size()); ++i) edges[i] = parts_[i].right;
      // The full count is returned even without a buffer, so a caller can ask for it first and
      // then fetch the edges.
      return static_cast<LRESULT>(parts_.size());
    }
    case SB_GETBORDERS: {
      auto* b = reinterpret_cast<int*>(lParam);
      if (!b) return FALSE;
      b[0] = kBorderX;
      b[1] = kBorderY;
      b[2] = kSpacing;
      return TRUE;
    }
    case SB_SETMINHEIGHT:
      // Just stored: the height changes at the next Reposition, for instance on a WM_SIZE.
      minHeight_ = static_cast<int>(wParam);
      return 0;
    case SB_SIMPLE:
      if (simpleMode_ != (wParam != 0)) {
        simpleMode_ = wParam != 0;
        InvalidateRect(hwnd_, nullptr, TRUE);
      }
      return 0;
    case SB_ISSIMPLE:
      return simpleMode_;
    case SB_GETRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return FALSE;
      if (simpleMode_) {
        RECT c;
        GetClientRect(hwnd_, &c);
        RECT grip = GripRect();
        *r = RECT{kBorderX, kBorderY, c.right - (grip.right - grip.left), c.bottom - kBorderY};
        return TRUE;
      }
      if (wParam >= parts_.size()) return FALSE;
      *r = PartRect(static_cast<int>(wParam));
      return TRUE;
    }
    case SB_SETICON:
    case SB_GETICON: {
      // The icon messages name the simple part by -1, where the text messages use SB_SIMPLEID.
      Part* p = static_cast<INT_PTR>(wParam) == -1 ? &simple_ : wParam < parts_.size() ? &parts_[wParam] : nullptr;
      if (!p) return 0;
      if (msg == SB_GETICON) return reinterpret_cast<LRESULT>(p->icon);
      // The handle is stored, and the old one is not destroyed: icons stay the sender's to free.
      p->icon = reinterpret_cast<HICON>(lParam);
      InvalidateRect(hwnd_, nullptr, TRUE);
      return TRUE;
    }
    case SB_SETBKCOLOR: {
      COLORREF old = background_;
      background_ = static_cast<COLORREF>(lParam);
      InvalidateRect(hwnd_, nullptr, TRUE);
      return static_cast<LRESULT>(old);
    }
  }
  return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

namespace {

[[maybe_unused]] const bool g_registered = [] {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  // The last part and the grip hang on the right and bottom edges, so a change of size has to
  // redraw the whole bar.
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = StatusBar::Proc;
  wc.cbWndExtra = sizeof(StatusBar*);
  wc.lpszClassName = STATUSCLASSNAMEA;
  return user::RegisterSystemClass(wc) != 0;
}();

}  // namespace

}  // namespace controls

HWND WINAPI CreateStatusWindowA(LONG style, LPCSTR text, HWND parent, UINT id) {
  // The zero size does not matter for a bar that places itself, as WM_CREATE calls Reposition. For
  // a child window the menu argument carries the id.
  return CreateWindowExA(0, STATUSCLASSNAMEA, text, static_cast<DWORD>(style), 0, 0, 0, 0, parent,
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

// Fills the background itself, since there is no bar behind the text, and treats flags as a part's
// type. Only the text colour needs restoring.
void WINAPI DrawStatusTextA(HDC hdc, LPCRECT rect, LPCSTR text, UINT flags) {
  if (!hdc || !rect) return;
  FillRect(hdc, rect, GetSysColorBrush(COLOR_BTNFACE));
  COLORREF old = SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  controls::StatusBar::DrawPartText(hdc, *rect, text, flags);
  SetTextColor(hdc, old);
}
