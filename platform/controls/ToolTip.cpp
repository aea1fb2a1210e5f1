/*
 * Shows a small text window when the pointer rests on a registered tool. Mouse messages reach
 * Relay through TTM_RELAYEVENT, sent by the application or by SubclassProc for windows the tips
 * have subclassed. Relay finds the tool and MouseOver makes it current_ and starts the timers,
 * whose ticks lead to Show, Pop or leaving the tool. current_, shown_ and waitLeave_ together hold
 * the state of the tip. Notifications are sent synchronously and their handlers may add or delete
 * tools, so indexes and references into tools_ must be looked up again after one.
 */
#include "controls/ToolTip.h"

#include "controls/ControlDispatch.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "user/UserInternal.h"

namespace controls {
namespace {

// The show timer waits for the pointer to rest, the pop timer limits how long the tip stays, and
// the track timer checks whether the pointer has left the tool.
const UINT_PTR kShowTimer = 1;
const UINT_PTR kPopTimer = 2;
const UINT_PTR kTrackTimer = 3;
const UINT kTrackInterval = 100;  // how often the pointer is looked for off the tool
const int kPadding = 2;

ATOM Register() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS | CS_SAVEBITS;
  wc.lpfnWndProc = ToolTip::Proc;
  wc.cbWndExtra = sizeof(void*);
  wc.lpszClassName = TOOLTIPS_CLASSA;
  return user::RegisterSystemClass(wc);
}

// Registers the class during static initialisation; the value itself is not needed afterwards.
[[maybe_unused]] const ATOM g_class = Register();

// Windows whose mouse messages the tips see by subclassing, with the procedure they had.
struct Subclassed {
  // Messages are passed on to this procedure; one entry serves all the tips watching the window.
  WNDPROC old = nullptr;
  std::vector<HWND> tips;
};

// A local static is built on first use, so it does not depend on the order in which globals are
// initialised.
std::map<HWND, Subclassed>& SubclassTable() {
  static std::map<HWND, Subclassed> table;
  return table;
}

// Double clicks are listed because they replace the second press in windows whose class has
// CS_DBLCLKS.
bool IsMouseMessage(UINT msg) {
  return msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_RBUTTONDOWN ||
         msg == WM_RBUTTONUP || msg == WM_MBUTTONDOWN || msg == WM_MBUTTONUP || msg == WM_LBUTTONDBLCLK ||
         msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
}

}  // namespace

// A double-click time of 500 ms gives 500 before the first tip, 5000 on display and 100 when
// moving from a shown tip to another tool.
ToolTip::ToolTip(HWND hwnd) : hwnd_(hwnd) {
  initial_ = GetDoubleClickTime();
  autopop_ = initial_ * 10;
  reshow_ = initial_ / 5;
}

LRESULT CALLBACK ToolTip::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl<ToolTip>(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ToolTip::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto& table = SubclassTable();
  auto it = table.find(hwnd);
  if (it == table.end()) return DefWindowProcA(hwnd, msg, wParam, lParam);
  // The procedure and the list of tips are copied because a relayed message can run handlers that
  // change the table, leaving the iterator invalid.
  WNDPROC old = it->second.old;
  if (IsMouseMessage(msg)) {
    std::vector<HWND> tips = it->second.tips;
    DWORD pos = GetMessagePos();
    MSG m{hwnd, msg, wParam, lParam, static_cast<DWORD>(GetMessageTime()), POINT{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)}};
    // Handling by one tip may destroy another, so each handle is checked just before its turn.
    for (HWND tip : tips)
      if (IsWindow(tip)) SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
  }
  // This is the last message a window gets, so its entry goes now; otherwise a new window reusing
  // the handle would find it. The old procedure is put back only if ours is still the outermost,
  // so as not to cut off a later subclasser.
  if (msg == WM_NCDESTROY) {
    if (GetWindowLongPtrA(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(SubclassProc))
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    table.erase(hwnd);
  }
  // The saved value may be a special handle and not a real address, so it must be called through
  // CallWindowProcA.
  return CallWindowProcA(old, hwnd, msg, wParam, lParam);
}

