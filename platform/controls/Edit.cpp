#include "controls/Edit.h"

#include <algorithm>
#include <cstring>

#include "base/mbstring.h"
#include "user/UserInternal.h"

namespace controls {
namespace {

const size_t kMaxLimit = 0x7FFFFFFE;

ATOM Register() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS | CS_PARENTDC;
  wc.lpfnWndProc = Edit::Proc;
  wc.cbWndExtra = sizeof(void*);
  wc.lpszClassName = "EDIT";
  return user::RegisterSystemClass(wc);
}

[[maybe_unused]] const ATOM g_class = Register();

// A memory device context with a font selected, for measuring.
class MeasureDC {
 public:
  explicit MeasureDC(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
    old_ = SelectObject(dc_, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  }
  ~MeasureDC() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  MeasureDC(const MeasureDC&) = delete;
  MeasureDC& operator=(const MeasureDC&) = delete;
  int Width(const char* s, size_t n) const {
    SIZE sz{};
    GetTextExtentPoint32A(dc_, s, static_cast<int>(n), &sz);
    return sz.cx;
  }
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }

}  // namespace

LRESULT CALLBACK Edit::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<Edit*>(GetWindowLongPtrA(hwnd, 0));
  if (!self) {
    if (msg != WM_NCCREATE) return DefWindowProcA(hwnd, msg, wParam, lParam);
    self = new Edit(hwnd);
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(self));
  }
  ++self->depth_;
  LRESULT r = self->Handle(msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    self->dead_ = true;
    SetWindowLongPtrA(hwnd, 0, 0);
  }
  // Deleted only once no call on it is left, as a notification may destroy it.
  if (--self->depth_ == 0 && self->dead_) delete self;
  return r;
}

LONG_PTR Edit::Style() const { return GetWindowLongPtrA(hwnd_, GWL_STYLE); }

void Edit::Layout() {
  MeasureDC dc(font_);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc.Get(), &tm);
  lineHeight_ = tm.tmHeight;
  bounds_.assign(1, 0);
  xs_.assign(1, 0);
  const char* p = text_.data();
  const char* end = p + text_.size();
  int star = passwordChar_ ? dc.Width(&passwordChar_, 1) : 0;
  int x = 0;
  while (p < end) {
    size_t n = mbcs::CharLength(p, end);
    x += passwordChar_ ? star : dc.Width(p, n);
    p += n;
    bounds_.push_back(static_cast<size_t>(p - text_.data()));
    xs_.push_back(x);
  }
}

int Edit::MeasureWidth(const std::string& text) const {
  MeasureDC dc(font_);
  if (!passwordChar_) {
    int x = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
      size_t n = mbcs::CharLength(p, end);
      x += dc.Width(p, n);
      p += n;
    }
    return x;
  }
  int count = 0;
  for (const char* p = text.data(); p < text.data() + text.size(); p += mbcs::CharLength(p, text.data() + text.size()))
    ++count;
  return count * dc.Width(&passwordChar_, 1);
}

size_t Edit::Index(size_t pos) const {
  auto it = std::upper_bound(bounds_.begin(), bounds_.end(), pos);
  return static_cast<size_t>(it - bounds_.begin()) - 1;
}

size_t Edit::Next(size_t pos) const {
  size_t i = Index(pos);
  return i + 1 < bounds_.size() ? bounds_[i + 1] : bounds_[i];
}

size_t Edit::Prev(size_t pos) const {
  size_t i = Index(pos);
  if (bounds_[i] < pos) return bounds_[i];
  return i > 0 ? bounds_[i - 1] : 0;
}

bool Edit::IsSpaceAt(size_t index) const {
  return index + 1 < bounds_.size() && bounds_[index + 1] - bounds_[index] == 1 &&
         IsBlank(static_cast<unsigned char>(text_[bounds_[index]]));
}

// Words are separated by blanks, as the default word-break rule has them.
size_t Edit::WordLeft(size_t pos) const {
  size_t i = Index(pos);
  while (i > 0 && IsSpaceAt(i - 1)) --i;
  while (i > 0 && !IsSpaceAt(i - 1)) --i;
  return bounds_[i];
}

