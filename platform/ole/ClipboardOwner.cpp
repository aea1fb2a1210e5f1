#include "ole/ClipboardOwner.h"

#include "ole/OleDataSource.h"
#include "user/clipboardapi.h"
#include "user/winuser.h"

namespace ole {
namespace {

const char kClassName[] = "PlatformOleClipboard";

HWND g_window = nullptr;
COleDataSource* g_source = nullptr;

// Lets go of the source; its formats not yet rendered stay promised but empty.
void Drop() {
  COleDataSource* source = g_source;
  g_source = nullptr;
  if (source) source->InternalRelease();
}

void Render(UINT format) {
  if (!g_source) return;
  STGMEDIUM medium{};
  if (g_source->GetDataObject()->GetData(GlobalFormat(static_cast<CLIPFORMAT>(format)), &medium) != S_OK)
    return;
  if (medium.tymed == TYMED_HGLOBAL && !SetClipboardData(format, medium.hGlobal)) ReleaseStgMedium(&medium);
  else if (medium.tymed != TYMED_HGLOBAL) ReleaseStgMedium(&medium);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_RENDERFORMAT:
      Render(static_cast<UINT>(wParam));
      return 0;
    case WM_RENDERALLFORMATS:
      FlushClipboardSource();
      return 0;
    case WM_DESTROYCLIPBOARD:
      Drop();
      return 0;
    case WM_DESTROY:
      // The data must outlive its owner: render it all while the window still is one.
      if (hwnd == g_window) {
        FlushClipboardSource();
        g_window = nullptr;
      }
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND Window() {
  if (IsWindow(g_window)) return g_window;
  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowProc;
  wc.lpszClassName = kClassName;
  WNDCLASSA existing;
  if (!GetClassInfoA(nullptr, kClassName, &existing)) RegisterClassA(&wc);
  g_window = CreateWindowExA(0, kClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  return g_window;
}

}  // namespace

bool PutOnClipboard(COleDataSource* source) {
  HWND hwnd = Window();
  if (!hwnd || !OpenClipboard(hwnd)) return false;
  // Emptying tells the previous owner; when that is this window, the source it held
  // is let go here instead, after the new one is in place (it may be the same one).
  COleDataSource* previous = g_source;
  g_source = nullptr;
  EmptyClipboard();
  for (const FORMATETC& f : source->GetDataObject()->Formats())
    if (f.tymed & TYMED_HGLOBAL) SetClipboardData(f.cfFormat, nullptr);
  g_source = source;
  CloseClipboard();
  if (previous && previous != source) previous->InternalRelease();
  return true;
}

COleDataSource* ClipboardSource() {
  return g_source && g_window && GetClipboardOwner() == g_window ? g_source : nullptr;
}

void FlushClipboardSource() {
  if (!g_source || !g_window || !OpenClipboard(g_window)) return;
  for (const FORMATETC& f : g_source->GetDataObject()->Formats())
    if (f.tymed & TYMED_HGLOBAL) Render(f.cfFormat);
  CloseClipboard();
  Drop();
}

}  // namespace ole
