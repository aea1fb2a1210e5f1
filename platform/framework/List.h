// Doubly linked lists of any element type. Nodes come from blocks of nBlockSize and are
// recycled; a position is a node, valid until that node is removed.
#pragma once

#include <new>
#include <utility>

#include "base/wintypes.h"
#include "framework/Archive.h"
#include "framework/ElementHelpers.h"
#include "framework/Object.h"
#include "framework/Plex.h"
#include "framework/Position.h"

template <class TYPE, class ARG_TYPE>
class CList : public CObject {
 protected:
  struct CNode {
    CNode* pNext;
    CNode* pPrev;
    alignas(TYPE) unsigned char storage[sizeof(TYPE)];

    TYPE& data() { return *std::launder(reinterpret_cast<TYPE*>(storage)); }
  };

 public:
  explicit CList(int nBlockSize = 10) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
  ~CList() override { RemoveAll(); }

  int GetCount() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  // The list must not be empty.
  TYPE& GetHead() { return m_pNodeHead->data(); }
  const TYPE& GetHead() const { return m_pNodeHead->data(); }
  TYPE& GetTail() { return m_pNodeTail->data(); }
  const TYPE& GetTail() const { return m_pNodeTail->data(); }

  // An empty list gives a default element.
  TYPE RemoveHead() {
    if (m_pNodeHead == nullptr) return TYPE();
    CNode* pOld = m_pNodeHead;
    TYPE value(std::move(pOld->data()));
    m_pNodeHead = pOld->pNext;
    if (m_pNodeHead != nullptr)
      m_pNodeHead->pPrev = nullptr;
    else
      m_pNodeTail = nullptr;
    FreeNode(pOld);
    return value;
  }

  TYPE RemoveTail() {
    if (m_pNodeTail == nullptr) return TYPE();
    CNode* pOld = m_pNodeTail;
    TYPE value(std::move(pOld->data()));
    m_pNodeTail = pOld->pPrev;
    if (m_pNodeTail != nullptr)
      m_pNodeTail->pNext = nullptr;
    else
      m_pNodeHead = nullptr;
    FreeNode(pOld);
    return value;
  }

  POSITION AddHead(ARG_TYPE newElement) {
    CNode* pNew = NewNode(nullptr, m_pNodeHead, newElement);
    if (m_pNodeHead != nullptr)
      m_pNodeHead->pPrev = pNew;
    else
      m_pNodeTail = pNew;
    m_pNodeHead = pNew;
    return ToPosition(pNew);
  }

  POSITION AddTail(ARG_TYPE newElement) {
    CNode* pNew = NewNode(m_pNodeTail, nullptr, newElement);
    if (m_pNodeTail != nullptr)
      m_pNodeTail->pNext = pNew;
    else
      m_pNodeHead = pNew;
    m_pNodeTail = pNew;
    return ToPosition(pNew);
  }

  // Adds copies of another list's elements, keeping their order.
  void AddHead(CList* pNewList) {
    if (pNewList == nullptr) return;
    for (CNode* p = pNewList->m_pNodeTail; p != nullptr; p = p->pPrev) AddHead(p->data());
  }

  void AddTail(CList* pNewList) {
    if (pNewList == nullptr) return;
    for (CNode* p = pNewList->m_pNodeHead; p != nullptr; p = p->pNext) AddTail(p->data());
  }

  void RemoveAll() {
    for (CNode* p = m_pNodeHead; p != nullptr; p = p->pNext) p->data().~TYPE();
    m_nCount = 0;
    m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
    if (m_pBlocks != nullptr) m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
  }

  POSITION GetHeadPosition() const { return ToPosition(m_pNodeHead); }
  POSITION GetTailPosition() const { return ToPosition(m_pNodeTail); }

  // The element at rPosition; rPosition moves on to the next (or previous) one, NULL
  // past the end.
  TYPE& GetNext(POSITION& rPosition) {
    CNode* pNode = ToNode(rPosition);
    rPosition = ToPosition(pNode->pNext);
    return pNode->data();
  }
  const TYPE& GetNext(POSITION& rPosition) const {
    CNode* pNode = ToNode(rPosition);
    rPosition = ToPosition(pNode->pNext);
    return pNode->data();
  }
  TYPE& GetPrev(POSITION& rPosition) {
    CNode* pNode = ToNode(rPosition);
    rPosition = ToPosition(pNode->pPrev);
    return pNode->data();
  }
  const TYPE& GetPrev(POSITION& rPosition) const {
    CNode* pNode = ToNode(rPosition);
    rPosition = ToPosition(pNode->pPrev);
    return pNode->data();
  }

