// Menus, the menu loop, owner-drawn items and keyboard accelerators.
#pragma once

#include "base/wintypes.h"

// ---- Menu item flags (AppendMenu, InsertMenu, ModifyMenu, GetMenuState) ----
#define MF_INSERT 0x00000000L
// Several bits have two meanings, and the call decides which applies: 0x80 is MF_CHANGE, MF_HILITE
// and MF_END, 0x100 is MF_APPEND and MF_OWNERDRAW, 0x200 is MF_DELETE and MF_USECHECKBITMAPS,
// 0x1000 is MF_REMOVE and MF_DEFAULT.
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
// Zero, so it cannot be tested with &: an item number is a command unless MF_BYPOSITION is set.
// MF_ENABLED, MF_UNCHECKED, MF_STRING and MF_UNHILITE likewise mean that other bits are absent.
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L
#define MF_END 0x00000080L  // the last item of a level in a menu template

#define MFT_STRING MF_STRING
#define MFT_BITMAP MF_BITMAP
#define MFT_MENUBARBREAK MF_MENUBARBREAK
#define MFT_MENUBREAK MF_MENUBREAK
#define MFT_OWNERDRAW MF_OWNERDRAW
// The same bit as MF_USECHECKBITMAPS, so it has this meaning only in fType.
#define MFT_RADIOCHECK 0x00000200L
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_RIGHTORDER 0x00002000L
#define MFT_RIGHTJUSTIFY MF_RIGHTJUSTIFY

// MF_GRAYED and MF_DISABLED together, 1 | 2 = 3. Compare the masked value with 3, since a plain &
// is also true when just one of the bits is set.
#define MFS_GRAYED 0x00000003L
// Equal to MFS_GRAYED, so the MFS_ names cannot express an item that is disabled but not grayed;
// MF_DISABLED alone, 2, does.
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_HILITE MF_HILITE
#define MFS_ENABLED MF_ENABLED
#define MFS_UNCHECKED MF_UNCHECKED
#define MFS_UNHILITE MF_UNHILITE
#define MFS_DEFAULT MF_DEFAULT

// Bits of fMask, naming the fields of MENUITEMINFO that a call reads or fills. MIIM_TYPE is the
// older way to ask for type and content at once; MIIM_FTYPE, MIIM_STRING and MIIM_BITMAP ask for
// them separately.
#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_CHECKMARKS 0x00000008
#define MIIM_TYPE 0x00000010
#define MIIM_DATA 0x00000020
#define MIIM_STRING 0x00000040
#define MIIM_BITMAP 0x00000080
#define MIIM_FTYPE 0x00000100

// Predefined item bitmaps (hbmpItem)
#define HBMMENU_CALLBACK ((HBITMAP)-1)
// Small numbers cast to a handle, not real bitmaps: compare with them before giving hbmpItem to a
// drawing call. The value 4 is not used.
#define HBMMENU_SYSTEM ((HBITMAP)1)
#define HBMMENU_MBAR_RESTORE ((HBITMAP)2)
#define HBMMENU_MBAR_MINIMIZE ((HBITMAP)3)
#define HBMMENU_MBAR_CLOSE ((HBITMAP)5)
#define HBMMENU_MBAR_CLOSE_D ((HBITMAP)6)
#define HBMMENU_MBAR_MINIMIZE_D ((HBITMAP)7)

#define ERROR_MENU_ITEM_NOT_FOUND 1456L
#define ERROR_POPUP_ALREADY_ACTIVE 1446L

#define GMDI_USEDISABLED 0x0001L
#define GMDI_GOINTOPOPUPS 0x0002L

typedef struct tagMENUITEMINFOA {
  // Set to the size of the structure by the caller before the call, as elsewhere in Win32.
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPSTR dwTypeData;
  // When text is fetched, the caller gives the size of the dwTypeData buffer here and gets back
  // the length of the text without its terminator.
  UINT cch;
  HBITMAP hbmpItem;
} MENUITEMINFOA, MENUITEMINFO, *LPMENUITEMINFOA, *LPMENUITEMINFO;
typedef const MENUITEMINFOA* LPCMENUITEMINFOA;
typedef const MENUITEMINFOA* LPCMENUITEMINFO;

// ---- Menu templates (RT_MENU resources, LoadMenuIndirect) ----
typedef struct {
  WORD versionNumber;
  // Bytes between the end of this header and the first item.
  WORD offset;
} MENUITEMTEMPLATEHEADER, *PMENUITEMTEMPLATEHEADER;

