// Drawing into a window from a thread other than the window's own.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Script.h"
#include "TestWindow.h"

namespace {

const gfx::Pixel kParent = 0xFFFFFF;  // the test windows' class background
const COLORREF kWorker = RGB(0, 0, 255);

class UserPaintThread : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Pump();
    // Nothing left over wakes the next wait.
    script::Headless().Wait(0, "the test's setup");
  }
  void TearDown() override {
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
  }
};

// One frame of the other thread: its window filled with its own brush, a while after
// the DC was taken.
void DrawFrame(HWND hwnd, HBRUSH brush) {
  HDC dc = GetDC(hwnd);
  ASSERT_NE(dc, nullptr);
  std::this_thread::sleep_for(std::chrono::microseconds(200));
  RECT r;
  GetClientRect(hwnd, &r);
  FillRect(dc, &r, brush);
  SetBkMode(dc, TRANSPARENT);
  DrawTextA(dc, "ab", -1, &r, DT_SINGLELINE | DT_VCENTER);
  ReleaseDC(hwnd, dc);
}

TEST_F(UserPaintThread, WhatAnotherThreadDrawsReachesTheScreenWithoutAMessage) {
  HWND top = testwin::Create(WS_POPUP | WS_VISIBLE, 100, 100, 200, 120);
  HWND child = testwin::Create(WS_CHILD | WS_VISIBLE, 20, 30, 60, 40, top, 1);
  script::Pump();
  testwin::ClearLog();
  std::thread worker([child] {
    HBRUSH blue = CreateSolidBrush(kWorker);
    HDC dc = GetDC(child);
    RECT r{0, 0, 60, 40};
    FillRect(dc, &r, blue);
    ReleaseDC(child, dc);
    DeleteObject(blue);
  });
  // The window's thread waits with nothing to do: the other thread's ReleaseDC wakes it
  // (else the wait on the empty script fails), and its next look at the queue finds no
  // message but puts the pixels on the screen.
  EXPECT_NO_THROW(WaitMessage());
  worker.join();
  MSG m;
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_TRUE(testwin::Log().empty());
  gfx::Surface screen = script::Headless().ComposeScreen();
  EXPECT_EQ(screen.At(100 + 20, 100 + 30), gfx::PixelFromColorref(kWorker));
  EXPECT_EQ(screen.At(100 + 79, 100 + 69), gfx::PixelFromColorref(kWorker));
  EXPECT_EQ(screen.At(100 + 80, 100 + 30), kParent);
  EXPECT_EQ(screen.At(100 + 19, 100 + 30), kParent);
}

// The window's thread moves and sizes the windows and draws over the child while the
// other thread draws frame after frame into it: every frame lands where the child was
// when the frame began, so once all is painted again nothing of the other thread's
// lies outside the child.
TEST_F(UserPaintThread, FramesOfAnotherThreadNeverLandOutsideTheirWindow) {
  HWND top = testwin::Create(WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
  HWND child = testwin::Create(WS_CHILD | WS_VISIBLE, 10, 10, 50, 30, top, 1);
  script::Pump();
  std::atomic<bool> moving{true};
  std::atomic<int> frames{0};
  std::thread worker([&] {
    HBRUSH blue = CreateSolidBrush(kWorker);
    while (moving.load()) {
      DrawFrame(child, blue);
      ++frames;
      // A pause between frames, as a slide has.
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    DrawFrame(child, blue);
    DeleteObject(blue);
  });
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  for (int i = 0; i < 300 || frames.load() < 50; ++i) {
    int x = 10 + (i * 7) % 200, y = 10 + (i * 3) % 120;
    SetWindowPos(child, nullptr, x, y, 40 + i % 20, 20 + i % 15, SWP_NOZORDER | SWP_NOACTIVATE);
    if (i % 10 == 0)
      SetWindowPos(top, nullptr, 0, 0, 300 + i % 40, 200 + i % 30, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    // The parent draws everywhere, under the child too.
    HDC dc = GetDC(top);
    RECT all;
    GetClientRect(top, &all);
    FillRect(dc, &all, white);
    ReleaseDC(top, dc);
    script::Pump();
  }
  DeleteObject(white);
  moving = false;
  worker.join();
  script::Pump();

  RECT child_rect;
  GetWindowRect(child, &child_rect);
  gfx::Surface screen = script::Headless().ComposeScreen();
  RECT topRect;
  GetWindowRect(top, &topRect);
  int outside = 0, inside = 0;
  for (int y = topRect.top; y < topRect.bottom; ++y)
    for (int x = topRect.left; x < topRect.right; ++x) {
      bool in = x >= child_rect.left && x < child_rect.right && y >= child_rect.top && y < child_rect.bottom;
      if (screen.At(x, y) != gfx::PixelFromColorref(kWorker)) continue;
      ++(in ? inside : outside);
    }
  EXPECT_EQ(outside, 0);
  // The last frame fills the child but for the text.
  EXPECT_GT(inside, (child_rect.right - child_rect.left) * (child_rect.bottom - child_rect.top) / 2);
}

}  // namespace
