// Input: events from the backend become messages; capture, focus, activation, the key
// state and the cursor.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/mbstring.h"
#include "base/winbase.h"
#include "gdi/CursorShape.h"
#include "gdi/SysColors.h"
#include "user/Metrics.h"
#include "user/UserInternal.h"

namespace user {

// While this is null, ProcessBackendEvent answers DragOver and DragDrop with 0 itself and ignores
// DragLeave.
void (*g_outsideDrag)(backend::Event& ev) = nullptr;
void (*g_trayEvent)(backend::Event& ev) = nullptr;

namespace {

HWND g_capture = nullptr;
HWND g_focus = nullptr;
HWND g_active = nullptr;
bool g_appActive = false;
HCURSOR g_cursor = nullptr;
int g_cursorCount = 0;
RECT g_clip{};
bool g_clipping = false;
// One byte per virtual key: 0x80 while the key is held, 0x01 as its toggle state. GetKeyboardState
// and SetKeyboardState copy the table as it stands, so the layout is visible to callers.
BYTE g_keys[256];

// The last press that a second one may turn into a double click. MouseEvent empties it once a pair
// is made, so a third quick press counts as a first one again.
struct Click {
  HWND hwnd = nullptr;
  UINT button = 0;
  DWORD time = 0;
  POINT pt{};
  LRESULT hit = 0;
} g_lastClick;

// Starts far off the screen so that the first real move, even one to 0,0, differs from it and is
// not dropped.
POINT g_lastMouse{-100000, -100000};
HWND g_mouseOver = nullptr;
// The active window's native window lost the focus; it is deactivated once the events
// at hand show the focus went to none of ours.
HWND g_focusLeaving = nullptr;

bool Down(int vk) { return (g_keys[vk] & 0x80) != 0; }

// Reads the key table, so MouseEvent must update the button's state first: a press then carries
// its own button's flag, and a release no longer does.
WPARAM MouseKeys() {
  WPARAM k = 0;
  if (Down(VK_LBUTTON)) k |= MK_LBUTTON;
  if (Down(VK_RBUTTON)) k |= MK_RBUTTON;
  if (Down(VK_MBUTTON)) k |= MK_MBUTTON;
  if (Down(VK_SHIFT)) k |= MK_SHIFT;
  if (Down(VK_CONTROL)) k |= MK_CONTROL;
  return k;
}

// The right and bottom edges lie outside the rectangle, hence the 1 taken off: with a clip from 0
// to 100, a pointer at 150 is held at 99.
POINT Clamp(POINT p) {
  if (!g_clipping) return p;
  p.x = std::clamp<LONG>(p.x, g_clip.left, g_clip.right - 1);
  p.y = std::clamp<LONG>(p.y, g_clip.top, g_clip.bottom - 1);
  return p;
}

}  // namespace

// The toggle bit flips only when a key that was up goes down, so auto-repeat leaves it alone. From
// 0, a press gives 0x81, the release 0x01, the next press 0x80 and its release 0.
void UpdateKeyState(UINT vk, bool down) {
  vk &= 0xFF;
  if (down) {
    if (!(g_keys[vk] & 0x80)) g_keys[vk] ^= 0x01;  // toggle on each press
    g_keys[vk] |= 0x80;
  } else {
    g_keys[vk] &= ~0x80;
  }
}

// Drops the held bits but keeps the toggles. FocusOut uses this because a key let go while another
// program has the keyboard may never be reported here as released.
void ResetKeyState() {
  for (BYTE& k : g_keys) k &= 0x01;
}

HWND ActiveWindow() { return IsWindow(g_active) ? g_active : nullptr; }
bool IsActiveWindow(Window* w) { return w && w->handle == g_active; }

// Clears the references the input state holds to a window that is going away. No WM_KILLFOCUS or
// WM_CAPTURECHANGED is sent from here.
void WindowGone(Window* w) {
  HWND h = w->handle;
  if (g_capture == h) {
    g_capture = nullptr;
    backend::Current().GrabPointer(nullptr);
  }
  if (g_focus == h) g_focus = nullptr;
  if (g_focusLeaving == h) g_focusLeaving = nullptr;
  if (g_active == h) {
    // Cleared before the owner is activated, so that ActivateTopLevel finds no old window and
    // sends no deactivation messages to the one going away.
    g_active = nullptr;
    // Activation passes to the owner, as when a dialog closes.
    if (w->owner && IsWindowVisible(w->owner->handle)) ActivateTopLevel(w->owner->handle, WA_ACTIVE);
  }
  if (g_mouseOver == h) g_mouseOver = nullptr;
  if (g_lastClick.hwnd == h) g_lastClick = Click{};
}

// Makes the top-level window of hwnd the active one, or leaves none active when hwnd is null.
// State changes come before the messages that report them, since the handlers may call back in
// here and change activation again.
void ActivateTopLevel(HWND hwnd, int how) {
  if (hwnd) {
    Window* w = Get(hwnd);
    if (!w) return;
    hwnd = TopLevel(w)->handle;
  }
  // Also ends the recursion when a handler activates the window that is already becoming active.
  if (hwnd == g_active) return;
  HWND old = ActiveWindow();
  if (hwnd) {
    CBTACTIVATESTRUCT cbt{how == WA_CLICKACTIVE, old};
    // A nonzero answer from the hook refuses the activation; nothing has been changed yet at this
    // point.
    if (CallCbtHook(HCBT_ACTIVATE, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt))) return;
  }
  g_active = hwnd;
  // Notes the window as last active popup in itself and in every owner above it, which is what
  // GetLastActivePopup reads later.
  for (Window* o = hwnd ? Get(hwnd) : nullptr; o; o = o->owner) o->lastActivePopup = hwnd;
  if (old) {
    Send(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(hwnd));
    Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)), reinterpret_cast<LPARAM>(hwnd));
  }
  // With no window left to activate, the program as a whole goes inactive and the focus is dropped
  // too. g_focus is cleared before WM_KILLFOCUS so that the handler already sees no focus.
  if (!hwnd) {
    if (g_appActive) {
      g_appActive = false;
      if (old && IsWindow(old)) Send(old, WM_ACTIVATEAPP, FALSE, 0);
    }
    if (g_focus) {
      HWND f = g_focus;
      g_focus = nullptr;
      if (IsWindow(f)) Send(f, WM_KILLFOCUS, 0, 0);
    }
    return;
  }
  if (!g_appActive) {
    g_appActive = true;
    // The handles are copied first because a WM_ACTIVATEAPP handler may create or destroy windows
    // and so change the list being walked.
    std::vector<HWND> tops;
    for (Window* t : Desktop()->children) tops.push_back(t->handle);
    for (HWND t : tops)
      if (IsWindow(t)) Send(t, WM_ACTIVATEAPP, TRUE, 0);
  }
  // The handlers called so far may have destroyed this window or activated another; going on would
  // then raise the wrong one.
  if (!IsWindow(hwnd) || g_active != hwnd) return;
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Send(hwnd, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old));
  Send(hwnd, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(hwnd)), reinterpret_cast<LPARAM>(old));
  if (IsWindow(hwnd) && g_active == hwnd) backend::Current().FocusNativeWindow(hwnd);
}

