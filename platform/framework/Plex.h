// Blocks of raw memory chained together, from which lists and maps carve their nodes in
// groups of their block size; the whole chain is freed at once.
#pragma once

#include <cstddef>

struct alignas(16) CPlex {
  CPlex* pNext;

  void* data() { return this + 1; }

  // A new block of nMax elements of cbElement bytes, put at the head of the chain.
  static CPlex* Create(CPlex*& pHead, size_t nMax, size_t cbElement);
  // Frees this block and every one after it.
  void FreeDataChain();
};
