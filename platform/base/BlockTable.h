// The memory blocks of GlobalAlloc and LocalAlloc. A fixed block's handle is its
// address; a moveable block's handle is a separate value that GlobalLock turns into
// the address. Every handle is looked up, so a stale or foreign one fails cleanly.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "base/StringBlock.h"
#include "base/wintypes.h"

namespace base {

class BlockTable {
 public:
  static BlockTable& Instance();

  HANDLE Alloc(UINT flags, SIZE_T bytes);
  HANDLE ReAlloc(HANDLE mem, SIZE_T bytes, UINT flags);
  LPVOID Lock(HANDLE mem);
  BOOL Unlock(HANDLE mem);
  SIZE_T Size(HANDLE mem);
  HANDLE Free(HANDLE mem);
  HANDLE Handle(LPCVOID mem);
  UINT Flags(HANDLE mem);
  // A moveable block whose bytes are a string block's text and its zero byte: it takes
  // over the caller's hold, and lets the block go when it is freed (or reallocated,
  // after copying it). bWhole tells that no zero byte comes before the end.
  HANDLE AllocOverString(StringBlock* string, bool bWhole);
  // The string block a block was made over, when its text has no zero byte before its
  // end; null otherwise. The caller's own hold is for it to take.
  StringBlock* StringOf(HANDLE mem);

 private:
  struct Block {
    void* data = nullptr;  // null: a moveable block of no bytes (discarded)
    SIZE_T size = 0;
    bool moveable = false;
    bool discardable = false;
    unsigned locks = 0;
    StringBlock* string = nullptr;  // the string block data lies in, which it holds
    bool wholeString = false;
  };
  static void FreeData(Block* b);

  BlockTable() = default;
  Block* Find(HANDLE mem);
  static HANDLE HandleOf(Block* block);

  std::mutex mutex_;
  std::unordered_map<const void*, std::unique_ptr<Block>> byHandle_;
  std::unordered_map<const void*, Block*> byData_;
};

}  // namespace base
