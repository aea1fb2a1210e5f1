/*
 * Drives the chain of clipboard viewers with three windows whose shared handler plays the viewer's
 * part. SetClipboardViewer puts a window at the head and returns the former head, which next_
 * keeps as the window to pass messages on to. A change therefore travels from the newest viewer to
 * the oldest, but only as far as the next_ links are right. Tests change the clipboard from here
 * or from the backend, then compare the windows logged with WM_DRAWCLIPBOARD and the texts the
 * reader_ window took while handling the notice.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"

namespace {

// Includes the terminating zero in the block. The clipboard owns the block after a successful
// SetClipboardData.
HGLOBAL TextBlock(const std::string& cp932) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, cp932.size() + 1);
  std::memcpy(GlobalLock(h), cp932.c_str(), cp932.size() + 1);
  GlobalUnlock(h);
  return h;
}

std::string AnsiIn(HANDLE h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  std::string s = p ? p : "";
  GlobalUnlock(h);
  return s;
}

// Windows whose procedures behave as clipboard viewers should: each remembers the viewer
// after it and passes both chain messages on.
class ClipboardViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    for (HWND& w : windows_) w = testwin::Create(WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
    // One handler serves all three windows and tells them apart by hwnd. Looking up a window that
    // has no entry in next_ adds a null one, which means the end of the chain.
    testwin::SetHandler([this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
      if (msg == WM_DRAWCLIPBOARD) {
        // Reads before passing the notice on, so the text is taken while the notice is being
        // handled and not after the whole chain has run.
        if (hwnd == reader_) ReadText(hwnd);
        if (next_[hwnd]) SendMessageA(next_[hwnd], msg, wParam, lParam);
      } else if (msg == WM_CHANGECBCHAIN) {
        // The viewer just before the one leaving takes over its successor from lParam and stops
        // the message there; the others hand it on.
        if (reinterpret_cast<HWND>(wParam) == next_[hwnd])
          next_[hwnd] = reinterpret_cast<HWND>(lParam);
        else if (next_[hwnd])
          SendMessageA(next_[hwnd], msg, wParam, lParam);
      } else {
        return false;
      }
      *result = 0;
      return true;
    });
  }
  void TearDown() override {
    while (CloseClipboard()) {
    }
    testwin::DestroyAll();
    testwin::Reset();
  }

  // The window is told of the clipboard's contents during SetClipboardViewer, before next_ is
  // filled in. It finds no next viewer then, so on a first join that notice goes no further.
  void Join(HWND hwnd) { next_[hwnd] = SetClipboardViewer(hwnd); }
  // Passes on the successor kept by Join, which the viewer before this one needs to close the gap.
  // Joining a window any other way leaves next_ unset.
  void Leave(HWND hwnd) { ChangeClipboardChain(hwnd, next_[hwnd]); }

  void ReadText(HWND hwnd) {
    ASSERT_TRUE(OpenClipboard(hwnd));
    HANDLE h = GetClipboardData(CF_TEXT);
    read_.push_back(h ? AnsiIn(h) : "<none>");
    CloseClipboard();
  }

  void ChangeFromOutside(const std::string& utf8) {
    script::Headless().SetClipboardFromOutside(utf8);
    script::Pump();
  }

  // The viewers that were told of changes, in the order they heard.
  std::vector<HWND> Told() const {
    // Built from the message log, so a test clears the log first to leave out the notices sent on
    // joining.
    std::vector<HWND> out;
    for (const testwin::Logged& l : testwin::Log())
      if (l.msg == WM_DRAWCLIPBOARD) out.push_back(l.hwnd);
    return out;
  }

  HWND windows_[3] = {};
  // References into windows_, so tests can name a window or index it; a_ is index 0 and c_ is
  // index 2.
  HWND& a_ = windows_[0];
  HWND& b_ = windows_[1];
  HWND& c_ = windows_[2];
  std::map<HWND, HWND> next_;
  HWND reader_ = nullptr;
  std::vector<std::string> read_;
};

// No pump is run before the check: the notice has to arrive within the call that joins. A refused
// window must leave the present viewer in place.
TEST_F(ClipboardViewer, AViewerJoiningIsToldAtOnce) {
  EXPECT_EQ(SetClipboardViewer(a_), nullptr);
  EXPECT_EQ(Told(), std::vector<HWND>{a_});
  EXPECT_EQ(GetClipboardViewer(), a_);

  EXPECT_EQ(SetClipboardViewer(reinterpret_cast<HWND>(0x7FFF1234)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(GetClipboardViewer(), a_);
}

TEST_F(ClipboardViewer, AnOutsideChangeComesWithTheTextItBrought) {
  Join(a_);
  // Set after Join, so the notice sent on joining adds nothing to read_.
  reader_ = a_;
  testwin::ClearLog();
  script::Headless().SetClipboardFromOutside(script::Utf8(u8"外から来た文字"));
  // The other program has moved on before the notice is handled; the viewer still reads
  // the text the notice announced.
  script::Headless().SetClipboardText("later");
  script::Pump();
  EXPECT_EQ(Told(), std::vector<HWND>{a_});
  EXPECT_EQ(read_, std::vector<std::string>{"外から来た文字"});

  // Opened afterwards, the clipboard asks the other program again.
  ReadText(a_);
  EXPECT_EQ(read_.back(), "later");

  read_.clear();
  testwin::ClearLog();
  script::Headless().ClearClipboardFromOutside();
  script::Pump();
  EXPECT_EQ(Told(), std::vector<HWND>{a_});
  EXPECT_EQ(read_, std::vector<std::string>{"<none>"});
}

// b_ makes the change and a_ watches, so the notice does not depend on the viewer being the one
// that opened the clipboard.
TEST_F(ClipboardViewer, AChangeMadeHereIsToldOnceWhenTheClipboardCloses) {
  Join(a_);
  reader_ = a_;
  testwin::ClearLog();
  ASSERT_TRUE(OpenClipboard(b_));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(SetClipboardData(CF_TEXT, TextBlock("ここで置いた")));
  EXPECT_TRUE(Told().empty());
  ASSERT_TRUE(CloseClipboard());
  // Gives a second notice the chance to arrive, so the comparison below would show it.
  script::Pump();
  EXPECT_EQ(Told(), std::vector<HWND>{a_});
  EXPECT_EQ(read_, std::vector<std::string>{"ここで置いた"});

  // Opening and reading changes nothing.
  testwin::ClearLog();
  ReadText(b_);
  script::Pump();
  EXPECT_TRUE(Told().empty());
}

TEST_F(ClipboardViewer, EachViewerPassesTheNoticeToTheOneBeforeIt) {
  Join(a_);
  EXPECT_EQ(SetClipboardViewer(b_), a_);
  // SetClipboardViewer was called directly here, so the link is filled in by hand. Without it the
  // notice would stop at b_ and a_ would hear nothing.
  next_[b_] = a_;
  Join(c_);
  EXPECT_EQ(next_[c_], b_);
  EXPECT_EQ(GetClipboardViewer(), c_);
  testwin::ClearLog();
  ChangeFromOutside("x");
  EXPECT_EQ(Told(), (std::vector<HWND>{c_, b_, a_}));
}

TEST_F(ClipboardViewer, LeavingMendsTheChain) {
  // Numbers are indexes into windows_. Joining in the order 0, 1, 2 makes the chain 2, 1, 0, so
  // "the first" is window 2 and "the last" is window 0.
  struct Case {
    const char* name;
    int leaving;
    int head;  // afterwards
    std::vector<int> told;
  };
  const Case cases[] = {
      {"the first", 2, 1, {1, 0}},
      {"one in the middle", 1, 2, {2, 0}},
      {"the last", 0, 2, {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    next_.clear();
    for (HWND w : windows_) Join(w);
    HWND leaving = windows_[c.leaving];
    // Kept before the chain changes, as the logged messages are compared with it. It is null when
    // the last viewer leaves.
    HWND after = next_[leaving];
    testwin::ClearLog();
    EXPECT_FALSE(ChangeClipboardChain(leaving, after));  // the viewer told answers 0
    EXPECT_EQ(GetClipboardViewer(), windows_[c.head]);
    // The first viewer hears of it and passes it on until it reaches the viewer whose
    // next is the one leaving; the one leaving is never told.
    const std::vector<testwin::Logged>& log = testwin::Log();
    ASSERT_FALSE(log.empty());
    // Even when the head itself leaves, the new head is told. With window 2 gone, window 1 finds
    // that its next is 0 and not 2, and passes the message on to 0, where it ends.
    EXPECT_EQ(log.front().hwnd, windows_[c.head]);
    for (const testwin::Logged& l : log) {
      EXPECT_EQ(l.msg, static_cast<UINT>(WM_CHANGECBCHAIN));
      EXPECT_NE(l.hwnd, leaving);
      EXPECT_EQ(reinterpret_cast<HWND>(l.wParam), leaving);
      EXPECT_EQ(reinterpret_cast<HWND>(l.lParam), after);
    }

    testwin::ClearLog();
    ChangeFromOutside(c.name);
    std::vector<HWND> want;
    for (int i : c.told) want.push_back(windows_[i]);
    EXPECT_EQ(Told(), want);

    // Empty the chain for the next case.
    for (HWND w = GetClipboardViewer(); w; w = GetClipboardViewer()) Leave(w);
  }
}

TEST_F(ClipboardViewer, TheLastViewerLeavingEmptiesTheChain) {
  Join(a_);
  testwin::ClearLog();
  EXPECT_TRUE(ChangeClipboardChain(a_, nullptr));  // nobody left to answer
  EXPECT_TRUE(testwin::Log().empty());
  EXPECT_EQ(GetClipboardViewer(), nullptr);
  ChangeFromOutside("nobody hears");
  EXPECT_TRUE(Told().empty());
  // A null answer shows that no earlier viewer is left in the chain, a_ included.
  EXPECT_EQ(SetClipboardViewer(b_), nullptr);
  EXPECT_FALSE(ChangeClipboardChain(nullptr, nullptr));
}

// a_ is still a window, but only b_ knew of it. When b_ is destroyed the head becomes null, so a_
// hears of no change and c_ joins with nothing behind it.
TEST_F(ClipboardViewer, AFirstViewerDestroyedWithoutLeavingBreaksTheChain) {
  Join(a_);
  Join(b_);
  ASSERT_TRUE(DestroyWindow(b_));
  EXPECT_EQ(GetClipboardViewer(), nullptr);
  testwin::ClearLog();
  ChangeFromOutside("broken");
  EXPECT_TRUE(Told().empty());
  EXPECT_EQ(SetClipboardViewer(c_), nullptr);
  EXPECT_EQ(GetClipboardViewer(), c_);
}

}  // namespace