// The procedure is replaced once per window however many tips or tools use it. A second
// replacement would save SubclassProc as its own predecessor and recurse without end.
void ToolTip::Subclass(HWND window) {
  if (!IsWindow(window)) return;
  auto& table = SubclassTable();
  auto it = table.find(window);
  if (it == table.end()) {
    Subclassed s;
    s.old = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
    it = table.emplace(window, s).first;
  }
  if (std::find(it->second.tips.begin(), it->second.tips.end(), hwnd_) == it->second.tips.end())
    it->second.tips.push_back(hwnd_);
}

// The caller must take the tool out of tools_ first: one still listed with TTF_SUBCLASS for this
// window ends the work here. Other tips may still need the window, so the procedure is restored
// only when the list of tips is empty.
void ToolTip::Unsubclass(HWND window) {
  for (const Tool& t : tools_)
    if ((t.flags & TTF_SUBCLASS) && ToolWindow(t) == window) return;
  auto& table = SubclassTable();
  auto it = table.find(window);
  if (it == table.end()) return;
  auto& tips = it->second.tips;
  tips.erase(std::remove(tips.begin(), tips.end(), hwnd_), tips.end());
  // Someone who subclassed the window after us keeps our procedure in the chain.
  if (tips.empty() && GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(SubclassProc)) {
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.old));
    table.erase(it);
  }
}

