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

// Hands the global block of the format to read; FALSE when there is none.
template <class Read>
BOOL ReadBlock(COleDataObject* pDataObject, CLIPFORMAT cfFormat, Read read) {
  FORMATETC format{cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (!pDataObject->GetData(cfFormat, &medium, &format)) return FALSE;
  BOOL bRead = medium.tymed == TYMED_HGLOBAL && medium.hGlobal != nullptr && read(medium.hGlobal);
  ::ReleaseStgMedium(&medium);
  return bRead;
}

// FALSE when the data object makes its Unicode text from its CF_TEXT text.
BOOL UnicodeMayHoldMore(COleDataObject* pDataObject) {
  LPDATAOBJECT lpDataObject = pDataObject->GetIDataObject(FALSE);
  if (lpDataObject == nullptr) return TRUE;
  FORMATETC unicode{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  FORMATETC source{};
  return lpDataObject->GetCanonicalFormatEtc(unicode, &source) != S_OK || source.cfFormat != CF_TEXT;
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
  // A block from another program need not end in a zero byte: never read past it. A
  // clipboard's block that is a string's is taken as it is, not copied.
  CString ansi;
  ReadBlock(pDataObject, CF_TEXT, [&](HGLOBAL hText) {
    ansi = CString::FromGlobal(hText);
    return TRUE;
  });
  text = ansi;
  // Only bytes that may stand for another text need their Unicode form read, and only
  // when that form is not made from them, so a text the code page holds is not read
  // twice.
  if (UnicodeMayHoldMore(pDataObject) && CHistoryText::MayStandForOther(ansi) &&
      pDataObject->IsDataAvailable(CF_UNICODETEXT)) {
    std::u16string unicode;
    BOOL bRead = ReadBlock(pDataObject, CF_UNICODETEXT, [&](HGLOBAL hUnicode) {
      const char16_t* pUnits = static_cast<const char16_t*>(::GlobalLock(hUnicode));
      if (pUnits == nullptr) return FALSE;
      size_t nMax = ::GlobalSize(hUnicode) / sizeof(char16_t), n = 0;
      while (n < nMax && pUnits[n] != 0) ++n;
      unicode.assign(pUnits, n);
      ::GlobalUnlock(hUnicode);
      return TRUE;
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
