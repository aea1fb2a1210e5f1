// The multiple-document interface: the MDI client window class "MDICLIENT", which keeps
// the document windows (MDI children) of a frame, and the default procedures of the
// frame and of its children.
#pragma once

#include "user/winuser.h"

typedef struct tagCLIENTCREATESTRUCT {
  HANDLE hWindowMenu;  // the popup that lists the children
  UINT idFirstChild;   // the id of the first child; the others follow without gaps
} CLIENTCREATESTRUCT, *LPCLIENTCREATESTRUCT;

typedef struct tagMDICREATESTRUCTA {
  LPCSTR szClass;
  LPCSTR szTitle;
  HANDLE hOwner;  // the instance
  int x;
  int y;
  int cx;
  int cy;
  DWORD style;
  LPARAM lParam;
} MDICREATESTRUCTA, MDICREATESTRUCT, *LPMDICREATESTRUCTA, *LPMDICREATESTRUCT;

// The client's own style: its children may have any window style.
#define MDIS_ALLCHILDSTYLES 0x0001

#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
#define MDITILE_SKIPDISABLED 0x0002
#define MDITILE_ZORDER 0x0004

LRESULT DefFrameProcA(HWND hwnd, HWND hwndMDIClient, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Ctrl+F4 and Ctrl+F6 (with Shift backwards) for the client's active child.
BOOL TranslateMDISysAccel(HWND hwndClient, LPMSG msg);
HWND CreateMDIWindowA(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                      HWND parent, HINSTANCE instance, LPARAM lParam);
UINT ArrangeIconicWindows(HWND parent);
WORD TileWindows(HWND parent, UINT how, const RECT* rect, UINT count, const HWND* kids);
WORD CascadeWindows(HWND parent, UINT how, const RECT* rect, UINT count, const HWND* kids);

#define DefFrameProc DefFrameProcA
#define DefMDIChildProc DefMDIChildProcA
#define CreateMDIWindow CreateMDIWindowA
