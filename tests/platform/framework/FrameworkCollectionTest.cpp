// Lists, maps and arrays: order, positions, growth and serialization.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "framework/Archive.h"
#include "framework/ByteArray.h"
#include "framework/DWordArray.h"
#include "framework/MapPtrToPtr.h"
#include "framework/MapStringToPtr.h"
#include "framework/MapStringToString.h"
#include "framework/MapWordToPtr.h"
#include "framework/MemFile.h"
#include "framework/ObArray.h"
#include "framework/ObList.h"
#include "framework/PtrArray.h"
#include "framework/PtrList.h"
#include "framework/StringArray.h"
#include "framework/StringList.h"
#include "framework/UIntArray.h"
#include "framework/WordArray.h"

// Element objects for the object collections.
class CFwCollectionItem : public CObject {
  // The archive stores the class name with an object and creates the object from that name when
  // loading, which is why the class also needs a default constructor.
  DECLARE_SERIAL(CFwCollectionItem)
 public:
  CFwCollectionItem() = default;
  explicit CFwCollectionItem(LONG n) : m_n(n) {}
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring())
      ar << m_n;
    else
      ar >> m_n;
  }
  LONG m_n = 0;
};
// The 1 is the schema number that is stored along with the class and compared on loading.
IMPLEMENT_SERIAL(CFwCollectionItem, CObject, 1)

namespace {

using Bytes = std::vector<BYTE>;

// GetNext returns the text at pos and moves pos on, and pos becomes null after the tail; an empty
// list gives an empty string.
std::string Joined(const CStringList& list) {
  std::string text;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    if (!text.empty()) text += ",";
    text += static_cast<LPCTSTR>(list.GetNext(pos));
  }
  return text;
}

// Follows the links from tail to head, so a wrong back link shows up here even when Joined gives
// the right order.
std::string JoinedBackwards(const CStringList& list) {
  std::string text;
  for (POSITION pos = list.GetTailPosition(); pos != nullptr;) {
    if (!text.empty()) text += ",";
    text += static_cast<LPCTSTR>(list.GetPrev(pos));
  }
  return text;
}

// Serializes into memory and returns the bytes. The archive has to be destroyed first, since it
// buffers and writes the rest on closing, and the length has to be read before Detach takes the
// block away from the file. The block then belongs to the caller, who frees it with free.
template <class T>
Bytes StoreObject(T& collection) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    collection.Serialize(ar);
  }
  DWORD n = file.GetLength();
  BYTE* p = file.Detach();
  Bytes bytes(p, p + n);
  std::free(p);
  return bytes;
}

// Takes the bytes by value, so the file reads from a copy that lives until the archive and the
// file are gone.
template <class T>
void LoadObject(Bytes bytes, T& collection) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  collection.Serialize(ar);
}

TEST(FrameworkCollectionTest, ListInsertsRelativeToPositions) {
  CStringList list(2);  // small blocks: nodes come from several of them
  POSITION b = list.AddTail(CString("b"));
  list.AddHead(CString("a"));
  POSITION d = list.AddTail(CString("d"));
  list.InsertBefore(d, CString("c"));
  list.InsertAfter(d, CString("e"));
  // A null position means the end of the list on that side: InsertBefore puts the text at the head
  // and InsertAfter at the tail.
  list.InsertBefore(nullptr, CString("head"));
  list.InsertAfter(nullptr, CString("tail"));
  EXPECT_EQ(Joined(list), "head,a,b,c,d,e,tail");
  EXPECT_EQ(JoinedBackwards(list), "tail,e,d,c,b,a,head");
  EXPECT_EQ(list.GetCount(), 7);
  // Position b was taken before six more nodes went in and still names the same one.
  EXPECT_STREQ(list.GetAt(b), "b");
  list.SetAt(b, CString("B"));
  EXPECT_STREQ(list.GetHead(), "head");
  EXPECT_STREQ(list.GetTail(), "tail");
  EXPECT_STREQ(list.RemoveHead(), "head");
  EXPECT_STREQ(list.RemoveTail(), "tail");
  EXPECT_EQ(Joined(list), "a,B,c,d,e");
}

TEST(FrameworkCollectionTest, ListRemovalWhileIterating) {
  CStringList list;
  for (char c = 'a'; c <= 'h'; ++c) list.AddTail(CString(c));
  // GetNext moves on before the current node is removed, so the walk survives it.
  int nIndex = 0;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr; ++nIndex) {
    POSITION current = pos;
    list.GetNext(pos);
    // Removes the steps 0, 2, 4 and 6, which are a, c, e and g. Reading the list both ways
    // afterwards checks the links on either side of each gap.
    if (nIndex % 2 == 0) list.RemoveAt(current);
  }
  EXPECT_EQ(Joined(list), "b,d,f,h");
  EXPECT_EQ(JoinedBackwards(list), "h,f,d,b");
  list.RemoveAt(list.GetHeadPosition());
  list.RemoveAt(list.GetTailPosition());
  EXPECT_EQ(Joined(list), "d,f");
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  // Taking the head of an empty list gives an empty string, and the list can be filled again
  // afterwards.
  EXPECT_TRUE(list.RemoveHead().IsEmpty());
  list.AddTail(CString("again"));
  EXPECT_EQ(Joined(list), "again");
}

