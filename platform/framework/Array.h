// Arrays of any element type that grow on demand. Growth is by the grow-by count given to
// SetSize, or, when that is 0, by an eighth of the size (at least 4, at most 1024).
#pragma once

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "base/wintypes.h"
#include "framework/Archive.h"
#include "framework/ElementHelpers.h"
#include "framework/MemoryException.h"
#include "framework/Object.h"

template <class TYPE, class ARG_TYPE>
class CArray : public CObject {
 public:
  CArray() = default;
  ~CArray() override { SetSize(0); }

  int GetSize() const { return m_nSize; }
  int GetUpperBound() const { return m_nSize - 1; }

  // New elements are value-initialised (zero for numbers and pointers).
  void SetSize(int nNewSize, int nGrowBy = -1) {
    if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
    if (nNewSize <= 0) {
      Destroy(m_pData, m_nSize);
      ::operator delete(m_pData);
      m_pData = nullptr;
      m_nSize = m_nMaxSize = 0;
      return;
    }
    if (nNewSize > m_nMaxSize) {
      int nGrow = m_nGrowBy;
      if (nGrow == 0) nGrow = m_nSize / 8 < 4 ? 4 : (m_nSize / 8 > 1024 ? 1024 : m_nSize / 8);
      long long nNewMax =
          m_pData == nullptr ? m_nGrowBy : m_nMaxSize + static_cast<long long>(nGrow);
      if (nNewMax < nNewSize) nNewMax = nNewSize;
      Reallocate(nNewMax > 0x7FFFFFFF ? nNewSize : static_cast<int>(nNewMax));
    }
    if (nNewSize > m_nSize)
      for (int i = m_nSize; i < nNewSize; ++i) ::new (static_cast<void*>(m_pData + i)) TYPE();
    else
      Destroy(m_pData + nNewSize, m_nSize - nNewSize);
    m_nSize = nNewSize;
  }

  void FreeExtra() {
    if (m_nSize == m_nMaxSize) return;
    if (m_nSize == 0)
      SetSize(0);
    else
      Reallocate(m_nSize);
  }

  void RemoveAll() { SetSize(0); }

  // Out of range: a default element, and SetAt does nothing.
  TYPE GetAt(int nIndex) const {
    return nIndex >= 0 && nIndex < m_nSize ? m_pData[nIndex] : TYPE();
  }
  void SetAt(int nIndex, ARG_TYPE newElement) {
    if (nIndex >= 0 && nIndex < m_nSize) m_pData[nIndex] = newElement;
  }
  // The index must be in range.
  TYPE& ElementAt(int nIndex) { return m_pData[nIndex]; }
  const TYPE& ElementAt(int nIndex) const { return m_pData[nIndex]; }

  const TYPE* GetData() const { return m_pData; }
  TYPE* GetData() { return m_pData; }

  void SetAtGrow(int nIndex, ARG_TYPE newElement) {
    if (nIndex < 0) return;
    // Copy first: the element may live in this array, which is about to move.
    TYPE value(newElement);
    if (nIndex >= m_nSize) SetSize(nIndex + 1);
    m_pData[nIndex] = std::move(value);
  }

  int Add(ARG_TYPE newElement) {
    int nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
  }

  // Appends copies of another array's elements; returns the index of the first.
  int Append(const CArray& src) {
    int nOldSize = m_nSize;
    if (&src == this) {
      CArray copy;
      copy.Copy(src);
      return Append(copy);
    }
    SetSize(m_nSize + src.m_nSize);
    for (int i = 0; i < src.m_nSize; ++i) m_pData[nOldSize + i] = src.m_pData[i];
    return nOldSize;
  }

  void Copy(const CArray& src) {
    if (&src == this) return;
    SetSize(src.m_nSize);
    for (int i = 0; i < src.m_nSize; ++i) m_pData[i] = src.m_pData[i];
  }

