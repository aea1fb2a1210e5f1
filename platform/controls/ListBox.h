// The list box control ("LISTBOX"): a column of CP932 strings (or owner-drawn items)
// with single, multiple or extended selection, scroll bars, keyboard and mouse; also
// the list of a combo box ("ComboLBox").
#pragma once

#include <string_view>
#include <vector>

#include "controls/ListItems.h"
#include "controls/listboxapi.h"
#include "user/winuser.h"

namespace controls {

class ListBox {
 public:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  ListBox(HWND hwnd, const CREATESTRUCTA& cs);
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT ListMessage(UINT msg, WPARAM wParam, LPARAM lParam);  // the LB_ messages

  int Count() const { return items_.Count(); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  bool Multi() const { return (style_ & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
  bool OwnerDraw() const { return (style_ & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
  bool IsSelected(int index) const;

  // Items
  LRESULT Insert(int index, base::StringBlock* text, ULONG_PTR data);
  static base::StringBlock* HoldText(base::StringBlock* shared, bool* failed);
  LRESULT Delete(int index);
  void Reset();
  LRESULT Reorder(WPARAM count, const int* order);
  // Nothing selected, item 0 at the top, drawn again.
  void ShowAnewFromTheTop();
  void SendDeleteItem(int index);
  int Find(int start, const char* text, bool exact) const;
  int SortedPosition(const char* text) const;

  // Geometry. A list in columns (LBS_MULTICOLUMN) fills each column top to bottom and
  // scrolls sideways by columns; top_ is then the first item of a column.
  bool MultiColumn() const { return (style_ & LBS_MULTICOLUMN) != 0; }
  int ColumnWidth() const { return columnWidth_ > 0 ? columnWidth_ : 16 * charWidth_; }
  SIZE ClientSize() const;
  int Rows() const;          // items a column holds whole
  int WholeColumns() const;  // columns that fit whole
  int PageSize() const;  // items that fit whole
  int MaxTop() const;
  RECT ItemRect(int index) const;
  // The nearest visible item, -1 when there is none; `onItem` tells whether the point
  // lies on it.
  int ItemAt(POINT p, bool* onItem) const;
  void SetTop(int top);
  void SetHorizontalPos(int pos);
  void EnsureVisible(int index);
  void FitIntegralHeight();
  void UpdateScrollBars();
  void MeasureFont();

  // Selection
  void SetCurSel(int index);
  void SelectOnly(int index);
  bool SetItemSelected(int index, bool on);
  void SelectRange(int from, int to, bool on);
  void MoveCaret(int index);
  void UserSelect(int index, bool shift, bool ctrl);
  int KeyTarget(UINT vk) const;

  // Drawing
  void Invalidate();
  void InvalidateItem(int index);
  void InvalidateFrom(int index);
  void Paint(HDC dc, const RECT& area);
  void PaintRows(HDC dc, const RECT& area, HBRUSH brush, COLORREF text);
  void PaintColumns(HDC dc, const RECT& area, HBRUSH brush, COLORREF text);
  void DrawItem(HDC dc, int index, HBRUSH background, COLORREF text);
  void DrawItemText(HDC dc, const RECT& r, std::string_view s);
  int NextTabStop(int x) const;

  // Input
  void OnKeyDown(UINT vk);
  void OnChar(BYTE ch);
  void OnButtonDown(POINT pt, WPARAM keys, bool doubleClick);
  void TrackTo(POINT p);
  void EndTracking(bool notify);
  void Scroll(UINT bar, int code, int pos);

  void Notify(int code);
  HWND Parent() const;

  HWND hwnd_;
  HWND combo_ = nullptr;  // the combo box whose list this is: it hears what the parent would
  DWORD style_;
  bool hasStrings_;
  bool vscroll_;
  bool hscroll_;
  ListItems items_;
  std::vector<char> selected_;  // multiple-selection lists only
  int top_ = 0;
  int curSel_ = -1;
  int caret_ = 0;
  int anchor_ = 0;
  int itemHeight_ = 16;
  int charWidth_ = 8;   // average character width of the font
  int baseUnitX_ = 8;   // horizontal dialog base unit of the font
  int columnWidth_ = 0;  // set by LB_SETCOLUMNWIDTH
  int hPos_ = 0;
  int hExtent_ = 0;
  HFONT font_ = nullptr;
  bool redraw_ = true;
  bool focused_ = false;
  bool tracking_ = false;
  bool trackChanged_ = false;  // the selection moved since the press
  bool updatingBars_ = false;
  bool fitting_ = false;
  int requestedHeight_ = 0;  // the window height the owner asked for
  std::vector<int> tabStops_;  // dialog template units
  int wheelDelta_ = 0;
  BYTE leadByte_ = 0;  // first half of a double-byte character typed
};

}  // namespace controls
