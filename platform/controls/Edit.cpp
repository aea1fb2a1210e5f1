/*
 * Implements the EDIT control over one multibyte string in which positions are byte offsets.
 * Messages enter through Proc, which passes them to the window's Edit object and its Handle. After
 * creation the text changes through Replace, SetText or Undo; these store the new text, call
 * Layout to rebuild the character boundaries and lines, then redraw and tell the parent. Painting,
 * hit testing and caret movement read those derived tables, so Layout must run first whenever the
 * text, the font or the password character changes.
 */
#include "controls/Edit.h"

#include "controls/ControlDispatch.h"

#include <algorithm>
#include <cstring>

#include "base/mbstring.h"
#include "controls/scrollbarapi.h"
#include "user/UserInternal.h"

namespace controls {
namespace {

const size_t kMaxLimit = 0x7FFFFFFE;

ATOM Register() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS | CS_PARENTDC;
  wc.lpfnWndProc = Edit::Proc;
  // Room for the object pointer that DispatchToControl keeps at offset 0.
  wc.cbWndExtra = sizeof(void*);
  wc.lpszClassName = "EDIT";
  return user::RegisterSystemClass(wc);
}

// The initializer registers the class while the program or library loads, before a window can ask
// for it.
[[maybe_unused]] const ATOM g_class = Register();

// A memory device context with a font selected, for measuring.
class MeasureDC {
 public:
  explicit MeasureDC(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
    old_ = SelectObject(dc_, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  }
  // The old font goes back in first, since the measured font belongs to someone else and must not
  // stay selected in a context that is going away.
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
  return DispatchToControl<Edit>(hwnd, msg, wParam, lParam);
}

LONG_PTR Edit::Style() const { return GetWindowLongPtrA(hwnd_, GWL_STYLE); }

// Gives the length in bytes of the line break at `pos`, or 0 where there is none. "\r\n" counts as
// one break of 2, a lone "\n" as 1, and a lone "\r" is ordinary text. A single-line edit has no
// breaks at all.
size_t Edit::BreakAt(const std::string& text, size_t pos) const {
  if (!Multiline() || pos >= text.size()) return 0;
  if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') return 2;
  return text[pos] == '\n' ? 1 : 0;
}

// Splits the text into characters: bounds gets the byte offset of each one plus the end of the
// text, widths the pixels of each, so bounds is one longer. In a multi-line edit "a\r\nb" gives
// bounds 0, 1, 3, 4 and a width of 0 for the break. With a password character every other
// character is as wide as the star.
void Edit::Measure(const std::string& text, std::vector<size_t>& bounds, std::vector<int>& widths) const {
  MeasureDC dc(font_);
  int star = passwordChar_ ? dc.Width(&passwordChar_, 1) : 0;
  bounds.assign(1, 0);
  widths.clear();
  const char* base = text.data();
  const char* end = base + text.size();
  for (const char* p = base; p < end;) {
    size_t brk = BreakAt(text, static_cast<size_t>(p - base));
    size_t n = brk ? brk : mbcs::CharLength(p, end);
    widths.push_back(brk ? 0 : passwordChar_ ? star : dc.Width(p, n));
    p += n;
    bounds.push_back(static_cast<size_t>(p - base));
  }
}

// Cuts the measured text into lines. Line holds the start, the end of the visible text, the start
// of what follows, and the width; after a break the last two offsets differ by its length, after a
// wrap they are equal. There is at least one line, even for empty text, and other methods index
// lines_ relying on that.
std::vector<Edit::Line> Edit::Lines(const std::string& text, const std::vector<size_t>& bounds,
                                    const std::vector<int>& widths) const {
  if (!Multiline()) {
    int w = 0;
    for (int x : widths) w += x;
    return {Line{0, text.size(), text.size(), w}};
  }
  RECT f = FormatRect();
  // Zero means no wrapping, also while the window still has no width; only line breaks then end a
  // line.
  int avail = Wraps() && f.right > f.left ? f.right - f.left : 0;
  std::vector<Line> lines;
  size_t first = 0;                       // boundary index where the line starts
  size_t blank = std::string::npos;       // where the line may wrap: after its last blank
  int x = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    size_t brk = BreakAt(text, bounds[i]);
    if (brk) {
      lines.push_back(Line{bounds[first], bounds[i], bounds[i + 1], x});
      first = i + 1;
      blank = std::string::npos;
      x = 0;
      continue;
    }
    // Testing i > first leaves at least one character on a line however narrow the window. Take 40
    // pixels and characters of 8: in "ab cde" the "e" would reach 48, so the line is cut after the
    // blank at 24 pixels and "cd" carries 16 over to the next.
    if (avail && i > first && x + widths[i] > avail) {
      // A word goes to the next line whole; one longer than the line is cut.
      size_t cut = blank != std::string::npos && blank > first ? blank : i;
      int kept = 0;
      for (size_t k = first; k < cut; ++k) kept += widths[k];
      lines.push_back(Line{bounds[first], bounds[cut], bounds[cut], kept});
      x -= kept;
      first = cut;
      blank = std::string::npos;
    }
    x += widths[i];
    if (bounds[i + 1] - bounds[i] == 1 && IsBlank(static_cast<unsigned char>(text[bounds[i]]))) blank = i + 1;
  }
  lines.push_back(Line{bounds[first], text.size(), text.size(), x});
  return lines;
}

// Rebuilds all that is derived from the text and font. xs_ holds for each boundary its distance
// from the start of its line.
void Edit::Layout() {
  MeasureDC dc(font_);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc.Get(), &tm);
  lineHeight_ = std::max<int>(1, tm.tmHeight);
  Measure(text_, bounds_, widths_);
  lines_ = Lines(text_, bounds_, widths_);
  xs_.assign(bounds_.size(), 0);
  for (const Line& line : lines_) {
    int x = 0;
    // Where a line wrapped, its end and the next line's start are the same boundary, and the 0
    // written here replaces the width stored for the end. Code that needs the end of a line must
    // take it from line.width.
    xs_[Index(line.start)] = 0;
    for (size_t k = Index(line.start); k < widths_.size() && bounds_[k] < line.end; ++k) {
      x += widths_[k];
      xs_[k + 1] = x;
    }
  }
  // The text may have become shorter than the scroll position; lines_ is not empty, so the
  // subtraction cannot wrap.
  if (firstLine_ >= lines_.size()) firstLine_ = lines_.size() - 1;
}