// ActivateTopLevel does nothing for a window that is already active, so that case is raised and
// given the native focus here directly.
void BringToFront(HWND hwnd) {
  if (ActiveWindow() != hwnd) {
    ActivateTopLevel(hwnd, WA_ACTIVE);
    return;
  }
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  backend::Current().FocusNativeWindow(hwnd);
}

// Finds the popup that keeps a disabled top-level window waiting, such as its modal dialog. Null
// when the window is enabled, or when no enabled, visible popup was last active for it.
HWND BlockingPopup(HWND top) {
  if (IsWindowEnabled(top)) return nullptr;
  HWND popup = GetLastActivePopup(top);
  return popup != top && IsWindowEnabled(popup) && IsWindowVisible(popup) ? popup : nullptr;
}

// Packs the lParam of a key message: repeat count 1, scan code from bit 16, extended key in 24,
// Alt in 29, previous state in 30, release in 31. For scan code 0x1E a first press gives
// 0x001E0001 and the release 0xC01E0001.
static LPARAM KeyParam(const backend::Event& ev, bool up, bool alt, bool wasDown) {
  LPARAM lp = 1 | (static_cast<LPARAM>(ev.scan & 0xFF) << 16);
  if (ev.extended) lp |= 1 << 24;
  if (alt) lp |= 1 << 29;
  if (wasDown || up) lp |= 1 << 30;
  if (up) lp |= static_cast<LPARAM>(1u << 31);
  return static_cast<LPARAM>(static_cast<DWORD>(lp));
}

