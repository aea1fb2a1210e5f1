// The memory blocks of GlobalAlloc and LocalAlloc. A fixed block's handle is its
// address; a moveable block's handle is a separate value that GlobalLock turns into
// the address. Every handle is looked up, so a stale or foreign one fails cleanly.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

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

 private:
  struct Block {
    void* data = nullptr;  // null: a moveable block of no bytes (discarded)
    SIZE_T size = 0;
    bool moveable = false;
    bool discardable = false;
    unsigned locks = 0;
  };

  BlockTable() = default;
  Block* Find(HANDLE mem);
  static HANDLE HandleOf(Block* block);

  std::mutex mutex_;
  std::unordered_map<const void*, std::unique_ptr<Block>> byHandle_;
  std::unordered_map<const void*, Block*> byData_;
};

}  // namespace base
