// Initialization, storage media and the helpers of the data objects.
#include <cstring>

#include "base/winbase.h"
#include "ole/DataObject.h"
#include "ole/OleDataSource.h"
#include "gdi/wingdi.h"
#include "ole/oleapi.h"

namespace ole {
namespace {

// Counted per thread: each thread pairs its own calls.
thread_local int t_initialized = 0;

}  // namespace

FORMATETC GlobalFormat(CLIPFORMAT format) {
  return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

HGLOBAL CopyGlobal(HGLOBAL h) {
  if (!h) return nullptr;
  SIZE_T size = GlobalSize(h);
  const void* src = GlobalLock(h);
  if (!src) return nullptr;
  // An empty block gets one byte, since a movable block of size 0 could not be locked; the copy
  // below still moves 0 bytes.
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, size ? size : 1);
  if (copy) {
    std::memcpy(GlobalLock(copy), src, size);
    GlobalUnlock(copy);
  }
  GlobalUnlock(h);
  return copy;
}

}  // namespace ole

void ReleaseStgMedium(LPSTGMEDIUM medium) {
  if (!medium) return;
  if (medium->pUnkForRelease) {
    // The medium's owner disposes of the data here; freeing the handle as well would free it
    // twice.
    medium->pUnkForRelease->Release();
  } else {
    if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal) GlobalFree(medium->hGlobal);
    else if (medium->tymed == TYMED_GDI && medium->hBitmap) DeleteObject(medium->hBitmap);
  }
  // Cleared so that a second release of the same medium does nothing.
  medium->tymed = TYMED_NULL;
  medium->hGlobal = nullptr;
  medium->pUnkForRelease = nullptr;
}

HRESULT OleInitialize(LPVOID) { return ole::t_initialized++ ? S_FALSE : S_OK; }

void OleUninitialize() {
  if (ole::t_initialized <= 0) return;
  // Only the thread's last call, taking the count from 1 to 0, renders the clipboard data.
  if (--ole::t_initialized == 0 && COleDataSource::GetClipboardOwner()) COleDataSource::FlushClipboard();
}
