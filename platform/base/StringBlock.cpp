#include "base/StringBlock.h"

#include <sys/mman.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace base {
namespace {

// Holders on other threads change the count while this one looks at it.
std::atomic_ref<int> Refs(StringBlock* pBlock) { return std::atomic_ref<int>(pBlock->nRefs); }

// A pool's runs are one huge page each, aligned to their size, so that a block finds
// its run from its own address.
constexpr size_t kRunSize = size_t{2} << 20;
constexpr size_t kRunHeader = 64;
// Texts longer than this take blocks of their own, so that a run holds many.
constexpr int kLongestPooled = 64 * 1024;

size_t BlockSize(int nAllocLength) {
  return (sizeof(StringBlock) + static_cast<size_t>(nAllocLength) + 1 + 3) & ~size_t{3};
}

}  // namespace

// The count of the blocks in the run not yet released, and the pool's own hold while it
// still hands out blocks from it.
struct StringPool::Run {
  std::atomic<long> live;

  static Run* Make() {
    // Twice the size, cut to the aligned run inside.
    void* p = mmap(nullptr, 2 * kRunSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    uintptr_t start = reinterpret_cast<uintptr_t>(p);
    uintptr_t aligned = (start + kRunSize - 1) & ~(kRunSize - 1);
    if (aligned > start) munmap(p, aligned - start);
    uintptr_t end = start + 2 * kRunSize;
    if (end > aligned + kRunSize) munmap(reinterpret_cast<void*>(aligned + kRunSize), end - aligned - kRunSize);
    madvise(reinterpret_cast<void*>(aligned), kRunSize, MADV_HUGEPAGE);
    return new (reinterpret_cast<void*>(aligned)) Run{{1}};
  }
  static Run* Of(StringBlock* pBlock) {
    return reinterpret_cast<Run*>(reinterpret_cast<uintptr_t>(pBlock) & ~(kRunSize - 1));
  }
  void Release() {
    if (live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      this->~Run();
      munmap(this, kRunSize);
    }
  }
};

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
  if (Refs(pBlock).load(std::memory_order_relaxed) < 0) {
    std::free(pBlock);
    return;
  }
  int nWas = Refs(pBlock).fetch_sub(1, std::memory_order_acq_rel);
  if (nWas == 1)
    std::free(pBlock);
  else if (nWas == kPooledBlock + 1)
    StringPool::Run::Of(pBlock)->Release();
}

int StringBlockHolders(const StringBlock* pBlock) {
  int n = std::atomic_ref<int>(const_cast<StringBlock*>(pBlock)->nRefs).load(std::memory_order_relaxed);
  return n > kPooledBlock ? n - kPooledBlock : n;
}

StringPool::~StringPool() {
  if (m_pRun != nullptr) m_pRun->Release();
}

StringBlock* StringPool::Alloc(int nAllocLength) {
  if (nAllocLength < 0 || nAllocLength > kLongestPooled) return AllocStringBlock(nAllocLength);
  size_t nSize = BlockSize(nAllocLength);
  if (m_pRun == nullptr || m_nUsed + nSize > kRunSize) {
    Run* pRun = Run::Make();
    if (pRun == nullptr) return AllocStringBlock(nAllocLength);
    if (m_pRun != nullptr) m_pRun->Release();
    m_pRun = pRun;
    m_nUsed = kRunHeader;
  }
  auto* pBlock = reinterpret_cast<StringBlock*>(reinterpret_cast<char*>(m_pRun) + m_nUsed);
  m_nUsed += nSize;
  m_pRun->live.fetch_add(1, std::memory_order_relaxed);
  pBlock->nRefs = kPooledBlock + 1;
  pBlock->nDataLength = 0;
  pBlock->nAllocLength = nAllocLength;
  pBlock->Text()[0] = '\0';
  return pBlock;
}

}  // namespace base
