// The clipboard viewer chain. The system knows only its first window; every viewer keeps
// the handle of the one after it and passes WM_DRAWCLIPBOARD and WM_CHANGECBCHAIN on.
// A first viewer destroyed without leaving the chain takes the chain with it: the head
// becomes null, and the windows after it hear nothing until one joins again.
#include "user/ClipboardViewer.h"

#include <mutex>

#include "base/winbase.h"
#include "user/UserInternal.h"
#include "user/clipboardapi.h"

namespace user {
namespace {

std::mutex g_chainMutex;
HWND g_head = nullptr;

HWND Head() {
  std::lock_guard<std::mutex> lock(g_chainMutex);
  if (g_head && !IsWindow(g_head)) g_head = nullptr;
  return g_head;
}

}  // namespace

void DrawClipboardViewers() {
  if (HWND head = Head()) Send(head, WM_DRAWCLIPBOARD, 0, 0);
}

}  // namespace user

using namespace user;

HWND SetClipboardViewer(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  HWND previous;
  {
    std::lock_guard<std::mutex> lock(g_chainMutex);
    previous = g_head && IsWindow(g_head) ? g_head : nullptr;
    g_head = hwnd;
  }
  SetLastError(ERROR_SUCCESS);
  Send(hwnd, WM_DRAWCLIPBOARD, 0, 0);
  return previous;
}

BOOL ChangeClipboardChain(HWND remove, HWND next) {
  if (!remove) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  HWND head;
  {
    std::lock_guard<std::mutex> lock(g_chainMutex);
    if (g_head == remove) g_head = IsWindow(next) ? next : nullptr;
    else if (g_head && !IsWindow(g_head)) g_head = nullptr;
    head = g_head;
  }
  // The window leaving is not told of its own going; with no viewer left to tell,
  // nobody refused.
  if (!head) return TRUE;
  return static_cast<BOOL>(Send(head, WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(remove),
                                reinterpret_cast<LPARAM>(next)));
}

HWND GetClipboardViewer() { return Head(); }