size_t Edit::WordRight(size_t pos) const {
  size_t i = Index(pos), n = bounds_.size() - 1;
  while (i < n && !IsSpaceAt(i)) ++i;
  while (i < n && IsSpaceAt(i)) ++i;
  return bounds_[i];
}

RECT Edit::FormatRect() const {
  RECT rc;
  GetClientRect(hwnd_, &rc);
  rc.left += leftMargin_;
  rc.right -= rightMargin_;
  if (rc.bottom - rc.top > lineHeight_ + 1) rc.top += 1;
  rc.bottom = std::min<LONG>(rc.bottom, rc.top + lineHeight_);
  if (rc.right < rc.left) rc.right = rc.left;
  return rc;
}

int Edit::OriginX() const {
  RECT f = FormatRect();
  int width = f.right - f.left;
  int align = 0;
  if (TextWidth() < width) {
    if ((Style() & ES_RIGHT) && !(Style() & ES_CENTER)) align = width - TextWidth() - 1;
    else if (Style() & ES_CENTER) align = (width - TextWidth()) / 2;
  }
  return f.left + align - scroll_;
}

size_t Edit::PosFromX(int x) const {
  int rel = x - OriginX();
  for (size_t i = 0; i + 1 < xs_.size(); ++i)
    if (rel < (xs_[i] + xs_[i + 1] + 1) / 2) return bounds_[i];
  return bounds_.back();
}

void Edit::ScrollToCaret() {
  if (!(Style() & ES_AUTOHSCROLL)) {
    scroll_ = 0;
    return;
  }
  RECT f = FormatRect();
  int width = std::max<int>(1, f.right - f.left);
  int x = xs_[Index(caret_)];
  if (x < scroll_) scroll_ = std::max(0, x - width / 4);
  else if (x >= scroll_ + width) scroll_ = x - width + 1 + width / 4;
  // Keep no more blank space at the right than the caret needs.
  scroll_ = std::clamp(scroll_, 0, std::max(0, TextWidth() - width + 1));
}

void Edit::PlaceCaret() {
  if (!focused_) return;
  RECT f = FormatRect();
  SetCaretPos(XOf(caret_), f.top);
}

void Edit::Notify(UINT code) {
  HWND parent = GetParent(hwnd_);
  if (parent)
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), code), reinterpret_cast<LPARAM>(hwnd_));
}

void Edit::Redraw() {
  if (!IsWindowVisible(hwnd_)) return;
  HDC dc = GetDC(hwnd_);
  if (!dc) return;
  Paint(dc);
  ReleaseDC(hwnd_, dc);
}

void Edit::Paint(HDC dc) {
  if (focused_) HideCaret(hwnd_);
  RECT rc;
  GetClientRect(hwnd_, &rc);
  int saved = SaveDC(dc);
  SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(SYSTEM_FONT));
  bool enabled = IsWindowEnabled(hwnd_) != 0;
  // Read-only and disabled edits are coloured as static text.
  UINT ask = (!enabled || (Style() & ES_READONLY)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  HWND parent = GetParent(hwnd_);
  HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessageA(parent, ask, reinterpret_cast<WPARAM>(dc),
                                                                reinterpret_cast<LPARAM>(hwnd_)))
                        : nullptr;
  if (!brush) {
    brush = GetSysColorBrush(ask == WM_CTLCOLOREDIT ? COLOR_WINDOW : COLOR_BTNFACE);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  }
  FillRect(dc, &rc, brush);
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(dc, TRANSPARENT);
  RECT f = FormatRect();
  IntersectClipRect(dc, f.left, f.top, f.right, f.bottom);
  std::string shown = passwordChar_ ? std::string(bounds_.size() - 1, passwordChar_) : text_;
  auto shownOffset = [&](size_t index) { return passwordChar_ ? index : bounds_[index]; };
  int x0 = OriginX();
  TextOutA(dc, x0, f.top, shown.c_str(), static_cast<int>(shown.size()));
  bool showSel = focused_ || (Style() & ES_NOHIDESEL);
  if (showSel && SelStart() != SelEnd()) {
    size_t a = Index(SelStart()), b = Index(SelEnd());
    RECT sel{x0 + xs_[a], f.top, x0 + xs_[b], f.bottom};
    FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
    IntersectClipRect(dc, sel.left, sel.top, sel.right, sel.bottom);
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    size_t from = shownOffset(a), to = shownOffset(b);
    TextOutA(dc, sel.left, f.top, shown.c_str() + from, static_cast<int>(to - from));
  }
  RestoreDC(dc, saved);
  if (focused_) ShowCaret(hwnd_);
}

