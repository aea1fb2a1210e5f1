// Input scripts for the headless backend, and pumping messages the way a program does.
#pragma once

#include <optional>
#include <string>
#include <vector>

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
// A key as the X server sends it from a US keyboard: `text` is what the press types
// (UTF-8); without it, what the US layout types for the key under the Shift and Caps
// Lock the script holds (nothing while Ctrl is held).
void KeyDown(UINT vk, const std::optional<std::string>& text = std::nullopt);
void KeyUp(UINT vk);
void Key(UINT vk, const std::optional<std::string>& text = std::nullopt);
// Text an input method composed, or a symbol no key of the layout names: it comes
// without a key of its own.
void ComposedText(const std::string& utf8);
void Advance(DWORD ms);
// Input on the notification-area icon of a window and id: a press, a release or (button
// 0) a move of the pointer, at a screen point.
void TrayInput(backend::EventType type, HWND hwnd, UINT id, int button, POINT pt);
void TrayClick(HWND hwnd, UINT id, int button, POINT pt);

// What the screen got of a top-level window within a screen rectangle, row by row,
// leaving out the pixels inside `leftOut`.
std::vector<gfx::Pixel> Shown(HWND top, const RECT& area, const RECT& leftOut);

// Dispatches everything queued and every scripted event, as a message loop would,
// returning when nothing is left.
void Pump();
// The same with each message offered to its windows' PreTranslateMessage first, as the
// framework's message loop does.
void PumpTranslated();

}  // namespace script
