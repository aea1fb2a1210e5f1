// Blocks of a pool of strings: they look shared to every string that holds one, so no
// string writes one in place, and their memory goes back to the system when the last
// of them in a run is released.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/StringBlock.h"
#include "framework/String.h"

namespace {

base::StringBlock* Pooled(base::StringPool& pool, const std::string& text) {
  base::StringBlock* pBlock = pool.Alloc(static_cast<int>(text.size()));
  std::memcpy(pBlock->Text(), text.data(), text.size());
  pBlock->nDataLength = static_cast<int>(text.size());
  pBlock->Text()[text.size()] = '\0';
  return pBlock;
}

bool Mapped(const void* p) {
  void* page = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t{4095});
  return msync(page, 4096, MS_ASYNC) == 0;
}

}  // namespace

TEST(BaseStringPool, AStringCopiesAPooledBlockBeforeWritingIt) {
  base::StringPool pool;
  base::StringBlock* pBlock = Pooled(pool, "pooled text");
  ASSERT_TRUE(base::ShareStringBlock(pBlock));
  CString a = CString::AdoptBlock(pBlock);
  CString b = a;
  EXPECT_EQ(base::StringBlockHolders(pBlock), 3);
  a.SetAt(0, 'P');
  a += " changed";
  b.MakeUpper();
  // Both wrote copies of their own.
  EXPECT_STREQ(pBlock->Text(), "pooled text");
  EXPECT_EQ(base::StringBlockHolders(pBlock), 1);
  base::ReleaseStringBlock(pBlock);
  EXPECT_EQ(a, "Pooled text changed");
  EXPECT_EQ(b, "POOLED TEXT");
  // Alone with it, a string still copies it: a pooled block is never written.
  base::StringBlock* pOther = Pooled(pool, "other");
  ASSERT_TRUE(base::ShareStringBlock(pOther));
  CString c = CString::AdoptBlock(pOther);
  base::ReleaseStringBlock(pOther);
  ASSERT_EQ(base::StringBlockHolders(pOther), 1);
  c.GetBuffer(10)[0] = 'O';
  c.ReleaseBuffer(5);
  EXPECT_EQ(c, "Other");
  EXPECT_NE(c.GetBlock(), pOther);
}

TEST(BaseStringPool, ARunGoesBackWhenItsLastBlockIsReleased) {
  std::vector<base::StringBlock*> blocks;
  {
    base::StringPool pool;
    // Enough for several runs; a long text takes a block of its own.
    for (int i = 0; i < 60000; ++i) blocks.push_back(Pooled(pool, "text number " + std::to_string(i) + std::string(50, 'x')));
    blocks.push_back(Pooled(pool, std::string(100000, 'L')));
  }
  const base::StringBlock* pFirst = blocks.front();
  const base::StringBlock* pLast = blocks[blocks.size() - 2];
  for (size_t i = 1; i + 2 < blocks.size(); ++i) base::ReleaseStringBlock(blocks[i]);
  EXPECT_TRUE(Mapped(pFirst));
  EXPECT_TRUE(Mapped(pLast));
  EXPECT_EQ(std::string(blocks.back()->Text(), 3), "LLL");
  base::ReleaseStringBlock(blocks.front());
  EXPECT_FALSE(Mapped(pFirst));
  EXPECT_TRUE(Mapped(pLast));
  base::ReleaseStringBlock(blocks[blocks.size() - 2]);
  EXPECT_FALSE(Mapped(pLast));
  base::ReleaseStringBlock(blocks.back());
}