TEST(FrameworkCollectionTest, ListFindAndFindIndex) {
  CStringList list;
  for (const char* s : {"x", "y", "x", "z"}) list.AddTail(CString(s));
  POSITION first = list.Find(CString("x"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, list.FindIndex(0));
  // The search starts after the given position, not at it; otherwise it would find the x at index
  // 0 again and not the one at index 2.
  POSITION second = list.Find(CString("x"), first);
  EXPECT_EQ(second, list.FindIndex(2));
  EXPECT_EQ(list.Find(CString("x"), second), nullptr);
  EXPECT_EQ(list.Find(CString("w")), nullptr);
  EXPECT_STREQ(list.GetAt(list.FindIndex(3)), "z");
  EXPECT_EQ(list.FindIndex(4), nullptr);
  EXPECT_EQ(list.FindIndex(-1), nullptr);

  CPtrList ptrs;
  int values[3];
  for (int& v : values) ptrs.AddTail(&v);
  EXPECT_EQ(ptrs.Find(&values[1]), ptrs.FindIndex(1));
  EXPECT_EQ(ptrs.Find(nullptr), nullptr);
}

TEST(FrameworkCollectionTest, ListsOfListsKeepOrder) {
  CStringList first, second;
  first.AddTail(CString("1"));
  first.AddTail(CString("2"));
  second.AddTail(CString("3"));
  // Adds the elements of the other list and leaves that list as it was, so it can be added once
  // more at the head. There, too, 1 stays before 2.
  second.AddTail(&first);
  second.AddHead(&first);
  EXPECT_EQ(Joined(second), "1,2,3,1,2");
}

TEST(FrameworkCollectionTest, ObjectListSerializesItsObjects) {
  CFwCollectionItem one(1), two(2);
  CObList list;
  list.AddTail(&one);
  list.AddTail(&two);
  // The same object a second time. The archive writes it once and then refers back to it, so
  // loading gives one object in two places.
  list.AddTail(&one);
  Bytes bytes = StoreObject(list);
  CObList loaded;
  LoadObject(bytes, loaded);
  ASSERT_EQ(loaded.GetCount(), 3);
  POSITION pos = loaded.GetHeadPosition();
  auto* pOne = static_cast<CFwCollectionItem*>(loaded.GetNext(pos));
  auto* pTwo = static_cast<CFwCollectionItem*>(loaded.GetNext(pos));
  EXPECT_EQ(loaded.GetNext(pos), pOne);
  EXPECT_EQ(pOne->m_n, 1);
  EXPECT_EQ(pTwo->m_n, 2);
  // The list holds bare pointers and does not delete its objects. The two loaded ones are deleted
  // once each, although the list has three entries.
  delete pOne;
  delete pTwo;
}

TEST(FrameworkCollectionTest, PointerMapWithManyKeys) {
  CMapPtrToPtr map;
  std::vector<int> keys(20000);
  // The keys are the addresses of neighbouring ints, so several share a hash value and the buckets
  // get long chains. Values start at 1, so a stored one is not null.
  for (size_t i = 0; i < keys.size(); ++i) map.SetAt(&keys[i], reinterpret_cast<void*>(i + 1));
  EXPECT_EQ(map.GetCount(), 20000);
  for (size_t i = 0; i < keys.size(); ++i) {
    void* pValue = nullptr;
    ASSERT_TRUE(map.Lookup(&keys[i], pValue));
    ASSERT_EQ(pValue, reinterpret_cast<void*>(i + 1));
  }
  for (size_t i = 0; i < keys.size(); i += 2) ASSERT_TRUE(map.RemoveKey(&keys[i]));
  // Index 0 went in the loop above, so removing it a second time must report failure.
  EXPECT_FALSE(map.RemoveKey(&keys[0]));
  EXPECT_EQ(map.GetCount(), 10000);

  std::map<void*, void*> seen;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    void* pKey = nullptr;
    void* pValue = nullptr;
    map.GetNextAssoc(pos, pKey, pValue);
    // emplace refuses a key that is already there, so this fails if the walk visits an entry
    // twice.
    EXPECT_TRUE(seen.emplace(pKey, pValue).second);
  }
  EXPECT_EQ(seen.size(), 10000u);
  for (size_t i = 1; i < keys.size(); i += 2)
    EXPECT_EQ(seen[&keys[i]], reinterpret_cast<void*>(i + 1));

  void* pValue;
  EXPECT_FALSE(map.Lookup(&keys[0], pValue));
  // Unlike Lookup, the index operator adds a missing key with a null value, which takes the count
  // from 10000 to 10001.
  EXPECT_EQ(map[&keys[0]], nullptr);
  EXPECT_EQ(map.GetCount(), 10001);
  map.RemoveAll();
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  EXPECT_FALSE(map.Lookup(&keys[1], pValue));
}