// Tells whether a text can be shown without scrolling. An edit with the automatic scroll style for
// its direction takes anything; otherwise a trial layout of the candidate text is counted or
// summed, leaving the current layout alone.
bool Edit::Fits(const std::string& text) const {
  std::vector<size_t> bounds;
  std::vector<int> widths;
  if (Multiline()) {
    if (Style() & ES_AUTOVSCROLL) return true;
    Measure(text, bounds, widths);
    return static_cast<int>(Lines(text, bounds, widths).size()) <= VisibleLines();
  }
  if (Style() & ES_AUTOHSCROLL) return true;
  Measure(text, bounds, widths);
  int w = 0;
  for (int x : widths) w += x;
  RECT f = FormatRect();
  // Strictly less, which leaves a pixel for the caret: 100 pixels take text up to 99 wide.
  return w < f.right - f.left;
}

// Finds the character that holds a byte offset. An offset in the middle of a double-byte character
// gives that character, and the end of the text gives the last boundary. As bounds_ starts with 0,
// the result is never negative.
size_t Edit::Index(size_t pos) const {
  auto it = std::upper_bound(bounds_.begin(), bounds_.end(), pos);
  return static_cast<size_t>(it - bounds_.begin()) - 1;
}

size_t Edit::Next(size_t pos) const {
  size_t i = Index(pos);
  return i + 1 < bounds_.size() ? bounds_[i + 1] : bounds_[i];
}

// From inside a character this goes to its own start, from a boundary to the one before, and at
// the start of the text it stays at 0.
size_t Edit::Prev(size_t pos) const {
  size_t i = Index(pos);
  if (bounds_[i] < pos) return bounds_[i];
  return i > 0 ? bounds_[i - 1] : 0;
}

// Blanks and line breaks separate words.
bool Edit::IsSpaceAt(size_t index) const {
  if (index + 1 >= bounds_.size()) return false;
  if (BreakAt(text_, bounds_[index])) return true;
  return bounds_[index + 1] - bounds_[index] == 1 && IsBlank(static_cast<unsigned char>(text_[bounds_[index]]));
}

// Skips blanks first and then the word before them, so the caret lands on the start of a word: in
// "ab  cd" position 4 goes to 0.
size_t Edit::WordLeft(size_t pos) const {
  size_t i = Index(pos);
  while (i > 0 && IsSpaceAt(i - 1)) --i;
  while (i > 0 && !IsSpaceAt(i - 1)) --i;
  return bounds_[i];
}

// The mirror order: the rest of the word, then the blanks after it, so in "ab  cd" position 0 goes
// to 4.
size_t Edit::WordRight(size_t pos) const {
  size_t i = Index(pos), n = bounds_.size() - 1;
  while (i < n && !IsSpaceAt(i)) ++i;
  while (i < n && IsSpaceAt(i)) ++i;
  return bounds_[i];
}

// Looks for the last line that starts at or before `pos`. The boundary shared by two wrapped lines
// thus belongs to the lower one.
size_t Edit::LineOf(size_t pos) const {
  auto it = std::upper_bound(lines_.begin(), lines_.end(), pos,
                             [](size_t p, const Line& line) { return p < line.start; });
  return it == lines_.begin() ? 0 : static_cast<size_t>(it - lines_.begin()) - 1;
}

