// Hash maps of any key and value types. A key's bucket is HashKey(key) modulo the table
// size (17 unless InitHashTable says otherwise); each bucket is a chain, newest first,
// and GetNextAssoc walks the buckets in order.
#pragma once

#include <new>
#include <utility>

#include "base/wintypes.h"
#include "framework/Archive.h"
#include "framework/ElementHelpers.h"
#include "framework/MemoryException.h"
#include "framework/Object.h"
#include "framework/Plex.h"
#include "framework/Position.h"

// KEY and VALUE are the stored types, ARG_KEY and ARG_VALUE the types they are passed as, so a
// CString key can be looked up by LPCTSTR. ARG_KEY must work with HashKey and compare with KEY,
// and equal keys must hash alike. Associations are carved from CPlex blocks and reused through a
// free list.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
 protected:
  // Key and value are raw bytes, so an association on the free list holds no live objects. pNext
  // links either a bucket chain or the free list, never both at once.
  struct CAssoc {
    CAssoc* pNext;
    UINT nHashValue;  // the bucket
    alignas(KEY) unsigned char keyStorage[sizeof(KEY)];
    alignas(VALUE) unsigned char valueStorage[sizeof(VALUE)];

    KEY& key() { return *std::launder(reinterpret_cast<KEY*>(keyStorage)); }
    VALUE& value() { return *std::launder(reinterpret_cast<VALUE*>(valueStorage)); }
  };

 public:
  // A block size of zero or less falls back to 10, since NewAssoc needs at least one association
  // per block.
  explicit CMap(int nBlockSize = 10) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
  ~CMap() override { RemoveAll(); }

  int GetCount() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  // On a miss rValue keeps its old value and nothing is added, unlike operator[].
  BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
    UINT nHash;
    CAssoc* pAssoc = GetAssocAt(key, nHash);
    if (pAssoc == nullptr) return FALSE;
    rValue = pAssoc->value();
    return TRUE;
  }

  // The value for the key, added as a default value when the key is new.
  VALUE& operator[](ARG_KEY key) {
    UINT nHash;
    CAssoc* pAssoc = GetAssocAt(key, nHash);
    if (pAssoc == nullptr) {
      // The table is made at the current size, so the nHash worked out before it existed is still
      // a valid bucket.
      if (m_pHashTable == nullptr) InitHashTable(m_nHashTableSize);
      pAssoc = NewAssoc(key);
      pAssoc->nHashValue = nHash;
      pAssoc->pNext = m_pHashTable[nHash];
      m_pHashTable[nHash] = pAssoc;
    }
    return pAssoc->value();
  }

  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

  BOOL RemoveKey(ARG_KEY key) {
    if (m_pHashTable == nullptr) return FALSE;
    // ppAssocPrev points at the link leading to the current association, so the chain's head and
    // its later members are unlinked the same way.
    CAssoc** ppAssocPrev = &m_pHashTable[HashKey<ARG_KEY>(key) % m_nHashTableSize];
    for (CAssoc* pAssoc = *ppAssocPrev; pAssoc != nullptr; pAssoc = pAssoc->pNext) {
      if (pAssoc->key() == key) {
        *ppAssocPrev = pAssoc->pNext;
        FreeAssoc(pAssoc);
        // Return at once: freeing the last association also frees the table and blocks that these
        // pointers refer to.
        return TRUE;
      }
      ppAssocPrev = &pAssoc->pNext;
    }
    return FALSE;
  }

  // Destructors run by hand because the blocks are raw memory. The bucket count is kept, so a
  // refilled map uses the same table size.
  void RemoveAll() {
    if (m_pHashTable != nullptr) {
      for (UINT n = 0; n < m_nHashTableSize; ++n)
        for (CAssoc* pAssoc = m_pHashTable[n]; pAssoc != nullptr; pAssoc = pAssoc->pNext)
          DestroyAssoc(pAssoc);
      delete[] m_pHashTable;
      m_pHashTable = nullptr;
    }
    m_nCount = 0;
    m_pFreeList = nullptr;
    if (m_pBlocks != nullptr) m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
  }

  // Gives a marker rather than a real association; the first GetNextAssoc call then searches for
  // the first used bucket.
  POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }

  // The association at rNextPosition; rNextPosition moves on, NULL after the last one.
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
    CAssoc* pAssocRet = reinterpret_cast<CAssoc*>(rNextPosition);
    if (pAssocRet == nullptr || m_pHashTable == nullptr) {
      rNextPosition = nullptr;
      return;
    }
    if (pAssocRet == reinterpret_cast<CAssoc*>(BEFORE_START_POSITION)) {
      pAssocRet = nullptr;
      for (UINT nBucket = 0; nBucket < m_nHashTableSize && pAssocRet == nullptr; ++nBucket)
        pAssocRet = m_pHashTable[nBucket];
      if (pAssocRet == nullptr) {
        rNextPosition = nullptr;
        return;
      }
    }
    CAssoc* pAssocNext = pAssocRet->pNext;
    // When the chain ends, the scan resumes at the bucket after this one: from bucket 3 of 17 it
    // tries 4 to 16. The next position is settled before returning, so the caller may remove the
    // key just returned and continue the walk.
    for (UINT nBucket = pAssocRet->nHashValue + 1;
         pAssocNext == nullptr && nBucket < m_nHashTableSize; ++nBucket)
      pAssocNext = m_pHashTable[nBucket];
    rNextPosition = reinterpret_cast<POSITION>(pAssocNext);
    rKey = pAssocRet->key();
    rValue = pAssocRet->value();
  }

  UINT GetHashTableSize() const { return m_nHashTableSize; }

  // Sets the number of buckets (best a prime a little above the expected count);
  // associations already in the map move to their new buckets.
  void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE) {
    if (nHashSize == 0) nHashSize = 17;
    // The old table is kept until the new one exists, so a failed allocation restores the map
    // before throwing.
    CAssoc** pOldTable = m_pHashTable;
    UINT nOldSize = m_nHashTableSize;
    m_pHashTable = nullptr;
    m_nHashTableSize = nHashSize;
    // With bAllocNow FALSE and no table yet, only the size is recorded; operator[] allocates
    // later.
    if (bAllocNow || pOldTable != nullptr) {
      m_pHashTable = new (std::nothrow) CAssoc*[nHashSize]();
      if (m_pHashTable == nullptr) {
        m_pHashTable = pOldTable;
        m_nHashTableSize = nOldSize;
        AfxThrowMemoryException();
      }
    }
    if (pOldTable == nullptr) return;
    for (UINT n = 0; n < nOldSize; ++n) {
      for (CAssoc* pAssoc = pOldTable[n]; pAssoc != nullptr;) {
        // Saved first, because relinking overwrites pNext.
        CAssoc* pNext = pAssoc->pNext;
        // Buckets depend on the table size: a hash of 20 lies in bucket 3 of 17 but in bucket 1 of
        // 19. nHashValue must follow, as GetNextAssoc relies on it.
        UINT nHash = HashKey<ARG_KEY>(pAssoc->key()) % m_nHashTableSize;
        pAssoc->nHashValue = nHash;
        pAssoc->pNext = m_pHashTable[nHash];
        m_pHashTable[nHash] = pAssoc;
        pAssoc = pNext;
      }
    }
    delete[] pOldTable;
  }

  // The count record, then each key and value.
  void Serialize(CArchive& ar) override {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
      ar.WriteCount(static_cast<DWORD>(m_nCount));
      if (m_pHashTable == nullptr) return;
      for (UINT n = 0; n < m_nHashTableSize; ++n)
        for (CAssoc* pAssoc = m_pHashTable[n]; pAssoc != nullptr; pAssoc = pAssoc->pNext) {
          SerializeElements(ar, &pAssoc->key(), 1);
          SerializeElements(ar, &pAssoc->value(), 1);
        }
    } else {
      // Loading adds to what the map already holds; a key that is already present gets the loaded
      // value.
      for (DWORD nNewCount = ar.ReadCount(); nNewCount > 0; --nNewCount) {
        KEY newKey{};
        VALUE newValue{};
        SerializeElements(ar, &newKey, 1);
        SerializeElements(ar, &newValue, 1);
        (*this)[newKey] = std::move(newValue);
      }
    }
  }

 protected:
  CAssoc* NewAssoc(ARG_KEY key) {
    // The key is copied before the free list or the count changes, so a copy that throws leaves
    // both as they were.
    KEY newKey(key);
    if (m_pFreeList == nullptr) {
      CPlex* pBlock = CPlex::Create(m_pBlocks, static_cast<size_t>(m_nBlockSize), sizeof(CAssoc));
      // Going from the block's last association to its first leaves the first at the head, so they
      // are handed out in address order.
      CAssoc* pAssoc = static_cast<CAssoc*>(pBlock->data()) + m_nBlockSize - 1;
      for (int i = m_nBlockSize - 1; i >= 0; --i, --pAssoc) {
        pAssoc->pNext = m_pFreeList;
        m_pFreeList = pAssoc;
      }
    }
    CAssoc* pAssoc = m_pFreeList;
    ::new (static_cast<void*>(pAssoc->keyStorage)) KEY(std::move(newKey));
    ::new (static_cast<void*>(pAssoc->valueStorage)) VALUE();
    // This must come before the caller links the association into a bucket, which overwrites
    // pNext.
    m_pFreeList = m_pFreeList->pNext;
    ++m_nCount;
    return pAssoc;
  }

  static void DestroyAssoc(CAssoc* pAssoc) {
    pAssoc->key().~KEY();
    pAssoc->value().~VALUE();
  }

  // The association must already be out of its chain. When the count reaches 0, RemoveAll releases
  // the blocks too, so pAssoc is invalid afterwards.
  void FreeAssoc(CAssoc* pAssoc) {
    DestroyAssoc(pAssoc);
    pAssoc->pNext = m_pFreeList;
    m_pFreeList = pAssoc;
    if (--m_nCount == 0) RemoveAll();
  }

  CAssoc* GetAssocAt(ARG_KEY key, UINT& nHash) const {
    // Set even when there is no table or no match, because operator[] files the new association
    // under it.
    nHash = HashKey<ARG_KEY>(key) % m_nHashTableSize;
    if (m_pHashTable == nullptr) return nullptr;
    for (CAssoc* pAssoc = m_pHashTable[nHash]; pAssoc != nullptr; pAssoc = pAssoc->pNext)
      if (pAssoc->key() == key) return pAssoc;
    return nullptr;
  }

  // Null while the map is empty and unallocated; m_nHashTableSize is valid even then.
  CAssoc** m_pHashTable = nullptr;
  UINT m_nHashTableSize = 17;
  int m_nCount = 0;
  CAssoc* m_pFreeList = nullptr;
  // Owns the memory of all associations, both those in use and those on the free list.
  CPlex* m_pBlocks = nullptr;
  int m_nBlockSize;
};
