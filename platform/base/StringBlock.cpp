/*
 * Allocates text blocks, counts their holders and hashes their bytes. The range nRefs lies in
 * tells a block's kind: negative is locked, small counts are plain malloc blocks, counts above
 * 2^29 are frozen and those above 2^30 are pooled. ReleaseStringBlock picks the way to free a
 * block from that range alone. Pooled blocks are cut one after another from a 2 MiB run and never
 * reused singly; the run's own count decides when it is unmapped. Hashes of long frozen blocks
 * live in a side table under a mutex, keyed by block address.
 */
#include "base/StringBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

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

// Header, text and zero byte, rounded up to 4 so that the next block's int fields stay aligned:
// with a 12-byte header, a length of 5 needs 18 bytes and takes 20.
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
    // With 2 MiB runs, a mapping from 3 to 7 MiB keeps 4 to 6 MiB and unmaps 1 MiB on either side.
    uintptr_t start = reinterpret_cast<uintptr_t>(p);
    uintptr_t aligned = (start + kRunSize - 1) & ~(kRunSize - 1);
    if (aligned > start) munmap(p, aligned - start);
    uintptr_t end = start + 2 * kRunSize;
    if (end > aligned + kRunSize) munmap(reinterpret_cast<void*>(aligned + kRunSize), end - aligned - kRunSize);
    // Only a hint: if the system refuses it, the run works with ordinary pages, so the result is
    // not looked at.
    madvise(reinterpret_cast<void*>(aligned), kRunSize, MADV_HUGEPAGE);
    return new (reinterpret_cast<void*>(aligned)) Run{{1}};
  }
  // Only for pooled blocks: clearing the low 21 bits of the address gives the run's start, where
  // the Run itself lies.
  static Run* Of(StringBlock* pBlock) {
    return reinterpret_cast<Run*>(reinterpret_cast<uintptr_t>(pBlock) & ~(kRunSize - 1));
  }
  void Release() {
    // Acquire and release order makes every other holder's last use of the run happen before the
    // unmapping.
    if (live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      this->~Run();
      munmap(this, kRunSize);
    }
  }
};

namespace {

unsigned long long Fold(unsigned long long a, unsigned long long b) {
  unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
  return static_cast<unsigned long long>(r) ^ static_cast<unsigned long long>(r >> 64);
}

unsigned long long Word(const unsigned char* p) {
  unsigned long long w;
  std::memcpy(&w, p, 8);
  return w;
}

}  // namespace

unsigned long long HashBytes(const void* pData, size_t n, unsigned long long nSeed) {
  const unsigned long long k0 = 0xa0761d6478bd642full, k1 = 0xe7037ed1a0b428dbull, k2 = 0x8ebc6af09c88c6e3ull,
                  k3 = 0x589965cc75374cc3ull;
  const unsigned char* p = static_cast<const unsigned char*>(pData);
  unsigned long long h = Fold(nSeed ^ k0, n ^ k1);
  if (n >= 64) {
    unsigned long long a = h, b = h ^ k1, c = h ^ k2, d = h ^ k3;
    for (; n >= 64; p += 64, n -= 64) {
      a = Fold(Word(p) ^ k0, Word(p + 8) ^ a);
      b = Fold(Word(p + 16) ^ k1, Word(p + 24) ^ b);
      c = Fold(Word(p + 32) ^ k2, Word(p + 40) ^ c);
      d = Fold(Word(p + 48) ^ k3, Word(p + 56) ^ d);
    }
    h = Fold(a ^ c, b ^ d ^ k0);
  }
  for (; n >= 16; p += 16, n -= 16) h = Fold(Word(p) ^ k1, Word(p + 8) ^ h);
  unsigned long long x = 0, y = 0;
  // With 8 to 15 bytes left the two reads overlap: for 11 bytes, x takes bytes 0 to 7 and y bytes
  // 3 to 10. Fewer than 8 are padded with zeros in x; the length mixed in tells them from real
  // zero bytes.
  if (n >= 8) {
    x = Word(p);
    y = Word(p + n - 8);
  } else if (n > 0) {
    std::memcpy(&x, p, n);
  }
  return Fold(h ^ k2, Fold(x ^ k3, y ^ n ^ k0));
}


