/*
 * Feeds scripted input to the headless backend and plays it through the message queue. The mouse,
 * key and tray helpers build events and hand them to the backend's script; Pump or PumpTranslated
 * then dispatches what comes of them, so a test scripts first, pumps next and checks last. Shown
 * reads back the resulting pixels. All of this goes through Headless(), which throws when another
 * backend is installed.
 */
#include "Script.h"

#include <stdexcept>

#include "framework/Wnd.h"
#include "user/inputapi.h"

namespace script {

backend::HeadlessBackend& Headless() {
  backend::HeadlessBackend* h = backend::Headless();
  if (!h) throw std::logic_error("the tests need the headless backend");
  return *h;
}

static backend::Event Mouse(backend::EventType type, int x, int y, int button) {
  backend::Event ev;
  ev.type = type;
  ev.pt = POINT{x, y};
  ev.button = button;
  return ev;
}

void MouseMove(int x, int y) { Headless().Script(Mouse(backend::EventType::MouseMove, x, y, 0)); }
void MouseDown(int x, int y, int button) { Headless().Script(Mouse(backend::EventType::ButtonDown, x, y, button)); }
void MouseUp(int x, int y, int button) { Headless().Script(Mouse(backend::EventType::ButtonUp, x, y, button)); }
void Click(int x, int y, int button) {
  MouseDown(x, y, button);
  MouseUp(x, y, button);
}

static backend::KeyStroke Stroke(bool press, UINT vk) {
  backend::KeyStroke key;
  key.press = press;
  key.vk = vk;
  key.scan = MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
  // Many of these keys share a scan code with another key, as right Ctrl does with left; the
  // extended flag tells them apart.
  switch (vk) {
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_RCONTROL: case VK_RMENU:
    case VK_DIVIDE: case VK_APPS: case VK_LWIN: case VK_RWIN:
      key.extended = true;
  }
  return key;
}

// Builds the key state from what the script holds instead of asking the message queue. With Shift
// held in the script, 'A' types "A", otherwise "a"; 0x80 marks a key as down and 0x01 as toggled
// on.
static std::string LayoutText(UINT vk) {
  backend::HeadlessBackend& h = Headless();
  if (h.ScriptHolds(VK_CONTROL) || h.ScriptHolds(VK_LCONTROL) || h.ScriptHolds(VK_RCONTROL)) return "";
  // Alt does not change what a key types; only the system-key messages show it.
  BYTE state[256] = {};
  if (h.ScriptHolds(VK_SHIFT) || h.ScriptHolds(VK_LSHIFT) || h.ScriptHolds(VK_RSHIFT)) state[VK_SHIFT] = 0x80;
  if (h.ScriptToggled(VK_CAPITAL)) state[VK_CAPITAL] = 0x01;
  WORD c = 0;
  // Anything but exactly one character, such as 0 for an arrow key or a negative count for a dead
  // key, types nothing.
  if (ToAscii(vk, 0, state, &c, 0) != 1) return "";
  return std::string(1, static_cast<char>(c & 0xFF));
}

void KeyDown(UINT vk, const std::optional<std::string>& text) {
  backend::KeyStroke key = Stroke(true, vk);
  // An explicit empty string means the press types nothing; only an absent text falls back to the
  // layout.
  key.typed = text ? *text : LayoutText(vk);
  Headless().ScriptKey(key);
}

void KeyUp(UINT vk) { Headless().ScriptKey(Stroke(false, vk)); }

void Key(UINT vk, const std::optional<std::string>& text) {
  KeyDown(vk, text);
  KeyUp(vk);
}

void ComposedText(const std::string& utf8) {
  backend::KeyStroke key;
  key.typed = utf8;
  Headless().ScriptKey(key);
}

void Advance(DWORD ms) { Headless().ScriptAdvance(ms); }

void TrayInput(backend::EventType type, HWND hwnd, UINT id, int button, POINT pt) {
  backend::Event ev = Mouse(type, pt.x, pt.y, button);
  ev.hwnd = hwnd;
  ev.trayId = id;
  Headless().Script(ev);
}

void TrayClick(HWND hwnd, UINT id, int button, POINT pt) {
  TrayInput(backend::EventType::TrayButtonDown, hwnd, id, button, pt);
  TrayInput(backend::EventType::TrayButtonUp, hwnd, id, button, pt);
}

std::vector<gfx::Pixel> Shown(HWND top, const RECT& area, const RECT& leftOut) {
  RECT origin;
  GetWindowRect(top, &origin);
  const backend::HeadlessBackend::NativeWindow* native = Headless().Native(top);
  std::vector<gfx::Pixel> out;
  if (!native) return out;
  // Right and bottom edges are excluded. Screen points become window points: with the window at
  // (100, 50), screen pixel (103, 52) is read at (3, 2).
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (!PtInRect(&leftOut, POINT{x, y})) out.push_back(native->pixels.At(x - origin.left, y - origin.top));
  return out;
}

namespace {

void PumpWith(bool bPreTranslate) {
  backend::HeadlessBackend& h = Headless();
  MSG m;
  for (;;) {
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        // Taking WM_QUIT off the queue ends this pump only, so it is posted again with its exit
        // code for whoever pumps next.
        PostQuitMessage(static_cast<int>(m.wParam));
        return;
      }
      if (bPreTranslate && CWnd::WalkPreTranslateTree(nullptr, &m)) continue;
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    // Handlers may post messages or script more input, so the pump ends only when the queue has
    // been drained and no scripted event is pending.
    if (h.ScriptPending() == 0) break;
    h.Wait(0, "the test's message pump");
  }
}

}  // namespace

void Pump() { PumpWith(false); }

void PumpTranslated() { PumpWith(true); }

}  // namespace script
