/*
 * Checks the memory block behind WM_DROPFILES and the way it reaches a window. Some tests build a
 * block, with BuildDrop or by hand, and read it back through DragQueryFileA and DragQueryPoint;
 * the others let DeliverDroppedFiles pick a window and post the message. Whoever takes a message
 * or builds a block owns it and has to call DragFinish once.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "shell/DroppedFiles.h"
#include "shell/shellapi.h"

namespace {

class ShellDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
  }
  void TearDown() override {
    MSG m;
    while (PeekMessageA(&m, nullptr, WM_DROPFILES, WM_DROPFILES, PM_REMOVE)) DragFinish(reinterpret_cast<HDROP>(m.wParam));
    // A handler may hold the test's locals, gone by now.
    testwin::SetHandler(nullptr);
    testwin::DestroyAll();
    testwin::Reset();
  }
  // The WM_DROPFILES messages posted, taken off the queue.
  static std::vector<MSG> TakeDrops() {
    std::vector<MSG> out;
    MSG m;
    while (PeekMessageA(&m, nullptr, WM_DROPFILES, WM_DROPFILES, PM_REMOVE)) out.push_back(m);
    return out;
  }
};

TEST_F(ShellDrop, TheBlockHasTheDocumentedLayout) {
  HDROP drop = shell::BuildDrop({"C:\\a.txt", "メモ.txt"}, POINT{7, -3}, true);
  ASSERT_NE(drop, nullptr);
  const char* base = static_cast<const char*>(GlobalLock(drop));
  // The header is copied out so its fields can be checked after the names behind it are located.
  DROPFILES df;
  std::memcpy(&df, base, sizeof df);
  EXPECT_EQ(sizeof(DROPFILES), 20u);
  EXPECT_EQ(df.pFiles, 20u);
  EXPECT_EQ(df.pt.x, 7);
  EXPECT_EQ(df.pt.y, -3);
  EXPECT_TRUE(df.fNC);
  EXPECT_FALSE(df.fWide);
  std::string names(base + df.pFiles, GlobalSize(drop) - df.pFiles);
  // Each name takes 9 bytes with its NUL, since メモ is four bytes in the ANSI code page, and one
  // more NUL ends the list. The literal holds NULs, so its length is given outright.
  EXPECT_EQ(names, std::string("C:\\a.txt\0メモ.txt\0\0", 9 + 9 + 1));
  GlobalUnlock(drop);
  POINT pt{};
  // The point is filled in even when the result is FALSE; the result only says whether it lies in
  // the client area.
  EXPECT_FALSE(DragQueryPoint(drop, &pt));  // the non-client area
  EXPECT_EQ(pt.x, 7);
  DragFinish(drop);

  // An empty list still gives a valid block, with a count of zero.
  HDROP none = shell::BuildDrop({}, POINT{1, 2}, false);
  EXPECT_EQ(DragQueryFileA(none, 0xFFFFFFFF, nullptr, 0), 0u);
  EXPECT_TRUE(DragQueryPoint(none, &pt));
  DragFinish(none);
}

TEST_F(ShellDrop, DragQueryFileCountsMeasuresAndCopiesWithTruncation) {
  HDROP drop = shell::BuildDrop({"/tmp/one", "/tmp/二つ目", ""}, POINT{0, 0}, false);
  // An empty name ends the list: only two files.
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
  // Without a buffer the result is the length in bytes, excluding the terminator.
  EXPECT_EQ(DragQueryFileA(drop, 0, nullptr, 0), 8u);
  EXPECT_EQ(DragQueryFileA(drop, 1, nullptr, 0), 11u);  // three double-byte characters
  EXPECT_EQ(DragQueryFileA(drop, 2, nullptr, 0), 0u);

  char buf[40];  // room to see a write past the size given
  // The size includes the terminator, so size 9 takes all 8 bytes of "/tmp/one" and size 8 only 7.
  // For the second name, size 7 leaves room for 6 bytes: 5 of "/tmp/" and half a character, which
  // is dropped, so 5 are copied.
  struct Case {
    UINT file, size, copied;
    std::string text;
  } cases[] = {
      {0, 32, 8, "/tmp/one"},
      {0, 9, 8, "/tmp/one"},
      {0, 8, 7, "/tmp/on"},
      {0, 1, 0, ""},
      {1, 32, 11, "/tmp/二つ目"},
      {1, 8, 7, "/tmp/二"},  // the next character would need two more bytes
      {1, 7, 5, "/tmp/"},    // half a character is left out
  };
  for (const Case& c : cases) {
    // The filler makes a stray write visible: buf[size] must still be 'x'. The largest size tried
    // is 32, so that index stays inside the 40 bytes.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(DragQueryFileA(drop, c.file, buf, c.size), c.copied) << c.file << "/" << c.size;
    EXPECT_EQ(std::string(buf), c.text) << c.file << "/" << c.size;
    EXPECT_EQ(buf[c.size], 'x') << "wrote past the buffer";
  }
  EXPECT_EQ(DragQueryFileA(drop, 5, buf, sizeof buf), 0u);
  EXPECT_EQ(DragQueryFileA(nullptr, 0xFFFFFFFF, nullptr, 0), 0u);
  DragFinish(drop);
}

TEST_F(ShellDrop, WideNamesFromAnotherProgramReadAsAnsi) {
  // The literal's own terminator follows the written \0, and the two together end the list.
  const char16_t names[] = u"/x/\u30E1\u30E2\0/y\0";
  SIZE_T size = sizeof(DROPFILES) + sizeof names;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  char* p = static_cast<char*>(GlobalLock(h));
  // The last field, fWide, marks the names as UTF-16.
  DROPFILES df{sizeof(DROPFILES), POINT{3, 4}, FALSE, TRUE};
  std::memcpy(p, &df, sizeof df);
  std::memcpy(p + sizeof df, names, sizeof names);
  GlobalUnlock(h);
  HDROP drop = static_cast<HDROP>(h);
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
  char buf[32];
  // Five UTF-16 units read as 7 ANSI bytes: 3 for "/x/" and 2 for each of the two characters.
  EXPECT_EQ(DragQueryFileA(drop, 0, buf, sizeof buf), 7u);
  EXPECT_STREQ(buf, "/x/メモ");
  EXPECT_EQ(DragQueryFileA(drop, 1, buf, sizeof buf), 2u);
  EXPECT_STREQ(buf, "/y");
  DragFinish(drop);
}

TEST_F(ShellDrop, DroppedFilesReachTheNearestWindowThatAcceptsThem) {
  HWND top = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  HWND child = testwin::Create(WS_CHILD | WS_VISIBLE, 20, 30, 100, 80, top, 1);
  HWND inner = testwin::Create(WS_CHILD | WS_VISIBLE, 5, 6, 50, 40, child, 2);
  script::Pump();
  // Clears the queue so that the counts below concern only this test's deliveries.
  TakeDrops();

  // With no accepting window in the chain nothing is posted, and the call says so.
  EXPECT_FALSE(shell::DeliverDroppedFiles(inner, {"/a"}, POINT{1, 1}));
  EXPECT_TRUE(TakeDrops().empty());

  DragAcceptFiles(top, TRUE);
  // Acceptance is kept as an extended style bit, which DragAcceptFiles sets and clears.
  EXPECT_TRUE(GetWindowLongPtrA(top, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  ASSERT_TRUE(shell::DeliverDroppedFiles(inner, {"/a", "/b c"}, POINT{1, 2}));
  std::vector<MSG> drops = TakeDrops();
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].hwnd, top);
  HDROP drop = reinterpret_cast<HDROP>(drops[0].wParam);
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
  char buf[16];
  DragQueryFileA(drop, 1, buf, sizeof buf);
  EXPECT_STREQ(buf, "/b c");
  POINT pt;
  EXPECT_TRUE(DragQueryPoint(drop, &pt));
  EXPECT_EQ(pt.x, 20 + 5 + 1);  // in the accepting window's client coordinates
  EXPECT_EQ(pt.y, 30 + 6 + 2);
  DragFinish(drop);

  // The nearest one wins; a point outside its client area is flagged.
  DragAcceptFiles(child, TRUE);
  ASSERT_TRUE(shell::DeliverDroppedFiles(inner, {"/a"}, POINT{-10, 1}));
  drops = TakeDrops();
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].hwnd, child);
  EXPECT_FALSE(DragQueryPoint(reinterpret_cast<HDROP>(drops[0].wParam), &pt));
  // -10 in inner is -10 + 5 = -5 in child, to the left of its client area.
  EXPECT_EQ(pt.x, -5);
  DragFinish(reinterpret_cast<HDROP>(drops[0].wParam));

  // Taken back, and a top-level window's owner is no ancestor.
  DragAcceptFiles(child, FALSE);
  DragAcceptFiles(top, FALSE);
  EXPECT_FALSE(GetWindowLongPtrA(top, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  // For a WS_POPUP window the parent argument names an owner, so the search from owned must not
  // climb to top, though top accepts files.
  HWND owned = CreateWindowExA(0, testwin::ClassName(), "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, top, nullptr,
                               nullptr, nullptr);
  DragAcceptFiles(top, TRUE);
  EXPECT_FALSE(shell::DeliverDroppedFiles(owned, {"/a"}, POINT{1, 1}));
  EXPECT_FALSE(shell::DeliverDroppedFiles(nullptr, {"/a"}, POINT{1, 1}));
  EXPECT_TRUE(TakeDrops().empty());
}

TEST_F(ShellDrop, TheWindowProcedureGetsWmDropFilesWithTheBlock) {
  // The style given at creation is enough; DragAcceptFiles is not called here.
  HWND w = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, 0, WS_EX_ACCEPTFILES);
  std::vector<std::string> got;
  // The handler captures got and w by reference, so it must not outlive this test body's last
  // pump; TearDown removes it.
  testwin::SetHandler([&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
    if (hwnd != w || msg != WM_DROPFILES) return false;
    HDROP drop = reinterpret_cast<HDROP>(wParam);
    UINT n = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < n; ++i) {
      // The first call measures and the second copies. The size passed is one more than the
      // length, so the terminator lands on the string's own.
      std::string name(DragQueryFileA(drop, i, nullptr, 0), '\0');
      DragQueryFileA(drop, i, name.data(), static_cast<UINT>(name.size() + 1));
      got.push_back(name);
    }
    // The handler is the receiver, so freeing the block falls to it.
    DragFinish(drop);
    *result = 0;
    return true;
  });
  ASSERT_TRUE(shell::DeliverDroppedFiles(w, {"/home/u/写真.png", "/tmp/x"}, POINT{10, 10}));
  // Delivery only posts the message, so got stays empty until the queue is pumped.
  script::Pump();
  EXPECT_EQ(got, (std::vector<std::string>{"/home/u/写真.png", "/tmp/x"}));
}

}  // namespace
