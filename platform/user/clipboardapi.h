// The clipboard: formats, ownership and data blocks.
#pragma once

#include "base/wintypes.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_TIFF 6
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_PENDATA 10
#define CF_RIFF 11
#define CF_WAVE 12
#define CF_UNICODETEXT 13
#define CF_ENHMETAFILE 14
#define CF_HDROP 15
#define CF_LOCALE 16
#define CF_DIBV5 17
#define CF_OWNERDISPLAY 0x0080
#define CF_DSPTEXT 0x0081
#define CF_DSPBITMAP 0x0082
#define CF_PRIVATEFIRST 0x0200
#define CF_PRIVATELAST 0x02FF
#define CF_GDIOBJFIRST 0x0300
#define CF_GDIOBJLAST 0x03FF

#define ERROR_CLIPBOARD_NOT_OPEN 1418L

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// The block belongs to the clipboard afterwards. A null block promises the format,
// rendered when asked for with WM_RENDERFORMAT.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The block stays the clipboard's: read it, do not free it.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
UINT EnumClipboardFormats(UINT format);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
UINT RegisterClipboardFormatA(LPCSTR name);
int GetClipboardFormatNameA(UINT format, LPSTR name, int max);
DWORD GetClipboardSequenceNumber();
// Not a Win32 call: the size in bytes of a text another program put on the clipboard
// that is too long to be held here (longer than an int counts), 0 when there is none.
// The clipboard offers no text then.
SIZE_T GetClipboardTextTooLarge();

// The viewer chain. SetClipboardViewer puts the window first, sends it WM_DRAWCLIPBOARD
// and returns the viewer that was first, which the new viewer passes messages on to.
// WM_DRAWCLIPBOARD goes to the first viewer whenever the contents change.
HWND SetClipboardViewer(HWND hwnd);
// Tells the first viewer, with WM_CHANGECBCHAIN, that `remove` leaves and `next` takes
// its place. When `remove` is the first viewer, `next` becomes first and is the one told.
// Returns the answer of the window told, TRUE when none is left.
BOOL ChangeClipboardChain(HWND remove, HWND next);
// Null also when the first viewer was destroyed without leaving the chain.
HWND GetClipboardViewer();
#define RegisterClipboardFormat RegisterClipboardFormatA
#define GetClipboardFormatName GetClipboardFormatNameA
