/*
 * Registers window classes whose shared procedure logs each message, then offers it to a
 * replaceable handler before falling back to DefWindowProcA. Tests create windows, act on them and
 * query the log afterwards. The log and the handler are globals that outlive a test: Reset clears
 * both but leaves windows alone, which DestroyAll removes.
 */
#include "TestWindow.h"

#include <algorithm>

namespace testwin {
namespace {

std::vector<Logged> g_log;
Handler g_handler;

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  g_log.push_back(Logged{hwnd, msg, wParam, lParam});
  LRESULT result = 0;
  if (g_handler) {
    // Calls a copy, because the handler may itself call SetHandler or Reset, which would destroy
    // the function while it runs.
    Handler h = g_handler;
    if (h(hwnd, msg, wParam, lParam, &result)) return result;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

void Reset() {
  g_log.clear();
  g_handler = nullptr;
}

const std::vector<Logged>& Log() { return g_log; }
void ClearLog() { g_log.clear(); }
void SetHandler(Handler h) { g_handler = std::move(h); }

std::vector<UINT> MessagesOf(HWND hwnd) {
  std::vector<UINT> out;
  for (const Logged& l : g_log)
    if (l.hwnd == hwnd) out.push_back(l.msg);
  return out;
}

bool InOrder(const std::vector<UINT>& msgs, const std::vector<UINT>& want) {
  size_t i = 0;
  // One greedy pass: {1, 5, 2} contains {1, 2} but not {2, 1}, and an empty `want` matches at
  // once.
  for (UINT m : msgs)
    if (i < want.size() && m == want[i]) ++i;
  return i == want.size();
}

int Count(HWND hwnd, UINT msg) {
  return static_cast<int>(std::count_if(g_log.begin(), g_log.end(),
                                        [&](const Logged& l) { return l.hwnd == hwnd && l.msg == msg; }));
}

LPCSTR ClassName(bool doubleClicks) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    for (int i = 0; i < 2; ++i) {
      WNDCLASSA wc{};
      wc.style = i == 0 ? CS_DBLCLKS : 0;
      wc.lpfnWndProc = Proc;
      wc.cbWndExtra = 16;
      wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
      wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
      wc.lpszClassName = i == 0 ? "TestWindow" : "PlainWindow";
      RegisterClassA(&wc);
    }
  }
  return doubleClicks ? "TestWindow" : "PlainWindow";
}

HWND Create(DWORD style, int x, int y, int cx, int cy, HWND parent, int id, DWORD exStyle,
            bool doubleClicks) {
  return CreateWindowExA(exStyle, ClassName(doubleClicks), "Test", style, x, y, cx, cy, parent,
                         reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

void DestroyAll() {
  // Asked afresh each round, since destroying one window also takes its children and owned windows
  // with it.
  HWND top;
  while ((top = GetTopWindow(nullptr)) != nullptr) DestroyWindow(top);
}

}  // namespace testwin
