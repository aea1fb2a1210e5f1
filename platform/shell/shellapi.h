// The shell: opening documents and links, running programs, files dropped on windows.
#pragma once

#include "base/wintypes.h"

// ShellExecute's results at or below 32 are errors.
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_DLLNOTFOUND 32
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31

#ifndef ERROR_BAD_FORMAT
#define ERROR_BAD_FORMAT 11L
#endif

// Opens a document, folder or URL with the desktop's program for it ("open" or NULL;
// "explore" for folders). Parameters are not passed to documents.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                        LPCSTR directory, INT showCmd);
#define ShellExecute ShellExecuteA

// Runs a program from a command line split as the C run time splits it; does not wait
// for it. Above 31 on success.
UINT WinExec(LPCSTR cmdLine, UINT showCmd);

typedef struct _DROPFILES {
  DWORD pFiles;  // offset of the file list from the start of the structure
  POINT pt;      // drop point, client coordinates
  BOOL fNC;      // the point lies in the non-client area
  BOOL fWide;    // the names are UTF-16
} DROPFILES, *LPDROPFILES;

void DragAcceptFiles(HWND hwnd, BOOL accept);
// 0xFFFFFFFF for `file` counts the files; a null buffer asks for a name's length.
UINT DragQueryFileA(HDROP drop, UINT file, LPSTR buffer, UINT size);
#define DragQueryFile DragQueryFileA
BOOL DragQueryPoint(HDROP drop, LPPOINT pt);
void DragFinish(HDROP drop);

// The notification area: one icon per window and id, its mouse input sent back to the
// window as the callback message (wParam the id, lParam the mouse message). When a
// notification area appears or starts again, every top-level window gets the
// registered message "TaskbarCreated" and puts its icons back.
#define NIM_ADD 0x00000000
#define NIM_MODIFY 0x00000001
#define NIM_DELETE 0x00000002

#define NIF_MESSAGE 0x00000001
#define NIF_ICON 0x00000002
#define NIF_TIP 0x00000004

typedef struct _NOTIFYICONDATAA {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  CHAR szTip[64];
} NOTIFYICONDATAA, *PNOTIFYICONDATAA;
typedef NOTIFYICONDATAA NOTIFYICONDATA;
typedef PNOTIFYICONDATAA PNOTIFYICONDATA;

// FALSE for a record of another size, an icon added twice, one changed or deleted that
// is not there, and when the desktop has no notification area.
BOOL Shell_NotifyIconA(DWORD message, PNOTIFYICONDATAA data);
#define Shell_NotifyIcon Shell_NotifyIconA