TEST(FrameworkCollectionTest, MapWalksBucketsInOrderNewestFirst) {
  // Pointer keys hash to their value >> 4; with 17 buckets, 0x10 and 0x120 share
  // bucket 1, 0x20 is in 2 and 0x110 in 0.
  CMapPtrToPtr map;
  // The order of insertion counts: 0x120 comes after 0x10, so it stands in front of it in the
  // bucket they share.
  for (UINT_PTR key : {0x10, 0x20, 0x110, 0x120}) map[reinterpret_cast<void*>(key)] = nullptr;
  std::vector<UINT_PTR> order;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    void* pKey = nullptr;
    void* pValue = nullptr;
    map.GetNextAssoc(pos, pKey, pValue);
    order.push_back(reinterpret_cast<UINT_PTR>(pKey));
  }
  EXPECT_EQ(order, (std::vector<UINT_PTR>{0x110, 0x120, 0x10, 0x20}));

  // A larger table spreads them out; what is in the map stays.
  map.InitHashTable(101);
  EXPECT_EQ(map.GetHashTableSize(), 101u);
  order.clear();
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    void* pKey = nullptr;
    void* pValue = nullptr;
    map.GetNextAssoc(pos, pKey, pValue);
    order.push_back(reinterpret_cast<UINT_PTR>(pKey));
  }
  // With 101 buckets the four keys fall into 1, 2, 17 and 18, so none share one and the walk
  // follows the key values.
  EXPECT_EQ(order, (std::vector<UINT_PTR>{0x10, 0x20, 0x110, 0x120}));
}

TEST(FrameworkCollectionTest, StringAndWordMaps) {
  CMapStringToString names;
  names.SetAt("one", "いち");
  names.SetAt("two", "に");
  names["three"] = "さん";
  // Setting an existing key replaces its value, so the count below stays at 3.
  names.SetAt("one", "1");
  CString value;
  EXPECT_TRUE(names.Lookup("one", value));
  EXPECT_STREQ(value, "1");
  EXPECT_FALSE(names.Lookup("ONE", value));
  EXPECT_EQ(names.GetCount(), 3);

  CMapStringToString loaded;
  LoadObject(StoreObject(names), loaded);
  EXPECT_EQ(loaded.GetCount(), 3);
  EXPECT_TRUE(loaded.Lookup("three", value));
  EXPECT_EQ(value, CString("さん"));

  CMapStringToPtr pointers;
  pointers["k"] = &value;
  void* p = nullptr;
  EXPECT_TRUE(pointers.Lookup("k", p));
  EXPECT_EQ(p, &value);
  EXPECT_TRUE(pointers.RemoveKey("k"));
  EXPECT_TRUE(pointers.IsEmpty());

  CMapWordToPtr words;
  for (WORD w = 0; w < 1000; ++w)
    words.SetAt(w, reinterpret_cast<void*>(static_cast<UINT_PTR>(w) * 3));
  // The value for key 999 is 999 * 3 = 2997. Key 1000 is the first one past the loop.
  EXPECT_TRUE(words.Lookup(999, p));
  EXPECT_EQ(p, reinterpret_cast<void*>(2997));
  EXPECT_FALSE(words.Lookup(1000, p));
}

TEST(FrameworkCollectionTest, ArrayGrowsInsertsAndRemoves) {
  CUIntArray a;
  // Three elements set to zero; the 10 is the growth step and does not count towards the size.
  a.SetSize(3, 10);
  EXPECT_EQ(a.GetSize(), 3);
  EXPECT_EQ(a.GetUpperBound(), 2);
  EXPECT_EQ(a[0] + a[1] + a[2], 0u);
  a[1] = 5;
  EXPECT_EQ(a.Add(7), 3);
  // The array is 0 5 0 7 here. Two nines go in front, and the insert at 10, past the size of 6,
  // first fills indexes 6 to 9 with zeros.
  a.InsertAt(0, 9, 2);
  a.InsertAt(10, 1);
  // 9 9 0 5 0 7 0 0 0 0 1
  ASSERT_EQ(a.GetSize(), 11);
  const UINT expected[] = {9, 9, 0, 5, 0, 7, 0, 0, 0, 0, 1};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(a.GetAt(i), expected[i]) << i;
  // Taking out 0 5 0 leaves 9 9 7 0 0 0 0 1. The next call asks for 100 elements from index 5 but
  // is cut at the end, which leaves 9 9 7 0 0.
  a.RemoveAt(2, 3);
  a.RemoveAt(5, 100);
  EXPECT_EQ(a.GetSize(), 5);
  EXPECT_EQ(a[3], 0u);
  EXPECT_EQ(a[2], 7u);
  // Reading past the end gives 0, and SetAt past the end does nothing. Only SetAtGrow makes the
  // array longer, here to 7 with a zero at index 5.
  EXPECT_EQ(a.GetAt(99), 0u);
  a.SetAt(99, 1);
  a.SetAtGrow(6, 4);
  EXPECT_EQ(a.GetSize(), 7);
  EXPECT_EQ(a[6], 4u);
  a.FreeExtra();
  EXPECT_EQ(a.GetSize(), 7);
  a.RemoveAll();
  EXPECT_EQ(a.GetSize(), 0);
  EXPECT_EQ(a.GetData(), nullptr);
}