// With TTF_IDISHWND the id is the tool's own window, and t.hwnd is the window that receives the
// notifications.
HWND ToolTip::ToolWindow(const Tool& t) const {
  return (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd;
}

// The pair of window and id identifies a tool; the same id may occur under different windows.
int ToolTip::Find(HWND hwnd, UINT_PTR id) const {
  for (size_t i = 0; i < tools_.size(); ++i)
    if (tools_[i].hwnd == hwnd && tools_[i].id == id) return static_cast<int>(i);
  return -1;
}

// An index of 0 or more also means that ti is not null and has at least the V1 fields, which
// callers rely on before reading it.
int ToolTip::FindInfo(const TOOLINFOA* ti) const {
  if (!ti || ti->cbSize < TTTOOLINFOA_V1_SIZE) return -1;
  return Find(ti->hwnd, ti->uId);
}

// Where rectangles overlap, the tool earliest in the list wins. A tool that is a whole window
// matches whatever the point.
int ToolTip::ToolAt(HWND hwnd, POINT client) const {
  for (size_t i = 0; i < tools_.size(); ++i) {
    const Tool& t = tools_[i];
    if (t.flags & TTF_IDISHWND) {
      if (reinterpret_cast<HWND>(t.id) == hwnd) return static_cast<int>(i);
    } else if (t.hwnd == hwnd && PtInRect(&t.rect, client)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool ToolTip::StillOver(const Tool& t) const {
  POINT screen;
  GetCursorPos(&screen);
  HWND under = WindowFromPoint(screen);
  HWND window = ToolWindow(t);
  // The tip may lie over its own tool, and must not count as leaving it.
  if (under == hwnd_) return true;
  // Children of the tool's window count as part of it.
  if (under != window && !IsChild(window, under)) return false;
  if (t.flags & TTF_IDISHWND) return true;
  POINT client = screen;
  ScreenToClient(t.hwnd, &client);
  return PtInRect(&t.rect, client) != 0;
}

// Text comes in three forms: asked for on demand, a string resource, or a copied string. Each call
// resets the previous form; a null pointer leaves empty text, for which Show displays nothing.
void ToolTip::SetText(Tool& t, const TOOLINFOA* ti) {
  t.callback = ti->lpszText == LPSTR_TEXTCALLBACKA;
  t.resourceId = 0;
  t.text.clear();
  if (t.callback || !ti->lpszText) return;
  if (IS_INTRESOURCE(ti->lpszText)) {
    t.resourceId = static_cast<WORD>(reinterpret_cast<UINT_PTR>(ti->lpszText));
    t.hinst = ti->hinst;
  } else {
    t.text = ti->lpszText;
  }
}

// lParam is written only if the caller's structure is large enough to have it. textMax counts the
// terminator, so 80 allows 79 characters.
void ToolTip::Fill(const Tool& t, TOOLINFOA* ti, size_t textMax) const {
  ti->uFlags = t.flags;
  ti->hwnd = t.hwnd;
  ti->uId = t.id;
  ti->rect = t.rect;
  ti->hinst = t.hinst;
  if (ti->cbSize >= TTTOOLINFOA_V2_SIZE) ti->lParam = t.lParam;
  if (t.callback) {
    ti->lpszText = LPSTR_TEXTCALLBACKA;
  } else if (ti->lpszText && !IS_INTRESOURCE(ti->lpszText) && textMax) {
    lstrcpynA(ti->lpszText, t.text.c_str(), static_cast<int>(textMax));
  }
}

// Loads the resource, returns the stored text, or asks the owner with TTN_GETDISPINFOA. That last
// case can change tools_, so t must not be used after the message.
std::string ToolTip::TextOf(Tool& t) {
  if (t.resourceId) {
    char buffer[1024];
    int n = LoadStringA(t.hinst, t.resourceId, buffer, sizeof buffer);
    return std::string(buffer, n > 0 ? n : 0);
  }
  if (!t.callback) return t.text;
  NMTTDISPINFOA di{};
  di.hdr.hwndFrom = hwnd_;
  di.hdr.idFrom = t.id;
  di.hdr.code = TTN_GETDISPINFOA;
  // The handler may fill szText, point lpszText at its own string, or put a resource id there;
  // this default covers the first way.
  di.lpszText = di.szText;
  di.uFlags = t.flags;
  di.lParam = t.lParam;
  HWND owner = t.hwnd;
  UINT_PTR id = t.id;
  SendMessageA(owner, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&di));
  std::string text;
  if (di.lpszText && IS_INTRESOURCE(di.lpszText)) {
    char buffer[1024];
    int n = LoadStringA(di.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(di.lpszText)), buffer, sizeof buffer);
    text.assign(buffer, n > 0 ? n : 0);
  } else if (di.lpszText && di.lpszText != LPSTR_TEXTCALLBACKA) {
    // szText may be filled to its last byte without a terminator, so its length is bounded.
    text = di.lpszText == di.szText ? std::string(di.szText, strnlen(di.szText, sizeof di.szText)) : di.lpszText;
  }
  // The handler may have deleted the tool; keep the answer only for one still there.
  int index = Find(owner, id);
  // The owner asked for the answer to be kept, so later calls return it without another
  // notification.
  if (index >= 0 && (di.uFlags & TTF_DI_SETITEM)) {
    tools_[index].callback = false;
    tools_[index].text = text;
  }
  return text;
}

// Goes to t.hwnd even if the tool is another window. The header copies the id before the send, so
// the handler may delete the tool.
LRESULT ToolTip::NotifyTool(const Tool& t, UINT code) {
  NMHDR nm{hwnd_, t.id, code};
  return SendMessageA(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&nm));
}

BOOL ToolTip::AddTool(const TOOLINFOA* ti) {
  if (!ti || ti->cbSize < TTTOOLINFOA_V1_SIZE) return FALSE;
  // Either the owner or, for a tool that is a window, the tool itself must exist.
  if (!IsWindow(ti->hwnd) && !((ti->uFlags & TTF_IDISHWND) && IsWindow(reinterpret_cast<HWND>(ti->uId))))
    return FALSE;
  // Adding the same window and id again replaces the tool, which moves to the end of the list.
  int existing = Find(ti->hwnd, ti->uId);
  if (existing >= 0) DeleteTool(existing);
  Tool t;
  t.flags = ti->uFlags;
  t.hwnd = ti->hwnd;
  t.id = ti->uId;
  t.rect = ti->rect;
  t.hinst = ti->hinst;
  if (ti->cbSize >= TTTOOLINFOA_V2_SIZE) t.lParam = ti->lParam;
  SetText(t, ti);
  tools_.push_back(t);
  if (t.flags & TTF_SUBCLASS) Subclass(ToolWindow(t));
  return TRUE;
}

// An index of -1 from a failed search is ignored.
void ToolTip::DeleteTool(int index) {
  if (index < 0 || index >= static_cast<int>(tools_.size())) return;
  if (index == current_) {
    // Pop comes before the erase because it notifies the tool that current_ refers to.
    Pop();
    current_ = -1;
    KillTimer(hwnd_, kTrackTimer);
  } else if (index < current_) {
    // Later tools move down one place: with tool 3 current, deleting tool 1 makes it 2.
    --current_;
  }
  // The copy outlives the erase, which has to come first because Unsubclass looks through the
  // remaining tools.
  Tool gone = tools_[index];
  tools_.erase(tools_.begin() + index);
  if (gone.flags & TTF_SUBCLASS) Unsubclass(ToolWindow(gone));
}

void ToolTip::Relay(const MSG* m) {
  if (!m || !IsWindow(m->hwnd)) return;
  if (m->message == WM_MOUSEMOVE) {
    POINT client{GET_X_LPARAM(m->lParam), GET_Y_LPARAM(m->lParam)};
    MouseOver(ToolAt(m->hwnd, client));
    return;
  }
  // A press hides the tip for as long as the pointer stays on the tool.
  Pop();
  KillTimer(hwnd_, kShowTimer);
  // While this is set, moves on the same tool do not start the show timer; MouseOver clears it
  // when the tool changes.
  if (current_ >= 0) waitLeave_ = true;
}

// A tool of -1 means the pointer is on none. Moves within the same tool set the show timer again,
// which restarts its delay.
void ToolTip::MouseOver(int tool) {
  if (tool != current_) {
    // Read before Pop clears it, since it chooses between the short and the full delay. Pop must
    // also run before current_ changes, so that TTN_POP goes to the old tool.
    bool wasShown = shown_;
    Pop();
    current_ = tool;
    waitLeave_ = false;
    KillTimer(hwnd_, kShowTimer);
    if (tool < 0) {
      KillTimer(hwnd_, kTrackTimer);
      return;
    }
    // Once the pointer is over another window its moves may not be relayed, so leaving is found by
    // polling.
    SetTimer(hwnd_, kTrackTimer, kTrackInterval, nullptr);
    if (active_) SetTimer(hwnd_, kShowTimer, wasShown ? reshow_ : initial_, nullptr);
    return;
  }
  // The pointer has to rest for the whole delay.
  if (tool >= 0 && !shown_ && !waitLeave_ && active_) SetTimer(hwnd_, kShowTimer, initial_, nullptr);
}

// A font set by WM_SETFONT wins and still belongs to the sender. The fallback is created once and
// deleted in WM_DESTROY.
HFONT ToolTip::Font() {
  if (font_) return font_;
  if (!ownFont_) {
    NONCLIENTMETRICSA ncm{};
    ncm.cbSize = sizeof(ncm);
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    ownFont_ = CreateFontIndirectA(&ncm.lfStatusFont);
  }
  return ownFont_;
}

void ToolTip::Show() {
  // Windows timers repeat until killed, so this makes the delay fire once.
  KillTimer(hwnd_, kShowTimer);
  if (current_ < 0 || !active_) return;
  LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE);
  // Without TTS_ALWAYSTIP the tip appears only while its owner's top-level window is active, and
  // not at all without an owner.
  if (!(style & TTS_ALWAYSTIP)) {
    HWND owner = GetWindow(hwnd_, GW_OWNER);
    if (!owner || GetActiveWindow() != GetAncestor(owner, GA_ROOT)) return;
  }
  std::string text = TextOf(tools_[current_]);
  // Getting the text may have run a handler that deleted the tool, so current_ is tested and the
  // tool looked up again.
  if (current_ < 0 || text.empty() || !IsWindow(hwnd_)) return;
  const Tool& t = tools_[current_];
  UINT format = DT_EXPANDTABS | ((style & TTS_NOPREFIX) ? DT_NOPREFIX : 0);
  // A negative maxWidth_ means a single line; otherwise it is the width at which text wraps. Paint
  // must use the same format and font, or the text would not fit the measured size.
  RECT r{0, 0, maxWidth_ >= 0 ? maxWidth_ : 0, 0};
  format |= maxWidth_ >= 0 ? DT_WORDBREAK : DT_SINGLELINE;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font());
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_CALCRECT);
  SelectObject(dc, old);
  DeleteDC(dc);
  // Each side has one pixel of frame and two of padding, so text of 100 by 13 without margins
  // needs 106 by 19.
  int w = r.right - r.left + 2 * (1 + kPadding) + margin_.left + margin_.right;
  int h = r.bottom - r.top + 2 * (1 + kPadding) + margin_.top + margin_.bottom;
  POINT cursor;
  GetCursorPos(&cursor);
  // Placed a little below the hot spot: a cursor height of 32 gives 32 * 2 / 3 = 21 pixels.
  int x = cursor.x, y = cursor.y + GetSystemMetrics(SM_CYCURSOR) * 2 / 3;
  if (t.flags & TTF_CENTERTIP) {
    RECT tool;
    if (t.flags & TTF_IDISHWND) {
      GetWindowRect(reinterpret_cast<HWND>(t.id), &tool);
    } else {
      tool = t.rect;
      // The two points are the rectangle's corners, turned from client to screen coordinates.
      MapWindowPoints(t.hwnd, nullptr, reinterpret_cast<POINT*>(&tool), 2);
    }
    x = (tool.left + tool.right - w) / 2;
    y = tool.bottom + 2;
  }
  SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // A tip past the right edge slides left: on a screen 1920 wide, x 1900 and w 106 give 1814. One
  // past the bottom goes above the pointer instead. The limits at 0 come last, so the top left
  // corner stays visible.
  if (x + w > screen.cx) x = screen.cx - w;
  if (y + h > screen.cy) y = cursor.y - h - 2;
  x = std::max(0, x);
  y = std::max(0, y);
  // Paint draws this copy, so repainting does not ask the owner for the text again.
  shownText_ = text;
  // The window is placed before TTN_SHOW, and the later call that shows it leaves position and
  // size alone, so a handler can move the tip.
  SetWindowPos(hwnd_, HWND_TOPMOST, x, y, w, h, SWP_NOACTIVATE);
  NotifyTool(tools_[current_], TTN_SHOW);
  if (!IsWindow(hwnd_) || current_ < 0) return;
  SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(hwnd_, nullptr, TRUE);
  shown_ = true;
  SetTimer(hwnd_, kPopTimer, autopop_, nullptr);
}

