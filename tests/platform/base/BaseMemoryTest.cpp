/*
 * Exercises the Global and Local memory calls on both kinds of block: fixed ones, whose handle is
 * the data address, and moveable ones, whose handle stays the same while the data must be locked
 * to get its address. The tests follow a block from allocation through locking and resizing to
 * freeing, then try bad handles and several threads at once. Freeing returns nullptr on success
 * and the handle itself on failure.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "base/winbase.h"

TEST(BaseMemory, FixedBlocksAreTheirOwnAddress) {
  HGLOBAL h = GlobalAlloc(GPTR, 16);
  ASSERT_NE(h, nullptr);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  EXPECT_EQ(static_cast<void*>(p), h);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0);
  EXPECT_EQ(GlobalHandle(p), h);
  EXPECT_EQ(GlobalSize(h), 16u);
  EXPECT_EQ(GlobalFlags(h), 0u);
  // A non-zero error is planted so that NO_ERROR afterwards shows that the unlock reset it. FALSE
  // here means "not locked", not failure.
  SetLastError(1);
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_EQ(GlobalFree(h), nullptr);

  // An empty block still gets a real handle, which must be freed.
  HGLOBAL empty = GlobalAlloc(GMEM_FIXED, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(GlobalSize(empty), 0u);
  EXPECT_EQ(GlobalFree(empty), nullptr);
}

TEST(BaseMemory, MoveableBlocksCountTheirLocks) {
  HGLOBAL h = GlobalAlloc(GHND, 32);
  ASSERT_NE(h, nullptr);
  auto* p = static_cast<char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_NE(static_cast<void*>(p), h);
  EXPECT_EQ(p[31], 0);
  // The second lock returns the same address and raises the count to 2, so two unlocks are needed:
  // the first leaves 1 and returns TRUE, the second leaves 0 and returns FALSE.
  EXPECT_EQ(GlobalLock(h), p);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
  EXPECT_EQ(GlobalHandle(p), h);
  EXPECT_TRUE(GlobalUnlock(h));  // still locked once
  SetLastError(1);
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  // One unlock too many is told from the last proper one only by the error code, and the count
  // stays at 0.
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(BaseMemory, ReAllocKeepsContents) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(GlobalLock(h), "abcd", 4);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE | GMEM_ZEROINIT), h);  // same handle
  EXPECT_EQ(GlobalSize(h), static_cast<SIZE_T>(1 << 20));
  // The data may have moved while growing, so its address is fetched again.
  auto* p = static_cast<char*>(GlobalLock(h));
  EXPECT_EQ(std::memcmp(p, "abcd", 4), 0);
  EXPECT_EQ(p[(1 << 20) - 1], 0);
  GlobalUnlock(h);

  // Shrunk to nothing, a moveable block is discarded but keeps its handle.
  EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), h);
  EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDED);
  EXPECT_EQ(GlobalLock(h), nullptr);
  // Giving the discarded block a size again makes the same handle lockable.
  EXPECT_EQ(GlobalReAlloc(h, 8, 0), h);
  EXPECT_NE(GlobalLock(h), nullptr);
  GlobalUnlock(h);
  GlobalFree(h);

  HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 4);
  std::memcpy(fixed, "wxyz", 4);
  HGLOBAL moved = GlobalReAlloc(fixed, 1 << 20, GMEM_MOVEABLE);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(std::memcmp(moved, "wxyz", 4), 0);
  EXPECT_EQ(GlobalSize(moved), static_cast<SIZE_T>(1 << 20));
  // The block may also have grown in place; only if it moved must the old handle be unknown, which
  // shows as size 0.
  if (moved != fixed) {
    EXPECT_EQ(GlobalSize(fixed), 0u);
  }
  EXPECT_EQ(GlobalFree(moved), nullptr);
}

TEST(BaseMemory, InvalidHandlesFail) {
  int local = 0;
  HGLOBAL freed = GlobalAlloc(GHND, 8);
  GlobalFree(freed);
  // A null handle, an address that was never allocated, a handle already freed and a small number.
  HGLOBAL bogus[] = {nullptr, &local, freed, reinterpret_cast<HGLOBAL>(0x10)};
  for (HGLOBAL h : bogus) {
    SetLastError(0);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalFlags(h), static_cast<UINT>(GMEM_INVALID_HANDLE));
    EXPECT_EQ(GlobalReAlloc(h, 4, GMEM_MOVEABLE), nullptr);
    // For the nullptr entry this result looks the same as success.
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(LocalLock(h), nullptr);
    EXPECT_EQ(LocalFree(h), h);
  }
  EXPECT_EQ(GlobalHandle(&local), nullptr);
}

TEST(BaseMemory, LocalBlocksBehaveTheSame) {
  HLOCAL h = LocalAlloc(LHND, 10);
  auto* p = static_cast<char*>(LocalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[9], 0);
  EXPECT_EQ(LocalHandle(p), h);
  EXPECT_EQ(LocalSize(h), 10u);
  EXPECT_EQ(LocalFlags(h) & LMEM_LOCKCOUNT, 1u);
  EXPECT_FALSE(LocalUnlock(h));
  // The contents were unlocked first, so the block is free to move while its handle stays the
  // same.
  EXPECT_EQ(LocalReAlloc(h, 20, LMEM_MOVEABLE), h);
  EXPECT_EQ(LocalSize(h), 20u);
  EXPECT_EQ(LocalFree(h), nullptr);
  HLOCAL fixed = LocalAlloc(LPTR, 4);
  EXPECT_EQ(LocalLock(fixed), fixed);
  EXPECT_EQ(LocalFree(fixed), nullptr);
}

TEST(BaseMemory, BlocksFromManyThreads) {
  std::vector<std::thread> threads;
  // Each thread writes only its own element, so no lock is needed, and the counts are read after
  // the joins.
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&failures, t] {
      for (int i = 0; i < 2000; ++i) {
        // Sizes run from 1 to 64, never 0, so p[0] exists.
        HGLOBAL h = GlobalAlloc(GHND, static_cast<SIZE_T>(i % 64 + 1));
        auto* p = static_cast<unsigned char*>(GlobalLock(h));
        if (p)
          p[0] = static_cast<unsigned char>(t);
        else
          ++failures[t];
        GlobalUnlock(h);
        if (GlobalFree(h) != nullptr) ++failures[t];
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}