TEST(FrameworkCollectionTest, StringArrayCopiesAppendsAndSurvivesGrowth) {
  CStringArray a;
  a.Add(CString("x"));
  // Adding an element of the array itself while it moves to a bigger block.
  for (int i = 0; i < 100; ++i) a.Add(a[0]);
  EXPECT_EQ(a.GetSize(), 101);
  EXPECT_STREQ(a[100], "x");
  CStringArray b;
  b.Add(CString("b"));
  // Append returns the index of the first element it added, which is the old size.
  EXPECT_EQ(b.Append(a), 1);
  EXPECT_EQ(b.GetSize(), 102);
  // Source and target are the same array, so the number to copy has to be the size before the
  // growth: 102 becomes 204, with b[0] repeated at 102.
  b.Append(b);
  EXPECT_EQ(b.GetSize(), 204);
  EXPECT_STREQ(b[102], "b");
  a.Copy(b);
  EXPECT_EQ(a.GetSize(), 204);
  // Puts all 204 strings of b between a[0] and the rest of a. Since a is a copy of b at this
  // point, both a[0] and a[1] are \"b\".
  a.InsertAt(1, &b);
  EXPECT_EQ(a.GetSize(), 408);
  EXPECT_STREQ(a[1], "b");
  EXPECT_STREQ(a[0], "b");

  CStringArray loaded;
  LoadObject(StoreObject(a), loaded);
  ASSERT_EQ(loaded.GetSize(), 408);
  for (int i = 0; i < 408; ++i) ASSERT_TRUE(loaded[i] == a[i]) << i;
}

TEST(FrameworkCollectionTest, ArraysSerializeTheCountAndTheirValues) {
  CDWordArray dwords;
  dwords.Add(0x11223344);
  dwords.Add(5);
  // A count in one word comes first, then the values with their low byte first, so 0x11223344 is
  // stored as 44 33 22 11.
  EXPECT_EQ(StoreObject(dwords),
            (Bytes{0x02, 0x00, 0x44, 0x33, 0x22, 0x11, 0x05, 0x00, 0x00, 0x00}));
  CWordArray words;
  words.Add(0xABCD);
  EXPECT_EQ(StoreObject(words), (Bytes{0x01, 0x00, 0xCD, 0xAB}));
  CByteArray bytes;
  bytes.SetSize(70000);
  bytes[69999] = 0x42;
  Bytes stored = StoreObject(bytes);
  ASSERT_EQ(stored.size(), 6 + 70000u);
  // A count that does not fit in a word is written as 0xFFFF followed by a double word. 70000 is
  // 0x11170, which gives 70 11 01 00 and six bytes before the data.
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 6), (Bytes{0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}));
  CByteArray loaded;
  LoadObject(stored, loaded);
  EXPECT_EQ(loaded.GetSize(), 70000);
  EXPECT_EQ(loaded[69999], 0x42);

  CObArray objects;
  CFwCollectionItem item(9);
  objects.Add(&item);
  // A null element must keep its place through the archive, so the loaded array has two entries
  // and only the first needs deleting.
  objects.Add(nullptr);
  CObArray loadedObjects;
  LoadObject(StoreObject(objects), loadedObjects);
  ASSERT_EQ(loadedObjects.GetSize(), 2);
  EXPECT_EQ(static_cast<CFwCollectionItem*>(loadedObjects[0])->m_n, 9);
  EXPECT_EQ(loadedObjects[1], nullptr);
  delete loadedObjects[0];

  CPtrArray pointers;
  // Size 0 with a growth step of 64 still leaves the array empty, so the pointer added next lands
  // at index 0.
  pointers.SetSize(0, 64);
  pointers.Add(&item);
  EXPECT_EQ(pointers[0], &item);
}

}  // namespace
