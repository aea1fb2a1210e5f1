// The notification area's icons: the record of each icon of the process, handed to the
// backend whole on each change; input on an icon goes back to its window as the icon's
// callback message, and a notification area that appears or starts again is told to
// every top-level window.
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "base/mbstring.h"
#include "base/winbase.h"
#include "gdi/HandleTable.h"
#include "gdi/IconResource.h"
#include "shell/TrayTip.h"
#include "shell/shellapi.h"
#include "user/UserInternal.h"
#include "user/metricsapi.h"
#include "user/userapi.h"

namespace {

struct Entry {
  UINT callback = 0;
  HICON icon = nullptr;
  std::string tip;  // CP932
};

typedef std::pair<HWND, UINT> Key;

struct Press {
  HWND hwnd = nullptr;
  UINT id = 0;
  int button = 0;
  DWORD time = 0;
  POINT pt{};
};

std::mutex g_mutex;
std::map<Key, Entry> g_icons;
Press g_lastPress;  // the press a second one may make a double click with

UINT TaskbarCreated() {
  static const UINT message = RegisterWindowMessageA("TaskbarCreated");
  return message;
}

backend::TrayIcon Describe(const Key& key, const Entry& e) {
  backend::TrayIcon t;
  t.hwnd = key.first;
  t.id = key.second;
  if (const gdi::Icon* icon = gdi::HandleTable::Find<gdi::Icon>(e.icon))
    for (const auto& image : gdi::IconGroupImages(*icon)) t.images.push_back(gdi::ArgbImage(*image));
  t.tip = mbcs::Utf8FromAnsi(e.tip);
  return t;
}

void Apply(Entry& e, const NOTIFYICONDATAA& data) {
  if (data.uFlags & NIF_MESSAGE) e.callback = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) e.icon = data.hIcon;
  if (data.uFlags & NIF_TIP) e.tip.assign(data.szTip, strnlen(data.szTip, sizeof data.szTip - 1));
}

UINT MouseMessage(const backend::Event& ev) {
  using backend::EventType;
  if (ev.type == EventType::TrayMouseMove) return WM_MOUSEMOVE;
  UINT down = ev.button == 1 ? WM_LBUTTONDOWN : ev.button == 2 ? WM_MBUTTONDOWN : WM_RBUTTONDOWN;
  if (ev.type == EventType::TrayButtonUp) return down + 1;
  // A second press of the same button on the same icon, soon and near enough, is a
  // double click, as on a window of a class with CS_DBLCLKS.
  const Press& last = g_lastPress;
  bool dbl = last.hwnd == ev.hwnd && last.id == ev.trayId && last.button == ev.button &&
             ev.time - last.time <= GetDoubleClickTime() &&
             std::abs(ev.pt.x - last.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
             std::abs(ev.pt.y - last.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  g_lastPress = dbl ? Press{} : Press{ev.hwnd, ev.trayId, ev.button, ev.time, ev.pt};
  return dbl ? down + 2 : down;
}

void OnTrayEvent(backend::Event& ev) {
  using backend::EventType;
  if (ev.type != EventType::TrayMouseMove) shell::TrayTipHide();
  if (ev.type == EventType::TrayMouseLeave) return;
  if (ev.type == EventType::TrayReset) {
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_icons.clear();
      g_lastPress = Press{};
    }
    PostMessageA(HWND_BROADCAST, TaskbarCreated(), 0, 0);
    return;
  }
  UINT callback = 0, message = 0;
  std::string tip;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_icons.find(Key(ev.hwnd, ev.trayId));
    if (it == g_icons.end()) return;
    if (!IsWindow(ev.hwnd)) {
      // The window went without taking its icon along: the pointer finds it out.
      g_icons.erase(it);
      backend::Current().RemoveTrayIcon(ev.hwnd, ev.trayId);
      return;
    }
    callback = it->second.callback;
    message = MouseMessage(ev);
    tip = it->second.tip;
  }
  if (ev.type == EventType::TrayMouseMove) shell::TrayTipHover(tip, ev.pt);
  if (callback) PostMessageA(ev.hwnd, callback, ev.trayId, message);
}

[[maybe_unused]] const bool g_hooked = (user::g_trayEvent = OnTrayEvent, true);

}  // namespace

BOOL Shell_NotifyIconA(DWORD message, PNOTIFYICONDATAA data) {
  if (!data || data->cbSize != sizeof(NOTIFYICONDATAA) || message > NIM_DELETE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Key key(data->hWnd, data->uID);
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_icons.find(key);
  backend::Backend& b = backend::Current();
  if (message == NIM_DELETE) {
    if (it == g_icons.end()) return FALSE;
    shell::TrayTipHide();
    g_icons.erase(it);
    b.RemoveTrayIcon(key.first, key.second);
    return TRUE;
  }
  if ((message == NIM_ADD) != (it == g_icons.end())) return FALSE;
  if (message == NIM_ADD && !IsWindow(data->hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Entry e = it != g_icons.end() ? it->second : Entry{};
  Apply(e, *data);
  if (!b.ShowTrayIcon(Describe(key, e))) {
    // Without a notification area there is no icon to change either.
    if (it != g_icons.end()) g_icons.erase(it);
    return FALSE;
  }
  g_icons[key] = std::move(e);
  return TRUE;
}
