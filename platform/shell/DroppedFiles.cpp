/*
 * Packs file paths into the DROPFILES block that WM_DROPFILES carries, and reads such blocks back
 * for the DragQuery functions. DeliverDroppedFiles looks for a window that accepts files, builds
 * the block and posts it; from then on the receiver owns it and frees it with DragFinish. Each
 * query locks and reads the block afresh, so nothing is kept between calls.
 */
#include "shell/DroppedFiles.h"

#include <cstring>

#include "base/mbstring.h"
#include "base/winbase.h"
#include "shell/shellapi.h"
#include "user/winuser.h"

namespace shell {
namespace {

// Locks a block that holds at least a DROPFILES header; null otherwise.
const DROPFILES* LockDrop(HGLOBAL h, SIZE_T& size) {
  // On success the block stays locked and the caller has to unlock it; on null there is nothing to
  // unlock. An offset at or past the end is refused, since the list would start outside the block.
  size = GlobalSize(h);
  if (size < sizeof(DROPFILES)) return nullptr;
  const DROPFILES* df = static_cast<const DROPFILES*>(GlobalLock(h));
  if (df && df->pFiles >= size) {
    GlobalUnlock(h);
    return nullptr;
  }
  return df;
}

}  // namespace

HDROP BuildDrop(const std::vector<std::string>& paths, POINT pt, bool nonClient) {
  // Each path takes its bytes and a zero, and one more zero ends the list: paths of 3 and 5 bytes
  // need 4 + 6 + 1 = 11 bytes after the header.
  SIZE_T size = sizeof(DROPFILES) + 1;
  for (const std::string& p : paths) size += p.size() + 1;
  if (paths.empty()) ++size;  // the list still ends with two zeros
  // GMEM_ZEROINIT supplies the closing zero of the list, which the copy loop does not write.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, size);
  if (!h) return nullptr;
  char* base = static_cast<char*>(GlobalLock(h));
  DROPFILES* df = reinterpret_cast<DROPFILES*>(base);
  df->pFiles = sizeof(DROPFILES);
  df->pt = pt;
  df->fNC = nonClient;
  df->fWide = FALSE;
  char* out = base + sizeof(DROPFILES);
  for (const std::string& p : paths) {
    std::memcpy(out, p.c_str(), p.size() + 1);
    out += p.size() + 1;
  }
  GlobalUnlock(h);
  return static_cast<HDROP>(h);
}

std::vector<std::string> DropPaths(HGLOBAL h) {
  std::vector<std::string> out;
  SIZE_T size;
  const DROPFILES* df = LockDrop(h, size);
  if (!df) return out;
  const char* base = reinterpret_cast<const char*>(df);
  SIZE_T at = df->pFiles;
  if (df->fWide) {
    // Names of another program, in UTF-16: read unit by unit, the block need not be
    // aligned for them.
    for (;;) {
      std::u16string name;
      // Still nonzero after the inner loop, it shows that the block ended before the name's
      // terminator; the part read is kept as the last name.
      char16_t unit = 0;
      while (at + sizeof unit <= size) {
        std::memcpy(&unit, base + at, sizeof unit);
        at += sizeof unit;
        if (!unit) break;
        name += unit;
      }
      if (name.empty()) break;
      out.push_back(mbcs::AnsiFromUtf16(name));
      if (unit) break;  // ran off the end of the block
    }
  } else {
    while (at < size && base[at]) {
      // The length is bounded by the block, so a last name without a terminator ends with it.
      SIZE_T len = strnlen(base + at, size - at);
      out.emplace_back(base + at, len);
      at += len + 1;
    }
  }
  GlobalUnlock(h);
  return out;
}

HWND FilesWindow(HWND window) {
  HWND w = window;
  while (w && !(GetWindowLongPtrA(w, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) {
    // Only child windows pass the search upwards. A top-level window without the style ends it, as
    // GetParent could give its owner.
    if (!(GetWindowLongPtrA(w, GWL_STYLE) & WS_CHILD)) return nullptr;
    w = GetParent(w);
  }
  return w && IsWindow(w) ? w : nullptr;
}

bool DeliverDroppedFiles(HWND target, const std::vector<std::string>& paths, POINT clientPt) {
  HWND w = FilesWindow(target);
  if (!w) return false;
  POINT pt = clientPt;
  // The receiver expects the point in its own client coordinates, and the test for the non-client
  // flag below needs them too.
  MapWindowPoints(target, w, &pt, 1);
  RECT client;
  GetClientRect(w, &client);
  HDROP drop = BuildDrop(paths, pt, !PtInRect(&client, pt));
  if (!drop) return false;
  if (!PostMessageA(w, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) {
    // A message that was not posted has no receiver to free the block.
    GlobalFree(drop);
    return false;
  }
  return true;
}

}  // namespace shell

using namespace shell;

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  if (!IsWindow(hwnd)) return;
  LONG_PTR ex = GetWindowLongPtrA(hwnd, GWL_EXSTYLE);
  LONG_PTR want = accept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~static_cast<LONG_PTR>(WS_EX_ACCEPTFILES));
  if (want != ex) SetWindowLongPtrA(hwnd, GWL_EXSTYLE, want);
}

UINT DragQueryFileA(HDROP drop, UINT file, LPSTR buffer, UINT size) {
  if (!drop) return 0;
  std::vector<std::string> paths = DropPaths(drop);
  if (file == 0xFFFFFFFF) return static_cast<UINT>(paths.size());
  if (file >= paths.size()) return 0;
  const std::string& name = paths[file];
  // Without a buffer the answer is the length needed, not counting the terminator.
  if (!buffer) return static_cast<UINT>(name.size());
  if (size == 0) return 0;
  // Cut at a character boundary: half a double-byte character is no character.
  size_t n = 0;
  while (n < name.size()) {
    size_t len = IsDBCSLeadByte(static_cast<BYTE>(name[n])) && n + 1 < name.size() ? 2 : 1;
    // One byte is kept for the terminator. With size 4 and two double-byte characters, the second
    // would need 4 bytes where 3 are free, so n stays 2.
    if (n + len > size - 1) break;
    n += len;
  }
  std::memcpy(buffer, name.data(), n);
  buffer[n] = 0;
  return static_cast<UINT>(n);
}

BOOL DragQueryPoint(HDROP drop, LPPOINT pt) {
  SIZE_T size;
  const DROPFILES* df = drop ? LockDrop(drop, size) : nullptr;
  if (!df) return FALSE;
  if (pt) *pt = df->pt;
  // The result tells whether the drop fell in the client area, so FALSE can come with a valid
  // point.
  BOOL client = !df->fNC;
  GlobalUnlock(drop);
  return client;
}

void DragFinish(HDROP drop) {
  if (drop) GlobalFree(drop);
}