// Describes an ordinary item only. One with MF_POPUP has no mtID: its text follows mtOption
// directly, and the items of its submenu come after the text. Walk a template field by field, not
// by sizeof.
typedef struct {
  WORD mtOption;
  WORD mtID;
  // The first character of a text that runs on to its terminator, so the size of an item varies.
  WCHAR mtString[1];
} MENUITEMTEMPLATE, *PMENUITEMTEMPLATE;

// No structure fits a block of items of varying size, so the type is void and the pointer must be
// converted before reading.
typedef void MENUTEMPLATEA;
typedef MENUTEMPLATEA MENUTEMPLATE;
typedef const MENUTEMPLATEA* LPCMENUTEMPLATEA;
typedef LPCMENUTEMPLATEA LPCMENUTEMPLATE;

// ---- TrackPopupMenu ----
#define TPM_LEFTBUTTON 0x0000L
// The defaults TPM_LEFTBUTTON, TPM_LEFTALIGN, TPM_TOPALIGN and TPM_HORIZONTAL are all 0 and hold
// when the other bits of their group are clear.
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_HORIZONTAL 0x0000L
#define TPM_VERTICAL 0x0040L
#define TPM_NONOTIFY 0x0080L
// Makes the BOOL result carry the chosen command's number, 0 for none, so do not compare it with
// TRUE.
#define TPM_RETURNCMD 0x0100L
#define TPM_RECURSE 0x0001L
#define TPM_HORPOSANIMATION 0x0400L
#define TPM_HORNEGANIMATION 0x0800L
#define TPM_VERPOSANIMATION 0x1000L
#define TPM_VERNEGANIMATION 0x2000L
#define TPM_NOANIMATION 0x4000L

typedef struct tagTPMPARAMS {
  UINT cbSize;
  // In screen coordinates: the area the popup should not cover, such as the button that opened it.
  RECT rcExclude;
} TPMPARAMS, *LPTPMPARAMS;

// ---- WM_MENUCHAR results ----
#define MNC_IGNORE 0
// Goes into the high word of the answer to WM_MENUCHAR; for MNC_EXECUTE and MNC_SELECT the low
// word is the item's position.
#define MNC_CLOSE 1
#define MNC_EXECUTE 2
#define MNC_SELECT 3

// ---- Owner drawing (WM_DRAWITEM, WM_MEASUREITEM, WM_DELETEITEM, WM_COMPAREITEM) ----
#include "user/ownerdraw.h"

// ---- Menu functions ----
HMENU CreateMenu();
HMENU CreatePopupMenu();
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
HMENU LoadMenuIndirectA(const MENUTEMPLATEA* menuTemplate);
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// With MF_POPUP in flags, idNewItem is the submenu's handle instead of a command number.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
// Leaves a submenu of the item alive for the caller to reuse or destroy, whereas DeleteMenu
// destroys it with the item.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info);
BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
int GetMenuStringA(HMENU menu, UINT item, LPSTR text, int max, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
UINT GetMenuItemID(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite);
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags);
BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked);
LONG GetMenuCheckMarkDimensions();
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rect);
int MenuItemFromPoint(HWND hwnd, HMENU menu, POINT screen);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND hwnd, const RECT* ignored);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND hwnd, LPTPMPARAMS params);
BOOL EndMenu();
// These are macros, so a class member of the same name declared after this header is renamed as
// well.
#define LoadMenu LoadMenuA
#define LoadMenuIndirect LoadMenuIndirectA
#define AppendMenu AppendMenuA
#define InsertMenu InsertMenuA
#define ModifyMenu ModifyMenuA
#define GetMenuItemInfo GetMenuItemInfoA
#define SetMenuItemInfo SetMenuItemInfoA
#define InsertMenuItem InsertMenuItemA
#define GetMenuString GetMenuStringA

// ---- Keyboard accelerators ----
#define FVIRTKEY TRUE
// Combined with FVIRTKEY, which is 1: Ctrl with a virtual key is 0x01 | 0x08 = 0x09 in fVirt.
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10
#define ERROR_INVALID_ACCEL_HANDLE 1403L

typedef struct tagACCEL {
  BYTE fVirt;
  // A virtual-key code when fVirt has FVIRTKEY, otherwise a character code.
  WORD key;
  WORD cmd;
} ACCEL, *LPACCEL;

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
HACCEL CreateAcceleratorTableA(LPACCEL entries, int count);
int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
int TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg);
#define LoadAccelerators LoadAcceleratorsA
#define CreateAcceleratorTable CreateAcceleratorTableA
#define CopyAcceleratorTable CopyAcceleratorTableA
#define TranslateAccelerator TranslateAcceleratorA