static void KeyEvent(const backend::Event& ev) {
  bool up = ev.type == backend::EventType::KeyUp;
  UINT vk = ev.vk & 0xFF;
  // Must be read before UpdateKeyState below, or each first press would look like a repeat.
  bool wasDown = Down(vk);
  // Left and right forms keep the generic key's state as well.
  UINT side = 0;
  if (vk == VK_SHIFT) side = ev.scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
  if (vk == VK_CONTROL) side = ev.extended ? VK_RCONTROL : VK_LCONTROL;
  if (vk == VK_MENU) side = ev.extended ? VK_RMENU : VK_LMENU;
  UpdateKeyState(vk, !up);
  if (side) UpdateKeyState(side, !up);
  bool alt = Down(VK_MENU);
  bool ctrl = Down(VK_CONTROL);
  HWND target = g_focus ? g_focus : ActiveWindow();
  // The key state is already updated here, so it stays right even when no window can take the
  // message.
  if (!target) return;
  UINT msg;
  // Ctrl with Alt, which is how AltGr appears, gives ordinary key messages. When Alt itself is
  // released its state is already up, so the next test has to pick that case out.
  if (alt && !ctrl) msg = up ? WM_SYSKEYUP : WM_SYSKEYDOWN;
  else if (vk == VK_F10 || (vk == VK_MENU && up)) msg = up ? WM_SYSKEYUP : WM_SYSKEYDOWN;
  else msg = up ? WM_KEYUP : WM_KEYDOWN;
  // Without a focus window, keys go to the active window as system keys.
  if (!g_focus && (msg == WM_KEYDOWN || msg == WM_KEYUP)) msg = up ? WM_SYSKEYUP : WM_SYSKEYDOWN;
  // What the layout typed with the press, nothing included, for TranslateMessage.
  LPARAM extra = up ? 0 : RememberKeyChars(mbcs::AnsiFromUtf8(ev.text));
  // The Alt bit is set only for a real Alt combination. F10, or a key that became a system key
  // because no window has the focus, goes without it, so the receiver can tell them apart.
  MSG m{target, msg, vk, KeyParam(ev, up, alt && msg != WM_KEYDOWN && msg != WM_KEYUP && !(vk == VK_MENU && up), wasDown && !up), ev.time, backend::Current().CursorPos()};
  QueueInput(m, extra);
}

// Queues one character message per byte of the converted text, so a double-byte character arrives
// as two messages, lead byte first.
static void TextEvent(const backend::Event& ev) {
  HWND target = g_focus ? g_focus : ActiveWindow();
  if (!target) return;
  std::string chars = mbcs::AnsiFromUtf8(ev.text);
  bool alt = Down(VK_MENU);
  // Unsigned, so that a byte such as 0x82 reaches wParam as 0x82 and not sign-extended.
  for (unsigned char c : chars) {
    MSG m{target, alt ? static_cast<UINT>(WM_SYSCHAR) : static_cast<UINT>(WM_CHAR), c, 1, ev.time, backend::Current().CursorPos()};
    QueueInput(m, 0);
  }
}

static UINT ButtonVk(int button) {
  return button == 1 ? VK_LBUTTON : button == 2 ? VK_MBUTTON : VK_RBUTTON;
}

