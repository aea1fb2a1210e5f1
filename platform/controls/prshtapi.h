// Property sheets: pages of dialog templates under a row of tabs, with OK, Cancel and
// Apply; their records, flags, notifications and messages.
#pragma once

#include <cstddef>

#include "base/wintypes.h"
#include "controls/TabControlApi.h"
#include "controls/tooltipapi.h"
#include "user/winuser.h"

// A caller describes each page in a record, and passes the sheet's header either an array of those
// records or handles made from them beforehand. PropertySheetA then runs the sheet. From there on
// the sheet notifies its pages through WM_NOTIFY with PSN_ codes, and pages or the owner steer the
// sheet with PSM_ messages, which the PropSheet_ macros wrap. Flags in both records select the
// union members and optional fields that are read.
typedef struct PropSheetPage* HPROPSHEETPAGE;

// Named ahead because the callback type takes a pointer to the record, and the record holds such a
// callback.
struct _PROPSHEETPAGEA;
typedef UINT(CALLBACK* LPFNPSPCALLBACKA)(HWND hwnd, UINT msg, struct _PROPSHEETPAGEA* page);
typedef int(CALLBACK* PFNPROPSHEETCALLBACK)(HWND hwnd, UINT msg, LPARAM lParam);

typedef struct _PROPSHEETPAGEA {
  DWORD dwSize;  // may count data of the caller's after the record, copied with it
  DWORD dwFlags;
  HINSTANCE hInstance;
  // PSP_DLGINDIRECT selects pResource, a template in memory; without it pszTemplate names a dialog
  // resource of hInstance.
  union {
    LPCSTR pszTemplate;
    const DLGTEMPLATE* pResource;
  };
  // PSP_USEHICON selects hIcon and PSP_USEICONID selects pszIcon; with neither, the page has no
  // icon.
  union {
    HICON hIcon;
    LPCSTR pszIcon;
  };
  // Used with PSP_USETITLE; otherwise the tab shows the caption of the dialog template.
  LPCSTR pszTitle;
  DLGPROC pfnDlgProc;
  LPARAM lParam;
  LPFNPSPCALLBACKA pfnCallback;
  // With PSP_USEREFPARENT, a count raised when the page is created and lowered when it is
  // released, so it must outlive the page.
  UINT* pcRefParent;
  LPCSTR pszHeaderTitle;
  LPCSTR pszHeaderSubTitle;
} PROPSHEETPAGEA, *LPPROPSHEETPAGEA, PROPSHEETPAGE, *LPPROPSHEETPAGE;
typedef const PROPSHEETPAGEA* LPCPROPSHEETPAGEA;
typedef LPCPROPSHEETPAGEA LPCPROPSHEETPAGE;

// Ends the record right after pcRefParent, leaving out the two header titles: 40 of 48 bytes with
// 4-byte pointers.
#define PROPSHEETPAGEA_V1_SIZE (offsetof(PROPSHEETPAGEA, pcRefParent) + sizeof(UINT*))
#define PROPSHEETPAGE_V1_SIZE PROPSHEETPAGEA_V1_SIZE

typedef struct _PROPSHEETHEADERA {
  DWORD dwSize;
  DWORD dwFlags;
  HWND hwndParent;
  HINSTANCE hInstance;
  union {
    HICON hIcon;
    LPCSTR pszIcon;
  };
  LPCSTR pszCaption;
  UINT nPages;
  // A zero-based index, unless PSH_USEPSTARTPAGE makes it the name of the page.
  union {
    UINT nStartPage;
    LPCSTR pStartPage;
  };
  // PSH_PROPSHEETPAGE selects ppsp, an array of records; without it phpage is an array of handles.
  // A flag that doesn't match makes the sheet read one as the other. nPages counts the elements
  // either way.
  union {
    LPCPROPSHEETPAGEA ppsp;
    HPROPSHEETPAGE* phpage;
  };
  PFNPROPSHEETCALLBACK pfnCallback;
} PROPSHEETHEADERA, *LPPROPSHEETHEADERA, PROPSHEETHEADER, *LPPROPSHEETHEADER;
typedef const PROPSHEETHEADERA* LPCPROPSHEETHEADERA;
typedef LPCPROPSHEETHEADERA LPCPROPSHEETHEADER;

#define PROPSHEETHEADERA_V1_SIZE sizeof(PROPSHEETHEADERA)
#define PROPSHEETHEADER_V1_SIZE PROPSHEETHEADERA_V1_SIZE

// ---- Page flags ----
#define PSP_DEFAULT 0x00000000
#define PSP_DLGINDIRECT 0x00000001
#define PSP_USEHICON 0x00000002
#define PSP_USEICONID 0x00000004
#define PSP_USETITLE 0x00000008
#define PSP_RTLREADING 0x00000010
#define PSP_HASHELP 0x00000020
#define PSP_USEREFPARENT 0x00000040
#define PSP_USECALLBACK 0x00000080
#define PSP_PREMATURE 0x00000400

// Passed as msg to the page's callback. Answering 0 to PSPCB_CREATE keeps the page from being
// created.
#define PSPCB_ADDREF 0
#define PSPCB_RELEASE 1
#define PSPCB_CREATE 2

