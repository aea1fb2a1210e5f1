// The status bar control ("msctls_statusbar32") of COMCTL32.
#pragma once

#include "base/wintypes.h"
#include "controls/commonstyles.h"
#include "user/winuser.h"

#define STATUSCLASSNAMEA "msctls_statusbar32"
#define STATUSCLASSNAME STATUSCLASSNAMEA


#ifndef CLR_DEFAULT
// CLR_DEFAULT alone decides for both colours, so they must be defined together; the values match
// those in commctrl.h, which lets either header come first.
#define CLR_NONE 0xFFFFFFFFL
#define CLR_DEFAULT 0xFF000000L
#endif

#ifndef CCM_SETBKCOLOR
// The base is defined under the same test because CCM_SETBKCOLOR expands to it wherever it is
// used.
#define CCM_FIRST 0x2000
#define CCM_SETBKCOLOR (CCM_FIRST + 1)
#endif

// ---- Styles ----
#define SBARS_SIZEGRIP 0x0100
#define SBARS_TOOLTIPS 0x0800
// A window style like SBARS_TOOLTIPS, with the same bit, despite the prefix it shares with the
// SB_SETTEXT types.
#define SBT_TOOLTIPS 0x0800

// ---- Messages ----
#define SB_SETTEXTA (WM_USER + 1)
#define SB_GETTEXTA (WM_USER + 2)
#define SB_GETTEXTLENGTHA (WM_USER + 3)
#define SB_SETPARTS (WM_USER + 4)
#define SB_GETPARTS (WM_USER + 6)
#define SB_GETBORDERS (WM_USER + 7)
#define SB_SETMINHEIGHT (WM_USER + 8)
#define SB_SIMPLE (WM_USER + 9)
#define SB_GETRECT (WM_USER + 10)
#define SB_ISSIMPLE (WM_USER + 14)
#define SB_SETICON (WM_USER + 15)
#define SB_GETICON (WM_USER + 20)
// This is 0x2001, outside the WM_USER run of its neighbours.
#define SB_SETBKCOLOR CCM_SETBKCOLOR
#define SB_SETTEXT SB_SETTEXTA
#define SB_GETTEXT SB_GETTEXTA
#define SB_GETTEXTLENGTH SB_GETTEXTLENGTHA

// ---- SB_SETTEXT types (high byte of wParam) ----
#define SBT_OWNERDRAW 0x1000
#define SBT_NOBORDERS 0x0100
#define SBT_POPOUT 0x0200
#define SBT_RTLREADING 0x0400
#define SBT_NOTABPARSING 0x0800

// The part that SB_SETTEXT and SB_GETRECT name in simple mode.
#define SB_SIMPLEID 0x00ff

HWND WINAPI CreateStatusWindowA(LONG style, LPCSTR text, HWND parent, UINT id);
#define CreateStatusWindow CreateStatusWindowA
void WINAPI DrawStatusTextA(HDC hdc, LPCRECT rect, LPCSTR text, UINT flags);
#define DrawStatusText DrawStatusTextA