  TYPE& GetAt(POSITION position) { return ToNode(position)->data(); }
  const TYPE& GetAt(POSITION position) const { return ToNode(position)->data(); }
  void SetAt(POSITION pos, ARG_TYPE newElement) {
    if (pos != nullptr) ToNode(pos)->data() = newElement;
  }

  void RemoveAt(POSITION position) {
    CNode* pOld = ToNode(position);
    if (pOld == nullptr) return;
    if (pOld == m_pNodeHead)
      m_pNodeHead = pOld->pNext;
    else
      pOld->pPrev->pNext = pOld->pNext;
    if (pOld == m_pNodeTail)
      m_pNodeTail = pOld->pPrev;
    else
      pOld->pNext->pPrev = pOld->pPrev;
    FreeNode(pOld);
  }

  // Before or after the element at position; a NULL position means the head (or tail).
  POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
    CNode* pOld = ToNode(position);
    if (pOld == nullptr) return AddHead(newElement);
    CNode* pNew = NewNode(pOld->pPrev, pOld, newElement);
    if (pOld->pPrev != nullptr)
      pOld->pPrev->pNext = pNew;
    else
      m_pNodeHead = pNew;
    pOld->pPrev = pNew;
    return ToPosition(pNew);
  }

  POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
    CNode* pOld = ToNode(position);
    if (pOld == nullptr) return AddTail(newElement);
    CNode* pNew = NewNode(pOld, pOld->pNext, newElement);
    if (pOld->pNext != nullptr)
      pOld->pNext->pPrev = pNew;
    else
      m_pNodeTail = pNew;
    pOld->pNext = pNew;
    return ToPosition(pNew);
  }

  // The first element equal to searchValue after startAfter (from the head when NULL).
  POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const {
    CNode* pNode = startAfter != nullptr ? ToNode(startAfter)->pNext : m_pNodeHead;
    for (; pNode != nullptr; pNode = pNode->pNext)
      if (pNode->data() == searchValue) return ToPosition(pNode);
    return nullptr;
  }

  // The position of the element with the zero-based index; NULL when out of range.
  POSITION FindIndex(int nIndex) const {
    if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
    CNode* pNode = m_pNodeHead;
    while (nIndex-- > 0) pNode = pNode->pNext;
    return ToPosition(pNode);
  }

  // The count record, then each element; loading appends at the tail.
  void Serialize(CArchive& ar) override {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
      ar.WriteCount(static_cast<DWORD>(m_nCount));
      for (CNode* p = m_pNodeHead; p != nullptr; p = p->pNext) SerializeElements(ar, &p->data(), 1);
    } else {
      // Each element is read into the list's own node, so the count in the archive
      // never decides how much is allocated ahead of the data.
      for (DWORD nNewCount = ar.ReadCount(); nNewCount > 0; --nNewCount) {
        AddTail(TYPE());
        SerializeElements(ar, &m_pNodeTail->data(), 1);
      }
    }
  }

 protected:
  static POSITION ToPosition(CNode* pNode) { return reinterpret_cast<POSITION>(pNode); }
  static CNode* ToNode(POSITION pos) { return reinterpret_cast<CNode*>(pos); }

  template <class ARG>
  CNode* NewNode(CNode* pPrev, CNode* pNext, ARG&& element) {
    // Copy first: the element may live in this list's own nodes.
    TYPE value(std::forward<ARG>(element));
    if (m_pNodeFree == nullptr) {
      CPlex* pBlock = CPlex::Create(m_pBlocks, static_cast<size_t>(m_nBlockSize), sizeof(CNode));
      CNode* pNode = static_cast<CNode*>(pBlock->data()) + m_nBlockSize - 1;
      for (int i = m_nBlockSize - 1; i >= 0; --i, --pNode) {
        pNode->pNext = m_pNodeFree;
        m_pNodeFree = pNode;
      }
    }
    CNode* pNode = m_pNodeFree;
    ::new (static_cast<void*>(pNode->storage)) TYPE(std::move(value));
    m_pNodeFree = m_pNodeFree->pNext;
    pNode->pPrev = pPrev;
    pNode->pNext = pNext;
    ++m_nCount;
    return pNode;
  }

  void FreeNode(CNode* pNode) {
    pNode->data().~TYPE();
    pNode->pNext = m_pNodeFree;
    m_pNodeFree = pNode;
    if (--m_nCount == 0) RemoveAll();
  }

  CNode* m_pNodeHead = nullptr;
  CNode* m_pNodeTail = nullptr;
  int m_nCount = 0;
  CNode* m_pNodeFree = nullptr;
  CPlex* m_pBlocks = nullptr;
  int m_nBlockSize;
};
