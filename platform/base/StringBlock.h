// A block of text with a count of its holders: the storage of a CString, which a list
// box's item and a global memory block can hold too, so that one text is kept once
// however many of them show or carry it. The bytes follow the header and end with a
// zero byte; a holder never writes a block it shares.
//
// Many texts read at once (a file of them) can take their blocks from a pool: large
// runs of memory taken from the system in one piece each, huge pages where it has them,
// which saves both the allocator's bookkeeping for each text and most of the faults of
// touching new memory. A block of a pool counts its holders above kPooledBlock, so that
// it always looks shared: a string that would write it copies it first. A run goes back
// to the system when the last block in it is released.
#pragma once

#include <cstddef>

#include "base/wintypes.h"

namespace base {

struct StringBlock {
  int nRefs;  // -1: locked to one holder, which may write it; never shared then
  int nDataLength;
  int nAllocLength;

  char* Text() { return reinterpret_cast<char*>(this + 1); }
  const char* Text() const { return reinterpret_cast<const char*>(this + 1); }
};

constexpr int kPooledBlock = 1 << 30;
// A block of its own made frozen counts its holders above this, so that no string
// writes it either; a long one keeps its hash.
constexpr int kFrozenBlock = 1 << 29;

// Room for nAllocLength bytes and the zero byte after them, the text empty, one holder;
// null when memory is short or nAllocLength is out of range.
StringBlock* AllocStringBlock(int nAllocLength);
// A block holding a copy of the bytes; null as above.
StringBlock* CopyStringBlock(const char* pText, int nLength);
// A block of AllocStringBlock's with room for its text alone, its one holder's; the
// memory past it goes back (a large block keeps its place and its bytes).
StringBlock* FitStringBlock(StringBlock* pBlock);
// Gives the memory pages that lie wholly inside [p, p + n) back to the system; they
// read as zeros afterwards. For memory the caller owns and reads no more.
void DiscardPages(void* p, size_t n);
// Makes the caller another holder. FALSE, changing nothing, for a locked block: its
// bytes can only be copied.
bool ShareStringBlock(StringBlock* pBlock);
// The last holder's release frees the block; a locked block is freed at once.
void ReleaseStringBlock(StringBlock* pBlock);
// How many hold the block; -1 for a locked one.
int StringBlockHolders(const StringBlock* pBlock);
// Makes a block of AllocStringBlock's, held once, one that no string writes.
void FreezeStringBlock(StringBlock* pBlock);

// A 64-bit hash of bytes, fast: a multiply and a fold for every sixteen of them, in
// four lanes for long ones, so that a long text is hashed at the speed memory is read.
unsigned long long HashBytes(const void* p, size_t n, unsigned long long nSeed);
// HashBytes of the block's text; a long text of a block no string writes keeps it, so
// that it is worked out once, by whoever made the block if it likes.
unsigned long long StringBlockHash(const StringBlock* pBlock);

// A moveable block of GlobalAlloc's kind whose bytes are the block's text and its zero
// byte, so that a text is carried as a global block without a copy: it takes over the
// caller's hold, and lets the block go when it is freed, or copies the bytes when it is
// reallocated. bWhole tells that no zero byte comes before the end of the text.
HGLOBAL GlobalAllocOverString(StringBlock* pBlock, bool bWhole);
// The block a global block was made over, when no zero byte comes before the end of its
// text; null otherwise. No hold is added.
StringBlock* StringOfGlobal(HGLOBAL hGlobal);

class StringPool {
 public:
  StringPool() = default;
  StringPool(const StringPool&) = delete;
  StringPool& operator=(const StringPool&) = delete;
  // The blocks handed out stay; only the pool's hold on its last run goes.
  ~StringPool();

  // A block of the pool as AllocStringBlock makes one, or, for a text too long for a
  // run, AllocStringBlock's own; null when memory is short.
  StringBlock* Alloc(int nAllocLength);

 private:
  friend void ReleaseStringBlock(StringBlock* pBlock);
  struct Run;
  Run* m_pRun = nullptr;
  size_t m_nUsed = 0;
};

}  // namespace base
