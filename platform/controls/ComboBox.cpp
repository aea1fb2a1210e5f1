#include "controls/ComboBox.h"

#include <algorithm>
#include <cstring>

#include "controls/ControlDispatch.h"
#include "controls/Edit.h"
#include "user/UserInternal.h"

namespace controls {
namespace {

const int kListId = 1000;
const int kEditId = 1001;
const int kListBorder = 2;  // WS_BORDER, above and below

ATOM Register() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ComboBox::Proc;
  wc.cbWndExtra = sizeof(void*);
  wc.lpszClassName = "ComboBox";
  return user::RegisterSystemClass(wc);
}

[[maybe_unused]] const ATOM g_class = Register();

int FontHeight(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  return std::max<int>(1, tm.tmHeight);
}

POINT ScreenPoint(HWND hwnd, LPARAM lParam) {
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(hwnd, &p);
  return p;
}

// An owner-draw record of the list, made the combo box's for its parent.
template <class Record>
void Relabel(Record* r, UINT id, HWND combo) {
  r->CtlType = ODT_COMBOBOX;
  r->CtlID = id;
  r->hwndItem = combo;
}

bool IsAltDown(LPARAM lParam) { return (lParam & (1 << 29)) != 0; }

}  // namespace

LRESULT CALLBACK ComboBox::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl<ComboBox>(hwnd, msg, wParam, lParam);
}

// The edit of a combo box hands it the keys that work the list, and its focus.
LRESULT CALLBACK ComboBox::EditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<ComboBox*>(GetWindowLongPtrA(GetParent(edit), 0));
  if (!self || self->edit_ != edit) return CallWindowProcA(Edit::Proc, edit, msg, wParam, lParam);
  ++self->depth_;
  LRESULT r = self->EditMessage(msg, wParam, lParam);
  if (--self->depth_ == 0 && self->dead_) delete self;
  return r;
}

LRESULT ComboBox::EditMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND edit = edit_;
  WNDPROC original = editProc_;
  switch (msg) {
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_F4:
          if (OnKey(static_cast<UINT>(wParam), false)) return 0;
          break;
        case VK_RETURN:
        case VK_ESCAPE:
          if (dropped_ && OnKey(static_cast<UINT>(wParam), false)) return 0;
          break;
      }
      break;
    case WM_SYSKEYDOWN:
      if ((wParam == VK_UP || wParam == VK_DOWN) && IsAltDown(lParam) && OnKey(static_cast<UINT>(wParam), true))
        return 0;
      break;
    case WM_GETDLGCODE: {
      LRESULT code = CallWindowProcA(original, edit, msg, wParam, lParam);
      auto* m = reinterpret_cast<const MSG*>(lParam);
      if (dropped_ && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_SETFOCUS: {
      LRESULT r = CallWindowProcA(original, edit, msg, wParam, lParam);
      if (!Gone()) Focused(reinterpret_cast<HWND>(wParam));
      return r;
    }
    case WM_KILLFOCUS: {
      LRESULT r = CallWindowProcA(original, edit, msg, wParam, lParam);
      if (!Gone()) Unfocused(reinterpret_cast<HWND>(wParam));
      return r;
    }
    case WM_MOUSEWHEEL:
      return Handle(msg, wParam, lParam);
  }
  return CallWindowProcA(original, edit, msg, wParam, lParam);
}

std::string ComboBox::ItemText(int index) const {
  LRESULT n = List(LB_GETTEXTLEN, static_cast<WPARAM>(index));
  if (n < 0) return std::string();
  std::string s(static_cast<size_t>(n) + 1, '\0');
  LRESULT got = List(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
  s.resize(got < 0 ? 0 : static_cast<size_t>(got));
  return s;
}

void ComboBox::Notify(int code) {
  if (Gone()) return;
  HWND parent = GetParent(hwnd_);
  if (!parent) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), code), reinterpret_cast<LPARAM>(hwnd_));
}

// ---- Creation and geometry ----

