/*
 * Implements the window class for push buttons, check boxes, radio buttons, group boxes and
 * owner-drawn buttons, told apart by the type bits of the window style. Messages arrive through
 * Proc and are handled in Handle, where mouse and keyboard share one pushed state. A completed
 * press runs Click, which updates the check state and then tells the parent. State changes are
 * mostly drawn at once through Redraw, and WM_PAINT uses the same Paint, which prepares font,
 * brush and colours before a painter for the type takes over.
 */
#include "controls/Button.h"

#include "controls/ControlDispatch.h"
#include "controls/DisabledText.h"

#include <string>

#include "user/UserInternal.h"

namespace controls {
namespace {

const int kBoxSize = 13;  // check boxes and radio buttons
const int kBoxGap = 4;

// CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive at all. The two redraw styles repaint
// everything on resize, as labels and boxes are placed relative to the whole client area.
ATOM Register() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = Button::Proc;
  wc.cbWndExtra = sizeof(void*);
  wc.lpszClassName = "BUTTON";
  return user::RegisterSystemClass(wc);
}

// Exists for its initialiser, which registers the class while static objects are built, before any
// window can be created from it.
[[maybe_unused]] const ATOM g_class = Register();

// The buffer has one char more than the text for the terminator: "OK" needs 3. The second length
// is what was really copied, and resize drops the terminator again.
std::string TextOf(HWND hwnd) {
  int n = GetWindowTextLengthA(hwnd);
  std::string s(n + 1, '\0');
  n = GetWindowTextA(hwnd, s.data(), n + 1);
  s.resize(n);
  return s;
}

// Returns 0 by 0 when the handle cannot be read. GetIconInfo hands out new bitmaps that must be
// deleted here; the icon itself stays untouched.
SIZE ImageSize(HANDLE image, UINT type) {
  if (type == IMAGE_ICON) {
    ICONINFO ii{};
    if (!GetIconInfo(static_cast<HICON>(image), &ii)) return SIZE{0, 0};
    BITMAP bm{};
    GetObjectA(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof bm, &bm);
    // An icon without a colour bitmap stacks its two masks in one, so a 32 by 64 mask means a 32
    // by 32 icon.
    SIZE s{bm.bmWidth, ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    return s;
  }
  BITMAP bm{};
  if (!GetObjectA(image, sizeof bm, &bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

}  // namespace

LRESULT CALLBACK Button::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl<Button>(hwnd, msg, wParam, lParam);
}

// The type is a number within the mask, not a set of flags, so compare it with ==. Reading the
// style each time lets BM_SETSTYLE take effect at once.
UINT Button::Type() const {
  return static_cast<UINT>(GetWindowLongPtrA(hwnd_, GWL_STYLE) & BS_TYPEMASK);
}

bool Button::IsCheck() const {
  UINT t = Type();
  return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}

bool Button::IsRadio() const {
  UINT t = Type();
  return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

// A push-like check box stays down while checked; the indeterminate state does not count as down.
bool Button::LooksPushed() const {
  return pushed_ || ((GetWindowLongPtrA(hwnd_, GWL_STYLE) & BS_PUSHLIKE) && check_ == BST_CHECKED);
}

// UncheckGroup relies on DLGC_RADIOBUTTON in this reply to find the radio buttons among its
// siblings. Check boxes fall through to plain DLGC_BUTTON.
UINT Button::DlgCode() const {
  switch (Type()) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_PUSHBOX:
    case BS_OWNERDRAW:
    case BS_USERBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
  }
  return DLGC_BUTTON;
}

// Paints directly instead of waiting for WM_PAINT, and erases nothing first. Owner-drawn buttons
// go through WM_PAINT, forced by UpdateWindow.
void Button::Redraw() {
  if (!IsWindowVisible(hwnd_)) return;
  if (Type() == BS_OWNERDRAW) {
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateWindow(hwnd_);
    return;
  }
  HDC dc = GetDC(hwnd_);
  if (!dc) return;
  Paint(dc);
  ReleaseDC(hwnd_, dc);
}

// The early return keeps a stream of mouse moves from repainting an unchanged button. An
// owner-drawn button's parent is told with ODA_SELECT that only the selection changed.
void Button::SetPushed(bool pushed) {
  if (pushed_ == pushed) return;
  pushed_ = pushed;
  if (Type() == BS_OWNERDRAW) {
    HDC dc = GetDC(hwnd_);
    RECT rc;
    GetClientRect(hwnd_, &rc);
    PaintOwnerDraw(dc, rc, ODA_SELECT);
    ReleaseDC(hwnd_, dc);
    return;
  }
  Redraw();
}

// Forces check into what the type can show: 2 becomes 1 on a two-state button, and anything above
// 2 becomes 1. It does not notify the parent.
void Button::SetCheck(UINT check) {
  if (!IsCheck() && !IsRadio()) return;
  UINT t = Type();
  if (check == BST_INDETERMINATE && t != BS_3STATE && t != BS_AUTO3STATE) check = BST_CHECKED;
  if (check > BST_INDETERMINATE) check = BST_CHECKED;
  if (IsRadio()) {
    // The checked radio button of a group is the one Tab lands on.
    LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE);
    LONG_PTR want = check ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
    if (want != style) SetWindowLongPtrA(hwnd_, GWL_STYLE, want);
  }
  // Comes after the tab stop update on purpose of order: a radio button whose state is already
  // right still gets its WS_TABSTOP corrected.
  if (check_ == check) return;
  check_ = check;
  Redraw();
}

// Walks back to the nearest sibling with WS_GROUP, or the first sibling, then forward to the next
// WS_GROUP. With A(group) B C D(group), a click on B clears A and C. BM_SETCHECK sends no
// BN_CLICKED, so this does not set off further clicks.
void Button::UncheckGroup() {
  HWND first = hwnd_;
  while (!(GetWindowLongPtrA(first, GWL_STYLE) & WS_GROUP)) {
    HWND prev = GetWindow(first, GW_HWNDPREV);
    if (!prev) break;
    first = prev;
  }
  for (HWND c = first; c; c = GetWindow(c, GW_HWNDNEXT)) {
    // The start normally has WS_GROUP itself, so without the c != first test the loop would end at
    // once.
    if (c != first && (GetWindowLongPtrA(c, GWL_STYLE) & WS_GROUP)) break;
    if (c != hwnd_ && (SendMessageA(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
      SendMessageA(c, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

// The state changes before the notice, so a parent that asks BM_GETCHECK in its handler gets the
// new value. Types without AUTO only notify and leave the change to the parent.
void Button::Click() {
  switch (Type()) {
    case BS_AUTOCHECKBOX: SetCheck(check_ ? BST_UNCHECKED : BST_CHECKED); break;
    // Cycles 0, 1, 2, 0: unchecked, checked, indeterminate.
    case BS_AUTO3STATE: SetCheck((check_ + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
      SetCheck(BST_CHECKED);
      UncheckGroup();
      break;
  }
  Notify(BN_CLICKED);
}

// The send returns only after the parent's handler, which may destroy the button. Callers
// therefore make this their last step; keep it so.
void Button::Notify(UINT code) {
  HWND parent = GetParent(hwnd_);
  if (parent)
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), code), reinterpret_cast<LPARAM>(hwnd_));
}

// Draws the image if one is set and the style asks for it, otherwise the text. drawn, when given,
// receives the area covered, which PaintCheck uses for the focus rectangle.
void Button::PaintLabel(HDC dc, RECT r, UINT defaults, RECT* drawn) {
  LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE);
  UINT format = defaults & ~(DT_LEFT | DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM);
  // BS_CENTER is BS_LEFT and BS_RIGHT together, so it serves as mask and as value. With neither
  // bit set the caller's default alignment applies.
  switch (style & BS_CENTER) {
    case BS_LEFT: format |= DT_LEFT; break;
    case BS_RIGHT: format |= DT_RIGHT; break;
    case BS_CENTER: format |= DT_CENTER; break;
    default: format |= defaults & (DT_LEFT | DT_CENTER | DT_RIGHT);
  }
  if (image_ && (style & (BS_ICON | BS_BITMAP))) {
    SIZE s = ImageSize(image_, imageType_);
    int x = (format & DT_CENTER) ? (r.left + r.right - s.cx) / 2 : (format & DT_RIGHT) ? r.right - s.cx : r.left;
    int y = (r.top + r.bottom - s.cy) / 2;
    if (imageType_ == IMAGE_ICON) {
      DrawIconEx(dc, x, y, static_cast<HICON>(image_), s.cx, s.cy, 0, nullptr, DI_NORMAL);
    } else {
      HDC mem = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(mem, image_);
      BitBlt(dc, x, y, s.cx, s.cy, mem, 0, 0, SRCCOPY);
      // The bitmap must leave the memory DC before that is deleted. It belongs to whoever set it,
      // so it is not deleted here.
      SelectObject(mem, old);
      DeleteDC(mem);
    }
    if (drawn) *drawn = RECT{x, y, x + s.cx, y + s.cy};
    return;
  }
  std::string text = TextOf(hwnd_);
  // Starts as the full area because DT_WORDBREAK needs its width to wrap at; measuring then
  // replaces it with the size of the text.
  RECT calc = r;
  if (style & BS_MULTILINE) {
    format |= DT_WORDBREAK;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &calc, format | DT_CALCRECT);
  } else {
    format |= DT_SINGLELINE;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &calc, format | DT_CALCRECT);
  }
  int h = calc.bottom - calc.top, w = calc.right - calc.left;
  // Centred unless only one of BS_TOP and BS_BOTTOM is set: text 13 high in an area 23 high starts
  // 5 down.
  int top = r.top + (r.bottom - r.top - h) / 2;
  if ((style & BS_VCENTER) == BS_TOP) top = r.top;
  else if ((style & BS_VCENTER) == BS_BOTTOM) top = r.bottom - h;
  int left = (format & DT_CENTER) ? (r.left + r.right - w) / 2 : (format & DT_RIGHT) ? r.right - w : r.left;
  RECT out{left, top, left + w, top + h};
  if (!IsWindowEnabled(hwnd_)) DrawDisabledText(dc, text.c_str(), static_cast<int>(text.size()), out, format & ~DT_VCENTER);
  else DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &out, format & ~DT_VCENTER);
  if (drawn) *drawn = out;
}

// Works inwards: a default button 75 by 23 loses a pixel per side to its frame, leaving a 73 by 21
// face and a 69 by 17 label area. When down, the label moves by one pixel.
void Button::PaintPush(HDC dc, const RECT& rc) {
  RECT r = rc;
  if (Type() == BS_DEFPUSHBUTTON) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  bool down = LooksPushed();
  UINT state = DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0) | (IsWindowEnabled(hwnd_) ? 0 : DFCS_INACTIVE);
  DrawFrameControl(dc, &r, DFC_BUTTON, state);
  RECT label = r;
  InflateRect(&label, -2, -2);
  if (down) OffsetRect(&label, 1, 1);
  // Replaces any text colour the parent set while answering the colour message, so on push buttons
  // only its brush can matter.
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  PaintLabel(dc, label, DT_CENTER, nullptr);
  if (focused_) {
    RECT f = r;
    InflateRect(&f, -3, -3);
    DrawFocusRect(dc, &f);
  }
}

// In a client area 20 high the box spans 3 to 16, and the label starts 17 pixels in. BS_LEFTTEXT
// mirrors both.
void Button::PaintCheck(HDC dc, const RECT& rc) {
  bool leftText = (GetWindowLongPtrA(hwnd_, GWL_STYLE) & BS_LEFTTEXT) != 0;
  int top = rc.top + (rc.bottom - rc.top - kBoxSize) / 2;
  RECT box = leftText ? RECT{rc.right - kBoxSize, top, rc.right, top + kBoxSize}
                      : RECT{rc.left, top, rc.left + kBoxSize, top + kBoxSize};
  UINT state;
  if (IsRadio()) state = DFCS_BUTTONRADIO;
  else if (check_ == BST_INDETERMINATE) state = DFCS_BUTTON3STATE;
  else state = DFCS_BUTTONCHECK;
  // Any nonzero state sets this, so an indeterminate box is drawn with the checked flag as well.
  if (check_) state |= DFCS_CHECKED;
  if (pushed_) state |= DFCS_PUSHED;
  if (!IsWindowEnabled(hwnd_)) state |= DFCS_INACTIVE;
  DrawFrameControl(dc, &box, DFC_BUTTON, state);
  RECT label = leftText ? RECT{rc.left, rc.top, rc.right - kBoxSize - kBoxGap, rc.bottom}
                        : RECT{rc.left + kBoxSize + kBoxGap, rc.top, rc.right, rc.bottom};
  RECT drawn{};
  PaintLabel(dc, label, DT_LEFT, &drawn);
  if (focused_) {
    InflateRect(&drawn, 1, 1);
    // Growing the rectangle by a pixel may push it past the client area, so it is cut back.
    IntersectRect(&drawn, &drawn, &rc);
    DrawFocusRect(dc, &drawn);
  }
}

// The frame starts half a text line down, so its top edge runs through the middle of the caption:
// a height of 16 puts it at 8. The inside is not filled.
void Button::PaintGroup(HDC dc, const RECT& rc) {
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  RECT frame{rc.left, rc.top + tm.tmHeight / 2, rc.right, rc.bottom};
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  std::string text = TextOf(hwnd_);
  if (text.empty()) return;
  RECT label{rc.left + 8, rc.top, rc.right - 8, rc.top + tm.tmHeight};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &label, DT_SINGLELINE | DT_CALCRECT);
  RECT back{label.left - 2, label.top, label.right + 2, label.bottom};
  // Paint must have selected the background brush already; it is fetched back here to blank the
  // frame line behind the caption.
  HBRUSH brush = reinterpret_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH));
  FillRect(dc, &back, brush);
  if (!IsWindowEnabled(hwnd_)) DrawDisabledText(dc, text.c_str(), static_cast<int>(text.size()), label, DT_SINGLELINE);
  else DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &label, DT_SINGLELINE);
}

