#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "controls/ListItems.h"
#include "controls/listboxapi.h"
#include "framework/ListBox.h"

namespace {

std::string TextOf(HWND lb, int i) {
  LRESULT n = SendMessageA(lb, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
  if (n < 0) return "<err>";
  std::string s(static_cast<size_t>(n) + 1, '\0');
  SendMessageA(lb, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<size_t>(n));
  return s;
}

class ListBoxSharedText : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    parent = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500, 400);
    list.Attach(CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 200, 100, parent,
                                nullptr, nullptr, nullptr));
  }
  void TearDown() override {
    list.Detach();
    testwin::DestroyAll();
    testwin::Reset();
  }
  HWND parent = nullptr;
  CListBox list;
};

}  // namespace

// The list box holds the string's own block: one text, however many show it, and a
// change of the string afterwards is a copy of its own that the list does not see.
TEST_F(ListBoxSharedText, ItemsHoldTheStringsBlockInsteadOfACopy) {
  CString text("a text kept once");
  base::StringBlock* block = text.GetBlock();
  EXPECT_EQ(list.AddSharedString(text), 0);
  EXPECT_EQ(list.InsertSharedString(0, text), 0);
  EXPECT_EQ(base::StringBlockHolders(block), 3);
  text += " and changed";
  EXPECT_EQ(TextOf(list.m_hWnd, 0), "a text kept once");
  EXPECT_EQ(TextOf(list.m_hWnd, 1), "a text kept once");
  EXPECT_EQ(base::StringBlockHolders(block), 2);
  list.DeleteString(0);
  EXPECT_EQ(base::StringBlockHolders(block), 1);
  ASSERT_TRUE(base::ShareStringBlock(block));
  CString kept = CString::AdoptBlock(block);
  list.ResetContent();
  EXPECT_EQ(base::StringBlockHolders(block), 1);
  EXPECT_EQ(kept, "a text kept once");
}

// Many at once, in order, over more than one message's worth.
TEST_F(ListBoxSharedText, ManyStringsGoInOrderInFewMessages) {
  std::vector<CString> texts;
  for (int i = 0; i < 600; ++i) texts.emplace_back(("line " + std::to_string(i)).c_str());
  std::vector<const CString*> pointers;
  for (const CString& text : texts) pointers.push_back(&text);
  list.AddString("first");
  EXPECT_EQ(list.AddSharedStrings(pointers.data(), 600), 600);
  ASSERT_EQ(list.GetCount(), 601);
  for (int i = 0; i < 600; ++i) {
    ASSERT_EQ(TextOf(list.m_hWnd, i + 1), "line " + std::to_string(i));
    ASSERT_EQ(base::StringBlockHolders(texts[static_cast<size_t>(i)].GetBlock()), 2);
  }
}

// What cannot be shared is copied, and the list box's text still ends at the first
// zero byte, as a text given by LB_ADDSTRING does.
TEST_F(ListBoxSharedText, LockedStringsAndZeroBytesAreCopied) {
  CString locked("locked");
  locked.LockBuffer();
  CString zero("before", 6);
  zero += CString('\0') + "after";
  ASSERT_EQ(zero.GetLength(), 12);
  CString empty;
  list.AddSharedString(locked);
  list.AddSharedString(zero);
  list.AddSharedString(empty);
  EXPECT_EQ(base::StringBlockHolders(locked.GetBlock()), -1);
  EXPECT_EQ(base::StringBlockHolders(zero.GetBlock()), 1);
  locked.SetAt(0, 'L');
  EXPECT_EQ(TextOf(list.m_hWnd, 0), "locked");
  EXPECT_EQ(TextOf(list.m_hWnd, 1), "before");
  EXPECT_EQ(TextOf(list.m_hWnd, 2), "");
  EXPECT_EQ(list.GetCount(), 3);
  locked.UnlockBuffer();
}

TEST_F(ListBoxSharedText, SharedStringsFollowTheListsRules) {
  HWND sorted = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | LBS_SORT, 0, 0, 100, 100, parent, nullptr, nullptr,
                                nullptr);
  for (const char* s : {"pear", "Apple", "fig"}) {
    CString text(s);
    SendMessageA(sorted, LB_ADDSHAREDSTRING, 0, reinterpret_cast<LPARAM>(text.GetBlock()));
  }
  EXPECT_EQ(TextOf(sorted, 0), "Apple");
  EXPECT_EQ(TextOf(sorted, 1), "fig");
  EXPECT_EQ(TextOf(sorted, 2), "pear");
  CString text("x");
  EXPECT_EQ(list.InsertSharedString(5, text), LB_ERR);
  HWND owner = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | LBS_OWNERDRAWFIXED, 0, 0, 100, 100, parent, nullptr,
                               nullptr, nullptr);
  EXPECT_EQ(SendMessageA(owner, LB_ADDSHAREDSTRING, 0, reinterpret_cast<LPARAM>(text.GetBlock())), LB_ERR);
  EXPECT_EQ(base::StringBlockHolders(text.GetBlock()), 1);
}