void ComboBox::MeasureField() {
  int height = FontHeight(font_);
  if (OwnerDraw()) {
    UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd_));
    RECT c;
    GetClientRect(hwnd_, &c);
    MEASUREITEMSTRUCT m{ODT_COMBOBOX, id, static_cast<UINT>(-1), static_cast<UINT>(c.right),
                        static_cast<UINT>(height), 0};
    if (HWND parent = GetParent(hwnd_)) SendMessageA(parent, WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&m));
    height = std::clamp<int>(static_cast<int>(m.itemHeight), 1, 255);
  } else {
    height += 2;
  }
  if (!fieldHeightSet_) itemHeight_ = height;
  fieldHeight_ = itemHeight_ + 2;
}

void ComboBox::Create(const CREATESTRUCTA& cs) {
  style_ = static_cast<DWORD>(cs.style) & ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL);
  if (!OwnerDraw()) style_ |= CBS_HASSTRINGS;
  listHeight_ = cs.cy;
  MeasureField();
  DWORD list = LBS_COMBOBOX | LBS_NOTIFY | listBars_;
  if (style_ & CBS_SORT) list |= LBS_SORT;
  if (style_ & CBS_OWNERDRAWFIXED) list |= LBS_OWNERDRAWFIXED;
  if (style_ & CBS_OWNERDRAWVARIABLE) list |= LBS_OWNERDRAWVARIABLE;
  if (style_ & CBS_HASSTRINGS) list |= LBS_HASSTRINGS;
  if (style_ & CBS_NOINTEGRALHEIGHT) list |= LBS_NOINTEGRALHEIGHT;
  if (style_ & CBS_DISABLENOSCROLL) list |= LBS_DISABLENOSCROLL;
  if (DropsDown()) {
    list_ = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ComboLBox", "", list | WS_POPUP | WS_BORDER, 0, 0,
                            cs.cx, 0, hwnd_, nullptr, nullptr, hwnd_);
  } else {
    list_ = CreateWindowExA(WS_EX_CLIENTEDGE, "ComboLBox", "", list | WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, 0,
                            WindowHeight(), cs.cx, std::max(0, cs.cy - WindowHeight()), hwnd_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), nullptr, hwnd_);
  }
  if (HasEdit()) {
    DWORD es = WS_CHILD | WS_VISIBLE | ES_LEFT;
    if (style_ & CBS_AUTOHSCROLL) es |= ES_AUTOHSCROLL;
    if (style_ & CBS_UPPERCASE) es |= ES_UPPERCASE;
    if (style_ & CBS_LOWERCASE) es |= ES_LOWERCASE;
    if (style_ & CBS_OEMCONVERT) es |= ES_OEMCONVERT;
    const char* text = cs.lpszName && !IS_INTRESOURCE(cs.lpszName) ? cs.lpszName : "";
    edit_ = CreateWindowExA(0, "EDIT", text, es, 0, 0, 0, 0, hwnd_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), nullptr, nullptr);
    if (edit_)
      editProc_ = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrA(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboBox::EditProc)));
  }
}

RECT ComboBox::ButtonRect() const {
  if (!DropsDown()) return RECT{0, 0, 0, 0};
  RECT c;
  GetClientRect(hwnd_, &c);
  int w = GetSystemMetrics(SM_CXVSCROLL);
  return RECT{std::max<LONG>(kFrame, c.right - kFrame - w), kFrame, c.right - kFrame, kFrame + fieldHeight_};
}

RECT ComboBox::FieldRect() const {
  RECT c;
  GetClientRect(hwnd_, &c);
  LONG right = DropsDown() ? ButtonRect().left : c.right - kFrame;
  return RECT{kFrame, kFrame, std::max<LONG>(kFrame, right), kFrame + fieldHeight_};
}

