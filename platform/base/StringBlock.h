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

namespace base {

struct StringBlock {
  int nRefs;  // -1: locked to one holder, which may write it; never shared then
  int nDataLength;
  int nAllocLength;

  char* Text() { return reinterpret_cast<char*>(this + 1); }
  const char* Text() const { return reinterpret_cast<const char*>(this + 1); }
};

constexpr int kPooledBlock = 1 << 30;

// Room for nAllocLength bytes and the zero byte after them, the text empty, one holder;
// null when memory is short or nAllocLength is out of range.
StringBlock* AllocStringBlock(int nAllocLength);
// A block holding a copy of the bytes; null as above.
StringBlock* CopyStringBlock(const char* pText, int nLength);
// Makes the caller another holder. FALSE, changing nothing, for a locked block: its
// bytes can only be copied.
bool ShareStringBlock(StringBlock* pBlock);
// The last holder's release frees the block; a locked block is freed at once.
void ReleaseStringBlock(StringBlock* pBlock);
// How many hold the block; -1 for a locked one.
int StringBlockHolders(const StringBlock* pBlock);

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
