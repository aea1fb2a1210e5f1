// The menu loop and TrackPopupMenu.
#include "user/MenuTracker.h"

#include <algorithm>
#include <cctype>

#include "base/mbstring.h"
#include "base/winbase.h"
#include "user/MenuBar.h"
#include "user/MenuLayout.h"
#include "user/MenuPainter.h"
#include "user/MenuWindow.h"
#include "user/UserInternal.h"

namespace user {
namespace {

// Runs menus modally: Begin registers the tracker here and captures the mouse, Loop feeds messages
// to the handlers, and Finish closes what is open and delivers the result. Open menus form a
// stack, levels_, whose first entry is the bar or the first popup and whose last one takes the
// keyboard. Handlers don't leave the loop themselves; they record a choice and set done_. Messages
// sent to the owner can run code that destroys menus or windows or cancels the loop, so pointers
// and done_ are checked again after such calls.
thread_local MenuTracker* t_active = nullptr;

// Opens the submenu under the mouse once it has rested there.
constexpr UINT_PTR kShowTimer = 0xFF31;

// The 400 milliseconds stand if the system query leaves the variable untouched.
DWORD ShowDelay() {
  DWORD delay = 400;
  SystemParametersInfoA(SPI_GETMENUSHOWDELAY, 0, &delay, 0);
  return delay;
}

// The next item the keyboard can highlight, wrapping around; separators are skipped.
int NextSelectable(Menu* m, int from, int step) {
  int n = m->Count();
  int i = from;
  for (int k = 0; k < n; ++k) {
    // A negative start means nothing is highlighted, so the search enters at the end it moves away
    // from. Adding n keeps the remainder from going negative: with 4 items, going back from 0
    // gives (0 - 1 + 4) % 4 = 3.
    i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
    if (!m->items[i].Separator()) return i;
  }
  // Reached when the menu is empty or holds nothing but separators.
  return -1;
}

// Rectangles that merely touch do not intersect, so a popup placed flush against its anchor counts
// as clear of it.
bool Overlaps(const RECT& a, const RECT& b) {
  RECT i;
  return IntersectRect(&i, &a, &b) != FALSE;
}

// One axis of a popup's position: when it runs off the far edge it goes before the
// anchor, off the near edge after it; it always ends on the screen.
int FitAxis(int start, int size, int anchor, int limit, bool centered) {
  if (!centered) {
    // With a limit of 800, a size of 200 and an anchor at 700, the end would be 900, so the popup
    // starts at 500 instead.
    if (start + size > limit) start = anchor - size;
    // This also catches a flip that went too far: size 750 at anchor 100 flips to -650, does not
    // fit after the anchor either, and starts at 0.
    if (start < 0) start = anchor + size <= limit ? anchor : 0;
  }
  // A popup larger than the screen gets an upper bound of 0, so its beginning stays visible and
  // its far end is cut off.
  return std::clamp(start, 0, std::max(0, limit - size));
}

// Where a popup of `size` goes for TrackPopupMenuEx's point, alignment and exclusion.
RECT PlacePopup(SIZE size, POINT pt, UINT flags, const RECT* exclude) {
  SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  int x = (flags & TPM_RIGHTALIGN) ? pt.x - size.cx : (flags & TPM_CENTERALIGN) ? pt.x - size.cx / 2 : pt.x;
  int y = (flags & TPM_BOTTOMALIGN) ? pt.y - size.cy : (flags & TPM_VCENTERALIGN) ? pt.y - size.cy / 2 : pt.y;
  x = FitAxis(x, size.cx, pt.x, screen.cx, (flags & TPM_CENTERALIGN) != 0);
  y = FitAxis(y, size.cy, pt.y, screen.cy, (flags & TPM_VCENTERALIGN) != 0);
  RECT r{x, y, x + size.cx, y + size.cy};
  if (!exclude || !Overlaps(r, *exclude)) return r;
  auto vertical = [&] {
    // Below the excluded area is tried first, then above it; bottom alignment reverses the order.
    int spots[2] = {exclude->bottom, exclude->top - size.cy};
    if (flags & TPM_BOTTOMALIGN) std::swap(spots[0], spots[1]);
    for (int top : spots)
      if (top >= 0 && top + size.cy <= screen.cy) {
        r = RECT{r.left, top, r.right, top + size.cy};
        return true;
      }
    return false;
  };
  auto horizontal = [&] {
    int spots[2] = {exclude->right, exclude->left - size.cx};
    if (flags & TPM_RIGHTALIGN) std::swap(spots[0], spots[1]);
    for (int left : spots)
      if (left >= 0 && left + size.cx <= screen.cx) {
        r = RECT{left, r.top, left + size.cx, r.bottom};
        return true;
      }
    return false;
  };
  // The flag picks the axis to move along first, and the other is the fallback. If neither side
  // has room, the popup stays where FitAxis put it, overlapping the area.
  if (flags & TPM_VERTICAL) {
    if (!vertical()) horizontal();
  } else if (!horizontal()) {
    vertical();
  }
  return r;
}

}  // namespace

MenuTracker::MenuTracker(HWND owner, Kind kind, UINT flags) : owner_(owner), kind_(kind), flags_(flags) {}

// After a normal Finish the levels are gone and started_ is false, so this finds nothing to do.
MenuTracker::~MenuTracker() { Teardown(); }

MenuTracker* MenuTracker::Active() { return t_active; }

void MenuTracker::Cancel() {
  done_ = true;
  // A loop blocked in GetMessage needs a message to notice.
  if (waiting_) PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
}

// Resolves the handle anew on each call, so a menu destroyed meanwhile comes back as null instead
// of a stale pointer.
Menu* MenuTracker::MenuAt(size_t level) const {
  return level < levels_.size() ? MenuOf(levels_[level].menu) : nullptr;
}

bool MenuTracker::Begin(HMENU initial) {
  if (t_active || !IsWindow(owner_) || !MenuOf(initial)) {
    SetLastError(t_active ? ERROR_POPUP_ALREADY_ACTIVE : ERROR_INVALID_PARAMETER);
    return false;
  }
  t_active = this;
  started_ = true;
  startTime_ = GetTickCount();
  // With the capture, mouse input outside the popups reaches this loop too. Loop treats losing it
  // as a cancel.
  SetCapture(owner_);
  if (Notify()) {
    Send(owner_, WM_ENTERMENULOOP, kind_ == Kind::Popup, 0);
    // The owner may have destroyed itself while handling the previous message.
    if (IsWindow(owner_)) Send(owner_, WM_INITMENU, reinterpret_cast<WPARAM>(initial), 0);
  }
  return true;
}

// ---- Geometry ----

MenuTracker::Hit MenuTracker::HitAt(POINT screen) const {
  // Deepest first, since a cascade can cover part of its parent. The bar's level has no window and
  // is skipped here.
  for (size_t level = levels_.size(); level-- > 0;) {
    HWND wnd = levels_[level].wnd;
    RECT wr;
    if (!wnd || !GetWindowRect(wnd, &wr) || !PtInRect(&wr, screen)) continue;
    Hit h;
    // A point on a popup's border keeps the level with item -1, which handlers tell apart from a
    // point outside every menu, where the level is -1.
    h.level = static_cast<int>(level);
    Menu* m = MenuAt(level);
    POINT c = screen;
    ScreenToClient(wnd, &c);
    for (int i = 0; m && i < m->Count(); ++i)
      if (PtInRect(&m->items[i].rect, c)) {
        h.item = i;
        break;
      }
    return h;
  }
  if (kind_ == Kind::Bar) {
    int title = BarItemAt(owner_, screen);
    if (title >= 0) return Hit{0, title};
  }
  return Hit{};
}

bool MenuTracker::ItemScreenRect(size_t level, int index, RECT* out) const {
  if (IsBar(level)) return BarItemScreenRect(owner_, index, out);
  Menu* m = MenuAt(level);
  MenuItem* it = m ? m->At(index) : nullptr;
  if (!it || !IsWindow(levels_[level].wnd)) return false;
  // Item rectangles are in client coordinates, so the client origin is added to reach the screen.
  POINT o{0, 0};
  ClientToScreen(levels_[level].wnd, &o);
  *out = it->rect;
  OffsetRect(out, o.x, o.y);
  return true;
}

// ---- Highlighting, opening and closing ----

void MenuTracker::RepaintItem(size_t level, int index, UINT action) {
  HWND wnd = levels_[level].wnd;
  if (index < 0 || !IsWindow(wnd)) return;
  HDC dc = GetDC(wnd);
  if (!dc) return;
  PaintPopupItem(dc, levels_[level].menu, index, owner_, action);
  ReleaseDC(wnd, dc);
}

// The highlight lives in both the menu's `selected` and the item's MFS_HILITE bit, and the two
// change together before anything is painted. An index of -1, a separator or an index past the end
// clears it.
void MenuTracker::Select(size_t level, int index, bool byMouse) {
  Menu* m = MenuAt(level);
  if (!m) return;
  if (index >= m->Count() || (index >= 0 && m->items[index].Separator())) index = -1;
  int old = m->selected;
  if (old == index) return;
  if (MenuItem* o = m->At(old)) o->state &= ~MFS_HILITE;
  m->selected = index;
  if (index >= 0) m->items[index].state |= MFS_HILITE;
  if (IsBar(level)) {
    RedrawMenuBar(owner_);
  } else {
    RepaintItem(level, old, ODA_SELECT);
    RepaintItem(level, index, ODA_SELECT);
  }
  // Clearing the highlight sends nothing; the closing WM_MENUSELECT comes from Finish.
  if (index < 0 || !Notify()) return;
  // Painting an owner-drawn item involves the owner, so the menu and item are looked up again
  // before use.
  m = MenuAt(level);
  MenuItem* it = m ? m->At(index) : nullptr;
  if (!it) return;
  UINT flags = it->Flags() | MF_HILITE | (byMouse ? MF_MOUSESELECT : 0) | (m->system ? MF_SYSMENU : 0);
  // WM_MENUSELECT identifies an item with a submenu by position, any other by command id.
  UINT id = it->submenu ? static_cast<UINT>(index) : it->id;
  Send(owner_, WM_MENUSELECT, MAKEWPARAM(id, flags), reinterpret_cast<LPARAM>(levels_[level].menu));
}

// Lets the owner fill the menu, then lays it out, creates and places its window and pushes a
// level. The order matters, because the size depends on what the owner put in. False means no
// level was added.
bool MenuTracker::ShowPopup(HMENU menu, int indexInParent, POINT pt, UINT flags, const RECT* exclude,
                            bool selectFirst) {
  Menu* m = MenuOf(menu);
  if (!m) return false;
  // A window's system menu shown from another window's bar says what its window can do.
  if (m->system && m->systemWindow && m->systemWindow != owner_) PrepareSystemMenu(m->systemWindow, menu);
  m = MenuOf(menu);
  if (!m) return false;
  if (Notify())
    Send(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(indexInParent, m->system ? 1 : 0));
  // The owner may have emptied or destroyed the menu, or cancelled the loop, while handling
  // WM_INITMENUPOPUP. An empty menu is not shown.
  m = MenuOf(menu);
  if (done_ || !m || !IsWindow(owner_) || m->Count() == 0) return false;
  // Drops any highlight left on the items, so the popup starts with nothing selected.
  m->selected = -1;
  for (MenuItem& it : m->items) it.state &= ~MFS_HILITE;
  LayoutPopup(menu, owner_);
  m = MenuOf(menu);
  if (done_ || !m) return false;
  HWND wnd = CreateMenuWindow(menu, owner_);
  if (!wnd) return false;
  RECT frame = MenuWindowFrame();
  // The layout size covers the client area only. A frame of -3, -3, 3, 3 would turn 100 by 60 into
  // 106 by 66.
  SIZE size{m->size.cx + frame.right - frame.left, m->size.cy + frame.bottom - frame.top};
  RECT r = PlacePopup(size, pt, flags, exclude);
  m->popupWindow = wnd;
  // From here the level owns the window, and PopLevel or Teardown destroys it.
  levels_.push_back(Level{menu, wnd});
  // The popup must not take activation from the owner's window.
  SetWindowPos(wnd, HWND_TOPMOST, r.left, r.top, size.cx, size.cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  UpdateWindow(wnd);
  // Two levels mean the bar and its first popup, the moment the title has to look pressed.
  if (kind_ == Kind::Bar && levels_.size() == 2)
    if (Menu* bar = MenuAt(0)) {
      bar->barPushed = true;
      RedrawMenuBar(owner_);
    }
  if (selectFirst)
    if (Menu* shown = MenuOf(menu)) Select(levels_.size() - 1, NextSelectable(shown, -1, 1), false);
  return true;
}

// Works on the level's highlighted item, so callers select first. Anything deeper is closed
// beforehand, which makes the new popup the next level.
bool MenuTracker::OpenSubmenu(size_t level, bool selectFirst) {
  CloseAbove(level);
  Menu* m = MenuAt(level);
  MenuItem* it = m ? m->At(m->selected) : nullptr;
  if (!it || !MenuOf(it->submenu) || it->Disabled()) return false;
  // A pending hover timer has nothing left to open.
  if (levels_[level].wnd) KillTimer(levels_[level].wnd, kShowTimer);
  HMENU sub = it->submenu;
  int index = m->selected;
  RECT anchor;
  if (!ItemScreenRect(level, index, &anchor)) return false;
  // From the bar a popup drops below its title; a cascade opens beside its item, its
  // first item level with it.
  if (IsBar(level))
    return ShowPopup(sub, index, POINT{anchor.left, anchor.bottom}, TPM_VERTICAL, &anchor, selectFirst);
  // The window starts higher by its top frame so that the client area lines up with the item. With
  // frame.top at -3 and the item at 40, the window goes to 37 and its first row to 40.
  RECT frame = MenuWindowFrame();
  return ShowPopup(sub, index, POINT{anchor.right, anchor.top + frame.top}, TPM_HORIZONTAL, &anchor, selectFirst);
}

// The level leaves the stack before its window is destroyed and the owner is told, so code run by
// either sees the menu as already closed.
void MenuTracker::PopLevel() {
  Level lv = levels_.back();
  levels_.pop_back();
  bool system = false;
  if (Menu* m = MenuOf(lv.menu)) {
    if (MenuItem* it = m->At(m->selected)) it->state &= ~MFS_HILITE;
    m->selected = -1;
    m->barPushed = false;
    // The field is cleared only while it still names this window.
    if (m->popupWindow == lv.wnd) m->popupWindow = nullptr;
    system = m->system;
  }
  // The bar has no window to destroy and no WM_UNINITMENUPOPUP to send; it only needs repainting
  // without its highlight.
  if (!lv.wnd) {
    RedrawMenuBar(owner_);
    return;
  }
  if (IsWindow(lv.wnd)) {
    KillTimer(lv.wnd, kShowTimer);
    DestroyWindow(lv.wnd);
  }
  if (Notify() && IsWindow(owner_))
    Send(owner_, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(lv.menu), MAKELPARAM(0, system ? MF_SYSMENU : 0));
  // Only the bar is left, so its title stops looking pressed.
  if (kind_ == Kind::Bar && levels_.size() == 1)
    if (Menu* bar = MenuAt(0)) {
      bar->barPushed = false;
      RedrawMenuBar(owner_);
    }
}

// Keeps levels 0 to `level`; CloseAbove(0) leaves just the bar or the first popup.
void MenuTracker::CloseAbove(size_t level) {
  while (levels_.size() > level + 1) PopLevel();
}

// Only records the choice and ends the loop. Finish posts the command once the popups are closed,
// or TrackPopup returns it.
void MenuTracker::Choose(size_t level, int index, bool byMouse) {
  Menu* m = MenuAt(level);
  MenuItem* it = m ? m->At(index) : nullptr;
  if (!it) return;
  chosen_ = true;
  chosenId_ = it->id;
  // Another window's system menu in the owner's bar (a maximized document window's)
  // sends its commands as the bar's other items do; the frame hands them on.
  chosenSystem_ = m->system && (kind_ == Kind::System || IsSystemMenuOf(owner_, m->handle));
  chosenByMouse_ = byMouse;
  GetCursorPos(&chosenPt_);
  done_ = true;
}

// What the keyboard does to an item: open its submenu with the first item highlighted,
// or choose it.
void MenuTracker::Execute(size_t level, int index) {
  Menu* m = MenuAt(level);
  MenuItem* it = m ? m->At(index) : nullptr;
  if (!it || it->Separator()) return;
  Select(level, index, false);
  // Select has sent WM_MENUSELECT, so the menu may have changed or the loop been cancelled.
  m = MenuAt(level);
  it = m ? m->At(index) : nullptr;
  if (!it || done_) return;
  if (it->submenu) {
    OpenSubmenu(level, true);
    return;
  }
  // A disabled item ends the loop without a command.
  if (it->Disabled()) {
    done_ = true;
    return;
  }
  Choose(level, index, false);
}

// Callers come here only for a menu bar, where level 0 holds the titles. Whether a popup was open
// is noted before closing, so the next title opens only if the previous one was open.
void MenuTracker::MoveTitle(int step) {
  Menu* bar = MenuAt(0);
  if (!bar) return;
  bool wasOpen = levels_.size() > 1;
  int next = NextSelectable(bar, bar->selected, step);
  CloseAbove(0);
  Select(0, next, false);
  if (wasOpen) OpenSubmenu(0, true);
}

// ---- Input ----

void MenuTracker::Hover(size_t level, int index) {
  Menu* m = MenuAt(level);
  if (!m) return;
  bool deeperOpen = levels_.size() > level + 1;
  // Moving within the same item must not restart its timer, or a restless mouse would never open
  // the submenu.
  if (index == m->selected) return;
  // Borders and separators leave an open cascade alone.
  if (deeperOpen && (index < 0 || m->items[index].Separator())) return;
  if (deeperOpen) CloseAbove(level);
  HWND wnd = levels_[level].wnd;
  if (wnd) KillTimer(wnd, kShowTimer);
  Select(level, index, true);
  m = MenuAt(level);
  MenuItem* it = m ? m->At(m->selected) : nullptr;
  // The popup's own window carries the timer, which is how OnShowTimer finds the level. A bar has
  // no window, so its titles don't open this way.
  if (wnd && it && it->submenu && !it->Disabled()) SetTimer(wnd, kShowTimer, ShowDelay(), nullptr);
}

void MenuTracker::OnShowTimer(HWND wnd) {
  // Window timers repeat, so this one is stopped at its first tick.
  KillTimer(wnd, kShowTimer);
  for (size_t level = 0; level < levels_.size(); ++level)
    if (levels_[level].wnd == wnd) {
      // If something deeper is already open, the tick came too late and is ignored.
      if (levels_.size() == level + 1) OpenSubmenu(level, false);
      return;
    }
}

void MenuTracker::OnMouseMove(POINT pt) {
  Hit h = HitAt(pt);
  if (h.level < 0) {
    // Off every menu: the deepest popup loses its highlight.
    if (!levels_.empty() && !IsBar(levels_.size() - 1)) {
      // Parent levels keep their highlight, which marks the path to this popup.
      size_t deepest = levels_.size() - 1;
      if (HWND wnd = levels_[deepest].wnd) KillTimer(wnd, kShowTimer);
      Select(deepest, -1, true);
    }
    return;
  }
  size_t level = static_cast<size_t>(h.level);
  if (IsBar(level)) {
    // While a title's popup is open, the popup follows the mouse from title to title.
    Menu* bar = MenuAt(0);
    // With no popup open, moving across the titles changes nothing.
    if (bar && levels_.size() > 1 && h.item != bar->selected) {
      CloseAbove(0);
      Select(0, h.item, true);
      OpenSubmenu(0, false);
    }
    return;
  }
  Hover(level, h.item);
}

void MenuTracker::OnButtonDown(const MSG& msg, bool left) {
  // Lets the matching release choose an item in OnButtonUp.
  pressed_ = true;
  Hit h = HitAt(msg.pt);
  if (h.level >= 0 && IsBar(static_cast<size_t>(h.level))) {
    if (!left) return;
    Menu* bar = MenuAt(0);
    // Pressing the title whose popup is open closes the menu.
    if (bar && h.item == bar->selected && levels_.size() > 1) {
      done_ = true;
      return;
    }
    CloseAbove(0);
    Select(0, h.item, true);
    OpenSubmenu(0, false);
    return;
  }
  if (h.level >= 0) {
    size_t level = static_cast<size_t>(h.level);
    // Other buttons act on a popup only if the caller passed TPM_RIGHTBUTTON.
    if (!left && !(flags_ & TPM_RIGHTBUTTON)) return;
    Hover(level, h.item);
    Menu* m = MenuAt(level);
    MenuItem* it = m ? m->At(h.item) : nullptr;
    // A press opens the submenu at once instead of waiting for the timer Hover may have started.
    // One already open is left alone.
    if (it && it->submenu && m->selected == h.item && levels_.size() == level + 1) OpenSubmenu(level, false);
    return;
  }
  // Outside every menu: the loop ends and the click is spent, except that a second
  // click on the window icon closes the window, and a click on a menu bar title opens it.
  if (left && kind_ == Kind::System && byMouse_ &&
      Send(owner_, WM_NCHITTEST, 0, MAKELPARAM(msg.pt.x, msg.pt.y)) == HTSYSMENU) {
    HMENU sys = SystemMenuOf(owner_);
    // Time runs from Begin. With a double-click time of 500, a loop started at 10000 and a click
    // at 10400 closes the window, unless SC_CLOSE is grayed.
    if (msg.time - startTime_ <= GetDoubleClickTime() && !(GetMenuState(sys, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED)) {
      chosen_ = true;
      chosenId_ = SC_CLOSE;
      chosenSystem_ = true;
      chosenByMouse_ = true;
      chosenPt_ = msg.pt;
    }
  } else if (left) {
    // Any top-level window's bar counts, not just the owner's. Finish posts the press again, so
    // that bar opens its menu after this loop has ended.
    Window* under = WindowAt(msg.pt);
    HWND top = under ? TopLevel(under)->handle : nullptr;
    if (top && BarItemAt(top, msg.pt) >= 0) {
      repostTo_ = top;
      repostPt_ = msg.pt;
    }
  }
  done_ = true;
}

void MenuTracker::OnButtonUp(POINT pt, bool left) {
  // A release without a known press belongs to a click made before the menu appeared. TrackPopup
  // sets pressed_ if a button is already held, so dragging to an item and letting go works.
  if (!pressed_) return;
  if (!left && !(kind_ == Kind::Popup && (flags_ & TPM_RIGHTBUTTON))) return;
  Hit h = HitAt(pt);
  if (h.level < 0) return;
  Menu* m = MenuAt(static_cast<size_t>(h.level));
  MenuItem* it = m ? m->At(h.item) : nullptr;
  // Releasing on one of these leaves the menu open.
  if (!it || it->Separator() || it->submenu || it->Disabled()) return;
  Choose(static_cast<size_t>(h.level), h.item, true);
}

void MenuTracker::OnKeyDown(MSG& msg) {
  if (levels_.empty()) return;
  size_t deepest = levels_.size() - 1;
  Menu* m = MenuAt(deepest);
  switch (msg.wParam) {
    case VK_MENU:
    case VK_F10:
      // Pressing the menu key again leaves the menu; its auto-repeat does not.
      if (!(msg.lParam & (1 << 30))) done_ = true;
      return;
    case VK_ESCAPE:
      // Escape closes one level at a time. From a title's popup it goes back to the bar, and a
      // further Escape ends the loop.
      if (deepest == 0) done_ = true;
      else CloseAbove(deepest - 1);
      return;
    case VK_UP:
    case VK_DOWN:
      if (!m) return;
      // On the bar, both keys open the highlighted title's popup.
      if (IsBar(deepest)) {
        if (m->selected >= 0) OpenSubmenu(0, true);
        return;
      }
      Select(deepest, NextSelectable(m, m->selected, msg.wParam == VK_DOWN ? 1 : -1), false);
      return;
    case VK_LEFT:
      // In a title's own popup, Left goes to the previous title; in a deeper cascade it only
      // closes that cascade.
      if (IsBar(deepest) || (deepest == 1 && IsBar(0))) MoveTitle(-1);
      else if (deepest > 0) CloseAbove(deepest - 1);
      return;
    case VK_RIGHT: {
      if (IsBar(deepest)) {
        MoveTitle(1);
        return;
      }
      // Right opens an enabled submenu. On any other item it moves to the next title, however deep
      // the popup is, but only when a bar started the loop.
      MenuItem* it = m ? m->At(m->selected) : nullptr;
      if (it && it->submenu && !it->Disabled()) OpenSubmenu(deepest, true);
      else if (kind_ == Kind::Bar) MoveTitle(1);
      return;
    }
    case VK_RETURN:
      if (!m) return;
      // Enter with nothing highlighted ends the loop without a command.
      if (m->selected < 0) done_ = true;
      else Execute(deepest, m->selected);
      return;
  }
  // Remaining keys become character messages and return through OnChar. The keys handled above
  // return early, so they produce no characters.
  TranslateMessage(&msg);
}

void MenuTracker::OnChar(unsigned c) {
  // A double-byte character is no item's own access key; its lead byte goes to the
  // owner's WM_MENUCHAR, which may match it, and its trail byte is spent with it.
  if (pendingLead_) {
    pendingLead_ = 0;
    return;
  }
  bool lead = _ismbblead(c) != 0;
  // Remembered before any early return, so the trail byte is swallowed even when the lead byte
  // leads nowhere.
  if (lead) pendingLead_ = c;
  if (c < 0x20 || levels_.empty()) return;
  size_t level = levels_.size() - 1;
  Menu* m = MenuAt(level);
  if (!m) return;
  if (lead) {
    AskOwner(level, c);
    return;
  }
  // ASCII letters are compared in lower case, so S (0x53) matches as s (0x73); higher bytes are
  // compared unchanged.
  unsigned key = c < 0x80 ? static_cast<unsigned>(std::tolower(static_cast<int>(c))) : c;
  std::vector<int> matches;
  for (int i = 0; i < m->Count(); ++i)
    if (!m->items[i].Separator() && m->items[i].AccessKey() == key) matches.push_back(i);
  if (matches.size() == 1) {
    Execute(level, matches[0]);
    return;
  }
  if (matches.size() > 1) {
    // Several items share the key: it steps through them.
    auto next = std::upper_bound(matches.begin(), matches.end(), m->selected);
    // With matches at 1, 4 and 6, a selection at 4 moves to 6, and one at 6 wraps to 1.
    Select(level, next == matches.end() ? matches.front() : *next, false);
    return;
  }
  AskOwner(level, c);
}

void MenuTracker::AskOwner(size_t level, unsigned c) {
  Menu* m = MenuAt(level);
  if (!m) return;
  UINT type = (IsBar(level) ? 0 : MF_POPUP) | (m->system ? MF_SYSMENU : 0);
  LRESULT r = Send(owner_, WM_MENUCHAR, MAKEWPARAM(c, type), reinterpret_cast<LPARAM>(levels_[level].menu));
  // The owner may have cancelled the loop or destroyed the menu while answering.
  if (done_ || !MenuAt(level)) return;
  // The high word of the answer is the action, the low word the item's position.
  switch (HIWORD(r)) {
    case MNC_EXECUTE:
      Execute(level, LOWORD(r));
      break;
    case MNC_SELECT:
      Select(level, LOWORD(r), false);
      break;
    case MNC_CLOSE:
      done_ = true;
      break;
    default:
      MessageBeep(0);
  }
}

// ---- The loop ----

void MenuTracker::Handle(MSG& m) {
  switch (m.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
      // The message's `pt` is in screen coordinates, so client and non-client mouse messages share
      // the same handlers.
      OnMouseMove(m.pt);
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      OnButtonDown(m, true);
      return;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
      OnButtonDown(m, false);
      return;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
      OnButtonUp(m.pt, true);
      return;
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONUP:
      OnButtonUp(m.pt, false);
      return;
    case WM_MOUSEWHEEL:
    // Swallowed, so the program does not react to them while a menu is open.
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      OnKeyDown(m);
      return;
    case WM_CHAR:
    case WM_SYSCHAR:
      OnChar(static_cast<unsigned>(m.wParam & 0xFF));
      return;
    case WM_TIMER:
      // Only a timer with this id on one of the open popups is the hover timer; the rest go to
      // their windows below.
      if (m.wParam == kShowTimer &&
          std::any_of(levels_.begin(), levels_.end(), [&](const Level& l) { return l.wnd && l.wnd == m.hwnd; })) {
        OnShowTimer(m.hwnd);
        return;
      }
      break;
  }
  // Painting, timers and other traffic keep flowing, so the program's windows stay alive behind
  // the menu.
  DispatchMessageA(&m);
}

void MenuTracker::Loop() {
  MSG m;
  bool idle = false;
  while (!done_) {
    // The owner hears once each time the loop runs out of messages (status-bar prompts
    // are updated then).
    if (!idle && Notify() && !PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) {
      idle = true;
      // WM_ENTERIDLE names the deepest popup's window, or the owner when only the bar is active.
      HWND shown = !levels_.empty() && levels_.back().wnd ? levels_.back().wnd : owner_;
      Send(owner_, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(shown));
      continue;
    }
    waiting_ = true;
    BOOL got = GetMessageFiltered(&m, nullptr, 0, 0, "the menu loop");
    waiting_ = false;
    // WM_QUIT is meant for the program's own loop, so it is posted again with its exit code before
    // leaving.
    if (!got) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (done_) {
      // Cancelled while waiting: what arrived belongs to the program.
      if (m.message != WM_NULL || m.hwnd) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
      break;
    }
    idle = false;
    // A message taken by a filter hook is not handled here.
    if (CallFilterHooks(&m, MSGF_MENU)) continue;
    // Dispatched messages or hooks may have destroyed the owner.
    if (!IsWindow(owner_)) break;
    Handle(m);
    // Whoever takes the mouse away (WM_CANCELMODE, a new capture) ends the menu.
    if (!done_ && GetCapture() != owner_) done_ = true;
  }
}

// Closes levels from the deepest up, releases the capture, sends the closing messages, and only
// then posts the result. The window checks are repeated because each send may destroy the owner.
void MenuTracker::Finish() {
  while (!levels_.empty()) PopLevel();
  if (GetCapture() == owner_) ReleaseCapture();
  if (Notify() && IsWindow(owner_)) {
    Send(owner_, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    if (IsWindow(owner_)) Send(owner_, WM_EXITMENULOOP, kind_ == Kind::Popup, 0);
  }
  // Cleared before anything is posted, so the command's handler can open another menu.
  if (t_active == this) t_active = nullptr;
  started_ = false;
  if (!IsWindow(owner_)) return;
  // The command arrives after the loop has ended, as a posted message.
  if (chosen_ && !(kind_ == Kind::Popup && (flags_ & TPM_RETURNCMD))) {
    // The mouse position goes along only for a choice made by mouse; a keyboard choice carries 0.
    if (chosenSystem_)
      PostMessageA(owner_, WM_SYSCOMMAND, chosenId_, chosenByMouse_ ? MAKELPARAM(chosenPt_.x, chosenPt_.y) : 0);
    else
      PostMessageA(owner_, WM_COMMAND, MAKEWPARAM(chosenId_, 0), 0);
  }
  if (repostTo_ && IsWindow(repostTo_))
    PostMessageA(repostTo_, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(repostPt_.x, repostPt_.y));
}

// Leaves nothing behind when the loop is left abnormally (a test's script ran dry).
void MenuTracker::Teardown() {
  // Unlike PopLevel, this sends the owner none of the menu messages.
  for (const Level& lv : levels_) {
    if (Menu* m = MenuOf(lv.menu)) {
      m->selected = -1;
      m->barPushed = false;
      if (m->popupWindow == lv.wnd) m->popupWindow = nullptr;
      for (MenuItem& it : m->items) it.state &= ~MFS_HILITE;
    }
    if (lv.wnd && IsWindow(lv.wnd)) DestroyWindow(lv.wnd);
  }
  levels_.clear();
  // If Begin refused, the capture and t_active may belong to another tracker and must stay
  // untouched.
  if (!started_) return;
  if (GetCapture() == owner_) ReleaseCapture();
  if (t_active == this) t_active = nullptr;
  started_ = false;
}

// ---- The three ways in ----

BOOL MenuTracker::TrackPopup(HMENU menu, POINT pt, const RECT* exclude) {
  if (!Begin(menu)) return FALSE;
  // The high bit of GetKeyState means the button is down now.
  pressed_ = ((GetKeyState(VK_LBUTTON) | GetKeyState(VK_RBUTTON)) & 0x8000) != 0;
  // Loop and Finish run even if nothing was shown, so the owner's enter and exit messages stay
  // paired.
  if (!ShowPopup(menu, 0, pt, flags_, exclude, false)) done_ = true;
  Loop();
  Finish();
  if (flags_ & TPM_RETURNCMD) return chosen_ ? static_cast<BOOL>(chosenId_) : 0;
  return TRUE;
}

void MenuTracker::TrackBar(const POINT* mouse, unsigned key) {
  HMENU bar = BarMenuOf(owner_);
  if (!Begin(bar)) return;
  // The null window marks this level as the bar.
  levels_.push_back(Level{bar, nullptr});
  Menu* m = MenuAt(0);
  if (mouse) {
    byMouse_ = pressed_ = true;
    int title = BarItemAt(owner_, *mouse);
    if (title < 0) {
      done_ = true;
    } else {
      Select(0, title, true);
      OpenSubmenu(0, false);
    }
  } else if (key) {
    // OnChar does the matching, so a title opens just as it would for a key typed in the loop.
    OnChar(key);
    m = MenuAt(0);
    // No title took the key and the owner selected none, so there is nothing to stay for.
    if (levels_.size() == 1 && (!m || m->selected < 0)) done_ = true;
  } else {
    int first = m ? NextSelectable(m, -1, 1) : -1;
    if (first < 0) done_ = true;
    else Select(0, first, false);
  }
  Loop();
  Finish();
}

void MenuTracker::TrackSystem(bool byMouse) {
  HMENU sys = SystemMenuOf(owner_);
  // Brings the grayed items up to date before the menu appears.
  PrepareSystemMenu(owner_, sys);
  Window* w = Get(owner_);
  if (!w || !Begin(sys)) return;
  byMouse_ = pressed_ = byMouse;
  // Below the window icon at the left of the caption.
  RECT frame{0, 0, 0, 0};
  // Scroll bars and client edges are left out, so the rectangle measures just the border and
  // caption.
  AdjustWindowRectEx(&frame, w->style & ~(WS_VSCROLL | WS_HSCROLL), FALSE,
                     w->exStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
  RECT wr = ScreenRect(w);
  // For a window at 100, 50 and a frame of -4, -23, 4, 4, the icon starts at 104, 54 and ends at
  // 73, where the popup drops. Passing it as the excluded area keeps the popup off the icon.
  RECT icon{wr.left - frame.left, wr.top - frame.left, wr.left - frame.left + GetSystemMetrics(SM_CXSIZE),
            wr.top - frame.top};
  if (!ShowPopup(sys, 0, POINT{icon.left, icon.bottom}, TPM_VERTICAL, &icon, !byMouse)) done_ = true;
  Loop();
  Finish();
}

}  // namespace user

using namespace user;

// Checks the arguments before making a tracker, so each failure gets its own error code instead of
// the general one Begin sets.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND hwnd, LPTPMPARAMS params) {
  if (!MenuOf(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (params && params->cbSize != sizeof(TPMPARAMS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (MenuTracker::Active()) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return FALSE;
  }
  MenuTracker tracker(hwnd, MenuTracker::Kind::Popup, flags);
  return tracker.TrackPopup(menu, POINT{x, y}, params ? &params->rcExclude : nullptr);
}

// The last rectangle is ignored; an area to keep clear can be given only through TrackPopupMenuEx.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND hwnd, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, hwnd, nullptr);
}

namespace user {

// Leaves a loop alone if it runs for a different owner.
void CancelMenuOf(HWND owner) {
  MenuTracker* t = MenuTracker::Active();
  if (t && t->Owner() == owner) t->Cancel();
}

}  // namespace user

// Succeeds even when no menu is active on this thread.
BOOL EndMenu() {
  if (MenuTracker* t = MenuTracker::Active()) t->Cancel();
  return TRUE;
}