void Edit::MoveTo(size_t pos, bool extend) {
  caret_ = Snap(std::min(pos, text_.size()));
  if (!extend) anchor_ = caret_;
  run_ = Kind::Other;
  ScrollToCaret();
  Redraw();
  PlaceCaret();
}

void Edit::SelectWordAt(size_t pos) {
  size_t i = Index(pos), n = bounds_.size() - 1;
  if (i == n && i > 0) --i;
  bool space = IsSpaceAt(i);
  size_t begin = i, end = i;
  while (begin > 0 && IsSpaceAt(begin - 1) == space) --begin;
  while (end < n && IsSpaceAt(end) == space) ++end;
  // A word comes with the blanks after it.
  if (!space)
    while (end < n && IsSpaceAt(end)) ++end;
  anchor_ = bounds_[begin];
  caret_ = bounds_[end];
  run_ = Kind::Other;
  ScrollToCaret();
  Redraw();
  PlaceCaret();
}

std::string Edit::Converted(std::string s) const {
  if (Style() & ES_UPPERCASE) CharUpperA(s.data());
  else if (Style() & ES_LOWERCASE) CharLowerA(s.data());
  return s;
}

bool Edit::Replace(size_t from, size_t to, std::string insert, Kind kind) {
  HWND hwnd = hwnd_;
  bool full = false;
  size_t room = limit_ > text_.size() - (to - from) ? limit_ - (text_.size() - (to - from)) : 0;
  if (insert.size() > room) {
    // Cut at a character boundary.
    size_t keep = 0;
    const char* p = insert.data();
    const char* end = p + insert.size();
    while (p < end) {
      size_t n = mbcs::CharLength(p, end);
      if (keep + n > room) break;
      keep += n;
      p += n;
    }
    insert.resize(keep);
    full = true;
  }
  if (!(Style() & ES_AUTOHSCROLL) && !insert.empty()) {
    RECT f = FormatRect();
    while (!insert.empty()) {
      std::string candidate = text_.substr(0, from) + insert + text_.substr(to);
      if (MeasureWidth(candidate) < f.right - f.left) break;
      size_t last = 0;
      for (size_t k = 0; k < insert.size(); k += mbcs::CharLength(insert.data() + k, insert.data() + insert.size()))
        last = k;
      insert.resize(last);
      full = true;
    }
  }
  if (insert.empty() && from == to) {
    if (full) Notify(EN_MAXTEXT);
    return false;
  }
  // Typing on, or deleting on, from where the last such edit left the caret.
  bool continues = canUndo_ && kind == run_ && caret_ == anchor_ &&
                   ((kind == Kind::Typing && from == to && from == runEnd_) ||
                    (kind == Kind::Deleting && (to == runEnd_ || from == runEnd_)));
  if (kind == Kind::NoUndo) {
    canUndo_ = false;
  } else if (!continues) {
    undoText_ = text_;
    undoCaret_ = caret_;
    undoAnchor_ = anchor_;
    canUndo_ = true;
  }
  text_.replace(from, to - from, insert);
  caret_ = anchor_ = from + insert.size();
  run_ = kind;
  runEnd_ = caret_;
  modified_ = true;
  Layout();
  ScrollToCaret();
  DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str()));
  Notify(EN_UPDATE);
  if (!IsWindow(hwnd)) return true;
  Redraw();
  PlaceCaret();
  Notify(EN_CHANGE);
  if (full && IsWindow(hwnd)) Notify(EN_MAXTEXT);
  return true;
}

void Edit::Type(const std::string& chars) {
  if (Style() & ES_READONLY) {
    MessageBeep(0);
    return;
  }
  if (Style() & ES_NUMBER) {
    for (char c : chars)
      if (c < '0' || c > '9') {
        MessageBeep(0);
        return;
      }
  }
  Replace(SelStart(), SelEnd(), Converted(chars), Kind::Typing);
}

