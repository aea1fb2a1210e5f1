#include "framework/ElementHelpers.h"

#include "framework/Object.h"

template <>
void SerializeElements<CString>(CArchive& ar, CString* pElements, int nCount) {
  for (int i = 0; i < nCount; ++i) {
    if (ar.IsStoring())
      ar << pElements[i];
    else
      ar >> pElements[i];
  }
}

template <>
void SerializeElements<CObject*>(CArchive& ar, CObject** pElements, int nCount) {
  for (int i = 0; i < nCount; ++i) {
    if (ar.IsStoring())
      ar << pElements[i];
    else
      ar >> pElements[i];
  }
}

template <>
UINT HashKey<LPCTSTR>(LPCTSTR key) {
  // Bytes count as signed characters, so that maps keyed by text walk their entries in
  // the order they always had.
  UINT nHash = 0;
  if (key != nullptr)
    while (*key != '\0')
      nHash = (nHash << 5) + nHash + static_cast<UINT>(static_cast<signed char>(*key++));
  return nHash;
}

template <>
UINT HashKey<void*>(void* key) {
  return static_cast<UINT>(reinterpret_cast<UINT_PTR>(key) >> 4);
}

template <>
UINT HashKey<const CString&>(const CString& key) {
  return HashKey<LPCTSTR>(static_cast<LPCTSTR>(key));
}
