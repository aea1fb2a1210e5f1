// Input scripts for the headless backend, and pumping messages the way a program does.
#pragma once

#include <string>

#include "backend/headless/HeadlessBackend.h"
#include "win32.h"

namespace script {

// Literals are CP932 in this build; u8 literals stay UTF-8, as the backend speaks.
inline std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

backend::HeadlessBackend& Headless();

void MouseMove(int x, int y);
void MouseDown(int x, int y, int button = 1);
void MouseUp(int x, int y, int button = 1);
void Click(int x, int y, int button = 1);
// A key as a US keyboard sends it; `text` is what the press types (UTF-8), if anything.
void KeyDown(UINT vk, const std::string& text = "");
void KeyUp(UINT vk);
void Key(UINT vk, const std::string& text = "");
void Advance(DWORD ms);
// Input on the notification-area icon of a window and id: a press, a release or (button
// 0) a move of the pointer, at a screen point.
void TrayInput(backend::EventType type, HWND hwnd, UINT id, int button, POINT pt);
void TrayClick(HWND hwnd, UINT id, int button, POINT pt);

// Dispatches everything queued and every scripted event, as a message loop would,
// returning when nothing is left.
void Pump();

}  // namespace script