int Edit::MaxLineWidth() const {
  int w = 0;
  for (const Line& line : lines_) w = std::max(w, line.width);
  return w;
}

// The area text is laid out in: the client area less the margins, never of negative width. A
// single-line edit narrows it to one line of text, moved down a pixel if there is room: 20 pixels
// with a line height of 16 give 1 to 17, while 17 pixels give 0 to 16.
RECT Edit::FormatRect() const {
  RECT rc;
  GetClientRect(hwnd_, &rc);
  rc.left += leftMargin_;
  rc.right -= rightMargin_;
  if (rc.right < rc.left) rc.right = rc.left;
  if (Multiline()) return rc;
  if (rc.bottom - rc.top > lineHeight_ + 1) rc.top += 1;
  rc.bottom = std::min<LONG>(rc.bottom, rc.top + lineHeight_);
  return rc;
}

int Edit::VisibleLines() const {
  if (!Multiline()) return 1;
  RECT f = FormatRect();
  return std::max(1, static_cast<int>(f.bottom - f.top) / std::max(1, lineHeight_));
}

// The client x at which a line begins. Centring wins when both alignment styles are set, and a
// line as wide as the area or wider starts at the left. With 100 pixels for a line of 40, right
// alignment adds 59, one pixel being kept for the caret, and centring adds 30.
int Edit::OriginX(size_t line) const {
  RECT f = FormatRect();
  int width = f.right - f.left;
  int lineWidth = lines_[line].width;
  int align = 0;
  if (lineWidth < width) {
    if ((Style() & ES_RIGHT) && !(Style() & ES_CENTER)) align = width - lineWidth - 1;
    else if (Style() & ES_CENTER) align = (width - lineWidth) / 2;
  }
  return f.left + align - scroll_;
}

int Edit::YOf(size_t line) const {
  return FormatRect().top + (static_cast<int>(line) - static_cast<int>(firstLine_)) * lineHeight_;
}

// Picks the boundary nearest to x by comparing with the middle of each character: one 8 wide at 16
// takes points below 20 as before it. Points past the text give the line's end, ahead of any line
// break.
size_t Edit::PosInLine(size_t line, int x) const {
  const Line& l = lines_[line];
  int rel = x - OriginX(line);
  for (size_t k = Index(l.start); k < widths_.size() && bounds_[k] < l.end; ++k)
    if (rel < xs_[k] + (widths_[k] + 1) / 2) return bounds_[k];
  return l.end;
}

size_t Edit::PosFromPoint(int x, int y) const {
  int row = static_cast<int>(firstLine_);
  if (Multiline()) {
    int top = FormatRect().top;
    // Points above the area round away from it, so a single pixel above already means the previous
    // line. That lets a selection dragged out of the window scroll it.
    row += y >= top ? (y - top) / lineHeight_ : -((top - y + lineHeight_ - 1) / lineHeight_);
  }
  size_t line = static_cast<size_t>(std::clamp(row, 0, static_cast<int>(lines_.size()) - 1));
  return PosInLine(line, x);
}

// Moves the view only as far as needed vertically, but by a quarter of the width more
// horizontally, so that typing at the edge does not scroll on each character.
void Edit::ScrollToCaret() {
  RECT f = FormatRect();
  if (Multiline()) {
    size_t line = LineOf(caret_);
    size_t visible = static_cast<size_t>(VisibleLines());
    if (line < firstLine_) firstLine_ = line;
    else if (line >= firstLine_ + visible) firstLine_ = line - visible + 1;
  }
  if (!(Style() & ES_AUTOHSCROLL) && !(Multiline() && !Wraps())) {
    scroll_ = 0;
    return;
  }
  int width = std::max<int>(1, f.right - f.left);
  int x = xs_[Index(caret_)];
  if (x < scroll_) scroll_ = std::max(0, x - width / 4);
  else if (x >= scroll_ + width) scroll_ = x - width + 1 + width / 4;
  // Keep no more blank space at the right than the caret needs.
  scroll_ = std::clamp(scroll_, 0, std::max(0, MaxLineWidth() - width + 1));
}

bool Edit::ScrollLines(int lines) {
  int last = std::max(0, static_cast<int>(lines_.size()) - VisibleLines());
  size_t first = static_cast<size_t>(std::clamp(static_cast<int>(firstLine_) + lines, 0, last));
  if (first == firstLine_) return false;
  firstLine_ = first;
  Redraw();
  PlaceCaret();
  return true;
}