void Edit::SetText(const char* text) {
  HWND hwnd = hwnd_;
  text_ = Converted(text ? text : "");
  caret_ = anchor_ = 0;
  scroll_ = 0;
  canUndo_ = false;
  modified_ = false;
  run_ = Kind::Other;
  lead_ = 0;
  Layout();
  DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str()));
  Notify(EN_UPDATE);
  if (!IsWindow(hwnd)) return;
  Redraw();
  PlaceCaret();
  Notify(EN_CHANGE);
}

void Edit::Undo() {
  HWND hwnd = hwnd_;
  if (!canUndo_) return;
  // Undoing twice gives the edit back.
  std::swap(text_, undoText_);
  size_t c = caret_, a = anchor_;
  caret_ = std::min(undoCaret_, text_.size());
  anchor_ = std::min(undoAnchor_, text_.size());
  undoCaret_ = c;
  undoAnchor_ = a;
  run_ = Kind::Other;
  modified_ = true;
  Layout();
  caret_ = Snap(caret_);
  anchor_ = Snap(anchor_);
  ScrollToCaret();
  DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str()));
  Notify(EN_UPDATE);
  if (!IsWindow(hwnd)) return;
  Redraw();
  PlaceCaret();
  Notify(EN_CHANGE);
}

void Edit::Copy() {
  if (SelStart() == SelEnd() || passwordChar_) return;
  std::string sel = text_.substr(SelStart(), SelEnd() - SelStart());
  if (!OpenClipboard(hwnd_)) return;
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sel.size() + 1);
  if (h) {
    std::memcpy(GlobalLock(h), sel.c_str(), sel.size() + 1);
    GlobalUnlock(h);
    SetClipboardData(CF_TEXT, h);
  }
  CloseClipboard();
}

void Edit::Paste() {
  if (Style() & ES_READONLY) {
    MessageBeep(0);
    return;
  }
  std::string text;
  if (!OpenClipboard(hwnd_)) return;
  HANDLE h = GetClipboardData(CF_TEXT);
  if (const char* p = h ? static_cast<const char*>(GlobalLock(h)) : nullptr) {
    text.assign(p, strnlen(p, GlobalSize(h)));
    GlobalUnlock(h);
  }
  CloseClipboard();
  // One line only: what follows the first line break is left out.
  size_t br = text.find_first_of("\r\n");
  if (br != std::string::npos) text.resize(br);
  if (text.empty()) return;
  Replace(SelStart(), SelEnd(), Converted(text), Kind::Other);
}

