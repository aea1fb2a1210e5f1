// A window class for tests: records the messages its windows receive and lets a test
// answer any message itself.
#pragma once

#include <functional>
#include <vector>

#include "win32.h"

namespace testwin {

struct Logged {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// Returns true when it handled the message, with *result set.
typedef std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT* result)> Handler;

void Reset();
const std::vector<Logged>& Log();
void ClearLog();
void SetHandler(Handler h);
// Messages of one window, in order.
std::vector<UINT> MessagesOf(HWND hwnd);
// Whether `want` occurs in `msgs` in this order (other messages may lie between).
bool InOrder(const std::vector<UINT>& msgs, const std::vector<UINT>& want);
int Count(HWND hwnd, UINT msg);

// "TestWindow" (CS_DBLCLKS, white background, arrow cursor) and "PlainWindow" (no
// double clicks) are registered on first use.
LPCSTR ClassName(bool doubleClicks = true);
HWND Create(DWORD style, int x, int y, int cx, int cy, HWND parent = nullptr, int id = 0,
            DWORD exStyle = 0, bool doubleClicks = true);

// Destroys every window the tests left behind.
void DestroyAll();

}  // namespace testwin