namespace {

// The hashes long frozen blocks keep, by block.
constexpr int kKeptHash = 1 << 20;
std::mutex g_hashesMutex;
// The caller must hold g_hashesMutex. The map is never destroyed, so blocks released during
// program exit can still reach it.
std::unordered_map<const StringBlock*, unsigned long long>& Hashes() {
  static auto* hashes = new std::unordered_map<const StringBlock*, unsigned long long>;
  return *hashes;
}

// Also true for pooled blocks, whose counts lie higher still.
bool Frozen(const StringBlock* pBlock) {
  int n = std::atomic_ref<int>(const_cast<StringBlock*>(pBlock)->nRefs).load(std::memory_order_relaxed);
  return n > kFrozenBlock;
}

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

// realloc may move the block, so the caller must go on with the returned pointer; if it fails, the
// old block comes back unchanged.
StringBlock* FitStringBlock(StringBlock* pBlock) {
  if (pBlock->nAllocLength == pBlock->nDataLength) return pBlock;
  auto* pFit = static_cast<StringBlock*>(
      std::realloc(pBlock, sizeof(StringBlock) + static_cast<size_t>(pBlock->nDataLength) + 1));
  if (pFit == nullptr) return pBlock;
  pFit->nAllocLength = pFit->nDataLength;
  return pFit;
}

void DiscardPages(void* p, size_t n) {
  static const uintptr_t kPage = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // Start rounds up and end rounds down, so bytes sharing a page with a neighbour survive: with 4
  // KiB pages, 0x1100 to 0x4100 discards 0x2000 to 0x4000.
  uintptr_t first = (reinterpret_cast<uintptr_t>(p) + kPage - 1) & ~(kPage - 1);
  uintptr_t end = (reinterpret_cast<uintptr_t>(p) + n) & ~(kPage - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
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
  // The count before the subtraction names both the last holder and the kind: 1 is plain, 2^30 + 1
  // pooled, 2^29 + 1 frozen.
  int nWas = Refs(pBlock).fetch_sub(1, std::memory_order_acq_rel);
  if (nWas == 1) {
    std::free(pBlock);
  } else if (nWas == kPooledBlock + 1) {
    StringPool::Run::Of(pBlock)->Release();
  } else if (nWas == kFrozenBlock + 1) {
    // The entry must go before the memory does: a new block at the same address would otherwise
    // find this one's hash.
    if (pBlock->nDataLength >= kKeptHash) {
      std::lock_guard<std::mutex> lock(g_hashesMutex);
      Hashes().erase(pBlock);
    }
    std::free(pBlock);
  }
}

int StringBlockHolders(const StringBlock* pBlock) {
  int n = std::atomic_ref<int>(const_cast<StringBlock*>(pBlock)->nRefs).load(std::memory_order_relaxed);
  // The pooled range is tested first because its counts exceed kFrozenBlock too: 2^30 + 3 gives 3.
  return n > kPooledBlock ? n - kPooledBlock : n > kFrozenBlock ? n - kFrozenBlock : n;
}

// Call once per block: a second call would turn 2^29 + 1 into 2^30 + 1, the count of a pooled
// block.
void FreezeStringBlock(StringBlock* pBlock) { Refs(pBlock).fetch_add(kFrozenBlock, std::memory_order_relaxed); }

unsigned long long StringBlockHash(const StringBlock* pBlock) {
  size_t n = static_cast<size_t>(pBlock->nDataLength);
  if (pBlock->nDataLength < kKeptHash || !Frozen(pBlock)) return HashBytes(pBlock->Text(), n, 0);
  {
    std::lock_guard<std::mutex> lock(g_hashesMutex);
    auto it = Hashes().find(pBlock);
    if (it != Hashes().end()) return it->second;
  }
  // Hashed outside the lock so that other threads need not wait; two threads may both do the work,
  // but they store the same value.
  unsigned long long nHash = HashBytes(pBlock->Text(), n, 0);
  std::lock_guard<std::mutex> lock(g_hashesMutex);
  Hashes()[pBlock] = nHash;
  return nHash;
}

StringPool::~StringPool() {
  if (m_pRun != nullptr) m_pRun->Release();
}

StringBlock* StringPool::Alloc(int nAllocLength) {
  if (nAllocLength < 0 || nAllocLength > kLongestPooled) return AllocStringBlock(nAllocLength);
  size_t nSize = BlockSize(nAllocLength);
  // The pool takes no lock over m_pRun and m_nUsed, so one thread at a time may allocate, while
  // releases can come from others.
  if (m_pRun == nullptr || m_nUsed + nSize > kRunSize) {
    Run* pRun = Run::Make();
    if (pRun == nullptr) return AllocStringBlock(nAllocLength);
    // Dropped only once the new run exists, so after a failed mapping the old run can still serve
    // smaller texts.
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
