// How the collection templates hash and serialize their elements. Specialize
// SerializeElements or HashKey for an element type that needs its own treatment.
#pragma once

#include <type_traits>

#include "base/wintypes.h"
#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/NotSupportedException.h"
#include "framework/String.h"

class CObject;

// Plain data goes to the archive byte for byte; other types need a specialization.
template <class TYPE>
void SerializeElements(CArchive& ar, TYPE* pElements, int nCount) {
  if constexpr (std::is_trivially_copyable_v<TYPE>) {
    BYTE* p = reinterpret_cast<BYTE*>(pElements);
    size_t nLeft = nCount > 0 ? static_cast<size_t>(nCount) * sizeof(TYPE) : 0;
    while (nLeft > 0) {
      UINT nBytes = nLeft < 0x40000000 ? static_cast<UINT>(nLeft) : 0x40000000;
      if (ar.IsStoring())
        ar.Write(p, nBytes);
      else if (ar.Read(p, nBytes) != nBytes)
        AfxThrowArchiveException(CArchiveException::endOfFile);
      p += nBytes;
      nLeft -= nBytes;
    }
  } else {
    AfxThrowNotSupportedException();
  }
}

template <>
void SerializeElements<CString>(CArchive& ar, CString* pElements, int nCount);
template <>
void SerializeElements<CObject*>(CArchive& ar, CObject** pElements, int nCount);

// Pointers and integers: the value without its low bits, which allocation alignment
// makes mostly zero.
template <class ARG_KEY>
UINT HashKey(ARG_KEY key) {
  return static_cast<UINT>(static_cast<UINT_PTR>(key) >> 4);
}

template <>
UINT HashKey<LPCTSTR>(LPCTSTR key);
template <>
UINT HashKey<void*>(void* key);
template <>
UINT HashKey<const CString&>(const CString& key);