bool Edit::ScrollPixels(int dx) {
  RECT f = FormatRect();
  int most = std::max(0, MaxLineWidth() - static_cast<int>(f.right - f.left) + 1);
  int to = std::clamp(scroll_ + dx, 0, most);
  if (to == scroll_) return false;
  scroll_ = to;
  Redraw();
  PlaceCaret();
  return true;
}

void Edit::UpdateScrollBars() {
  LONG_PTR style = Style();
  if (!Multiline() || !(style & (WS_VSCROLL | WS_HSCROLL))) return;
  // The bars stay, disabled while there is nothing to scroll, as an edit's do.
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  if (style & WS_VSCROLL) {
    // The range includes its last value, so 50 lines and a page of 10 let the thumb go from 0 to
    // 49 - 10 + 1 = 40, the same limit ScrollLines keeps.
    si.nMax = static_cast<int>(lines_.size()) - 1;
    si.nPage = static_cast<UINT>(VisibleLines());
    si.nPos = static_cast<int>(firstLine_);
    SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
  }
  if (style & WS_HSCROLL) {
    RECT f = FormatRect();
    si.nMax = MaxLineWidth();
    si.nPage = static_cast<UINT>(f.right - f.left);
    si.nPos = scroll_;
    SetScrollInfo(hwnd_, SB_HORZ, &si, TRUE);
  }
}

// Turns a scroll code into a number of lines and returns how many the view really moved, which can
// be fewer than asked. Top and bottom ask for the whole count and leave the limit to ScrollLines.
int Edit::VerticalScroll(UINT code) {
  int visible = VisibleLines(), count = static_cast<int>(lines_.size());
  int by = 0;
  switch (code) {
    case SB_LINEUP: by = -1; break;
    case SB_LINEDOWN: by = 1; break;
    case SB_PAGEUP: by = -visible; break;
    case SB_PAGEDOWN: by = visible; break;
    case SB_TOP: by = -count; break;
    case SB_BOTTOM: by = count; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si{};
      si.cbSize = sizeof(si);
      // The position is read from the bar, as the message has room for only 16 bits of it.
      si.fMask = SIF_TRACKPOS;
      GetScrollInfo(hwnd_, SB_VERT, &si);
      by = si.nTrackPos - static_cast<int>(firstLine_);
      break;
    }
    default: return 0;
  }
  size_t before = firstLine_;
  ScrollLines(by);
  return static_cast<int>(firstLine_) - static_cast<int>(before);
}

void Edit::HorizontalScroll(UINT code) {
  RECT f = FormatRect();
  MeasureDC dc(font_);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc.Get(), &tm);
  int page = f.right - f.left, step = std::max<int>(1, tm.tmAveCharWidth);
  switch (code) {
    case SB_LINELEFT: ScrollPixels(-step); break;
    case SB_LINERIGHT: ScrollPixels(step); break;
    case SB_PAGELEFT: ScrollPixels(-page); break;
    case SB_PAGERIGHT: ScrollPixels(page); break;
    case SB_LEFT: ScrollPixels(-scroll_); break;
    case SB_RIGHT: ScrollPixels(MaxLineWidth()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si{};
      si.cbSize = sizeof(si);
      si.fMask = SIF_TRACKPOS;
      GetScrollInfo(hwnd_, SB_HORZ, &si);
      ScrollPixels(si.nTrackPos - scroll_);
      break;
    }
  }
}

void Edit::PlaceCaret() {
  // The thread has one caret, so an edit without the focus would move another window's.
  if (!focused_) return;
  SetCaretPos(XOf(caret_), YOf(LineOf(caret_)));
}

void Edit::Notify(UINT code) {
  HWND parent = GetParent(hwnd_);
  if (parent)
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), code), reinterpret_cast<LPARAM>(hwnd_));
}

// Draws at once instead of waiting for WM_PAINT, so that typing shows without delay. The scroll
// bars are brought up to date even while the window is hidden.
void Edit::Redraw() {
  UpdateScrollBars();
  if (!IsWindowVisible(hwnd_)) return;
  HDC dc = GetDC(hwnd_);
  if (!dc) return;
  Paint(dc);
  ReleaseDC(hwnd_, dc);
}

