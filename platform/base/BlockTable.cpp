/*
 * Two maps index the blocks: byHandle_ owns each record, and byData_ finds it by the address of
 * its bytes when it has any. The public calls hold one mutex while they use the maps, and most go
 * through Find, which sets the last error for an unknown handle. Bytes come either from the C heap
 * or from a string block whose hold the record has taken over, and FreeData picks the matching
 * release. A call that moves or drops the bytes must update byData_ in the same locked step.
 */
#include "base/BlockTable.h"

#include <cstdlib>
#include <cstring>

#include "base/winbase.h"

namespace base {

BlockTable& BlockTable::Instance() {
  // Never deleted, so blocks can still be freed while static objects are being destroyed.
  static BlockTable* table = new BlockTable();
  return *table;
}

// A moveable block's handle is the address of its record, which stays put while realloc moves the
// bytes.
HANDLE BlockTable::HandleOf(Block* block) {
  return block->moveable ? static_cast<HANDLE>(block) : block->data;
}

// The caller must hold mutex_; the pointer is good only until the lock is released or the block is
// freed.
BlockTable::Block* BlockTable::Find(HANDLE mem) {
  auto it = byHandle_.find(mem);
  if (it == byHandle_.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second.get();
}

// Leaves the maps alone: callers erase the byData_ entry first, while b->data still holds its key.
void BlockTable::FreeData(Block* b) {
  if (b->string != nullptr)
    ReleaseStringBlock(b->string);
  else
    std::free(b->data);
  b->string = nullptr;
  b->data = nullptr;
}

HANDLE BlockTable::AllocOverString(StringBlock* string, bool bWhole) {
  auto block = std::make_unique<Block>();
  block->moveable = true;
  block->string = string;
  block->wholeString = bWhole;
  block->data = string->Text();
  // The terminator counts: a text of 5 bytes makes a block of 6.
  block->size = static_cast<SIZE_T>(string->nDataLength) + 1;
  std::lock_guard<std::mutex> lock(mutex_);
  Block* b = block.get();
  HANDLE handle = HandleOf(b);
  byData_[b->data] = b;
  byHandle_[handle] = std::move(block);
  return handle;
}

StringBlock* BlockTable::StringOf(HANDLE mem) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = byHandle_.find(mem);
  if (it == byHandle_.end()) return nullptr;
  Block* b = it->second.get();
  return b->string != nullptr && b->wholeString ? b->string : nullptr;
}

// Every block has an address of its own, even one of no bytes.
HANDLE BlockTable::Alloc(UINT flags, SIZE_T bytes) {
  auto block = std::make_unique<Block>();
  block->moveable = flags & GMEM_MOVEABLE;
  block->discardable = flags & GMEM_DISCARDABLE;
  // A fixed block of no bytes still gets one, because its address is its handle. A moveable one
  // keeps null data and stays out of byData_.
  if (bytes > 0 || !block->moveable) {
    SIZE_T room = bytes ? bytes : 1;
    block->data = (flags & GMEM_ZEROINIT) ? std::calloc(1, room) : std::malloc(room);
    if (!block->data) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
  }
  block->size = bytes;
  std::lock_guard<std::mutex> lock(mutex_);
  Block* b = block.get();
  HANDLE handle = HandleOf(b);
  if (b->data) byData_[b->data] = b;
  byHandle_[handle] = std::move(block);
  return handle;
}

// A fixed block may move, so callers take the handle answered. A moveable block
// keeps its handle; shrinking it to no bytes discards it.
HANDLE BlockTable::ReAlloc(HANDLE mem, SIZE_T bytes, UINT flags) {
  std::lock_guard<std::mutex> lock(mutex_);
  Block* b = Find(mem);
  if (!b) return nullptr;
  // With this flag `bytes` is ignored and only the discardable mark can change.
  if (flags & GMEM_MODIFY) {
    if (b->moveable) b->discardable = flags & GMEM_DISCARDABLE;
    return mem;
  }
  if (bytes == 0 && b->moveable) {
    if (b->data) byData_.erase(b->data);
    FreeData(b);
    b->size = 0;
    return mem;
  }
  if (b->string != nullptr) {
    // The bytes become the block's own before they can change.
    void* own = std::malloc(b->size);
    if (!own) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    std::memcpy(own, b->data, b->size);
    byData_.erase(b->data);
    ReleaseStringBlock(b->string);
    b->string = nullptr;
    b->data = own;
    byData_[own] = b;
  }
  void* data = std::realloc(b->data, bytes ? bytes : 1);
  // A failed realloc leaves the old bytes and both maps as they were, so the handle remains
  // usable.
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Only the growth is cleared: from 10 bytes to 16, offsets 10 to 15.
  if ((flags & GMEM_ZEROINIT) && bytes > b->size) std::memset(static_cast<char*>(data) + b->size, 0, bytes - b->size);
  // Erase comes before insert because realloc may answer the same address; the other order would
  // drop the new entry.
  if (b->data) byData_.erase(b->data);
  byData_[data] = b;
  b->size = bytes;
  if (b->moveable) {
    b->data = data;
    return mem;
  }
  // A fixed block's handle changes with its address. Taking the record out first keeps it alive
  // through the erase, even when old and new address are equal.
  auto owned = std::move(byHandle_[mem]);
  byHandle_.erase(mem);
  b->data = data;
  byHandle_[data] = std::move(owned);
  return data;
}

LPVOID BlockTable::Lock(HANDLE mem) {
  std::lock_guard<std::mutex> lock(mutex_);
  Block* b = Find(mem);
  if (!b || !b->data) return nullptr;
  // The count stops at GMEM_LOCKCOUNT, so it stays within the bits Flags reports it in.
  if (b->moveable && b->locks < GMEM_LOCKCOUNT) ++b->locks;
  return b->data;
}

// Answers whether the block is still locked; a fixed block never is.
BOOL BlockTable::Unlock(HANDLE mem) {
  std::lock_guard<std::mutex> lock(mutex_);
  Block* b = Find(mem);
  if (!b) return FALSE;
  if (!b->moveable) {
    SetLastError(ERROR_SUCCESS);
    return FALSE;
  }
  if (b->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  // From 2 locks this answers TRUE; from 1 it answers FALSE with ERROR_SUCCESS, which tells the
  // last unlock from a failure.
  if (--b->locks > 0) return TRUE;
  SetLastError(ERROR_SUCCESS);
  return FALSE;
}

SIZE_T BlockTable::Size(HANDLE mem) {
  std::lock_guard<std::mutex> lock(mutex_);
  Block* b = Find(mem);
  return b ? b->size : 0;
}

// Null means success, and the handle comes back on failure. The lock count is not consulted, so a
// locked block is freed too.
HANDLE BlockTable::Free(HANDLE mem) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = byHandle_.find(mem);
  if (it == byHandle_.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return mem;
  }
  Block* b = it->second.get();
  if (b->data) byData_.erase(b->data);
  FreeData(b);
  byHandle_.erase(it);
  return nullptr;
}

// Finds a block by its first byte only; a pointer into the middle fails.
HANDLE BlockTable::Handle(LPCVOID mem) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = byData_.find(mem);
  if (it == byData_.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return HandleOf(it->second);
}

UINT BlockTable::Flags(HANDLE mem) {
  std::lock_guard<std::mutex> lock(mutex_);
  Block* b = Find(mem);
  if (!b) return GMEM_INVALID_HANDLE;
  UINT flags = b->locks;
  if (b->discardable) flags |= GMEM_DISCARDABLE;
  if (b->moveable && !b->data) flags |= GMEM_DISCARDED;
  return flags;
}

}  // namespace base
