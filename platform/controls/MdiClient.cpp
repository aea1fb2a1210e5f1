/*
 * Runs the window that holds an application's MDI children. Messages reach Handle, which turns the
 * WM_MDI* requests into calls that create, activate, cycle or remove children; the default child
 * procedure calls back in when a child is activated, resized, renamed or destroyed. The shared
 * state is children_, whose index gives a child's menu id, and active_; the window menu's list and
 * the buttons in the frame's bar follow from them. Sending messages to a window, or showing or
 * destroying it, runs procedures that can re-enter this object, so handles are tested again after
 * such calls.
 */
#include "controls/MdiClient.h"

#include <algorithm>
#include <cstdio>

#include "controls/ControlDispatch.h"
#include "user/UserInternal.h"

namespace controls {
namespace {

ATOM Register() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = MdiClient::Proc;
  // One pointer of extra window bytes, at offset 0: the slot Of reads the object from.
  wc.cbWndExtra = sizeof(void*);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = "MDICLIENT";
  return user::RegisterSystemClass(wc);
}

// Set during static initialization. Of compares a window's class atom with it before it takes the
// extra bytes for an MdiClient pointer.
const ATOM g_class = Register();

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)); }

// Recognizes the items ShowFrameControls put in a bar by their bitmap handle, which a bitmap item
// returns in dwTypeData, so an application's own items don't match. A position outside the menu
// makes the query fail and gives false.
bool IsPredefined(HMENU menu, int pos, bool system) {
  MENUITEMINFOA mii{};
  mii.cbSize = sizeof mii;
  mii.fMask = MIIM_TYPE;
  if (!GetMenuItemInfoA(menu, static_cast<UINT>(pos), TRUE, &mii) || !(mii.fType & MFT_BITMAP)) return false;
  HBITMAP b = reinterpret_cast<HBITMAP>(mii.dwTypeData);
  if (system) return b == HBMMENU_SYSTEM;
  return b == HBMMENU_MBAR_RESTORE || b == HBMMENU_MBAR_MINIMIZE || b == HBMMENU_MBAR_CLOSE ||
         b == HBMMENU_MBAR_CLOSE_D || b == HBMMENU_MBAR_MINIMIZE_D;
}

}  // namespace

LRESULT CALLBACK MdiClient::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl<MdiClient>(hwnd, msg, wParam, lParam);
}

// The class is checked first because another class may keep something else at offset 0 of its
// extra bytes.
MdiClient* MdiClient::Of(HWND hwnd) {
  if (!IsWindow(hwnd) || static_cast<ATOM>(GetClassLongPtrA(hwnd, GCW_ATOM)) != g_class) return nullptr;
  return reinterpret_cast<MdiClient*>(GetWindowLongPtrA(hwnd, 0));
}

// CreateChild gives its windows WS_EX_MDICHILD; the test keeps out ordinary controls placed in the
// client.
MdiClient* MdiClient::OfChild(HWND child) {
  if (!IsWindow(child) || !(GetWindowLongPtrA(child, GWL_EXSTYLE) & WS_EX_MDICHILD)) return nullptr;
  return Of(GetParent(child));
}