// ---- Sheet flags ----
#define PSH_DEFAULT 0x00000000
#define PSH_PROPTITLE 0x00000001
#define PSH_USEHICON 0x00000002
#define PSH_USEICONID 0x00000004
#define PSH_PROPSHEETPAGE 0x00000008
#define PSH_WIZARDHASFINISH 0x00000010
#define PSH_WIZARD 0x00000020
#define PSH_USEPSTARTPAGE 0x00000040
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_USECALLBACK 0x00000100
#define PSH_HASHELP 0x00000200
#define PSH_MODELESS 0x00000400
#define PSH_RTLREADING 0x00000800
#define PSH_WIZARDCONTEXTHELP 0x00001000

#define PSCB_INITIALIZED 1
// Comes before the window exists, so the callback gets no window; its lParam points to the dialog
// template.
#define PSCB_PRECREATE 2

// ---- Notifications to the pages (WM_NOTIFY) ----
typedef struct _PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam;  // PSN_APPLY: TRUE when OK was pressed
} PSHNOTIFY, *LPPSHNOTIFY;

// Wraps round as unsigned: with a 32-bit UINT this is 0xFFFFFF38, and PSN_APPLY, two lower, is
// 0xFFFFFF36.
#define PSN_FIRST (0U - 200U)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)
#define PSN_WIZBACK (PSN_FIRST - 6)
#define PSN_WIZNEXT (PSN_FIRST - 7)
#define PSN_WIZFINISH (PSN_FIRST - 8)
#define PSN_QUERYCANCEL (PSN_FIRST - 9)

// A page stores these with SetWindowLongPtr in DWLP_MSGRESULT and returns TRUE, because a dialog
// procedure's own result only says whether it handled the message.
#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2

// ---- Messages to the sheet ----
#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_REMOVEPAGE (WM_USER + 102)
#define PSM_ADDPAGE (WM_USER + 103)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_RESTARTWINDOWS (WM_USER + 105)
#define PSM_REBOOTSYSTEM (WM_USER + 106)
#define PSM_CANCELTOCLOSE (WM_USER + 107)
#define PSM_QUERYSIBLINGS (WM_USER + 108)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_APPLY (WM_USER + 110)
#define PSM_SETTITLEA (WM_USER + 111)
#define PSM_SETWIZBUTTONS (WM_USER + 112)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_SETCURSELID (WM_USER + 114)
#define PSM_SETFINISHTEXTA (WM_USER + 115)
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_ISDIALOGMESSAGE (WM_USER + 117)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)
#define PSM_HWNDTOINDEX (WM_USER + 129)
#define PSM_INDEXTOHWND (WM_USER + 130)
#define PSM_SETTITLE PSM_SETTITLEA

// Numbers for PSM_PRESSBUTTON, neither control ids nor bits to combine.
#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6

// What PropertySheetA answers when a page asked for it.
#define ID_PSRESTARTWINDOWS 0x2
// Contains the restart bit: 0x2 | 0x1 = 0x3. Testing that bit alone matches both answers, so
// compare whole values.
#define ID_PSREBOOTSYSTEM (ID_PSRESTARTWINDOWS | 0x1)

// The sheet's own controls.
#define ID_APPLY_NOW 0x3021
#define ID_TABCONTROL 0x3020

#define PropSheet_Changed(s, p) SendMessageA((s), PSM_CHANGED, (WPARAM)(p), 0)
#define PropSheet_UnChanged(s, p) SendMessageA((s), PSM_UNCHANGED, (WPARAM)(p), 0)
// The index travels in wParam and the page handle in lParam, the reverse of the macro's argument
// order.
#define PropSheet_SetCurSel(s, p, i) SendMessageA((s), PSM_SETCURSEL, (WPARAM)(i), (LPARAM)(p))
// For a modeless sheet, null means that it has been closed and its owner should now destroy the
// window.
#define PropSheet_GetCurrentPageHwnd(s) ((HWND)SendMessageA((s), PSM_GETCURRENTPAGEHWND, 0, 0))
#define PropSheet_GetTabControl(s) ((HWND)SendMessageA((s), PSM_GETTABCONTROL, 0, 0))
// Posted, like PropSheet_PressButton, so it returns before the sheet has acted; the macros that
// send wait for the answer.
#define PropSheet_CancelToClose(s) PostMessageA((s), PSM_CANCELTOCLOSE, 0, 0)
#define PropSheet_Apply(s) SendMessageA((s), PSM_APPLY, 0, 0)
#define PropSheet_PressButton(s, b) PostMessageA((s), PSM_PRESSBUTTON, (WPARAM)(b), 0)
// TRUE means the message was already processed, and the loop must not translate or dispatch it
// again.
#define PropSheet_IsDialogMessage(s, m) ((BOOL)SendMessageA((s), PSM_ISDIALOGMESSAGE, 0, (LPARAM)(m)))

// Modal: answers 1 when changes were applied, 0 when not, ID_PSRESTARTWINDOWS or
// ID_PSREBOOTSYSTEM when a page asked for them, -1 on error. Modeless (PSH_MODELESS):
// answers the sheet's window, whose loop must pass its messages to
// PropSheet_IsDialogMessage.
INT_PTR PropertySheetA(LPCPROPSHEETHEADERA header);
// The handle passes to the sheet once it is given to one, which then frees it.
// DestroyPropertySheetPage is for a page that never reached a sheet.
HPROPSHEETPAGE CreatePropertySheetPageA(LPCPROPSHEETPAGEA page);
BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page);
#define PropertySheet PropertySheetA
#define CreatePropertySheetPage CreatePropertySheetPageA
