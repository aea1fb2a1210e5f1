// Watches a window for the popups it is asked to update (WM_INITMENUPOPUP), keeping
// each popup's items as they stood after the window's own handling.
#pragma once

#include <vector>

#include "vantle.h"

namespace apptest {

struct PopupItem {
  UINT id;
  bool checked;
  bool grayed;
  bool operator==(const PopupItem&) const = default;
};

class PopupSpy : public CSubclassWnd {
 public:
  std::vector<std::vector<PopupItem>> popups;
  std::vector<bool> firstIsDefault;

  std::vector<UINT> Ids(size_t popup) const {
    std::vector<UINT> ids;
    for (const PopupItem& item : popups.at(popup)) ids.push_back(item.id);
    return ids;
  }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    LRESULT result = CSubclassWnd::WindowProc(msg, wParam, lParam);
    if (msg == WM_INITMENUPOPUP) {
      HMENU menu = reinterpret_cast<HMENU>(wParam);
      std::vector<PopupItem> items;
      for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        items.push_back({GetMenuItemID(menu, i), (state & MF_CHECKED) != 0, (state & MF_GRAYED) != 0});
      }
      popups.push_back(items);
      firstIsDefault.push_back(GetMenuDefaultItem(menu, TRUE, 0) == 0);
    }
    return result;
  }
};

}  // namespace apptest