// Draws all visible lines in their normal colour, then paints the selected stretch of each over
// it. The caret is hidden meanwhile, since drawing across it would leave traces, and the hide and
// show must stay paired because hiding is counted.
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
  // The parent may set colours in the context and return its own brush; without one the system
  // colours are used.
  HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessageA(parent, ask, reinterpret_cast<WPARAM>(dc),
                                                                reinterpret_cast<LPARAM>(hwnd_)))
                        : nullptr;
  if (!brush) {
    brush = GetSysColorBrush(ask == WM_CTLCOLOREDIT ? COLOR_WINDOW : COLOR_BTNFACE);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  }
  FillRect(dc, &rc, brush);
  // Comes after the parent's answer, so a disabled edit is grey whatever colour the parent chose.
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(dc, TRANSPARENT);
  COLORREF text = GetTextColor(dc);
  RECT f = FormatRect();
  IntersectClipRect(dc, f.left, f.top, f.right, f.bottom);
  bool showSel = (focused_ || (Style() & ES_NOHIDESEL)) && SelStart() != SelEnd();
  // One line more than fits whole, for the part of a line showing at the bottom; the clip cuts it
  // off.
  size_t last = std::min(lines_.size(), firstLine_ + static_cast<size_t>(VisibleLines()) + 1);
  for (size_t i = firstLine_; i < last; ++i) {
    const Line& line = lines_[i];
    int x0 = OriginX(i), y = YOf(i);
    size_t first = Index(line.start), end = Index(line.end);
    // A password shows one star for each character.
    std::string shown = passwordChar_ ? std::string(end - first, passwordChar_)
                                      : text_.substr(line.start, line.end - line.start);
    // Offset of a character within `shown`: stars take one byte each, while real text may have
    // two-byte characters.
    auto offset = [&](size_t index) { return passwordChar_ ? index - first : bounds_[index] - line.start; };
    SetTextColor(dc, text);
    TextOutA(dc, x0, y, shown.c_str(), static_cast<int>(shown.size()));
    size_t a = std::max(SelStart(), line.start), b = std::min(SelEnd(), line.end);
    if (!showSel || a >= b) continue;
    size_t ia = Index(a), ib = Index(b);
    RECT sel{x0 + xs_[ia], y, x0 + xs_[ia] + (xs_[ib] - xs_[ia]), y + lineHeight_};
    // The xs_ entry at the end of a wrapped line belongs to the next line and is 0, so the right
    // edge comes from the width.
    if (ib == end) sel.right = x0 + line.width;
    FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
    int kept = SaveDC(dc);
    IntersectClipRect(dc, sel.left, sel.top, sel.right, sel.bottom);
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    TextOutA(dc, sel.left, y, shown.c_str() + offset(ia), static_cast<int>(offset(ib) - offset(ia)));
    RestoreDC(dc, kept);
  }
  RestoreDC(dc, saved);
  if (focused_) ShowCaret(hwnd_);
}

// Each caret movement by key or mouse passes here. Without `extend` the anchor follows and the
// selection closes. It also ends a run of typing, so later edits get an undo step of their own,
// and forgets the column kept for moving up and down.
void Edit::MoveTo(size_t pos, bool extend) {
  caret_ = Snap(std::min(pos, text_.size()));
  if (!extend) anchor_ = caret_;
  run_ = Kind::Other;
  goalX_ = -1;
  ScrollToCaret();
  Redraw();
  PlaceCaret();
}

void Edit::SelectWordAt(size_t pos) {
  size_t i = Index(pos), n = bounds_.size() - 1;
  // At the end of the text the character before it decides what is selected.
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
  goalX_ = -1;
  ScrollToCaret();
  Redraw();
  PlaceCaret();
}

std::string Edit::Converted(std::string s) const {
  if (Style() & ES_UPPERCASE) CharUpperA(s.data());
  else if (Style() & ES_LOWERCASE) CharLowerA(s.data());
  return s;
}

// The one path for typing, deleting, pasting and replacing: exchanges the bytes from `from` to
// `to` for `insert`, after cutting that to what the limit and the window allow. Returns false if
// nothing was left to do. The parent is told twice, before the new text is drawn and after, and
// may destroy the window each time.
bool Edit::Replace(size_t from, size_t to, std::string insert, Kind kind) {
  HWND hwnd = hwnd_;
  bool full = false;
  // The replaced bytes count as free: a limit of 10, a text of 8 and a selection of 3 leave room
  // for 5. Text already over the limit leaves none.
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
  // A control that does not scroll takes only what it can show.
  while (!insert.empty() && !Fits(text_.substr(0, from) + insert + text_.substr(to))) {
    // The start of the last character has to be found from the front, because a trail byte cannot
    // be told apart when going backwards.
    size_t last = 0;
    for (size_t k = 0; k < insert.size(); k += mbcs::CharLength(insert.data() + k, insert.data() + insert.size()))
      last = k;
    insert.resize(last);
    full = true;
  }
  // Returning here keeps the undo state and the modified flag untouched.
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
    // The whole text before the edit is saved. A continued run keeps its first copy, so typing
    // "abc" into an empty edit is undone in one step.
    undoText_ = text_;
    undoCaret_ = caret_;
    undoAnchor_ = anchor_;
    canUndo_ = true;
  }
  text_.replace(from, to - from, insert);
  caret_ = anchor_ = from + insert.size();
  goalX_ = -1;
  run_ = kind;
  runEnd_ = caret_;
  modified_ = true;
  Layout();
  ScrollToCaret();
  // Hands the text to the default procedure as well, before the parent hears of the change and may
  // ask for it.
  DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str()));
  Notify(EN_UPDATE);
  // The object itself lives until the outermost message call ends, but with its window gone there
  // is nothing left to draw or report.
  if (!IsWindow(hwnd)) return true;
  Redraw();
  PlaceCaret();
  Notify(EN_CHANGE);
  if (full && IsWindow(hwnd)) Notify(EN_MAXTEXT);
  return true;
}