  TYPE operator[](int nIndex) const { return GetAt(nIndex); }
  TYPE& operator[](int nIndex) { return ElementAt(nIndex); }

  // nCount copies at nIndex; past the end the array grows to reach it.
  void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1) {
    if (nIndex < 0 || nCount <= 0) return;
    TYPE value(newElement);
    int nOldSize = m_nSize;
    if (nIndex >= m_nSize) {
      SetSize(nIndex + nCount);
    } else {
      SetSize(m_nSize + nCount);
      for (int i = nOldSize - 1; i >= nIndex; --i) m_pData[i + nCount] = std::move(m_pData[i]);
    }
    for (int i = nIndex; i < nIndex + nCount; ++i) m_pData[i] = value;
  }

  void InsertAt(int nStartIndex, CArray* pNewArray) {
    if (pNewArray == nullptr || nStartIndex < 0 || pNewArray->m_nSize == 0) return;
    CArray copy;
    copy.Copy(*pNewArray);
    InsertAt(nStartIndex, copy.m_pData[0], copy.m_nSize);
    for (int i = 1; i < copy.m_nSize; ++i) m_pData[nStartIndex + i] = copy.m_pData[i];
  }

  void RemoveAt(int nIndex, int nCount = 1) {
    if (nIndex < 0 || nCount <= 0 || nIndex >= m_nSize) return;
    if (nCount > m_nSize - nIndex) nCount = m_nSize - nIndex;
    for (int i = nIndex; i + nCount < m_nSize; ++i) m_pData[i] = std::move(m_pData[i + nCount]);
    Destroy(m_pData + m_nSize - nCount, nCount);
    m_nSize -= nCount;
  }

  // The count record, then the elements.
  void Serialize(CArchive& ar) override {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
      ar.WriteCount(static_cast<DWORD>(m_nSize));
      SerializeElements(ar, m_pData, m_nSize);
      return;
    }
    // Grow as the elements arrive, so that a count in the archive larger than its data
    // fails at the end of the data instead of allocating for the count.
    DWORD nNewSize = ar.ReadCount();
    if (nNewSize > 0x7FFFFFFF) AfxThrowArchiveException(CArchiveException::badIndex);
    SetSize(0);
    int nDone = 0;
    while (nDone < static_cast<int>(nNewSize)) {
      int nChunk = nDone < 4096 ? 4096 : nDone;
      if (nChunk > static_cast<int>(nNewSize) - nDone) nChunk = static_cast<int>(nNewSize) - nDone;
      if (nDone + nChunk > m_nMaxSize) Reallocate(nDone + nChunk);
      SetSize(nDone + nChunk);
      SerializeElements(ar, m_pData + nDone, nChunk);
      nDone += nChunk;
    }
  }

 protected:
  static void Destroy(TYPE* pElements, int nCount) {
    if constexpr (!std::is_trivially_destructible_v<TYPE>)
      for (int i = 0; i < nCount; ++i) pElements[i].~TYPE();
  }

  void Reallocate(int nNewMax) {
    TYPE* pNewData = static_cast<TYPE*>(
        ::operator new(static_cast<size_t>(nNewMax) * sizeof(TYPE), std::nothrow));
    if (pNewData == nullptr) AfxThrowMemoryException();
    if constexpr (std::is_trivially_copyable_v<TYPE>) {
      if (m_nSize > 0) std::memcpy(static_cast<void*>(pNewData), m_pData, m_nSize * sizeof(TYPE));
    } else {
      for (int i = 0; i < m_nSize; ++i) {
        ::new (static_cast<void*>(pNewData + i)) TYPE(std::move(m_pData[i]));
        m_pData[i].~TYPE();
      }
    }
    ::operator delete(m_pData);
    m_pData = pNewData;
    m_nMaxSize = nNewMax;
  }

  TYPE* m_pData = nullptr;
  int m_nSize = 0;
  int m_nMaxSize = 0;
  int m_nGrowBy = 0;
};