// Room laid out ahead holds the items added after it, and items already there keep
// their texts and data.
TEST_F(ListBoxSharedText, InitStorageMakesRoomAhead) {
  list.AddString("first");
  list.SetItemData(0, 42);
  int nRoom = list.InitStorage(1000, 1000 * 16);
  EXPECT_GE(nRoom, 1001);
  for (int i = 0; i < 1000; ++i) list.AddString(std::to_string(i).c_str());
  EXPECT_EQ(list.GetCount(), 1001);
  EXPECT_EQ(TextOf(list.m_hWnd, 0), "first");
  EXPECT_EQ(list.GetItemData(0), 42u);
  EXPECT_EQ(list.GetItemData(1000), 0u);
  EXPECT_EQ(TextOf(list.m_hWnd, 1000), "999");
}

// The store against a plain vector, through inserts and erases at the front, the back
// and in between, as a history makes them, and data set on some items only.
TEST(ListItems, KeepOrderAndDataThroughEveryKindOfChange) {
  controls::ListItems items;
  std::vector<std::pair<std::string, ULONG_PTR>> model;
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8); };
  for (int step = 0; step < 10000; ++step) {
    uint32_t r = next();
    int n = items.Count();
    if (n > 0 && r % 5 == 0) {
      int at = static_cast<int>(next() % static_cast<uint32_t>(n));
      items.Erase(at);
      model.erase(model.begin() + at);
    } else if (n > 0 && r % 7 == 0) {
      int at = static_cast<int>(next() % static_cast<uint32_t>(n));
      ULONG_PTR data = next();
      ASSERT_TRUE(items.SetData(at, data));
      model[static_cast<size_t>(at)].second = data;
    } else {
      // Mostly at the top, as captures come; else at the end or anywhere.
      int at = r % 3 == 0 ? 0 : r % 3 == 1 ? n : static_cast<int>(next() % static_cast<uint32_t>(n + 1));
      std::string text = "item " + std::to_string(step);
      ASSERT_TRUE(items.Insert(at, base::CopyStringBlock(text.data(), static_cast<int>(text.size())), 0));
      model.insert(model.begin() + at, {text, 0});
    }
    if (step % 1000 == 0 && step > 0) items.Reserve(static_cast<size_t>(step % 3000));
  }
  ASSERT_EQ(items.Count(), static_cast<int>(model.size()));
  for (int i = 0; i < items.Count(); ++i) {
    ASSERT_EQ(items.Text(i), model[static_cast<size_t>(i)].first) << i;
    ASSERT_EQ(items.Data(i), model[static_cast<size_t>(i)].second) << i;
  }
}

// A new order of all items at once: each keeps its block and its data, nothing stays
// selected and the top goes back to the first item; an order that is not one of the
// items changes nothing.
TEST_F(ListBoxSharedText, ItemsTakeANewOrderWithTheirBlocksAndData) {
  std::vector<CString> texts;
  for (int i = 0; i < 30; ++i) texts.emplace_back(("item " + std::to_string(i)).c_str());
  for (const CString& text : texts) list.AddSharedString(text);
  list.SetItemData(3, 33);
  list.SetCurSel(20);
  list.SetTopIndex(15);
  std::vector<int> order;
  for (int i = 29; i >= 0; --i) order.push_back(i);
  struct Bad {
    const char* what;
    std::vector<int> order;
  };
  std::vector<int> twice = order, outside = order, shorter(order.begin() + 1, order.end());
  twice[0] = twice[1];
  outside[0] = 30;
  for (const Bad& bad : {Bad{"an item twice", twice}, Bad{"no such item", outside}, Bad{"too few", shorter}}) {
    EXPECT_EQ(list.SetItemOrder(bad.order.data(), static_cast<int>(bad.order.size())), LB_ERR) << bad.what;
    EXPECT_EQ(TextOf(list.m_hWnd, 0), "item 0") << bad.what;
    EXPECT_EQ(list.GetCurSel(), 20) << bad.what;
  }
  EXPECT_EQ(list.SetItemOrder(order.data(), 30), LB_OKAY);
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(TextOf(list.m_hWnd, i), "item " + std::to_string(29 - i));
    ASSERT_EQ(base::StringBlockHolders(texts[static_cast<size_t>(29 - i)].GetBlock()), 2);
  }
  EXPECT_EQ(list.GetItemData(26), 33u);
  EXPECT_EQ(list.GetItemData(3), 0u);
  EXPECT_EQ(list.GetCurSel(), LB_ERR);
  EXPECT_EQ(list.GetTopIndex(), 0);
}