// Takes one character, of one or two bytes. In a number edit any byte outside 0 to 9 turns the
// whole of it away with a beep, which also rules out double-byte characters.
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

// Replaces everything and starts afresh: caret and view at the start, no undo, not modified. Null
// counts as empty text, and the typing limit is not applied here.
void Edit::SetText(const char* text) {
  HWND hwnd = hwnd_;
  text_ = Converted(text ? text : "");
  caret_ = anchor_ = 0;
  scroll_ = 0;
  firstLine_ = 0;
  canUndo_ = false;
  modified_ = false;
  run_ = Kind::Other;
  // Half of a double-byte character may still be waiting; it must not join onto the new text.
  lead_ = 0;
  Layout();
  DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str()));
  // A multi-line edit keeps quiet about text set this way.
  bool tell = !Multiline();
  if (tell) Notify(EN_UPDATE);
  if (!IsWindow(hwnd)) return;
  Redraw();
  PlaceCaret();
  if (tell) Notify(EN_CHANGE);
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
  // The carets are snapped only after this, when the boundaries fit the text that was brought
  // back.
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
  // A password must not reach the clipboard.
  if (SelStart() == SelEnd() || passwordChar_) return;
  std::string sel = text_.substr(SelStart(), SelEnd() - SelStart());
  if (!OpenClipboard(hwnd_)) return;
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sel.size() + 1);
  if (h) {
    std::memcpy(GlobalLock(h), sel.c_str(), sel.size() + 1);
    GlobalUnlock(h);
    // The block now belongs to the clipboard, so it is not freed here.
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
    // The length is bounded by the block's size, as another program may have left out the ending
    // zero.
    text.assign(p, strnlen(p, GlobalSize(h)));
    GlobalUnlock(h);
  }
  CloseClipboard();
  // One line only: what follows the first line break is left out.
  size_t br = Multiline() ? std::string::npos : text.find_first_of("\r\n");
  if (br != std::string::npos) text.resize(br);
  if (text.empty()) return;
  Replace(SelStart(), SelEnd(), Converted(text), Kind::Other);
}