LRESULT Edit::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = hwnd_;
  switch (msg) {
    case WM_NCCREATE: {
      if (GetClassLongPtrA(hwnd, GCLP_WNDPROC) == reinterpret_cast<ULONG_PTR>(Proc) &&
          !GetClassLongPtrA(hwnd, GCLP_HCURSOR))
        SetClassLongPtrA(hwnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_IBEAM)));
      // A bordered edit is drawn sunken.
      LONG_PTR style = Style();
      if (style & WS_BORDER) {
        SetWindowLongPtrA(hwnd, GWL_STYLE, style & ~WS_BORDER);
        SetWindowLongPtrA(hwnd, GWL_EXSTYLE, GetWindowLongPtrA(hwnd, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
      }
      if (style & ES_PASSWORD) passwordChar_ = '*';
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      text_ = Converted(cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : "");
      Layout();
      DefWindowProcA(hwnd, msg, wParam, lParam);
      DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str()));
      return TRUE;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SIZE:
      ScrollToCaret();
      InvalidateRect(hwnd, nullptr, FALSE);
      PlaceCaret();
      return 0;
    case WM_SETTEXT:
      SetText(reinterpret_cast<LPCSTR>(lParam));
      return TRUE;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      Layout();
      ScrollToCaret();
      if (focused_) {
        CreateCaret(hwnd, nullptr, 1, lineHeight_);
        PlaceCaret();
        ShowCaret(hwnd);
      }
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_ENABLE:
    case WM_STYLECHANGED:
      InvalidateRect(hwnd, nullptr, TRUE);
      break;
    case WM_SETFOCUS:
      focused_ = true;
      CreateCaret(hwnd, nullptr, 1, lineHeight_);
      PlaceCaret();
      Redraw();
      ShowCaret(hwnd);
      Notify(EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      tracking_ = false;
      DestroyCaret();
      Redraw();
      Notify(EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (!IsWindow(hwnd)) return 0;
      SetCapture(hwnd);
      tracking_ = true;
      MoveTo(PosFromX(GET_X_LPARAM(lParam)), (wParam & MK_SHIFT) != 0);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (tracking_ && GetCapture() == hwnd) {
        size_t pos = PosFromX(GET_X_LPARAM(lParam));
        if (pos != caret_) MoveTo(pos, true);
      }
      return 0;
    case WM_LBUTTONUP:
      if (tracking_) {
        tracking_ = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd) tracking_ = false;
      return 0;
    case WM_LBUTTONDBLCLK:
      if (GetFocus() != hwnd) SetFocus(hwnd);
      SelectWordAt(PosFromX(GET_X_LPARAM(lParam)));
      return 0;
    case WM_KEYDOWN: {
      bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
      switch (wParam) {
        case VK_LEFT:
          if (!shift && !ctrl && caret_ != anchor_) MoveTo(SelStart(), false);
          else MoveTo(ctrl ? WordLeft(caret_) : Prev(caret_), shift);
          return 0;
        case VK_RIGHT:
          if (!shift && !ctrl && caret_ != anchor_) MoveTo(SelEnd(), false);
          else MoveTo(ctrl ? WordRight(caret_) : Next(caret_), shift);
          return 0;
        case VK_HOME:
          MoveTo(0, shift);
          return 0;
        case VK_END:
          MoveTo(text_.size(), shift);
          return 0;
        case VK_DELETE:
          if (shift) {
            SendMessageA(hwnd, WM_CUT, 0, 0);
          } else if (Style() & ES_READONLY) {
            MessageBeep(0);
          } else if (caret_ != anchor_) {
            Replace(SelStart(), SelEnd(), std::string(), Kind::Other);
          } else {
            Replace(caret_, Next(caret_), std::string(), Kind::Deleting);
          }
          return 0;
        case VK_INSERT:
          if (ctrl) SendMessageA(hwnd, WM_COPY, 0, 0);
          else if (shift) SendMessageA(hwnd, WM_PASTE, 0, 0);
          return 0;
      }
      break;
    }
    case WM_CHAR: {
      unsigned char c = static_cast<unsigned char>(wParam);
      if (lead_) {
        std::string pair{static_cast<char>(lead_), static_cast<char>(c)};
        lead_ = 0;
        Type(pair);
        return 0;
      }
      if (IsDBCSLeadByte(c)) {
        lead_ = c;
        return 0;
      }
      switch (c) {
        case 0x08:
          if (Style() & ES_READONLY) MessageBeep(0);
          else if (caret_ != anchor_) Replace(SelStart(), SelEnd(), std::string(), Kind::Other);
          else if (caret_ > 0) Replace(Prev(caret_), caret_, std::string(), Kind::Deleting);
          return 0;
        case 0x01:
          anchor_ = 0;
          MoveTo(text_.size(), true);
          return 0;
        case 0x03: SendMessageA(hwnd, WM_COPY, 0, 0); return 0;
        case 0x16: SendMessageA(hwnd, WM_PASTE, 0, 0); return 0;
        case 0x18: SendMessageA(hwnd, WM_CUT, 0, 0); return 0;
        case 0x1A: SendMessageA(hwnd, WM_UNDO, 0, 0); return 0;
      }
      if (c < 0x20 || c == 0x7F) return 0;
      Type(std::string(1, static_cast<char>(c)));
      return 0;
    }
    case WM_COPY:
      Copy();
      return 0;
    case WM_CUT:
      if (Style() & ES_READONLY) return 0;
      Copy();
      if (caret_ != anchor_ && !passwordChar_) Replace(SelStart(), SelEnd(), std::string(), Kind::Other);
      return 0;
    case WM_CLEAR:
      if (!(Style() & ES_READONLY) && caret_ != anchor_) Replace(SelStart(), SelEnd(), std::string(), Kind::Other);
      return 0;
    case WM_PASTE:
      Paste();
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      if (!canUndo_) return FALSE;
      Undo();
      return TRUE;
    case EM_CANUNDO:
      return canUndo_;
    case EM_EMPTYUNDOBUFFER:
      canUndo_ = false;
      return 0;
    case EM_GETSEL: {
      DWORD s = static_cast<DWORD>(SelStart()), e = static_cast<DWORD>(SelEnd());
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = s;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = e;
      return (s > 0xFFFF || e > 0xFFFF) ? -1 : MAKELRESULT(s, e);
    }
    case EM_SETSEL: {
      int start = static_cast<int>(wParam), end = static_cast<int>(lParam);
      size_t n = text_.size();
      if (start == -1) {
        anchor_ = caret_;
      } else {
        size_t e = end < 0 ? n : std::min<size_t>(static_cast<size_t>(end), n);
        anchor_ = Snap(std::min<size_t>(static_cast<size_t>(start), n));
        caret_ = Snap(e);
      }
      run_ = Kind::Other;
      ScrollToCaret();
      Redraw();
      PlaceCaret();
      return 0;
    }
    case EM_REPLACESEL: {
      LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
      Replace(SelStart(), SelEnd(), Converted(text ? text : ""), wParam ? Kind::Other : Kind::NoUndo);
      return 0;
    }
    case EM_LIMITTEXT:
      limit_ = wParam ? std::min<size_t>(wParam, kMaxLimit) : kMaxLimit;
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(limit_);
    case EM_GETLINE: {
      char* out = reinterpret_cast<char*>(lParam);
      if (!out) return 0;
      WORD max;
      std::memcpy(&max, out, sizeof max);
      size_t n = std::min<size_t>(max, text_.size());
      std::memcpy(out, text_.data(), n);
      return static_cast<LRESULT>(n);
    }
    case EM_LINELENGTH:
      if (static_cast<int>(wParam) == -1) return static_cast<LRESULT>(text_.size() - (SelEnd() - SelStart()));
      return static_cast<LRESULT>(text_.size());
    case EM_GETLINECOUNT:
      return 1;
    case EM_LINEINDEX:
      return (static_cast<int>(wParam) <= 0) ? 0 : -1;
    case EM_LINEFROMCHAR:
      return 0;
    case EM_GETFIRSTVISIBLELINE: {
      // A single line answers with its first visible character.
      size_t i = 0;
      while (i + 1 < xs_.size() && xs_[i] < scroll_) ++i;
      return static_cast<LRESULT>(bounds_[i]);
    }
    case EM_SETREADONLY: {
      LONG_PTR style = Style();
      SetWindowLongPtrA(hwnd, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case EM_GETMODIFY:
      return modified_;
    case EM_SETMODIFY:
      modified_ = wParam != 0;
      return 0;
    case EM_SETPASSWORDCHAR: {
      passwordChar_ = static_cast<char>(wParam);
      LONG_PTR style = Style();
      SetWindowLongPtrA(hwnd, GWL_STYLE, passwordChar_ ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD));
      Layout();
      ScrollToCaret();
      InvalidateRect(hwnd, nullptr, TRUE);
      PlaceCaret();
      return 0;
    }
    case EM_GETPASSWORDCHAR:
      return static_cast<unsigned char>(passwordChar_);
    case EM_SETMARGINS:
      if (wParam & EC_LEFTMARGIN) leftMargin_ = LOWORD(lParam) == EC_USEFONTINFO ? 1 : LOWORD(lParam);
      if (wParam & EC_RIGHTMARGIN) rightMargin_ = HIWORD(lParam) == EC_USEFONTINFO ? 1 : HIWORD(lParam);
      ScrollToCaret();
      InvalidateRect(hwnd, nullptr, TRUE);
      PlaceCaret();
      return 0;
    case EM_GETMARGINS:
      return MAKELRESULT(leftMargin_, rightMargin_);
    case EM_GETRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = FormatRect();
      return 0;
    case EM_SCROLLCARET:
      ScrollToCaret();
      Redraw();
      PlaceCaret();
      return TRUE;
    case EM_POSFROMCHAR: {
      if (wParam >= text_.size()) return -1;
      return MAKELRESULT(XOf(wParam), FormatRect().top);
    }
    case EM_CHARFROMPOS:
      return MAKELRESULT(PosFromX(GET_X_LPARAM(lParam)), 0);
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace controls