void ComboBox::FitHeight() {
  if (DropsDown()) {
    RECT wr;
    GetWindowRect(hwnd_, &wr);
    sizing_ = true;
    SetWindowPos(hwnd_, nullptr, 0, 0, wr.right - wr.left, WindowHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    sizing_ = false;
  }
  Layout();
}

void ComboBox::Layout() {
  if (edit_) {
    RECT f = FieldRect();
    InflateRect(&f, -1, -1);
    MoveWindow(edit_, f.left, f.top, std::max<LONG>(0, f.right - f.left), std::max<LONG>(0, f.bottom - f.top), TRUE);
  }
  if (!DropsDown() && list_) {
    RECT c;
    GetClientRect(hwnd_, &c);
    MoveWindow(list_, 0, WindowHeight(), c.right, std::max<LONG>(0, c.bottom - WindowHeight()), TRUE);
  }
}

// ---- Selection ----

void ComboBox::ShowSelection() {
  int sel = CurSel();
  if (edit_) {
    if (sel >= 0) SetEditText(ItemText(sel));
  } else {
    InvalidateRect(hwnd_, nullptr, FALSE);
  }
}

void ComboBox::SetEditText(const std::string& text) {
  settingText_ = true;
  SetWindowTextA(edit_, text.c_str());
  settingText_ = false;
  SendMessageA(edit_, EM_SETSEL, 0, -1);
}

void ComboBox::Select(int index, bool report) {
  List(LB_SETCURSEL, static_cast<WPARAM>(index));
  ShowSelection();
  reported_ = CurSel();
  if (report) Notify(CBN_SELCHANGE);
}

void ComboBox::MatchEditText() {
  char text[512] = "";
  GetWindowTextA(edit_, text, sizeof text);
  int found = *text ? static_cast<int>(List(LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)))
                    : -1;
  List(LB_SETCURSEL, static_cast<WPARAM>(found));
}

// ---- The dropped list ----

