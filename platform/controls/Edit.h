// The edit control, single- or multi-line: a caret, selection by mouse and keyboard, the
// clipboard, one level of undo, and double-byte characters that are never split.
#pragma once

#include <string>
#include <vector>

#include "win32.h"

namespace controls {

class Edit {
  template <class Control>
  friend LRESULT DispatchToControl(HWND, UINT, WPARAM, LPARAM);

 public:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  // What kind of edit a change is: consecutive typing (or deleting) makes one undo step.
  enum class Kind { Typing, Deleting, Other, NoUndo };

  explicit Edit(HWND hwnd) : hwnd_(hwnd) {}
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

  LONG_PTR Style() const;
  size_t SelStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  size_t SelEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }

  // A line as shown: the bytes [start, end), then its break (if any) up to next.
  struct Line {
    size_t start;
    size_t end;
    size_t next;
    int width;
  };

  bool Multiline() const { return (Style() & ES_MULTILINE) != 0; }
  bool Wraps() const { return Multiline() && !(Style() & (ES_AUTOHSCROLL | WS_HSCROLL)); }

  // Character boundaries, their x positions within their lines, and the lines, measured
  // again when text, font or width change. A line break counts as one character.
  void Layout();
  std::vector<Line> Lines(const std::string& text, const std::vector<size_t>& bounds,
                          const std::vector<int>& widths) const;
  void Measure(const std::string& text, std::vector<size_t>& bounds, std::vector<int>& widths) const;
  size_t BreakAt(const std::string& text, size_t pos) const;  // the length of a line break there
  size_t Index(size_t pos) const;  // of the boundary at or before a byte position
  size_t Snap(size_t pos) const { return bounds_[Index(pos)]; }
  size_t Next(size_t pos) const;
  size_t Prev(size_t pos) const;
  size_t WordLeft(size_t pos) const;
  size_t WordRight(size_t pos) const;
  bool IsSpaceAt(size_t index) const;
  size_t LineOf(size_t pos) const;
  int MaxLineWidth() const;
  // Whether text would fit without scrolling, for controls that do not scroll.
  bool Fits(const std::string& text) const;

  RECT FormatRect() const;
  int VisibleLines() const;
  int OriginX(size_t line) const;  // client x of the line's first boundary
  int XOf(size_t pos) const { return OriginX(LineOf(pos)) + xs_[Index(pos)]; }
  int YOf(size_t line) const;
  size_t PosInLine(size_t line, int x) const;
  size_t PosFromPoint(int x, int y) const;
  void ScrollToCaret();
  bool ScrollLines(int lines);
  bool ScrollPixels(int dx);
  void UpdateScrollBars();
  // WM_VSCROLL and WM_HSCROLL: what a scroll bar asks for.
  int VerticalScroll(UINT code);
  void HorizontalScroll(UINT code);
  void PlaceCaret();

  void MoveTo(size_t pos, bool extend);
  void SelectWordAt(size_t pos);
  // Replaces [from, to) with `insert`, cut to the limit and, without ES_AUTOHSCROLL, to
  // the width; tells the parent. False when nothing changed.
  bool Replace(size_t from, size_t to, std::string insert, Kind kind);
  void Type(const std::string& chars);
  void SetText(const char* text);
  void Undo();
  void Copy();
  void Paste();
  std::string Converted(std::string s) const;  // ES_UPPERCASE, ES_LOWERCASE

  void Notify(UINT code);
  void Redraw();
  void Paint(HDC dc);

  HWND hwnd_;
  std::string text_;
  size_t caret_ = 0;   // byte offsets, always on character boundaries
  size_t anchor_ = 0;  // the other end of the selection
  std::vector<size_t> bounds_{0};
  std::vector<int> xs_{0};      // of each boundary, from the start of its line
  std::vector<int> widths_;     // of each character
  std::vector<Line> lines_{Line{0, 0, 0, 0}};
  int scroll_ = 0;     // pixels of text scrolled out at the left
  size_t firstLine_ = 0;
  int goalX_ = -1;     // where Up and Down aim, kept while they repeat
  size_t limit_ = 32767;
  bool modified_ = false;
  char passwordChar_ = 0;
  std::string undoText_;
  size_t undoCaret_ = 0;
  size_t undoAnchor_ = 0;
  bool canUndo_ = false;
  Kind run_ = Kind::Other;  // the kind of the last edit, while the caret stayed put
  size_t runEnd_ = 0;
  unsigned char lead_ = 0;  // a lead byte waiting for its trail byte
  HFONT font_ = nullptr;
  int lineHeight_ = 0;
  int leftMargin_ = 1;
  int rightMargin_ = 1;
  bool focused_ = false;
  bool tracking_ = false;
  int depth_ = 0;
  bool dead_ = false;
};

}  // namespace controls