// Answers the window messages and the EM_ ones. What is not handled, or leaves the switch by
// break, goes on to the default procedure.
LRESULT Edit::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = hwnd_;
  switch (msg) {
    case WM_NCCREATE: {
      // The class registers while the library loads, too early to load a cursor: its first window does.
      if (GetClassLongPtrA(hwnd, GCLP_WNDPROC) == reinterpret_cast<ULONG_PTR>(Proc) &&
          !GetClassLongPtrA(hwnd, GCLP_HCURSOR))
        SetClassLongPtrA(hwnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_IBEAM)));
      // A bordered edit is drawn sunken.
      LONG_PTR style = Style();
      if (style & WS_BORDER) {
        SetWindowLongPtrA(hwnd, GWL_STYLE, style & ~WS_BORDER);
        SetWindowLongPtrA(hwnd, GWL_EXSTYLE, GetWindowLongPtrA(hwnd, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
      }
      if ((style & ES_PASSWORD) && !(style & ES_MULTILINE)) passwordChar_ = '*';
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      // A name can also be a resource ordinal in place of a pointer; that gives an empty edit.
      text_ = Converted(cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : "");
      Layout();
      DefWindowProcA(hwnd, msg, wParam, lParam);
      // Stored again after WM_NCCREATE, which kept the name as passed in, before any change of
      // case.
      DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str()));
      return TRUE;
    }
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      if (!Multiline()) return code;
      // A multi-line edit takes every key but those that leave it: Tab, Esc, and Enter
      // unless it wants returns.
      auto* m = reinterpret_cast<const MSG*>(lParam);
      if (m && m->message == WM_KEYDOWN &&
          (m->wParam == VK_TAB || m->wParam == VK_ESCAPE || (m->wParam == VK_RETURN && !(Style() & ES_WANTRETURN))))
        return code;
      return code | DLGC_WANTALLKEYS;
    }
    case WM_ERASEBKGND:
      // Claims the background as done, since Paint fills it; erasing first would flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SIZE:
      // A new width can move the wrapping points, so the lines are rebuilt before the caret is
      // sought.
      Layout();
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
        // The caret's height follows the font, so a new one replaces it; it starts hidden and is
        // shown once placed.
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
      // Paint hides and shows in balance, so this call is what makes the new caret visible.
      ShowCaret(hwnd);
      Notify(EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // Cleared before the redraw, so that Paint leaves the destroyed caret alone and drops the
      // highlight unless ES_NOHIDESEL is set.
      focused_ = false;
      tracking_ = false;
      DestroyCaret();
      Redraw();
      Notify(EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // Taking the focus notifies the parent, which may destroy the edit.
      if (!IsWindow(hwnd)) return 0;
      SetCapture(hwnd);
      tracking_ = true;
      MoveTo(PosFromPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), (wParam & MK_SHIFT) != 0);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (tracking_ && GetCapture() == hwnd) {
        size_t pos = PosFromPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // Skips the redraw while the pointer stays over the same character.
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
      SelectWordAt(PosFromPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 0;
    case WM_KEYDOWN: {
      bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
      switch (wParam) {
        case VK_LEFT:
          // A plain arrow with a selection only closes it at that side; the caret does not move
          // on.
          if (!shift && !ctrl && caret_ != anchor_) MoveTo(SelStart(), false);
          else MoveTo(ctrl ? WordLeft(caret_) : Prev(caret_), shift);
          return 0;
        case VK_RIGHT:
          if (!shift && !ctrl && caret_ != anchor_) MoveTo(SelEnd(), false);
          else MoveTo(ctrl ? WordRight(caret_) : Next(caret_), shift);
          return 0;
        case VK_HOME:
          MoveTo(Multiline() && !ctrl ? lines_[LineOf(caret_)].start : 0, shift);
          return 0;
        case VK_END:
          MoveTo(Multiline() && !ctrl ? lines_[LineOf(caret_)].end : text_.size(), shift);
          return 0;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT: {
          if (!Multiline()) {
            // A single line has no lines above or below: the arrows move along it.
            if (wParam == VK_UP) MoveTo(Prev(caret_), shift);
            else if (wParam == VK_DOWN) MoveTo(Next(caret_), shift);
            return 0;
          }
          int step = (wParam == VK_PRIOR || wParam == VK_NEXT) ? VisibleLines() : 1;
          if (wParam == VK_UP || wParam == VK_PRIOR) step = -step;
          // The first move up or down fixes the x to aim for, so passing through a short line does
          // not lose the column.
          int goal = goalX_ >= 0 ? goalX_ : XOf(caret_);
          int line = std::clamp(static_cast<int>(LineOf(caret_)) + step, 0, static_cast<int>(lines_.size()) - 1);
          MoveTo(PosInLine(static_cast<size_t>(line), goal), shift);
          // Set after MoveTo, which resets it.
          goalX_ = goal;
          return 0;
        }
        case VK_DELETE:
          if (shift) {
            // Sent as a message rather than called, so that a subclass of the edit sees it too.
            SendMessageA(hwnd, WM_CUT, 0, 0);
          } else if (Style() & ES_READONLY) {
            MessageBeep(0);
          } else if (caret_ != anchor_) {
            Replace(SelStart(), SelEnd(), std::string(), Kind::Other);
          } else {
            // At the end of the text Next returns the caret itself, and Replace then has nothing
            // to do.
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
      // A double-byte character arrives as two messages. The lead byte waits in lead_, and the
      // next byte completes it whatever its value, even one that looks like a control code.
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
        case '\r':
        case '\n':
          if (!Multiline()) return 0;
          if (Style() & ES_READONLY) MessageBeep(0);
          else Replace(SelStart(), SelEnd(), "\r\n", Kind::Typing);
          return 0;
        case 0x08:
          if (Style() & ES_READONLY) MessageBeep(0);
          else if (caret_ != anchor_) Replace(SelStart(), SelEnd(), std::string(), Kind::Other);
          else if (caret_ > 0) Replace(Prev(caret_), caret_, std::string(), Kind::Deleting);
          return 0;
        case 0x01:
          // Ctrl+A: with the anchor at 0, moving to the end with `extend` selects everything.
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
      // A password is not copied, so it is not removed either.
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
      // The result holds 16 bits for each end, so larger offsets give -1; the pointers still
      // receive them in full.
      return (s > 0xFFFF || e > 0xFFFF) ? -1 : MAKELRESULT(s, e);
    }
    case EM_SETSEL: {
      int start = static_cast<int>(wParam), end = static_cast<int>(lParam);
      size_t n = text_.size();
      // A start of -1 drops the selection at the caret. Otherwise a negative end means the end of
      // the text, so 0 and -1 select all; a start beyond the end is allowed and leaves the caret
      // at the front.
      if (start == -1) {
        anchor_ = caret_;
      } else {
        size_t e = end < 0 ? n : std::min<size_t>(static_cast<size_t>(end), n);
        anchor_ = Snap(std::min<size_t>(static_cast<size_t>(start), n));
        caret_ = Snap(e);
      }
      run_ = Kind::Other;
      goalX_ = -1;
      ScrollToCaret();
      Redraw();
      PlaceCaret();
      return 0;
    }
    case EM_REPLACESEL: {
      LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
      // Without the wParam flag the edit cannot be undone, and what could be undone before is lost
      // too.
      Replace(SelStart(), SelEnd(), Converted(text ? text : ""), wParam ? Kind::Other : Kind::NoUndo);
      return 0;
    }
    case EM_LIMITTEXT:
      // Zero asks for the largest limit.
      limit_ = wParam ? std::min<size_t>(wParam, kMaxLimit) : kMaxLimit;
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(limit_);
    case EM_GETLINE: {
      char* out = reinterpret_cast<char*>(lParam);
      if (!out) return 0;
      size_t index = Multiline() ? wParam : 0;
      if (index >= lines_.size()) return 0;
      WORD max;
      // The caller puts the buffer's size in its first two bytes, which must be read before the
      // text overwrites them. The line is copied without an ending zero, so only the returned
      // length tells where it stops.
      std::memcpy(&max, out, sizeof max);
      const Line& line = lines_[index];
      size_t n = std::min<size_t>(max, line.end - line.start);
      std::memcpy(out, text_.data() + line.start, n);
      return static_cast<LRESULT>(n);
    }
    case EM_LINELENGTH: {
      if (static_cast<int>(wParam) == -1) {
        // What is left unselected on the lines the selection touches.
        const Line& first = lines_[LineOf(SelStart())];
        const Line& last = lines_[LineOf(SelEnd())];
        // On one line of 10 bytes with 2 to 5 selected this is 2 + 5 = 7.
        return static_cast<LRESULT>((SelStart() - first.start) + (last.end - std::min(last.end, SelEnd())));
      }
      const Line& line = lines_[LineOf(std::min<size_t>(wParam, text_.size()))];
      return static_cast<LRESULT>(line.end - line.start);
    }
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(lines_.size());
    case EM_LINEINDEX: {
      int line = static_cast<int>(wParam);
      if (line == -1) line = static_cast<int>(LineOf(caret_));
      return line >= 0 && line < static_cast<int>(lines_.size()) ? static_cast<LRESULT>(lines_[line].start) : -1;
    }
    case EM_LINEFROMCHAR:
      return static_cast<LRESULT>(
          LineOf(static_cast<int>(wParam) == -1 ? SelStart() : std::min<size_t>(wParam, text_.size())));
    case EM_GETFIRSTVISIBLELINE: {
      if (Multiline()) return static_cast<LRESULT>(firstLine_);
      // A single line answers with its first visible character.
      size_t i = 0;
      while (i + 1 < xs_.size() && xs_[i] < scroll_) ++i;
      return static_cast<LRESULT>(bounds_[i]);
    }
    case EM_LINESCROLL: {
      if (!Multiline()) return FALSE;
      if (!Wraps() && wParam) {
        MeasureDC dc(font_);
        TEXTMETRICA tm{};
        GetTextMetricsA(dc.Get(), &tm);
        // The caller counts in characters; the average width turns that into pixels.
        ScrollPixels(static_cast<int>(wParam) * tm.tmAveCharWidth);
      }
      ScrollLines(static_cast<int>(lParam));
      return TRUE;
    }
    case EM_SCROLL: {
      if (!Multiline() || wParam > SB_PAGEDOWN) return FALSE;
      // The low word carries the lines really moved, the high word tells that the message was
      // handled.
      return MAKELRESULT(static_cast<WORD>(VerticalScroll(static_cast<UINT>(wParam))), TRUE);
    }
    case WM_VSCROLL:
      if (!Multiline()) break;
      // The parent hears of it before the view moves, and may destroy the window.
      Notify(EN_VSCROLL);
      if (IsWindow(hwnd)) VerticalScroll(LOWORD(wParam));
      return 0;
    case WM_HSCROLL:
      Notify(EN_HSCROLL);
      if (IsWindow(hwnd)) HorizontalScroll(LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      if (!Multiline()) break;
      // Three lines a notch, turning away from the user scrolling up: a delta of 240 gives -6. The
      // parent is told only if the view moved.
      if (ScrollLines(-static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA * 3)) Notify(EN_VSCROLL);
      return 0;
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
      // Stars and real characters differ in width, so the text is measured again; a zero character
      // shows it plainly.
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
      // The end of the text is not a character and gives -1 as well.
      if (wParam >= text_.size()) return -1;
      return MAKELRESULT(XOf(wParam), YOf(LineOf(wParam)));
    }
    case EM_CHARFROMPOS: {
      size_t pos = PosFromPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      // The offset goes in the low word and its line in the high one.
      return MAKELRESULT(pos, LineOf(pos));
    }
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace controls
