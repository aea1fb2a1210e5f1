#include "base/StringBlock.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace base {
namespace {

// Holders on other threads change the count while this one looks at it.
std::atomic_ref<int> Refs(StringBlock* pBlock) { return std::atomic_ref<int>(pBlock->nRefs); }

}  // namespace

StringBlock* AllocStringBlock(int nAllocLength) {
  if (nAllocLength < 0 || static_cast<size_t>(nAllocLength) > INT_MAX - sizeof(StringBlock) - 1) return nullptr;
  auto* pBlock = static_cast<StringBlock*>(std::malloc(sizeof(StringBlock) + static_cast<size_t>(nAllocLength) + 1));
  if (pBlock == nullptr) return nullptr;
  pBlock->nRefs = 1;
  pBlock->nDataLength = 0;
  pBlock->nAllocLength = nAllocLength;
  pBlock->Text()[0] = '\0';
  return pBlock;
}

StringBlock* CopyStringBlock(const char* pText, int nLength) {
  StringBlock* pBlock = AllocStringBlock(nLength);
  if (pBlock == nullptr) return nullptr;
  if (nLength > 0) std::memcpy(pBlock->Text(), pText, static_cast<size_t>(nLength));
  pBlock->nDataLength = nLength;
  pBlock->Text()[nLength] = '\0';
  return pBlock;
}

bool ShareStringBlock(StringBlock* pBlock) {
  int n = Refs(pBlock).load(std::memory_order_relaxed);
  if (n < 0) return false;
  Refs(pBlock).fetch_add(1, std::memory_order_relaxed);
  return true;
}

void ReleaseStringBlock(StringBlock* pBlock) {
  if (pBlock == nullptr) return;
  if (Refs(pBlock).load(std::memory_order_relaxed) < 0 || Refs(pBlock).fetch_sub(1, std::memory_order_acq_rel) == 1)
    std::free(pBlock);
}

int StringBlockHolders(const StringBlock* pBlock) {
  return std::atomic_ref<int>(const_cast<StringBlock*>(pBlock)->nRefs).load(std::memory_order_relaxed);
}

}  // namespace base
