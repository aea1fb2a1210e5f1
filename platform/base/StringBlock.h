// A block of text with a count of its holders: the storage of a CString, which a list
// box's item and a global memory block can hold too, so that one text is kept once
// however many of them show or carry it. The bytes follow the header and end with a
// zero byte; a holder never writes a block it shares.
#pragma once

namespace base {

struct StringBlock {
  int nRefs;  // -1: locked to one holder, which may write it; never shared then
  int nDataLength;
  int nAllocLength;

  char* Text() { return reinterpret_cast<char*>(this + 1); }
  const char* Text() const { return reinterpret_cast<const char*>(this + 1); }
};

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
int StringBlockHolders(const StringBlock* pBlock);

}  // namespace base
