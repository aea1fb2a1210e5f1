/*
 * Allocates raw blocks, links each in front of the chain, and frees the chain from any block
 * onward.
 */
#include "framework/Plex.h"

#include <cstdint>
#include <cstdlib>

#include "framework/MemoryException.h"

CPlex* CPlex::Create(CPlex*& pHead, size_t nMax, size_t cbElement) {
  // Testing zero first keeps the division valid; dividing avoids overflow in nMax * cbElement plus
  // the header.
  if (nMax == 0 || cbElement > (SIZE_MAX - sizeof(CPlex)) / nMax) AfxThrowMemoryException();
  CPlex* p = static_cast<CPlex*>(std::malloc(sizeof(CPlex) + nMax * cbElement));
  if (p == nullptr) AfxThrowMemoryException();
  p->pNext = pHead;
  pHead = p;
  return p;
}

void CPlex::FreeDataChain() {
  CPlex* p = this;
  while (p != nullptr) {
    // Read before the block holding it is freed.
    CPlex* pNext = p->pNext;
    std::free(p);
    p = pNext;
  }
}