// Leaves current_ as it is, and callers change it afterwards if needed. shown_ is cleared before
// the notification, so a handler that causes another Pop does not get a second TTN_POP.
void ToolTip::Pop() {
  KillTimer(hwnd_, kPopTimer);
  if (!shown_) return;
  shown_ = false;
  SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (current_ >= 0) NotifyTool(tools_[current_], TTN_POP);
}

void ToolTip::Paint(HDC dc) {
  RECT rc;
  GetClientRect(hwnd_, &rc);
  COLORREF back = backSet_ ? back_ : GetSysColor(COLOR_INFOBK);
  COLORREF fore = foreSet_ ? fore_ : GetSysColor(COLOR_INFOTEXT);
  HBRUSH brush = CreateSolidBrush(back);
  FillRect(dc, &rc, brush);
  DeleteObject(brush);
  HBRUSH frame = CreateSolidBrush(fore);
  FrameRect(dc, &rc, frame);
  DeleteObject(frame);
  // RestoreDC deselects the font and resets the colours in one step.
  int saved = SaveDC(dc);
  SelectObject(dc, Font());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, fore);
  // Takes off what Show added: in a tip 106 wide without margins, text runs from 3 to 103.
  RECT text{rc.left + 1 + kPadding + margin_.left, rc.top + 1 + kPadding + margin_.top,
            rc.right - 1 - kPadding - margin_.right, rc.bottom - 1 - kPadding - margin_.bottom};
  LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE);
  UINT format = DT_EXPANDTABS | ((style & TTS_NOPREFIX) ? DT_NOPREFIX : 0) |
                (maxWidth_ >= 0 ? DT_WORDBREAK : DT_SINGLELINE);
  DrawTextA(dc, shownText_.c_str(), static_cast<int>(shownText_.size()), &text, format);
  RestoreDC(dc, saved);
}