void ComboBox::Drop() {
  if (dropped_ || !DropsDown() || !IsWindowEnabled(hwnd_)) return;
  Notify(CBN_DROPDOWN);
  if (Gone()) return;
  RECT wr;
  GetWindowRect(hwnd_, &wr);
  int item = std::max(1, static_cast<int>(List(LB_GETITEMHEIGHT)));
  int rows = std::clamp(Count(), 1, std::max(1, (listHeight_ - WindowHeight() - kListBorder) / item));
  int height = rows * item + kListBorder;
  int width = std::max<int>(wr.right - wr.left, droppedWidth_);
  int y = wr.bottom;
  if (y + height > GetSystemMetrics(SM_CYSCREEN) && wr.top - height >= 0) y = wr.top - height;
  reported_ = CurSel();
  dropped_ = true;
  SetWindowPos(list_, HWND_TOPMOST, wr.left, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (reported_ >= 0) List(LB_SETCURSEL, static_cast<WPARAM>(reported_));
  SetCapture(hwnd_);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void ComboBox::CloseUp(bool accept) {
  if (!dropped_) return;
  dropped_ = false;
  tracking_ = false;
  buttonPushed_ = false;
  // A selection only pointed at is dropped again.
  if (!accept && CurSel() != reported_) List(LB_SETCURSEL, static_cast<WPARAM>(reported_));
  Notify(accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (Gone()) return;
  ShowWindow(list_, SW_HIDE);
  if (GetCapture() == hwnd_) ReleaseCapture();
  InvalidateRect(hwnd_, nullptr, FALSE);
  Notify(CBN_CLOSEUP);
  if (Gone() || !accept || CurSel() == reported_) return;
  ShowSelection();
  reported_ = CurSel();
  Notify(CBN_SELCHANGE);
}

bool ComboBox::InList(POINT screen, bool client) const {
  RECT r;
  if (client) {
    GetClientRect(list_, &r);
    MapWindowPoints(list_, nullptr, reinterpret_cast<POINT*>(&r), 2);
  } else {
    GetWindowRect(list_, &r);
  }
  return PtInRect(&r, screen) != FALSE;
}

// While the list is down, the item under the pointer is the one Enter or a release takes.
void ComboBox::TrackMouse(POINT screen) {
  if (InList(screen, true)) {
    POINT p = screen;
    ScreenToClient(list_, &p);
    LRESULT hit = List(LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y));
    int index = LOWORD(hit);
    if (!HIWORD(hit) && index != CurSel()) List(LB_SETCURSEL, static_cast<WPARAM>(index));
  }
  if (tracking_) {
    POINT p = screen;
    ScreenToClient(hwnd_, &p);
    RECT button = ButtonRect();
    bool over = PtInRect(&button, p) != FALSE;
    if (over != buttonPushed_) {
      buttonPushed_ = over;
      InvalidateRect(hwnd_, &button, FALSE);
    }
  }
}

void ComboBox::OnButtonDown(POINT pt) {
  POINT screen = pt;
  ClientToScreen(hwnd_, &screen);
  if (dropped_) {
    if (InList(screen, true)) {
      tracking_ = true;
      TrackMouse(screen);
    } else if (InList(screen, false)) {
      // The list's scroll bar tracks the press itself; the capture comes back after.
      LRESULT hit = SendMessageA(list_, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
      if (hit == HTVSCROLL || hit == HTHSCROLL) {
        keepCapture_ = true;
        ReleaseCapture();
        SendMessageA(list_, WM_SYSCOMMAND, (hit == HTVSCROLL ? SC_VSCROLL : SC_HSCROLL) + hit,
                     MAKELPARAM(screen.x, screen.y));
        keepCapture_ = false;
        if (!Gone() && dropped_) SetCapture(hwnd_);
      }
    } else {
      // A press anywhere else only closes the list.
      CloseUp(false);
    }
    return;
  }
  if (!Inside(GetFocus())) {
    SetFocus(hwnd_);
    if (Gone()) return;
  }
  RECT button = ButtonRect();
  bool onButton = PtInRect(&button, pt) != FALSE;
  if (Kind() != CBS_DROPDOWNLIST && !onButton) return;
  Drop();
  if (Gone() || !dropped_) return;
  tracking_ = true;
  buttonPushed_ = onButton;
  InvalidateRect(hwnd_, &button, FALSE);
}

void ComboBox::OnButtonUp(POINT pt) {
  if (!dropped_ || !tracking_) return;
  tracking_ = false;
  if (buttonPushed_) {
    buttonPushed_ = false;
    RECT button = ButtonRect();
    InvalidateRect(hwnd_, &button, FALSE);
  }
  POINT screen = pt;
  ClientToScreen(hwnd_, &screen);
  if (!InList(screen, true)) return;
  POINT p = screen;
  ScreenToClient(list_, &p);
  LRESULT hit = List(LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y));
  if (HIWORD(hit)) return;
  List(LB_SETCURSEL, LOWORD(hit));
  CloseUp(true);
}

// ---- Keyboard ----

bool ComboBox::OnKey(UINT vk, bool alt) {
  if (alt) {
    if ((vk != VK_UP && vk != VK_DOWN) || !DropsDown()) return false;
    if (dropped_) CloseUp(true);
    else Drop();
    return true;
  }
  switch (vk) {
    case VK_F4:
      if (!DropsDown() || extendedUI_) return false;
      if (dropped_) CloseUp(true);
      else Drop();
      return true;
    case VK_RETURN:
      if (!dropped_) return false;
      CloseUp(true);
      return true;
    case VK_ESCAPE:
      if (!dropped_) return false;
      CloseUp(false);
      return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
      if (edit_) return false;  // the edit's own keys
      break;
    case VK_DOWN:
      if (extendedUI_ && DropsDown() && !dropped_) {
        Drop();
        return true;
      }
      break;
    case VK_UP:
    case VK_PRIOR:
    case VK_NEXT:
      break;
    default:
      return false;
  }
  int n = Count();
  if (n == 0) return true;
  int cur = CurSel();
  int item = std::max(1, static_cast<int>(List(LB_GETITEMHEIGHT)));
  int rows = std::max(1, (listHeight_ - WindowHeight() - kListBorder) / item);
  if (dropped_) {
    RECT c;
    GetClientRect(list_, &c);
    rows = std::max<int>(1, c.bottom / item);
  }
  int target = cur;
  switch (vk) {
    case VK_UP:
    case VK_LEFT: target = cur < 0 ? 0 : cur - 1; break;
    case VK_DOWN:
    case VK_RIGHT: target = cur < 0 ? 0 : cur + 1; break;
    case VK_PRIOR: target = cur - std::max(1, rows - 1); break;
    case VK_NEXT: target = cur + std::max(1, rows - 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = n - 1; break;
  }
  target = std::clamp(target, 0, n - 1);
  if (target != cur) Select(target, true);
  return true;
}

// Typing in a drop-down list chooses the next item that starts with the character.
void ComboBox::OnChar(BYTE ch) {
  char prefix[3] = {0, 0, 0};
  if (lead_) {
    prefix[0] = static_cast<char>(lead_);
    prefix[1] = static_cast<char>(ch);
    lead_ = 0;
  } else if (IsDBCSLeadByte(ch)) {
    lead_ = ch;
    return;
  } else if (ch < 0x20) {
    return;
  } else {
    prefix[0] = static_cast<char>(ch);
  }
  int found = static_cast<int>(List(LB_FINDSTRING, static_cast<WPARAM>(CurSel()), reinterpret_cast<LPARAM>(prefix)));
  if (found >= 0 && found != CurSel()) Select(found, true);
}

// ---- Focus ----

void ComboBox::Focused(HWND from) {
  if (edit_ && GetFocus() == hwnd_) SetFocus(edit_);
  if (Inside(from) || focused_ || Gone()) return;
  focused_ = true;
  if (edit_) SendMessageA(edit_, EM_SETSEL, 0, -1);
  InvalidateRect(hwnd_, nullptr, FALSE);
  Notify(CBN_SETFOCUS);
}

void ComboBox::Unfocused(HWND to) {
  if (Inside(to) || !focused_) return;
  focused_ = false;
  CloseUp(false);
  if (Gone()) return;
  InvalidateRect(hwnd_, nullptr, FALSE);
  Notify(CBN_KILLFOCUS);
}

// ---- Painting ----

void ComboBox::PaintField(HDC dc, const RECT& field) {
  RECT item = field;
  InflateRect(&item, -1, -1);
  int sel = CurSel();
  bool enabled = IsWindowEnabled(hwnd_) != FALSE;
  bool highlighted = focused_ && enabled;
  HGDIOBJ oldFont = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(SYSTEM_FONT));
  if (OwnerDraw()) {
    UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd_));
    UINT state = ODS_COMBOBOXEDIT | (highlighted ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
    ULONG_PTR data = sel >= 0 ? static_cast<ULONG_PTR>(List(LB_GETITEMDATA, static_cast<WPARAM>(sel))) : 0;
    DRAWITEMSTRUCT d{ODT_COMBOBOX, id, static_cast<UINT>(sel), ODA_DRAWENTIRE, state, hwnd_, dc, item, data};
    if (HWND parent = GetParent(hwnd_)) SendMessageA(parent, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&d));
    if (!Gone()) SelectObject(dc, oldFont);
    return;
  }
  COLORREF text = GetTextColor(dc);
  if (highlighted) {
    FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
    text = GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  if (!enabled) text = GetSysColor(COLOR_GRAYTEXT);
  if (sel >= 0) {
    std::string s = ItemText(sel);
    SetTextColor(dc, text);
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    int y = item.top + (item.bottom - item.top - tm.tmHeight) / 2;
    ExtTextOutA(dc, item.left + 2, y, ETO_CLIPPED, &item, s.data(), static_cast<UINT>(s.size()), nullptr);
  }
  if (highlighted) DrawFocusRect(dc, &item);
  SelectObject(dc, oldFont);
}

void ComboBox::Paint(HDC dc) {
  RECT c;
  GetClientRect(hwnd_, &c);
  bool enabled = IsWindowEnabled(hwnd_) != FALSE;
  HWND parent = GetParent(hwnd_);
  UINT colorMsg = !enabled ? WM_CTLCOLORSTATIC : edit_ ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX;
  WPARAM wp = reinterpret_cast<WPARAM>(dc);
  LPARAM lp = reinterpret_cast<LPARAM>(hwnd_);
  auto brush = reinterpret_cast<HBRUSH>(parent ? SendMessageA(parent, colorMsg, wp, lp)
                                                 : DefWindowProcA(hwnd_, colorMsg, wp, lp));
  if (Gone()) return;
  if (!brush) brush = GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_3DFACE);
  RECT frame{0, 0, c.right, DropsDown() ? c.bottom : WindowHeight()};
  RECT field = FieldRect();
  RECT inside = frame;
  InflateRect(&inside, -kFrame, -kFrame);
  int saved = SaveDC(dc);
  if (edit_) {
    RECT e;
    GetWindowRect(edit_, &e);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&e), 2);
    ExcludeClipRect(dc, e.left, e.top, e.right, e.bottom);
  }
  FillRect(dc, &inside, brush);
  RestoreDC(dc, saved);
  DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
  if (!edit_) PaintField(dc, field);
  if (DropsDown()) {
    RECT button = ButtonRect();
    UINT state = DFCS_SCROLLCOMBOBOX | (buttonPushed_ ? DFCS_PUSHED | DFCS_FLAT : 0) | (enabled ? 0 : DFCS_INACTIVE);
    DrawFrameControl(dc, &button, DFC_SCROLL, state);
  }
}