// The structure lives on the stack, so the parent may use it only while handling the message.
// Without a parent nothing is drawn.
void Button::PaintOwnerDraw(HDC dc, const RECT& rc, UINT action) {
  HWND parent = GetParent(hwnd_);
  if (!parent || !dc) return;
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd_));
  dis.itemAction = action;
  dis.itemState = (pushed_ ? ODS_SELECTED : 0) | (focused_ ? ODS_FOCUS : 0) |
                  (IsWindowEnabled(hwnd_) ? 0 : ODS_DISABLED);
  dis.hwndItem = hwnd_;
  dis.hDC = dc;
  dis.rcItem = rc;
  SendMessageA(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void Button::Paint(HDC dc) {
  RECT rc;
  GetClientRect(hwnd_, &rc);
  UINT type = Type();
  if (type == BS_OWNERDRAW) {
    PaintOwnerDraw(dc, rc, ODA_DRAWENTIRE);
    return;
  }
  // Everything selected or set below is undone by RestoreDC, so the font and brush do not stay
  // selected in a DC that is handed back.
  int saved = SaveDC(dc);
  SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(SYSTEM_FONT));
  bool pushLook = !IsCheck() && !IsRadio() && type != BS_GROUPBOX;
  bool pushLike = (GetWindowLongPtrA(hwnd_, GWL_STYLE) & BS_PUSHLIKE) && (IsCheck() || IsRadio());
  HWND parent = GetParent(hwnd_);
  UINT ask = pushLook ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
  // The parent may also set colours on dc while answering. The brush remains its own and is not
  // deleted here; a null answer leads to the system colours.
  HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessageA(parent, ask, reinterpret_cast<WPARAM>(dc),
                                                                reinterpret_cast<LPARAM>(hwnd_)))
                        : nullptr;
  if (!brush) {
    brush = GetSysColorBrush(COLOR_BTNFACE);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  }
  SelectObject(dc, brush);
  SetBkMode(dc, TRANSPARENT);
  if (type == BS_GROUPBOX) {
    PaintGroup(dc, rc);
  } else if (pushLook || pushLike) {
    PaintPush(dc, rc);
  } else {
    // Needed because WM_ERASEBKGND reports the background as done without drawing it.
    FillRect(dc, &rc, brush);
    PaintCheck(dc, rc);
  }
  RestoreDC(dc, saved);
}

