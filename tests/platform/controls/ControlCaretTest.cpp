/*
 * Checks a caret by reading window pixels: the fixture samples the blank window once in SetUp, and
 * Drawn() takes a pixel as part of the caret when it differs from that sample. Wait() moves the
 * test clock on and pumps, which is what makes the caret blink.
 */
#include <gtest/gtest.h>

#include "Script.h"
#include "TestWindow.h"

namespace {

class ControlCaret : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    window_ = testwin::Create(WS_POPUP | WS_VISIBLE, 10, 10, 100, 60);
    script::Pump();
    white_ = Pixel(50, 50);
  }
  void TearDown() override {
    DestroyCaret();
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
  }
  COLORREF Pixel(int x, int y) {
    HDC dc = GetDC(window_);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window_, dc);
    return c;
  }
  bool Drawn(int x, int y) { return Pixel(x, y) != white_; }
  void Wait(DWORD ms) {
    script::Advance(ms);
    script::Pump();
  }
  HWND window_ = nullptr;
  COLORREF white_ = 0;
};

TEST_F(ControlCaret, ACaretShowsWhenEveryHideIsMatchedAndBlinks) {
  ASSERT_TRUE(CreateCaret(window_, nullptr, 2, 12));
  ASSERT_TRUE(SetCaretPos(20, 10));
  EXPECT_FALSE(Drawn(20, 10));  // it starts hidden
  ASSERT_TRUE(ShowCaret(window_));
  EXPECT_TRUE(Drawn(20, 10));
  // A 2 by 12 caret at (20, 10) covers x 20 to 21 and y 10 to 21, so (21, 21) is its last pixel.
  EXPECT_TRUE(Drawn(21, 21));
  EXPECT_FALSE(Drawn(22, 10));
  EXPECT_FALSE(Drawn(20, 22));
  Wait(GetCaretBlinkTime());
  EXPECT_FALSE(Drawn(20, 10));
  Wait(GetCaretBlinkTime());
  EXPECT_TRUE(Drawn(20, 10));

  HideCaret(window_);
  // Hides add up, so these two need two ShowCaret calls to undo. With null the call acts on
  // whichever window of the thread owns the caret.
  HideCaret(nullptr);
  EXPECT_FALSE(Drawn(20, 10));
  ShowCaret(window_);
  Wait(GetCaretBlinkTime() * 2);
  EXPECT_FALSE(Drawn(20, 10));  // still hidden once
  ShowCaret(window_);
  EXPECT_TRUE(Drawn(20, 10));

  SetCaretPos(60, 30);
  EXPECT_FALSE(Drawn(20, 10));
  EXPECT_TRUE(Drawn(60, 30));
  POINT p;
  ASSERT_TRUE(GetCaretPos(&p));
  EXPECT_EQ(p.x, 60);
  EXPECT_EQ(p.y, 30);
  ASSERT_TRUE(DestroyCaret());
  EXPECT_FALSE(Drawn(60, 30));
  EXPECT_FALSE(GetCaretPos(&p));
  EXPECT_FALSE(DestroyCaret());
}

TEST_F(ControlCaret, OnlyTheOwnerShowsAndHidesIt) {
  HWND other = testwin::Create(WS_POPUP | WS_VISIBLE, 200, 10, 100, 60);
  EXPECT_FALSE(CreateCaret(reinterpret_cast<HWND>(0x7FFF1234), nullptr, 1, 10));
  // No caret exists yet, as the create above failed.
  EXPECT_FALSE(ShowCaret(window_));
  ASSERT_TRUE(CreateCaret(window_, nullptr, 0, 0));
  EXPECT_FALSE(ShowCaret(other));
  EXPECT_FALSE(HideCaret(other));
  EXPECT_TRUE(ShowCaret(nullptr));
  EXPECT_TRUE(Drawn(0, 0));
  EXPECT_FALSE(Drawn(GetSystemMetrics(SM_CXBORDER), 0));  // a zero width is a border's width
  // A new caret replaces the old one, which leaves the window as it was.
  ASSERT_TRUE(CreateCaret(other, nullptr, 3, 3));
  EXPECT_FALSE(Drawn(0, 0));
}

}  // namespace