// ---- Messages ----

LRESULT ComboBox::Forward(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND parent = GetParent(hwnd_);
  if (!parent) return DefWindowProcA(hwnd_, msg, wParam, lParam);
  UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd_));
  switch (msg) {
    case WM_MEASUREITEM: {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      m->CtlType = ODT_COMBOBOX;
      m->CtlID = id;
      return SendMessageA(parent, msg, id, lParam);
    }
    case WM_DRAWITEM:
      Relabel(reinterpret_cast<DRAWITEMSTRUCT*>(lParam), id, hwnd_);
      return SendMessageA(parent, msg, id, lParam);
    case WM_DELETEITEM:
      Relabel(reinterpret_cast<DELETEITEMSTRUCT*>(lParam), id, hwnd_);
      return SendMessageA(parent, msg, id, lParam);
    case WM_COMPAREITEM:
      Relabel(reinterpret_cast<COMPAREITEMSTRUCT*>(lParam), id, hwnd_);
      return SendMessageA(parent, msg, id, lParam);
  }
  return SendMessageA(parent, msg, wParam, lParam);
}

LRESULT ComboBox::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: {
      // The scroll bars asked for are the list's; the combo box itself has none.
      LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE);
      listBars_ = static_cast<DWORD>(style & (WS_VSCROLL | WS_HSCROLL));
      SetWindowLongPtrA(hwnd_, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VSCROLL | WS_HSCROLL));
      // Cursors cannot be made while the library loads, so the class gets its arrow here.
      if (!GetClassLongPtrA(hwnd_, GCLP_HCURSOR))
        SetClassLongPtrA(hwnd_, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)));
      return DefWindowProcA(hwnd_, msg, wParam, lParam);
    }
    case WM_CREATE: {
      Create(*reinterpret_cast<CREATESTRUCTA*>(lParam));
      if (!list_ || (HasEdit() && !edit_)) return -1;
      FitHeight();
      return 0;
    }
    case WM_DESTROY:
      if (dropped_) {
        dropped_ = false;
        if (GetCapture() == hwnd_) ReleaseCapture();
      }
      if (DropsDown() && list_) DestroyWindow(list_);
      return 0;
    case WM_WINDOWPOSCHANGING: {
      // The height asked for is the dropped list's; the window keeps the field's.
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      if (wp && DropsDown() && !sizing_ && !(wp->flags & SWP_NOSIZE)) {
        if (wp->cy != WindowHeight()) listHeight_ = wp->cy;
        wp->cy = WindowHeight();
      }
      return DefWindowProcA(hwnd_, msg, wParam, lParam);
    }
    case WM_SIZE:
      Layout();
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      if (dc) Paint(dc);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_SETFONT: {
      font_ = reinterpret_cast<HFONT>(wParam);
      if (edit_) SendMessageA(edit_, WM_SETFONT, wParam, FALSE);
      SendMessageA(list_, WM_SETFONT, wParam, FALSE);
      MeasureField();
      FitHeight();
      if (LOWORD(lParam)) InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_ENABLE:
      if (edit_) EnableWindow(edit_, static_cast<BOOL>(wParam));
      if (!wParam) CloseUp(false);
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_SETTEXT: {
      auto text = reinterpret_cast<LPCSTR>(lParam);
      if (edit_) {
        SetEditText(text ? text : "");
        return TRUE;
      }
      int found = static_cast<int>(List(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam));
      if (found < 0) return CB_ERR;
      Select(found, false);
      return TRUE;
    }
    case WM_GETTEXT: {
      if (edit_) return SendMessageA(edit_, msg, wParam, lParam);
      auto* out = reinterpret_cast<char*>(lParam);
      if (!out || wParam == 0) return 0;
      std::string s = CurSel() >= 0 ? ItemText(CurSel()) : std::string();
      size_t n = std::min(s.size(), static_cast<size_t>(wParam) - 1);
      std::memcpy(out, s.data(), n);
      out[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      if (edit_) return SendMessageA(edit_, msg, wParam, lParam);
      return CurSel() >= 0 ? static_cast<LRESULT>(ItemText(CurSel()).size()) : 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      auto* m = reinterpret_cast<const MSG*>(lParam);
      if (dropped_ && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_SETFOCUS:
      Focused(reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_KILLFOCUS:
      Unfocused(reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_KEYDOWN:
      if (OnKey(static_cast<UINT>(wParam), false)) return 0;
      return DefWindowProcA(hwnd_, msg, wParam, lParam);
    case WM_SYSKEYDOWN:
      if ((wParam == VK_UP || wParam == VK_DOWN) && IsAltDown(lParam) && OnKey(static_cast<UINT>(wParam), true))
        return 0;
      return DefWindowProcA(hwnd_, msg, wParam, lParam);
    case WM_CHAR:
      if (!edit_) OnChar(static_cast<BYTE>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSEMOVE:
      if (dropped_) TrackMouse(ScreenPoint(hwnd_, lParam));
      return 0;
    case WM_MOUSEWHEEL: {
      if (dropped_) return SendMessageA(list_, msg, wParam, lParam);
      int delta = static_cast<SHORT>(HIWORD(wParam));
      if (delta) OnKey(delta > 0 ? VK_UP : VK_DOWN, false);
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (dropped_ && !keepCapture_ && reinterpret_cast<HWND>(lParam) != hwnd_) CloseUp(false);
      return 0;
    case WM_CANCELMODE:
      CloseUp(false);
      return 0;
    case WM_COMMAND: {
      auto from = reinterpret_cast<HWND>(lParam);
      int code = HIWORD(wParam);
      if (from && from == edit_ && !settingText_) {
        if (code == EN_UPDATE) Notify(CBN_EDITUPDATE);
        if (code == EN_CHANGE) {
          if (dropped_ || !DropsDown()) MatchEditText();
          Notify(CBN_EDITCHANGE);
        }
        if (code == EN_ERRSPACE) Notify(CBN_ERRSPACE);
      } else if (from && from == list_) {
        if (code == LBN_ERRSPACE) Notify(CBN_ERRSPACE);
        // Only the list of a simple combo box takes clicks itself.
        if (code == LBN_SELCHANGE && !DropsDown()) {
          ShowSelection();
          reported_ = CurSel();
          Notify(CBN_SELENDOK);
          Notify(CBN_SELCHANGE);
        }
        if (code == LBN_DBLCLK && !DropsDown()) Notify(CBN_DBLCLK);
      }
      return 0;
    }
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
      return Forward(msg, wParam, lParam);
  }
  if ((msg >= CB_GETEDITSEL && msg <= CB_INITSTORAGE) || msg == CB_GETCOMBOBOXINFO)
    return ComboMessage(msg, wParam, lParam);
  return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

LRESULT ComboBox::ComboMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  int index = static_cast<int>(static_cast<INT_PTR>(wParam));
  switch (msg) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_DELETESTRING: {
      UINT lb = msg == CB_ADDSTRING ? LB_ADDSTRING : msg == CB_INSERTSTRING ? LB_INSERTSTRING : LB_DELETESTRING;
      LRESULT r = List(lb, wParam, lParam);
      reported_ = CurSel();
      if (!edit_) InvalidateRect(hwnd_, nullptr, FALSE);
      return r;
    }
    case CB_RESETCONTENT:
      List(LB_RESETCONTENT);
      reported_ = -1;
      if (edit_) SetEditText("");
      else InvalidateRect(hwnd_, nullptr, FALSE);
      return CB_OKAY;
    case CB_GETCOUNT:
      return Count();
    case CB_GETCURSEL:
      return CurSel();
    case CB_SETCURSEL:
      // An index outside the list clears the selection, and the edit with it.
      if (index < 0 || index >= Count()) {
        Select(-1, false);
        if (edit_) SetEditText("");
        return CB_ERR;
      }
      Select(index, false);
      return index;
    case CB_GETLBTEXT:
      return List(LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return List(LB_GETTEXTLEN, wParam);
    case CB_FINDSTRING:
      return List(LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
      return List(LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
      int found = static_cast<int>(List(LB_FINDSTRING, wParam, lParam));
      if (found < 0) return CB_ERR;
      Select(found, false);
      return found;
    }
    case CB_GETITEMDATA:
      return List(LB_GETITEMDATA, wParam);
    case CB_SETITEMDATA:
      return List(LB_SETITEMDATA, wParam, lParam);
    case CB_SHOWDROPDOWN:
      if (wParam) Drop();
      else CloseUp(false);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return dropped_ ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return CB_ERR;
      GetWindowRect(hwnd_, r);
      if (DropsDown()) r->bottom = r->top + std::max(listHeight_, WindowHeight());
      return TRUE;
    }
    case CB_LIMITTEXT:
      if (edit_) SendMessageA(edit_, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_GETEDITSEL:
      if (!edit_) return CB_ERR;
      return SendMessageA(edit_, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
      if (!edit_) return CB_ERR;
      SendMessageA(edit_, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                   static_cast<SHORT>(HIWORD(lParam)));
      return TRUE;
    case CB_SETITEMHEIGHT: {
      if (index != -1) return List(LB_SETITEMHEIGHT, wParam, lParam);
      int h = LOWORD(lParam);
      if (h <= 0 || h > 255) return CB_ERR;
      itemHeight_ = h;
      fieldHeightSet_ = true;
      MeasureField();
      FitHeight();
      InvalidateRect(hwnd_, nullptr, FALSE);
      return CB_OKAY;
    }
    case CB_GETITEMHEIGHT:
      return index == -1 ? itemHeight_ : List(LB_GETITEMHEIGHT, wParam);
    case CB_SETEXTENDEDUI:
      extendedUI_ = wParam != 0;
      return CB_OKAY;
    case CB_GETEXTENDEDUI:
      return extendedUI_ ? TRUE : FALSE;
    case CB_GETTOPINDEX:
      return List(LB_GETTOPINDEX);
    case CB_SETTOPINDEX:
      return List(LB_SETTOPINDEX, wParam);
    case CB_GETHORIZONTALEXTENT:
      return List(LB_GETHORIZONTALEXTENT);
    case CB_SETHORIZONTALEXTENT:
      return List(LB_SETHORIZONTALEXTENT, wParam);
    case CB_GETDROPPEDWIDTH: {
      RECT wr;
      GetWindowRect(hwnd_, &wr);
      return std::max<int>(droppedWidth_, wr.right - wr.left);
    }
    case CB_SETDROPPEDWIDTH:
      droppedWidth_ = std::max(0, index);
      return ComboMessage(CB_GETDROPPEDWIDTH, 0, 0);
    case CB_INITSTORAGE:
      return List(LB_INITSTORAGE, wParam, lParam);
    case CB_GETCOMBOBOXINFO: {
      auto* info = reinterpret_cast<COMBOBOXINFO*>(lParam);
      if (!info || info->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
      info->rcItem = FieldRect();
      InflateRect(&info->rcItem, -1, -1);
      info->rcButton = ButtonRect();
      info->stateButton = !DropsDown() ? STATE_SYSTEM_INVISIBLE : buttonPushed_ ? STATE_SYSTEM_PRESSED : 0;
      info->hwndCombo = hwnd_;
      info->hwndItem = edit_ ? edit_ : hwnd_;
      info->hwndList = list_;
      return TRUE;
    }
  }
  return CB_ERR;
}

}  // namespace controls

BOOL WINAPI GetComboBoxInfo(HWND hwndCombo, PCOMBOBOXINFO pcbi) {
  return static_cast<BOOL>(SendMessageA(hwndCombo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(pcbi)));
}
