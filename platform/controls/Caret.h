// The caret: one per thread, blinking on a timer of its window.
#pragma once

#include "base/wintypes.h"

// A null bitmap makes a solid caret, (HBITMAP)1 a grey one; the caret starts hidden.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT pt);
