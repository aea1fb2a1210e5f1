#include "TextTransfer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <utility>

#include "base/winbase.h"
#include "ole/afxole.h"
#include "user/clipboardapi.h"

namespace {

// Hands the locked block of the format, with its size, to read; FALSE when there is none.
template <class Read>
BOOL ReadBlock(COleDataObject* pDataObject, CLIPFORMAT cfFormat, Read read) {
  FORMATETC format{cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (!pDataObject->GetData(cfFormat, &medium, &format)) return FALSE;
  BOOL bRead = FALSE;
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal != nullptr) {
    if (const void* p = ::GlobalLock(medium.hGlobal)) {
      read(p, ::GlobalSize(medium.hGlobal));
      ::GlobalUnlock(medium.hGlobal);
      bRead = TRUE;
    }
  }
  ::ReleaseStgMedium(&medium);
  return bRead;
}

HGLOBAL SharedBlock(const void* pData, SIZE_T nSize) {
  HGLOBAL hBlock = ::GlobalAlloc(GMEM_DDESHARE, nSize);
  void* p = hBlock != nullptr ? ::GlobalLock(hBlock) : nullptr;
  if (p == nullptr) {
    if (hBlock != nullptr) ::GlobalFree(hBlock);
    return nullptr;
  }
  std::memcpy(p, pData, nSize);
  ::GlobalUnlock(hBlock);
  return hBlock;
}

}  // namespace

BOOL GetTextFromData(COleDataObject* pDataObject, CHistoryText& text) {
  if (pDataObject == nullptr || !pDataObject->IsDataAvailable(CF_TEXT)) return FALSE;
  CString ansi;
  // A block from another program need not end in a zero byte: never read past it,
  // nor past what a string can count.
  ReadBlock(pDataObject, CF_TEXT, [&](const void* p, SIZE_T nSize) {
    const char* pText = static_cast<const char*>(p);
    SIZE_T nLength = ::strnlen(pText, std::min<SIZE_T>(nSize, static_cast<SIZE_T>(INT_MAX) + 1));
    if (nLength <= INT_MAX) ansi = CString(pText, static_cast<int>(nLength));
  });
  text = ansi;
  // Only bytes that may stand for another text need their Unicode form read, so a text
  // the code page holds is not read twice.
  if (CHistoryText::MayStandForOther(ansi) && pDataObject->IsDataAvailable(CF_UNICODETEXT)) {
    std::u16string unicode;
    BOOL bRead = ReadBlock(pDataObject, CF_UNICODETEXT, [&](const void* p, SIZE_T nSize) {
      const char16_t* pUnits = static_cast<const char16_t*>(p);
      size_t nMax = nSize / sizeof(char16_t), n = 0;
      while (n < nMax && pUnits[n] != 0) ++n;
      unicode.assign(pUnits, n);
    });
    if (bRead) text = CHistoryText::FromForms(ansi, std::move(unicode));
  }
  return TRUE;
}

COleDataSource* CreateTextSource(const CHistoryText& text) {
  HGLOBAL hText = SharedBlock(static_cast<LPCTSTR>(text.GetAnsi()), static_cast<SIZE_T>(text.GetLength()) + 1);
  if (hText == nullptr) return nullptr;
  HGLOBAL hUnicode = nullptr;
  if (const std::u16string* pOriginal = text.GetOriginal()) {
    hUnicode = SharedBlock(pOriginal->c_str(), (pOriginal->size() + 1) * sizeof(char16_t));
    if (hUnicode == nullptr) {
      ::GlobalFree(hText);
      return nullptr;
    }
  }
  COleDataSource* pSource = new COleDataSource;
  pSource->CacheGlobalData(CF_TEXT, hText);
  if (hUnicode != nullptr) pSource->CacheGlobalData(CF_UNICODETEXT, hUnicode);
  return pSource;
}
