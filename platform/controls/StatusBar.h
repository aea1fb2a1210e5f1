// The status bar control ("msctls_statusbar32"): parts with sunken borders and text,
// a simple mode, a size grip, and placement along the bottom (or top) of its parent.
#pragma once

#include <string>
#include <vector>

#include "controls/statusbarapi.h"

namespace controls {

class StatusBar {
 public:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // Draws one part's border and text as the control does (DrawStatusText).
  static void DrawPartText(HDC dc, const RECT& r, const char* text, UINT type);

  // The classic borders: none at the sides, two pixels above and below the parts, and
  // two between them.
  static constexpr int kBorderX = 0;
  static constexpr int kBorderY = 2;
  static constexpr int kSpacing = 2;

 private:
  struct Part {
    int right = -1;  // client coordinate of the right edge; -1 reaches the right end
    std::string text;
    UINT type = 0;        // SBT_ flags
    ULONG_PTR data = 0;   // owner-drawn parts
    HICON icon = nullptr;
  };

  explicit StatusBar(HWND hwnd);
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

  int DefaultHeight() const;
  void Reposition();
  RECT PartRect(int index) const;
  RECT GripRect() const;  // empty without SBARS_SIZEGRIP
  bool ParentSizable() const;
  void Paint(HDC dc);
  static RECT DrawBorder(HDC dc, const RECT& r, UINT type);  // returns the inside
  static void DrawTexts(HDC dc, RECT inner, const char* text, UINT type);
  void DrawPart(HDC dc, const RECT& r, const Part& part, int index);
  Part* PartAt(WPARAM index);
  void InvalidatePart(WPARAM index);
  LRESULT SetText(WPARAM which, LPARAM text);
  LRESULT GetText(WPARAM which, char* out) const;

  HWND hwnd_;
  std::vector<Part> parts_;
  Part simple_;
  bool simpleMode_ = false;
  HFONT font_ = nullptr;
  HFONT ownFont_ = nullptr;  // the status font of the system, made at creation
  int minHeight_ = 0;
  COLORREF background_ = CLR_DEFAULT;
  bool positioning_ = false;
};

}  // namespace controls
