// The list box control ("LISTBOX"), the owner-draw structures it shares with other
// controls, and the drag-list functions.
#pragma once

#include "base/wintypes.h"
#include "user/winuser.h"

// ---- Styles ----
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_OWNERDRAWFIXED 0x0010L
#define LBS_OWNERDRAWVARIABLE 0x0020L
#define LBS_HASSTRINGS 0x0040L
#define LBS_USETABSTOPS 0x0080L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_MULTICOLUMN 0x0200L
#define LBS_WANTKEYBOARDINPUT 0x0400L
#define LBS_EXTENDEDSEL 0x0800L
#define LBS_DISABLENOSCROLL 0x1000L
#define LBS_NODATA 0x2000L
#define LBS_NOSEL 0x4000L
#define LBS_COMBOBOX 0x8000L
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)

// ---- Results ----
#define LB_OKAY 0
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)

// ---- Notifications (WM_COMMAND) ----
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

// ---- Messages ----
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_SELITEMRANGEEX 0x0183
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_DIR 0x018D
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRING 0x018F
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_SETTABSTOPS 0x0192
#define LB_GETHORIZONTALEXTENT 0x0193
#define LB_SETHORIZONTALEXTENT 0x0194
#define LB_SETCOLUMNWIDTH 0x0195
#define LB_ADDFILE 0x0196
#define LB_SETTOPINDEX 0x0197
#define LB_GETITEMRECT 0x0198
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_SELITEMRANGE 0x019B
#define LB_SETANCHORINDEX 0x019C
#define LB_GETANCHORINDEX 0x019D
#define LB_SETCARETINDEX 0x019E
#define LB_GETCARETINDEX 0x019F
#define LB_SETITEMHEIGHT 0x01A0
#define LB_GETITEMHEIGHT 0x01A1
#define LB_FINDSTRINGEXACT 0x01A2
#define LB_SETLOCALE 0x01A5
#define LB_GETLOCALE 0x01A6
#define LB_SETCOUNT 0x01A7
#define LB_INITSTORAGE 0x01A8
#define LB_ITEMFROMPOINT 0x01A9
// The platform's own: as LB_ADDSTRING and LB_INSERTSTRING, with lParam a string block
// (base::StringBlock*) that the list box then holds too instead of copying its bytes;
// a locked block, and one with a zero byte before its end, are copied up to it. For
// lists with strings only.
#define LB_ADDSHAREDSTRING 0x01AE
#define LB_INSERTSHAREDSTRING 0x01AF
// The platform's own: LB_ADDSHAREDSTRING for each of wParam blocks of the array at
// lParam, in order, in one message. The index of the last item added, LB_ERRSPACE when
// memory ran short (the items before it stay).
#define LB_ADDSHAREDSTRINGS 0x01AD
// The platform's own: the items in a new order, as though all were taken out and added
// again in it with their texts and data: item i becomes the one that was at
// ((const int*)lParam)[i]. wParam is the count of items, and the array names each item
// once. No item stays selected and the first one is at the top. LB_ERR, changing
// nothing, for an order that is not one of the items; LB_ERRSPACE when memory is short.
#define LB_SETITEMORDER 0x01AC

// ---- Owner drawing (WM_DRAWITEM, WM_MEASUREITEM, WM_DELETEITEM, WM_COMPAREITEM) ----
#include "user/ownerdraw.h"

// ---- Drag list boxes (COMCTL32) ----
#define DRAGLISTMSGSTRING TEXT("commctrl_DragListMsg")

#define DL_BEGINDRAG (WM_USER + 133)
#define DL_DRAGGING (WM_USER + 134)
#define DL_DROPPED (WM_USER + 135)
#define DL_CANCELDRAG (WM_USER + 136)

#define DL_CURSORSET 0
#define DL_STOPCURSOR 1
#define DL_COPYCURSOR 2
#define DL_MOVECURSOR 3

typedef struct tagDRAGLISTINFO {
  UINT uNotification;
  HWND hWnd;
  POINT ptCursor;
} DRAGLISTINFO, *LPDRAGLISTINFO;

BOOL WINAPI MakeDragList(HWND listBox);
void WINAPI DrawInsert(HWND parent, HWND listBox, int item);
int WINAPI LBItemFromPt(HWND listBox, POINT pt, BOOL autoScroll);
