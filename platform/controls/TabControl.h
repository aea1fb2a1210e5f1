// The tab control ("SysTabControl32"): one row of tabs over a raised display area, the
// selection changed by clicks and arrow keys with TCN_SELCHANGING and TCN_SELCHANGE.
#pragma once

#include <string>
#include <vector>

#include "controls/TabControlApi.h"
#include "win32.h"

namespace controls {

class TabControl {
 public:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  struct Item {
    std::string text;
    LPARAM param = 0;
    DWORD state = 0;
    int image = -1;
  };

  explicit TabControl(HWND hwnd);
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

  int RowHeight() const;
  int TabWidth(int index) const;
  RECT ItemRect(int index) const;  // as drawn when not selected, scrolled
  RECT SelectedRect() const;       // the selected tab stands out over its neighbours
  int HitTest(POINT pt) const;
  void AdjustRect(BOOL larger, RECT& r) const;
  void ScrollToSelection();
  // A change by the user: the parent may refuse it.
  void SelectByUser(int index);
  LRESULT Notify(UINT code);
  void Paint(HDC dc);
  void DrawTab(HDC dc, const RECT& r, const Item& item, bool selected);
  LRESULT GetItem(int index, TCITEMA* out) const;
  LRESULT SetItem(int index, const TCITEMA* in);
  LRESULT InsertItem(int index, const TCITEMA* in);
  LRESULT DeleteItem(int index);

  HWND hwnd_;
  std::vector<Item> items_;
  int selected_ = -1;
  int first_ = 0;  // the first tab shown when the row is wider than the control
  HFONT font_ = nullptr;
};

}  // namespace controls