// Relies on the message numbers running down, up, double click for each button: WM_LBUTTONDOWN is
// 0x201, the release 0x202 and the double click 0x203. The non-client messages follow the same
// order.
static UINT ButtonMessage(int button, bool down, bool dbl, bool client) {
  UINT base;
  if (button == 1) base = client ? WM_LBUTTONDOWN : WM_NCLBUTTONDOWN;
  else if (button == 2) base = client ? WM_MBUTTONDOWN : WM_NCMBUTTONDOWN;
  else base = client ? WM_RBUTTONDOWN : WM_NCRBUTTONDOWN;
  if (!down) return base + 1;
  return dbl ? base + 2 : base;
}

// Turns a pointer event into one queued message: finds the target by capture or hit test, lets it
// activate and set the cursor, then detects double clicks. Each Send runs window code that may
// destroy the target, hence the repeated IsWindow checks.
static void MouseEvent(const backend::Event& ev) {
  POINT pt = Clamp(ev.pt);
  backend::Backend& b = backend::Current();
  if (pt.x != ev.pt.x || pt.y != ev.pt.y) b.SetCursorPos(pt);
  bool down = ev.type == backend::EventType::ButtonDown;
  bool up = ev.type == backend::EventType::ButtonUp;
  // Done before any early return, so a button's state stays right even when its press or release
  // is not delivered.
  if (down || up) UpdateKeyState(ButtonVk(ev.button), down);
  // A move to where the pointer already is tells nothing; a press or release elsewhere
  // moved it too, so the next move from there is news.
  if (ev.type == backend::EventType::MouseMove && pt.x == g_lastMouse.x && pt.y == g_lastMouse.y) return;
  if (ev.type != backend::EventType::Wheel) g_lastMouse = pt;

  if (ev.type == backend::EventType::Wheel) {
    // The wheel goes to the focus window, not to the one under the pointer, and its position stays
    // in screen coordinates.
    HWND target = g_focus ? g_focus : ActiveWindow();
    if (!target) return;
    // The signed wheel amount keeps its bits in the high word: -120 becomes 0xFF88 there, which
    // the receiver reads back as a short.
    MSG m{target, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(), static_cast<WORD>(static_cast<SHORT>(ev.wheel))),
          MAKELPARAM(pt.x, pt.y), ev.time, pt};
    QueueInput(m, 0);
    return;
  }

  HWND hwnd = nullptr;
  LRESULT hit = HTCLIENT;
  // A capturing window gets everything without a hit test; hit stays HTCLIENT, so its messages are
  // client messages even when the pointer is outside it.
  if (IsWindow(g_capture)) {
    hwnd = g_capture;
  } else {
    Window* w = WindowAt(pt);
    if (!w) return;
    hwnd = w->handle;
    // A disabled window and its children take no mouse input: the window is only told,
    // so that it can point the user to the popup that keeps it disabled.
    HWND top = GetAncestor(hwnd, GA_ROOT);
    if (!IsWindowEnabled(top)) {
      // Set before WM_SETCURSOR is sent, because SetCursor uses it to choose the native window
      // whose pointer shape changes.
      g_mouseOver = top;
      if (!up)
        Send(top, WM_SETCURSOR, reinterpret_cast<WPARAM>(top),
             MAKELPARAM(HTERROR, down ? ButtonMessage(ev.button, true, false, true) : WM_MOUSEMOVE));
      return;
    }
    // Transparent parts hand the point to what lies beneath them.
    for (;;) {
      hit = Send(hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
      if (hit != HTTRANSPARENT) break;
      Window* ww = Get(hwnd);
      Window* beneath = ww ? WindowBeneath(ww, pt) : nullptr;
      // With nothing beneath, the last window keeps the event. Its hit is still HTTRANSPARENT, so
      // a non-client message follows.
      if (!beneath) break;
      hwnd = beneath->handle;
    }
    if (!IsWindow(hwnd)) return;
  }
  g_mouseOver = hwnd;
  bool client = IsWindow(g_capture) || hit == HTCLIENT;
  UINT mouseMsg = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
  // Not yet a double click: this plain form is what WM_MOUSEACTIVATE and WM_SETCURSOR report. The
  // press is looked at again below.
  if (down || up) mouseMsg = ButtonMessage(ev.button, down, false, client);

  if (down && !IsWindow(g_capture)) {
    // A child window is never the active one, so a press on it is always asked about:
    // a document window of an MDI frame becomes the frame's active one that way.
    HWND top = GetAncestor(hwnd, GA_ROOT);
    bool inactiveTop = top && top != ActiveWindow();
    if (inactiveTop || (top && top != hwnd)) {
      LRESULT ma = Send(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(hit, mouseMsg));
      // An answer of 0 counts as MA_ACTIVATE, so a window procedure that does not handle the
      // message still lets the click activate its window.
      if (inactiveTop && (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0)) ActivateTopLevel(top, WA_CLICKACTIVE);
      // The press is swallowed before it is recorded in g_lastClick, so it cannot become the first
      // half of a double click.
      if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return;
    }
  }
  if (!IsWindow(hwnd)) return;
  if (!IsWindow(g_capture))
    Send(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(hit, down ? mouseMsg : WM_MOUSEMOVE));
  if (!IsWindow(hwnd)) return;

  bool dbl = false;
  if (down) {
    Window* w = Get(hwnd);
    bool classDbl = w && (w->cls->style & CS_DBLCLKS);
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 gives 0x20.
    DWORD dt = ev.time - g_lastClick.time;
    // The metric is the full width of the area around the first press, so half of it is allowed
    // each way: a width of 4 accepts 2 pixels left or right.
    bool near = std::abs(pt.x - g_lastClick.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                std::abs(pt.y - g_lastClick.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // Both presses must match in window, button and hit area. CS_DBLCLKS matters only in the
    // client area; a caption, for example, gets double clicks whatever the class says.
    if (g_lastClick.hwnd == hwnd && g_lastClick.button == static_cast<UINT>(ev.button) &&
        dt <= GetDoubleClickTime() && near && g_lastClick.hit == hit && (classDbl || !client)) {
      dbl = true;
      g_lastClick = Click{};
    } else {
      g_lastClick = Click{hwnd, static_cast<UINT>(ev.button), ev.time, pt, hit};
    }
    mouseMsg = ButtonMessage(ev.button, true, dbl, client);
  }

  // Client messages carry the key flags and client coordinates, non-client ones the hit code and
  // screen coordinates.
  MSG m{hwnd, mouseMsg, 0, 0, ev.time, pt};
  if (client) {
    POINT c = pt;
    ScreenToClient(hwnd, &c);
    m.wParam = MouseKeys();
    m.lParam = MAKELPARAM(c.x, c.y);
  } else {
    m.wParam = static_cast<WPARAM>(hit);
    m.lParam = MAKELPARAM(pt.x, pt.y);
  }
  QueueInput(m, 0);
}

static void SendToTopLevels(UINT msg, WPARAM wParam, LPARAM lParam) {
  std::vector<HWND> tops;
  for (Window* t : Desktop()->children) tops.push_back(t->handle);
  for (HWND t : tops)
    if (IsWindow(t)) Send(t, msg, wParam, lParam);
}

void BroadcastSettingChange(UINT action) { SendToTopLevels(WM_SETTINGCHANGE, action, 0); }
void BroadcastSysColorChange() { SendToTopLevels(WM_SYSCOLORCHANGE, 0, 0); }

namespace {
// Changes made inside the process reach the windows as they would from outside.
struct ChangeNotices {
  // Runs when g_changeNotices is initialised, so no other code has to register the two notifiers.
  ChangeNotices() {
    gdi::SetSysColorsNotifier(BroadcastSysColorChange);
    SetSettingChangeNotifier(BroadcastSettingChange);
  }
} g_changeNotices;
}  // namespace

// Takes an event of the kinds that ProcessBackendEvent puts in rawInput. Whatever is not a key or
// text is treated as a mouse event, so a new kind stored there needs its own case.
void RouteInput(const backend::Event& ev) {
  using backend::EventType;
  switch (ev.type) {
    case EventType::KeyDown:
    case EventType::KeyUp:
      KeyEvent(ev);
      break;
    case EventType::Text:
      TextEvent(ev);
      break;
    default:
      MouseEvent(ev);
      break;
  }
}

// Input events are only stored here. Their target depends on focus, capture and activation, which
// are looked up when RouteInput handles them; the other kinds take effect at once.
static void ProcessBackendEvent(backend::Event& ev) {
  using backend::EventType;
  switch (ev.type) {
    case EventType::MouseMove:
    case EventType::ButtonDown:
    case EventType::ButtonUp:
    case EventType::Wheel:
    case EventType::KeyDown:
    case EventType::KeyUp:
    case EventType::Text: {
      ThreadQueue& q = CurrentQueue();
      std::lock_guard<std::mutex> lock(q.mutex);
      q.rawInput.push_back(ev);
      break;
    }
    case EventType::FocusIn: {
      Window* w = Get(ev.hwnd);
      // Popups without a caption do not become active through the native focus. WS_CAPTION is two
      // bits, WS_BORDER and WS_DLGFRAME, and either one is enough to pass this test.
      if (!w || ((w->style & WS_POPUP) && !(w->style & WS_CAPTION))) break;
      if (w->style & WS_DISABLED) {
        // A window manager focuses the window clicked; while a popup of its own keeps
        // it disabled, the keyboard goes back to the popup.
        if (HWND popup = BlockingPopup(TopLevel(w)->handle)) {
          // The popup stays active, so a pending loss of focus must be forgotten, or it would be
          // deactivated at the end of this batch.
          if (g_focusLeaving == popup) g_focusLeaving = nullptr;
          BringToFront(popup);
        }
        break;
      }
      if (g_focusLeaving == ev.hwnd) g_focusLeaving = nullptr;
      ActivateTopLevel(ev.hwnd, WA_ACTIVE);
      break;
    }
    case EventType::FocusOut:
      ResetKeyState();
      // Only noted here: a FocusIn for one of our windows may follow in the same batch, and
      // ProcessBackendEvents decides afterwards.
      if (ev.hwnd && ev.hwnd == g_active) g_focusLeaving = ev.hwnd;
      break;
    case EventType::Expose: {
      // The lock covers both the lookup and the change to the dirty region. A window without a
      // surface has nothing to repaint from here.
      std::lock_guard<std::recursive_mutex> lock(Lock());
      if (Window* w = Get(ev.hwnd)) {
        if (w->surface) w->dirty.Add(ev.rect);
      }
      break;
    }
    case EventType::CloseRequest:
      // Posted rather than sent, so the close runs from the message loop and not in the middle of
      // handling backend events.
      if (IsWindow(ev.hwnd)) PostMessageA(ev.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case EventType::Configured:
      if (Window* w = Get(ev.hwnd))
        if (!(w->style & WS_MINIMIZE))
          SetWindowPos(ev.hwnd, nullptr, ev.rect.left, ev.rect.top, ev.rect.right - ev.rect.left,
                       ev.rect.bottom - ev.rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    case EventType::Iconified:
      // The style test keeps a minimise that the window already knows about from being sent to it
      // a second time; the restore below does the same.
      if (Window* w = Get(ev.hwnd))
        if (!(w->style & WS_MINIMIZE)) Send(ev.hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      break;
    case EventType::Deiconified:
      if (Window* w = Get(ev.hwnd))
        if (w->style & WS_MINIMIZE) Send(ev.hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
      break;
    case EventType::SettingChange:
      BroadcastSysColorChange();
      BroadcastSettingChange(0);
      break;
    case EventType::ClipboardChanged:
      if (g_clipboardChanged) g_clipboardChanged(ev);
      break;
    case EventType::DragOver:
    case EventType::DragLeave:
    case EventType::DragDrop:
      if (g_outsideDrag) g_outsideDrag(ev);
      else if (ev.type != EventType::DragLeave) backend::Current().AnswerDrag(ev.hwnd, 0);
      break;
    case EventType::TrayButtonDown:
    case EventType::TrayButtonUp:
    case EventType::TrayMouseMove:
    case EventType::TrayMouseLeave:
    case EventType::TrayReset:
      if (g_trayEvent) g_trayEvent(ev);
      break;
    case EventType::DisplayLost:
      // Nothing can be shown any more; the program's own shutdown path still runs.
      PostQuitMessage(1);
      break;
    case EventType::Run:
      if (ev.run) ev.run();
      break;
  }
}

// Drains the backend, then settles whether the program lost the focus. If A loses it and our B
// gains it in one batch, g_active is B by now and nothing more happens; if nobody gained it, A is
// still active and is deactivated.
void ProcessBackendEvents() {
  backend::Backend& b = backend::Current();
  backend::Event ev;
  while (b.NextEvent(ev)) ProcessBackendEvent(ev);
  HWND left = g_focusLeaving;
  g_focusLeaving = nullptr;
  if (left && left == g_active) ActivateTopLevel(nullptr, WA_INACTIVE);
}

}  // namespace user

using namespace user;

// An invalid or null handle leaves the present capture alone. g_capture changes before
// WM_CAPTURECHANGED is sent, so GetCapture in that handler already names the new window; the
// native grab is made on its top-level window.
HWND SetCapture(HWND hwnd) {
  HWND old = IsWindow(g_capture) ? g_capture : nullptr;
  if (!IsWindow(hwnd)) return old;
  if (old == hwnd) return old;
  g_capture = hwnd;
  if (old) Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  backend::Current().GrabPointer(GetAncestor(hwnd, GA_ROOT));
  return old;
}

BOOL ReleaseCapture() {
  HWND old = g_capture;
  if (!old) return TRUE;
  // Cleared before the message, so a WM_CAPTURECHANGED handler that calls ReleaseCapture again
  // returns at once instead of recursing.
  g_capture = nullptr;
  backend::Current().GrabPointer(nullptr);
  if (IsWindow(old)) Send(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return IsWindow(g_capture) ? g_capture : nullptr; }

BOOL ClipCursor(const RECT* rect) {
  if (!rect) {
    g_clipping = false;
    return TRUE;
  }
  g_clip = *rect;
  g_clipping = true;
  // The pointer may be outside the new rectangle already, so it is moved in now rather than on the
  // next mouse event.
  POINT p = backend::Current().CursorPos();
  POINT c = Clamp(p);
  if (c.x != p.x || c.y != p.y) backend::Current().SetCursorPos(c);
  return TRUE;
}

BOOL GetClipCursor(LPRECT rect) {
  if (!rect) return FALSE;
  if (g_clipping) {
    *rect = g_clip;
  } else {
    SIZE s = backend::Current().ScreenSize();
    *rect = RECT{0, 0, s.cx, s.cy};
  }
  return TRUE;
}

BOOL GetCursorPos(LPPOINT pt) {
  if (!pt) return FALSE;
  *pt = backend::Current().CursorPos();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  backend::Current().SetCursorPos(Clamp(POINT{x, y}));
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = g_cursor;
  g_cursor = cursor;
  backend::CursorShape shape;
  if (cursor && gdi_internal::CursorShapeOf(cursor, shape)) {
    // The shape belongs to the native top-level window under the pointer; the active window stands
    // in when the pointer is over none.
    HWND top = g_mouseOver ? GetAncestor(g_mouseOver, GA_ROOT) : ActiveWindow();
    backend::Current().SetCursorShape(top, shape);
  }
  return old;
}

HCURSOR GetCursor() { return g_cursor; }

int ShowCursor(BOOL show) { return show ? ++g_cursorCount : --g_cursorCount; }

// Moves the focus, activating the target's top-level window first if needed; null takes the focus
// away. Returns the previous focus window, or null if the handle is invalid or the hook refuses.
HWND SetFocus(HWND hwnd) {
  HWND old = IsWindow(g_focus) ? g_focus : nullptr;
  if (hwnd && !IsWindow(hwnd)) return nullptr;
  if (hwnd == old) return old;
  if (hwnd) {
    if (CallCbtHook(HCBT_SETFOCUS, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(old))) return nullptr;
    HWND top = GetAncestor(hwnd, GA_ROOT);
    if (top != ActiveWindow()) {
      ActivateTopLevel(top, WA_ACTIVE);
      // A WM_ACTIVATE handler often sets the focus itself; if it chose this very window, the focus
      // messages have already been sent.
      if (g_focus == hwnd) return old;
      // The activation may have moved the focus itself; that window loses it now.
      old = IsWindow(g_focus) ? g_focus : nullptr;
    }
    if (!IsWindow(hwnd)) return nullptr;
  }
  g_focus = hwnd;
  if (old && IsWindow(old)) Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // Skipped if the WM_KILLFOCUS handler moved the focus elsewhere, so a window is not told it has
  // a focus it already lost.
  if (hwnd && IsWindow(hwnd) && g_focus == hwnd) Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() { return IsWindow(g_focus) ? g_focus : nullptr; }

HWND SetActiveWindow(HWND hwnd) {
  HWND old = ActiveWindow();
  if (hwnd && !IsWindow(hwnd)) return nullptr;
  ActivateTopLevel(hwnd, WA_ACTIVE);
  return old;
}

HWND GetActiveWindow() { return ActiveWindow(); }

BOOL SetForegroundWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  ActivateTopLevel(hwnd, WA_ACTIVE);
  return TRUE;
}

HWND GetForegroundWindow() { return ActiveWindow(); }

// The recorded popup may have been closed, hidden or given another owner since, so it is checked
// to be visible and still owned, directly or through others, by this window. Otherwise the window
// itself is returned.
HWND GetLastActivePopup(HWND owner) {
  Window* o = Get(owner);
  if (!o) return nullptr;
  Window* p = Get(o->lastActivePopup);
  if (!p || p == o || !IsVisibleChain(p)) return owner;
  for (Window* up = p->owner; up; up = up->owner)
    if (up == o) return p->handle;
  return owner;
}

SHORT GetKeyState(int vk) {
  BYTE k = g_keys[vk & 0xFF];
  // Bit 15 makes the result negative while the key is held: a table byte of 0x81 gives 0x8001.
  return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

// Uses the same table as GetKeyState, so it knows only of input already routed; the low bit is
// left clear.
SHORT GetAsyncKeyState(int vk) { return (g_keys[vk & 0xFF] & 0x80) ? static_cast<SHORT>(0x8000) : 0; }

BOOL GetKeyboardState(PBYTE state) {
  if (!state) return FALSE;
  std::memcpy(state, g_keys, 256);
  return TRUE;
}

BOOL SetKeyboardState(PBYTE state) {
  if (!state) return FALSE;
  std::memcpy(g_keys, state, 256);
  return TRUE;
}

// Runs its own message loop until the pointer leaves a small rectangle around pt, which means a
// drag, or the button is released, Escape is pressed or the capture is lost, which means none. pt
// is in client coordinates.
BOOL DragDetect(HWND hwnd, POINT pt) {
  if (!IsWindow(hwnd)) return FALSE;
  ClientToScreen(hwnd, &pt);
  int cx = GetSystemMetrics(SM_CXDRAG), cy = GetSystemMetrics(SM_CYDRAG);
  // PtInRect leaves out the right and bottom edges: with a drag width of 4 around x = 100,
  // positions 96 to 103 are not yet a drag.
  RECT r{pt.x - cx, pt.y - cy, pt.x + cx, pt.y + cy};
  SetCapture(hwnd);
  MSG m;
  for (;;) {
    if (!GetMessageFiltered(&m, nullptr, 0, 0, "the drag detection loop")) {
      // The quit message was taken by this loop, so it is posted again with its exit code for the
      // outer loop to end on.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (CallFilterHooks(&m, MSGF_USER)) continue;
    if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
      POINT p = m.pt;
      if (m.message == WM_LBUTTONUP) {
        ReleaseCapture();
        return FALSE;
      }
      if (!PtInRect(&r, p)) {
        ReleaseCapture();
        return TRUE;
      }
    } else if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
      ReleaseCapture();
      return FALSE;
    } else {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    // A handler run by the dispatch may have released or passed on the capture; it is no longer
    // ours, so it is not released here.
    if (GetCapture() != hwnd) return FALSE;
  }
  ReleaseCapture();
  return FALSE;
}
