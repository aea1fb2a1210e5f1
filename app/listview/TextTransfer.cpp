#include "TextTransfer.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/winbase.h"
#include "ole/afxole.h"
#include "user/clipboardapi.h"

BOOL GetTextFromData(COleDataObject* pDataObject, CString& text) {
  if (pDataObject == nullptr || !pDataObject->IsDataAvailable(CF_TEXT)) return FALSE;
  FORMATETC format{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  text.Empty();
  if (!pDataObject->GetData(CF_TEXT, &medium, &format)) return TRUE;
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal != nullptr) {
    if (const char* p = static_cast<const char*>(::GlobalLock(medium.hGlobal))) {
      // A block from another program need not end in a zero byte: never read past it,
      // nor past what a string can count.
      SIZE_T nSize = std::min<SIZE_T>(::GlobalSize(medium.hGlobal), static_cast<SIZE_T>(INT_MAX) + 1);
      SIZE_T nLength = ::strnlen(p, nSize);
      if (nLength <= INT_MAX) text = CString(p, static_cast<int>(nLength));
      ::GlobalUnlock(medium.hGlobal);
    }
  }
  ::ReleaseStgMedium(&medium);
  return TRUE;
}

COleDataSource* CreateTextSource(const CString& text) {
  COleDataSource* pSource = new COleDataSource;
  SIZE_T nSize = static_cast<SIZE_T>(text.GetLength()) + 1;
  HGLOBAL hText = ::GlobalAlloc(GMEM_DDESHARE, nSize);
  char* p = hText != nullptr ? static_cast<char*>(::GlobalLock(hText)) : nullptr;
  if (p == nullptr) {
    if (hText != nullptr) ::GlobalFree(hText);
    delete pSource;
    return nullptr;
  }
  std::memcpy(p, static_cast<LPCTSTR>(text), nSize);
  ::GlobalUnlock(hText);
  pSource->CacheGlobalData(CF_TEXT, hText);
  return pSource;
}