LRESULT Button::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  // A local copy, so that the handle can still be tested after a call during which the button may
  // have been destroyed.
  HWND hwnd = hwnd_;
  switch (msg) {
    case WM_NCCREATE:
      // The class registers while the library loads, too early to load a cursor: its first window does.
      if (GetClassLongPtrA(hwnd, GCLP_WNDPROC) == reinterpret_cast<ULONG_PTR>(Proc) &&
          !GetClassLongPtrA(hwnd, GCLP_HCURSOR))
        SetClassLongPtrA(hwnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)));
      break;
    case WM_GETDLGCODE:
      return DlgCode();
    case WM_NCHITTEST:
      // Lets the mouse reach the controls that a group box surrounds.
      if (Type() == BS_GROUPBOX) return HTTRANSPARENT;
      break;
    case WM_ERASEBKGND:
      // PaintGroup leaves the inside alone, so a group box needs the default erase.
      if (Type() == BS_GROUPBOX) break;
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETTEXT: {
      // The default handler stores the text first, since the repaint reads it back. A group box is
      // erased too, or a longer old caption would show beside the new one.
      LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
      if (Type() == BS_GROUPBOX) InvalidateRect(hwnd, nullptr, TRUE);
      else Redraw();
      return r;
    }
    case WM_ENABLE:
      Redraw();
      return 0;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SETFOCUS:
      focused_ = true;
      Redraw();
      if (GetWindowLongPtrA(hwnd, GWL_STYLE) & BS_NOTIFY) Notify(BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      if (tracking_ || spaceDown_) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED straight away; that handler
        // would otherwise treat the press as still running. Losing the focus cancels the press
        // without a click.
        tracking_ = spaceDown_ = false;
        if (GetCapture() == hwnd) ReleaseCapture();
        pushed_ = false;
      }
      Redraw();
      if (GetWindowLongPtrA(hwnd, GWL_STYLE) & BS_NOTIFY) Notify(BN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDBLCLK:
      // Other types treat the second press of a double click as an ordinary one, so fast clicking
      // toggles a check box each time.
      if (IsRadio() || Type() == BS_OWNERDRAW || (GetWindowLongPtrA(hwnd, GWL_STYLE) & BS_NOTIFY)) {
        Notify(BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (Type() == BS_GROUPBOX) return 0;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // Moving the focus runs other windows' handlers, which may destroy this button, so check
      // before touching its state.
      if (!IsWindow(hwnd)) return 0;
      SetCapture(hwnd);
      tracking_ = true;
      SetPushed(true);
      return 0;
    case WM_MOUSEMOVE:
      if (tracking_ && GetCapture() == hwnd) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        // With the mouse captured the point may lie outside: the button rises when the pointer
        // leaves and goes down again when it returns.
        SetPushed(PtInRect(&rc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != 0);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!tracking_) return 0;
      tracking_ = false;
      RECT rc;
      GetClientRect(hwnd, &rc);
      bool inside = PtInRect(&rc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != 0;
      if (GetCapture() == hwnd) ReleaseCapture();
      // The button is up again before Click, so it does not look stuck if the parent's handler
      // takes long or opens a dialog.
      SetPushed(false);
      if (inside) Click();
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window took the mouse in mid-press, so the press ends without a click.
      if (tracking_ && reinterpret_cast<HWND>(lParam) != hwnd) {
        tracking_ = false;
        SetPushed(false);
      }
      return 0;
    case WM_KEYDOWN:
      // Bit 30 is set when the key was already down, which filters out auto-repeat.
      if (wParam == VK_SPACE && !(lParam & (1 << 30)) && !tracking_) {
        spaceDown_ = true;
        SetPushed(true);
      }
      return 0;
    case WM_KEYUP:
      // spaceDown_ ensures the key went down here; a release whose press went to another window
      // does not click.
      if (wParam == VK_SPACE && spaceDown_) {
        spaceDown_ = false;
        SetPushed(false);
        Click();
      }
      return 0;
    case BM_GETCHECK:
      return check_;
    case BM_SETCHECK:
      SetCheck(static_cast<UINT>(wParam));
      return 0;
    case BM_GETSTATE:
      // The check state fills the low two bits: checked, pushed and focused gives 1 + 4 + 8 = 13.
      return check_ | (pushed_ ? BST_PUSHED : 0) | (focused_ ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
      // Replaces the type bits alone, so BS_NOTIFY, alignment and the other styles survive.
      SetWindowLongPtrA(hwnd, GWL_STYLE, (style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK));
      if (lParam) {
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
      }
      return 0;
    }
    case BM_CLICK:
      // As a mouse click would: the button takes the focus and is pressed and released.
      if (!IsWindowEnabled(hwnd) || Type() == BS_GROUPBOX) return 0;
      // The zero lParam in both messages is the point (0, 0), which lies inside any client area
      // that is not empty, so the release counts as a click.
      SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      if (IsWindow(hwnd)) SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
      return 0;
    case BM_GETIMAGE:
      return wParam == imageType_ ? reinterpret_cast<LRESULT>(image_) : 0;
    case BM_SETIMAGE: {
      // The old image goes back to the caller, who has to free it if need be; the button deletes
      // neither image.
      HANDLE old = image_;
      imageType_ = static_cast<UINT>(wParam);
      image_ = reinterpret_cast<HANDLE>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace controls
