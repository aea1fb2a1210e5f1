#include "Script.h"

#include <stdexcept>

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

static backend::Event KeyEvent(backend::EventType type, UINT vk) {
  backend::Event ev;
  ev.type = type;
  ev.vk = vk;
  bool extended = false;
  ev.scan = MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
  switch (vk) {
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_RCONTROL: case VK_RMENU:
    case VK_DIVIDE: case VK_APPS: case VK_LWIN: case VK_RWIN:
      extended = true;
  }
  ev.extended = extended;
  return ev;
}

void KeyDown(UINT vk, const std::string& text) {
  backend::Event ev = KeyEvent(backend::EventType::KeyDown, vk);
  ev.text = text;
  Headless().Script(ev);
}

void KeyUp(UINT vk) { Headless().Script(KeyEvent(backend::EventType::KeyUp, vk)); }

void Key(UINT vk, const std::string& text) {
  KeyDown(vk, text);
  KeyUp(vk);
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

void Pump() {
  backend::HeadlessBackend& h = Headless();
  MSG m;
  for (;;) {
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(m.wParam));
        return;
      }
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    if (h.ScriptPending() == 0) break;
    h.Wait(0, "the test's message pump");
  }
}

}  // namespace script
