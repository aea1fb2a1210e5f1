// Input: capture, focus, activation, keys and the keyboard layout, cursors, hooks.
#pragma once

#include "base/wintypes.h"

// Declares the calls through which a program steers and reads mouse and keyboard input. Capture,
// focus and activation decide which window receives input; the key calls report state and
// translate between virtual keys, scan codes and characters. Hooks form a chain: the handle from
// SetWindowsHookEx is kept for UnhookWindowsHookEx.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL ClipCursor(const RECT* rect);
BOOL GetClipCursor(LPRECT rect);
BOOL GetCursorPos(LPPOINT pt);
BOOL SetCursorPos(int x, int y);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int ShowCursor(BOOL show);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND GetLastActivePopup(HWND owner);
// The high bit, seen as a negative SHORT, means the key is down; the low bit is the toggle state.
SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);
BOOL GetKeyboardState(PBYTE state);
BOOL SetKeyboardState(PBYTE state);
BOOL DragDetect(HWND hwnd, POINT pt);

// The keyboard layout: a US keyboard.
UINT MapVirtualKeyA(UINT code, UINT mapType);
#define MapVirtualKey MapVirtualKeyA
int GetKeyNameTextA(LONG lParam, LPSTR name, int size);
#define GetKeyNameText GetKeyNameTextA
SHORT VkKeyScanA(CHAR ch);
#define VkKeyScan VkKeyScanA
int ToAscii(UINT vk, UINT scan, const BYTE* keyState, LPWORD out, UINT flags);

// Message hooks
HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
#define SetWindowsHookEx SetWindowsHookExA
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
BOOL CallMsgFilterA(LPMSG msg, int code);
#define CallMsgFilter CallMsgFilterA