LRESULT MdiClient::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      // The client shows no scroll bars: its children are kept within it by the user.
      SetWindowLongPtrA(hwnd_, GWL_STYLE, StyleOf(hwnd_) & ~(WS_HSCROLL | WS_VSCROLL));
      break;
    case WM_CREATE:
      Created(reinterpret_cast<const CREATESTRUCTA*>(lParam));
      return 0;
    // The icon and buttons sit in the frame's bar, not in this window, and would stay there after
    // it is gone.
    case WM_DESTROY:
      HideFrameControls();
      break;
    case WM_MDICREATE:
      return reinterpret_cast<LRESULT>(CreateChild(reinterpret_cast<const MDICREATESTRUCTA*>(lParam)));
    case WM_MDIDESTROY:
      Destroy(reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_MDIACTIVATE:
      if (IsChild(reinterpret_cast<HWND>(wParam))) Activate(reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_MDINEXT:
      Next(reinterpret_cast<HWND>(wParam), lParam != 0);
      return 0;
    case WM_MDIMAXIMIZE:
      if (IsChild(reinterpret_cast<HWND>(wParam))) ShowWindow(reinterpret_cast<HWND>(wParam), SW_SHOWMAXIMIZED);
      return 0;
    case WM_MDIRESTORE:
      if (IsChild(reinterpret_cast<HWND>(wParam))) ShowWindow(reinterpret_cast<HWND>(wParam), SW_RESTORE);
      return 0;
    // Pruned first, so that a child that has already been destroyed is not reported as active. The
    // maximized flag is optional: a zero lParam skips it.
    case WM_MDIGETACTIVE:
      Prune();
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = active_ && IsZoomed(active_);
      return reinterpret_cast<LRESULT>(active_);
    case WM_MDISETMENU:
      return reinterpret_cast<LRESULT>(SetMenus(reinterpret_cast<HMENU>(wParam), reinterpret_cast<HMENU>(lParam)));
    case WM_MDIREFRESHMENU:
      RefreshWindowMenu();
      return reinterpret_cast<LRESULT>(GetMenu(Frame()));
    case WM_MDITILE:
      return TileWindows(hwnd_, static_cast<UINT>(wParam), nullptr, 0, nullptr) != 0;
    case WM_MDICASCADE:
      return CascadeWindows(hwnd_, static_cast<UINT>(wParam), nullptr, 0, nullptr) != 0;
    case WM_MDIICONARRANGE:
      ArrangeIconicWindows(hwnd_);
      return 0;
    // Passes the focus on to the active child; with none, the client keeps it.
    case WM_SETFOCUS:
      Prune();
      if (active_) SetFocus(active_);
      return 0;
    case WM_SIZE:
      // The maximized child keeps filling the client.
      if (active_ && IsZoomed(active_)) {
        // Zeroed because ChildMinMaxInfo compares its result with the track size already in the
        // structure.
        MINMAXINFO mmi{};
        ChildMinMaxInfo(active_, &mmi);
        SetWindowPos(active_, nullptr, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x, mmi.ptMaxSize.y,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      break;
  }
  return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

// Without a CLIENTCREATESTRUCT the client works with no window menu and ids from 0. A handle that
// is not a menu is stored as null, which RefreshWindowMenu treats as nothing to list.
void MdiClient::Created(const CREATESTRUCTA* cs) {
  auto* ccs = cs ? static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams) : nullptr;
  if (!ccs) return;
  windowMenu_ = IsMenu(static_cast<HMENU>(ccs->hWindowMenu)) ? static_cast<HMENU>(ccs->hWindowMenu) : nullptr;
  firstId_ = ccs->idFirstChild;
}

// Both tests count: a destroyed child can still be in children_ until Prune runs, and a live
// window may belong elsewhere. This member hides the Win32 function of the same name, hence
// ::IsChild where that one is meant.
bool MdiClient::IsChild(HWND child) const {
  return child && std::find(children_.begin(), children_.end(), child) != children_.end() && IsWindow(child);
}

// The lower bound is tested first because the unsigned subtraction would wrap. With firstId_ 100
// and three children, 102 gives children_[2] and 103 gives null.
HWND MdiClient::ChildById(UINT id) const {
  if (id < firstId_ || id - firstId_ >= children_.size()) return nullptr;
  HWND child = children_[id - firstId_];
  return IsWindow(child) ? child : nullptr;
}

// Children destroyed without a word to the client (their procedure kept WM_DESTROY from
// DefMDIChildProc) leave it here.
void MdiClient::Prune() {
  // Walks a copy, since ChildGone takes entries out of children_.
  for (HWND child : std::vector<HWND>(children_))
    if (!IsWindow(child)) ChildGone(child);
}

// The steps cover about a third of the client's shorter side. For an 800x600 client and a step of
// 30, fit is 600 / 3 / 30 = 6, so the offsets run 0, 30, up to 150 and then start again at 0. The
// two lower limits of 1 prevent a division by zero, for the step and for the remainder in a tiny
// client.
POINT MdiClient::DefaultPlace() const {
  RECT r;
  GetClientRect(hwnd_, &r);
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  // Each new child one step down and right of the last, starting over near the corner.
  int fit = std::max(1, static_cast<int>(std::min(r.right, r.bottom)) / 3 / std::max(1, step));
  int n = placed_ % fit;
  return POINT{n * step, n * step};
}

// Creates the child hidden and in its normal state, enters it in children_, and then shows and
// activates it. Returns null when creation fails, and also when the child was destroyed while it
// was being shown.
HWND MdiClient::CreateChild(const MDICREATESTRUCTA* mcs) {
  if (!mcs) return nullptr;
  Prune();
  DWORD style = mcs->style;
  bool all = (StyleOf(hwnd_) & MDIS_ALLCHILDSTYLES) != 0;
  // Without MDIS_ALLCHILDSTYLES the caller chooses just the initial state and the scroll bars; the
  // child is then visible and has a full frame, including the maximize box tested below.
  if (!all) style = WS_OVERLAPPEDWINDOW | WS_VISIBLE | (style & (WS_MINIMIZE | WS_MAXIMIZE | WS_HSCROLL | WS_VSCROLL));
  style = (style & ~WS_POPUP) | WS_CHILD | WS_CLIPSIBLINGS;
  bool show = (style & WS_VISIBLE) != 0;
  // A new child takes over the maximized state of the active one if it has a maximize box.
  // Maximized wins over a requested minimized state.
  bool maximize = (style & WS_MAXIMIZE) || (active_ && IsZoomed(active_) && (style & WS_MAXIMIZEBOX));
  bool minimize = (style & WS_MINIMIZE) != 0 && !maximize;

  RECT client;
  GetClientRect(hwnd_, &client);
  int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
  // A default in either coordinate replaces both. The place is used up even if the creation below
  // fails.
  if (x == CW_USEDEFAULT || y == CW_USEDEFAULT) {
    POINT p = DefaultPlace();
    ++placed_;
    x = p.x;
    y = p.y;
  }
  // A default in either direction replaces both here too: an 800x600 client gives 600x450, unless
  // the system's minimum track size is larger.
  if (cx == CW_USEDEFAULT || cy == CW_USEDEFAULT) {
    cx = std::max<int>(GetSystemMetrics(SM_CXMINTRACK), client.right * 3 / 4);
    cy = std::max<int>(GetSystemMetrics(SM_CYMINTRACK), client.bottom * 3 / 4);
  }
  UINT id = firstId_ + static_cast<UINT>(children_.size());
  // The state styles are held back because ChildSized ignores a window that is not in children_
  // yet; a child created maximized would not get its buttons into the frame's bar. The
  // MDICREATESTRUCT travels as the creation parameter, where the child's own WM_CREATE can read
  // it.
  HWND child = CreateWindowExA(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle,
                               style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE), x, y, cx, cy, hwnd_,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                               static_cast<HINSTANCE>(mcs->hOwner), const_cast<MDICREATESTRUCTA*>(mcs));
  if (!child) return nullptr;
  // A child made by another creation meanwhile took the id: this one takes the next.
  SetWindowLongPtrA(child, GWLP_ID, static_cast<LONG_PTR>(firstId_ + children_.size()));
  children_.push_back(child);
  if (show) {
    // Showing the child may already have activated it through its procedure, or destroyed it. In
    // the first case Activate just settles the focus.
    ShowWindow(child, maximize ? SW_SHOWMAXIMIZED : minimize ? SW_SHOWMINIMIZED : SW_SHOW);
    if (IsWindow(child)) Activate(child);
  } else {
    RefreshWindowMenu();
  }
  return IsWindow(child) ? child : nullptr;
}

// Makes child the active one: the old child is told first, then the new one is maximized if need
// be, raised, told and given the focus. A null child leaves none active; a window that is not a
// child is ignored.
void MdiClient::Activate(HWND child) {
  if (child && !IsChild(child)) return;
  HWND frame = GetAncestor(hwnd_, GA_ROOT);
  // Focus moves only while the top-level window is active, so activating a child in the background
  // does not pull the focus away from another window.
  bool frameActive = frame && GetActiveWindow() == frame;
  if (child == active_) {
    // Focus already inside the child, on one of its controls for instance, is left where it is.
    if (child && frameActive && GetFocus() != child && !::IsChild(child, GetFocus())) SetFocus(child);
    return;
  }
  HWND old = active_;
  // Read before any message goes out, because the handlers and the calls below can change the old
  // child's state.
  bool wasMaximized = old && IsWindow(old) && IsZoomed(old);
  // Set before the messages, so that a nested Activate for the same child ends at the comparison
  // above.
  active_ = child;
  if (old && IsWindow(old)) {
    SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  }
  if (child && IsWindow(child)) {
    // A maximized child hands its state on: the new one fills the client, the old one
    // goes back to its place behind it.
    if (wasMaximized && !IsZoomed(child) && (StyleOf(child) & WS_MAXIMIZEBOX) && IsWindowVisible(child))
      ShowWindow(child, SW_SHOWMAXIMIZED);
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The old child is restored only once the new one is really maximized; if the new one has no
    // maximize box, the old one stays maximized behind it. A child on its way out is not restored
    // either, as it would flash up at normal size before it goes.
    if (wasMaximized && old != leaving_ && IsWindow(old) && IsZoomed(old) && IsZoomed(child))
      ShowWindow(old, SW_SHOWNOACTIVATE);
    // Covers a child that was maximized already and so gets no WM_SIZE to report it; if its
    // buttons are in place, the call returns at once.
    if (IsZoomed(child)) ShowFrameControls(child);
    SendMessageA(child, WM_NCACTIVATE, frameActive, 0);
    SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    // A handler of the messages above may have activated another child, which then keeps the
    // focus.
    if (frameActive && active_ == child && GetFocus() != child && !::IsChild(child, GetFocus())) SetFocus(child);
  } else if (frameActive && (GetFocus() == old || ::IsChild(old, GetFocus()))) {
    SetFocus(hwnd_);
  }
  RefreshWindowMenu();
}

// With z-order A, B, C and A active, a forward step activates B and sends A to the back, giving B,
// C, A, so the next one reaches C. A backward step from A, B, C raises C, giving C, A, B, and the
// next one raises B.
void MdiClient::Next(HWND child, bool previous) {
  Prune();
  if (!child) child = active_;
  if (!IsChild(child)) return;
  // The children in z-order, topmost first, that can be activated.
  std::vector<HWND> order;
  // The starting child is taken in even if hidden or disabled, because its position in the list is
  // needed below.
  for (HWND c = GetWindow(hwnd_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (IsChild(c) && (c == child || (IsWindowVisible(c) && IsWindowEnabled(c)))) order.push_back(c);
  if (order.size() < 2) return;
  auto at = std::find(order.begin(), order.end(), child) - order.begin();
  HWND target = previous ? order.back() : order[(at + 1) % order.size()];
  // Happens going backwards from the rearmost child: in A, B, C from C, the index is (2 + 3 - 1) %
  // 3 = 1, which gives B.
  if (target == child) target = order[(at + order.size() - 1) % order.size()];
  Activate(target);
  // Going forwards the old one goes to the back, so that the next step reaches the
  // one after the new one.
  if (!previous && IsWindow(child) && child != active_)
    SetWindowPos(child, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// ChildGone runs while the window still exists, so the child can be told that it is deactivated
// and its successor takes over first. The WM_DESTROY that follows finds it gone from children_ and
// changes nothing.
void MdiClient::Destroy(HWND child) {
  if (!IsChild(child)) return;
  ChildGone(child);
  DestroyWindow(child);
}

// Reached from Destroy, from the child's WM_DESTROY and from Prune. In the last case the handle is
// already dead, which is why calls on the child are guarded by IsWindow.
void MdiClient::ChildGone(HWND child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  if (child == active_) {
    bool wasMaximized = IsWindow(child) && IsZoomed(child);
    HWND next = nullptr;
    // The topmost other visible child succeeds; hidden ones are passed over.
    for (HWND c = GetWindow(hwnd_, GW_CHILD); c && !next; c = GetWindow(c, GW_HWNDNEXT))
      if (c != child && IsChild(c) && IsWindowVisible(c)) next = c;
    // When a successor is about to take over the maximized state, the bar keeps its buttons until
    // Activate replaces them. If the successor does not maximize, the later check takes them out.
    if (child == controlsChild_ && !(wasMaximized && next)) HideFrameControls();
    if (next) {
      leaving_ = child;
      Activate(next);
      leaving_ = nullptr;
    } else {
      active_ = nullptr;
      if (IsWindow(child))
        SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
      HWND frame = GetAncestor(hwnd_, GA_ROOT);
      if (frame && GetActiveWindow() == frame && IsWindow(child) && (GetFocus() == child || ::IsChild(child, GetFocus())))
        SetFocus(hwnd_);
    }
  }
  if (child == controlsChild_) HideFrameControls();
  // The ids stay without gaps: the last child takes the id of the one that went.
  it = std::find(children_.begin(), children_.end(), child);
  size_t index = static_cast<size_t>(it - children_.begin());
  // With firstId_ 100 and children A, B, C, D, removing B moves D to index 1 and changes its id
  // from 103 to 101. Removing D needs no renumbering.
  HWND last = children_.back();
  children_.pop_back();
  if (last != child) {
    children_[index] = last;
    if (IsWindow(last)) SetWindowLongPtrA(last, GWLP_ID, static_cast<LONG_PTR>(firstId_ + index));
  }
  RefreshWindowMenu();
}

// A size change of a child whose buttons are not in the bar leaves the bar alone, unless that
// child was maximized.
void MdiClient::ChildSized(HWND child, WPARAM kind) {
  if (!IsChild(child)) return;
  if (kind == SIZE_MAXIMIZED) ShowFrameControls(child);
  else if (child == controlsChild_) HideFrameControls();
}

void MdiClient::ChildChanged() { RefreshWindowMenu(); }

void MdiClient::ChildMinMaxInfo(HWND child, MINMAXINFO* mmi) const {
  // Maximized, the child's client area is the MDI client's: its frame lies outside.
  RECT r;
  GetClientRect(hwnd_, &r);
  // Grows the client rectangle by the child's frame, so the origin becomes negative. With a border
  // of 4 and a caption of 19, 800x600 gives the position -4, -23 and the size 808x627. Edge styles
  // are masked out and add nothing to the overhang.
  AdjustWindowRectEx(&r, StyleOf(child) & ~(WS_VSCROLL | WS_HSCROLL), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(child, GWL_EXSTYLE)) & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
  mmi->ptMaxPosition = POINT{r.left, r.top};
  mmi->ptMaxSize = POINT{r.right - r.left, r.bottom - r.top};
  // The track size also limits a maximized window, so it must be at least as large as the size
  // just computed.
  mmi->ptMaxTrackSize.x = std::max<LONG>(mmi->ptMaxTrackSize.x, mmi->ptMaxSize.x);
  mmi->ptMaxTrackSize.y = std::max<LONG>(mmi->ptMaxTrackSize.y, mmi->ptMaxSize.y);
}

// Both handles are checked before anything changes, so a bad one leaves the menus as they were and
// returns null. A null handle means that menu stays. The result is the frame's previous menu.
HMENU MdiClient::SetMenus(HMENU frameMenu, HMENU windowMenu) {
  HWND frame = Frame();
  HMENU old = GetMenu(frame);
  if (frameMenu && !IsMenu(frameMenu)) return nullptr;
  if (windowMenu && !IsMenu(windowMenu)) return nullptr;
  if (frameMenu) {
    // HideFrameControls clears controlsChild_, so it is saved to put the buttons into the new bar.
    HWND maximized = controlsChild_;
    HideFrameControls();
    if (frameMenu != old) SetMenu(frame, frameMenu);
    if (maximized) ShowFrameControls(maximized);
  }
  if (windowMenu) {
    // Must come before the switch: listed_ and separatorAdded_ describe the menu being left.
    RemoveList(windowMenu_);
    windowMenu_ = windowMenu;
  }
  RefreshWindowMenu();
  return old;
}

void MdiClient::RemoveList(HMENU menu) {
  if (!IsMenu(menu)) return;
  // Runs from the end so that a removal does not shift positions still to be visited.
  for (int pos = GetMenuItemCount(menu) - 1; pos >= 0; --pos) {
    UINT id = GetMenuItemID(menu, pos);
    // An id of -1 marks a popup or a failed query. The range takes the larger count because
    // children may have gone since the list was built: with firstId_ 100, listed_ 5 and four
    // children left, the stale item 104 is still removed.
    if (id != static_cast<UINT>(-1) && id >= firstId_ && id - firstId_ < std::max<UINT>(listed_, children_.size()))
      RemoveMenu(menu, static_cast<UINT>(pos), MF_BYPOSITION);
  }
  int last = GetMenuItemCount(menu) - 1;
  if (separatorAdded_ && last >= 0 && (GetMenuState(menu, static_cast<UINT>(last), MF_BYPOSITION) & MF_SEPARATOR))
    RemoveMenu(menu, static_cast<UINT>(last), MF_BYPOSITION);
  separatorAdded_ = false;
  moreWindows_ = false;
  listed_ = 0;
}

// The window menu ends with a separator and the visible children, numbered in the order
// of their ids, the active one checked; past the ninth, one item leads to them all.
void MdiClient::RefreshWindowMenu() {
  if (!IsMenu(windowMenu_)) return;
  RemoveList(windowMenu_);
  // Numbers count visible children while ids count positions in children_: with the second of
  // three hidden and firstId_ 100, the items are 1 with id 100 and 2 with id 102.
  UINT number = 0;
  for (size_t i = 0; i < children_.size(); ++i) {
    HWND child = children_[i];
    if (!IsWindow(child) || !IsWindowVisible(child)) continue;
    if (number == kListed) {
      AppendMenuA(windowMenu_, MF_STRING, firstId_ + kListed, "その他のウィンドウ(&M)...");
      moreWindows_ = true;
      break;
    }
    // Added with the first visible child, so an empty list leaves no separator.
    if (!separatorAdded_) {
      AppendMenuA(windowMenu_, MF_SEPARATOR, 0, nullptr);
      separatorAdded_ = true;
    }
    char title[256];
    GetWindowTextA(child, title, sizeof title);
    char text[300];
    std::snprintf(text, sizeof text, "&%u %s", ++number, title);
    AppendMenuA(windowMenu_, MF_STRING | (child == active_ ? MF_CHECKED : MF_UNCHECKED),
                firstId_ + static_cast<UINT>(i), text);
  }
  // The number of ids in use, not of items shown, because a listed child may have a high id when
  // others are hidden.
  listed_ = static_cast<UINT>(children_.size());
}

void MdiClient::ShowFrameControls(HWND child) {
  HWND frame = Frame();
  HMENU menu = GetMenu(frame);
  // Avoids rebuilding and redrawing the bar when it already shows this child.
  if (menu == controlsMenu_ && child == controlsChild_) return;
  HideFrameControls();
  // Remembered even when the frame has no menu, so that SetMenus can add the buttons once there is
  // one.
  controlsChild_ = child;
  if (!menu) return;
  DWORD style = StyleOf(child);
  bool noClose = (GetClassLongPtrA(child, GCL_STYLE) & CS_NOCLOSE) != 0;
  InsertMenuA(menu, 0, MF_BYPOSITION | MF_POPUP | MF_BITMAP, reinterpret_cast<UINT_PTR>(GetSystemMenu(child, FALSE)),
              reinterpret_cast<LPCSTR>(HBMMENU_SYSTEM));
  MENUITEMINFOA mii{};
  mii.cbSize = sizeof mii;
  mii.fMask = MIIM_DATA;
  mii.dwItemData = reinterpret_cast<ULONG_PTR>(child);
  SetMenuItemInfoA(menu, 0, TRUE, &mii);
  bool canMinimize = (style & WS_MINIMIZEBOX) != 0;
  // MF_RIGHTJUSTIFY moves this item and those after it to the right end. The ids are system
  // commands, which DefFrameProcA forwards to the active child as WM_SYSCOMMAND.
  AppendMenuA(menu, MF_BITMAP | MF_RIGHTJUSTIFY | (canMinimize ? 0 : MF_GRAYED), SC_MINIMIZE,
              reinterpret_cast<LPCSTR>(canMinimize ? HBMMENU_MBAR_MINIMIZE : HBMMENU_MBAR_MINIMIZE_D));
  AppendMenuA(menu, MF_BITMAP, SC_RESTORE, reinterpret_cast<LPCSTR>(HBMMENU_MBAR_RESTORE));
  AppendMenuA(menu, MF_BITMAP | (noClose ? MF_GRAYED : 0), SC_CLOSE,
              reinterpret_cast<LPCSTR>(noClose ? HBMMENU_MBAR_CLOSE_D : HBMMENU_MBAR_CLOSE));
  controlsMenu_ = menu;
  DrawMenuBar(frame);
}

void MdiClient::HideFrameControls() {
  controlsChild_ = nullptr;
  // Works on the bar the items were put in, as the frame may have been given another since. The
  // members are cleared first, so a second call finds nothing to do.
  HMENU menu = controlsMenu_;
  controlsMenu_ = nullptr;
  if (!IsMenu(menu)) return;
  // Removed, not deleted: the icon's popup is the child's own system menu.
  if (IsPredefined(menu, 0, true)) RemoveMenu(menu, 0, MF_BYPOSITION);
  // One round for each of the three buttons. An item that is not one of them stays, so a bar
  // changed by the application loses none of its own items here.
  for (int i = 0; i < 3; ++i) {
    int last = GetMenuItemCount(menu) - 1;
    if (last >= 0 && IsPredefined(menu, last, false)) RemoveMenu(menu, static_cast<UINT>(last), MF_BYPOSITION);
  }
  HWND frame = Frame();
  if (IsWindow(frame) && GetMenu(frame) == menu) DrawMenuBar(frame);
}

}  // namespace controls