LRESULT ToolTip::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = hwnd_;
  switch (msg) {
    case WM_NCCREATE:
      // The class registers while the library loads, too early to load a cursor: its first window does.
      if (GetClassLongPtrA(hwnd, GCLP_WNDPROC) == reinterpret_cast<ULONG_PTR>(Proc) &&
          !GetClassLongPtrA(hwnd, GCLP_HCURSOR))
        SetClassLongPtrA(hwnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)));
      // A tip gets these styles whatever its creator passed: no taskbar button, and above ordinary
      // windows.
      SetWindowLongPtrA(hwnd, GWL_EXSTYLE, GetWindowLongPtrA(hwnd, GWL_EXSTYLE) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
      break;
    case WM_NCHITTEST:
      // Lets the mouse through to the window beneath, so the tip does not block its tool.
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kShowTimer) {
        Show();
      } else if (wParam == kPopTimer) {
        Pop();
        // After its time is up the tip stays away until the pointer moves to another tool or off
        // this one.
        waitLeave_ = true;
      } else if (wParam == kTrackTimer) {
        if (current_ < 0 || !StillOver(tools_[current_])) MouseOver(-1);
      }
      return 0;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(Font());
    case WM_DESTROY: {
      // The windows are collected first and tools_ emptied, because Unsubclass does nothing while
      // a listed tool still uses the window.
      std::vector<HWND> windows;
      for (const Tool& t : tools_)
        if (t.flags & TTF_SUBCLASS) windows.push_back(ToolWindow(t));
      tools_.clear();
      current_ = -1;
      for (HWND w : windows) Unsubclass(w);
      if (ownFont_) DeleteObject(ownFont_);
      ownFont_ = nullptr;
      return 0;
    }
    case TTM_ACTIVATE:
      active_ = wParam != 0;
      if (!active_) {
        Pop();
        KillTimer(hwnd, kShowTimer);
      }
      return 0;
    case TTM_SETDELAYTIME: {
      // The time is a signed 16-bit value, at most 32767 ms; a negative one selects the default.
      int ms = static_cast<SHORT>(LOWORD(lParam));
      UINT def = GetDoubleClickTime();
      switch (wParam) {
        // Keeps the constructor's ratios: 200 gives 200, 2000 and 40.
        case TTDT_AUTOMATIC: {
          UINT base = ms < 0 ? def : static_cast<UINT>(ms);
          initial_ = base;
          autopop_ = base * 10;
          reshow_ = base / 5;
          break;
        }
        case TTDT_INITIAL: initial_ = ms < 0 ? def : static_cast<UINT>(ms); break;
        case TTDT_AUTOPOP: autopop_ = ms < 0 ? def * 10 : static_cast<UINT>(ms); break;
        case TTDT_RESHOW: reshow_ = ms < 0 ? def / 5 : static_cast<UINT>(ms); break;
      }
      return 0;
    }
    case TTM_GETDELAYTIME:
      switch (wParam) {
        case TTDT_INITIAL: return initial_;
        case TTDT_AUTOPOP: return autopop_;
        case TTDT_RESHOW: return reshow_;
      }
      return 0;
    case TTM_ADDTOOLA:
      return AddTool(reinterpret_cast<const TOOLINFOA*>(lParam));
    case TTM_DELTOOLA:
      DeleteTool(FindInfo(reinterpret_cast<const TOOLINFOA*>(lParam)));
      return 0;
    case TTM_NEWTOOLRECTA: {
      auto* ti = reinterpret_cast<const TOOLINFOA*>(lParam);
      int i = FindInfo(ti);
      if (i >= 0) tools_[i].rect = ti->rect;
      return 0;
    }
    case TTM_RELAYEVENT:
      Relay(reinterpret_cast<const MSG*>(lParam));
      return 0;
    case TTM_GETTOOLINFOA: {
      auto* ti = reinterpret_cast<TOOLINFOA*>(lParam);
      int i = FindInfo(ti);
      if (i < 0) return FALSE;
      Fill(tools_[i], ti, 80);
      return TRUE;
    }
    case TTM_SETTOOLINFOA: {
      auto* ti = reinterpret_cast<const TOOLINFOA*>(lParam);
      int i = FindInfo(ti);
      if (i < 0) return 0;
      Tool& t = tools_[i];
      // Read before the flags are overwritten, so that only a newly set flag subclasses the
      // window.
      bool wasSubclassed = (t.flags & TTF_SUBCLASS) != 0;
      t.flags = ti->uFlags;
      t.rect = ti->rect;
      t.hinst = ti->hinst;
      if (ti->cbSize >= TTTOOLINFOA_V2_SIZE) t.lParam = ti->lParam;
      SetText(t, ti);
      if ((t.flags & TTF_SUBCLASS) && !wasSubclassed) Subclass(ToolWindow(t));
      return 0;
    }
    case TTM_HITTESTA: {
      auto* hit = reinterpret_cast<TTHITTESTINFOA*>(lParam);
      if (!hit) return FALSE;
      int i = ToolAt(hit->hwnd, hit->pt);
      if (i < 0) return FALSE;
      // The tool's details are optional: a caller that leaves cbSize too small just learns whether
      // there was a hit.
      if (hit->ti.cbSize >= TTTOOLINFOA_V1_SIZE) Fill(tools_[i], &hit->ti, 80);
      return TRUE;
    }
    case TTM_GETTEXTA: {
      auto* ti = reinterpret_cast<TOOLINFOA*>(lParam);
      int i = FindInfo(ti);
      if (i < 0 || !ti->lpszText) return 0;
      std::string text = TextOf(tools_[i]);
      // wParam is the size of the caller's buffer; 0 means 80.
      lstrcpynA(ti->lpszText, text.c_str(), wParam ? static_cast<int>(wParam) : 80);
      return 0;
    }
    case TTM_UPDATETIPTEXTA: {
      auto* ti = reinterpret_cast<const TOOLINFOA*>(lParam);
      int i = FindInfo(ti);
      if (i < 0) return 0;
      if (ti->hinst) tools_[i].hinst = ti->hinst;
      SetText(tools_[i], ti);
      // Showing again measures the new text, resizes the window and restarts the pop timer.
      if (shown_ && i == current_) Show();
      return 0;
    }
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(tools_.size());
    case TTM_ENUMTOOLSA: {
      auto* ti = reinterpret_cast<TOOLINFOA*>(lParam);
      if (wParam >= tools_.size() || !ti) return FALSE;
      Fill(tools_[wParam], ti, 80);
      return TRUE;
    }
    case TTM_GETCURRENTTOOLA: {
      if (current_ < 0 || !shown_) return FALSE;
      if (auto* ti = reinterpret_cast<TOOLINFOA*>(lParam)) Fill(tools_[current_], ti, 80);
      return TRUE;
    }
    case TTM_WINDOWFROMPOINT: {
      auto* pt = reinterpret_cast<const POINT*>(lParam);
      return pt ? reinterpret_cast<LRESULT>(WindowFromPoint(*pt)) : 0;
    }
    case TTM_SETTIPBKCOLOR:
      back_ = static_cast<COLORREF>(wParam);
      // A separate flag is needed because every colour, black included, is a valid choice. Until
      // it is set, the current system colour is used.
      backSet_ = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TTM_SETTIPTEXTCOLOR:
      fore_ = static_cast<COLORREF>(wParam);
      foreSet_ = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TTM_GETTIPBKCOLOR:
      return backSet_ ? back_ : GetSysColor(COLOR_INFOBK);
    case TTM_GETTIPTEXTCOLOR:
      return foreSet_ ? fore_ : GetSysColor(COLOR_INFOTEXT);
    // Returns the previous width. A tip already on screen keeps its size until it is shown again.
    case TTM_SETMAXTIPWIDTH: {
      int old = maxWidth_;
      maxWidth_ = static_cast<int>(lParam);
      return old;
    }
    case TTM_GETMAXTIPWIDTH:
      return maxWidth_;
    case TTM_SETMARGIN:
      if (lParam) margin_ = *reinterpret_cast<const RECT*>(lParam);
      return 0;
    case TTM_GETMARGIN:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = margin_;
      return 0;
    case TTM_POP:
      // waitLeave_ is not set here, so the next move on the tool starts the delay again.
      Pop();
      KillTimer(hwnd, kShowTimer);
      return 0;
    case TTM_UPDATE:
      if (shown_) Show();
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace controls
