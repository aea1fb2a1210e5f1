/*
 * Drives the modal loop that moves and sizes a window with the mouse, and checks the final
 * rectangle, the messages sent and the release of the capture. Input is scripted first and played
 * by script::Pump, because the loop does not return until a button release or Escape ends it.
 * Expected positions are offsets from the rectangle that the fixture reads after the window has
 * settled.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Script.h"
#include "TestWindow.h"

class UserMoveSize : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    w = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    script::Pump();
    GetWindowRect(w, &start);
    // With a frame of 4 this lies 12 pixels below the top edge, inside the caption that spans 4 to
    // 23.
    caption = POINT{start.left + 100, start.top + GetSystemMetrics(SM_CYFRAME) + 8};
  }
  void TearDown() override {
    BOOL full = TRUE;
    SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, full, nullptr, 0);
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
    // Moves past the default double-click time of 500 ms, so the next test's first press is not
    // paired with the last one here.
    script::Headless().AdvanceClock(2000);
  }
  HWND w = nullptr;
  RECT start{};
  POINT caption{};
};

TEST_F(UserMoveSize, DraggingTheCaptionMovesTheWindow) {
  script::MouseDown(caption.x, caption.y);
  script::MouseMove(caption.x + 20, caption.y + 10);
  script::MouseMove(caption.x + 50, caption.y + 30);
  script::MouseUp(caption.x + 50, caption.y + 30);
  script::Pump();
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, start.left + 50);
  EXPECT_EQ(r.top, start.top + 30);
  EXPECT_EQ(r.right - r.left, start.right - start.left);
  EXPECT_TRUE(testwin::InOrder(testwin::MessagesOf(w), {WM_ENTERSIZEMOVE, WM_MOVING, WM_EXITSIZEMOVE}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(UserMoveSize, EscapePutsTheWindowBack) {
  script::MouseDown(caption.x, caption.y);
  script::MouseMove(caption.x + 60, caption.y + 40);
  // No button release follows: Escape alone must end the loop, restore the rectangle and free the
  // capture.
  script::Key(VK_ESCAPE);
  script::Pump();
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_TRUE(EqualRect(&r, &start));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(UserMoveSize, AnOutlineDragMovesOnlyAtTheEndAndLeavesTheDesktopClean) {
  SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, FALSE, nullptr, 0);
  RECT during{};
  script::MouseDown(caption.x, caption.y);
  script::MouseMove(caption.x + 40, caption.y + 20);
  // Queued between the move and the release, so it reads the rectangle while the drag is still
  // going on.
  script::Headless().ScriptRun([&] { GetWindowRect(w, &during); });
  script::MouseUp(caption.x + 40, caption.y + 20);
  script::Pump();
  EXPECT_TRUE(EqualRect(&during, &start));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, start.left + 40);
  const gfx::Surface& overlay = script::Headless().DesktopOverlay();
  // Any nonzero overlay pixel is a piece of the outline that was not erased.
  bool clean = true;
  for (int y = 0; y < overlay.Height() && clean; ++y)
    for (int x = 0; x < overlay.Width(); ++x)
      if (overlay.Row(y)[x]) {
        clean = false;
        break;
      }
  EXPECT_TRUE(clean);
}

TEST_F(UserMoveSize, SizingFromTheCornerKeepsTheMinimumTrackSize) {
  // Right and bottom are exclusive, so the last pixel of the frame is one less.
  POINT corner{start.right - 1, start.bottom - 1};
  script::MouseDown(corner.x, corner.y);
  script::MouseMove(corner.x + 30, corner.y + 20);
  script::MouseUp(corner.x + 30, corner.y + 20);
  // The first drag moved the corner by 30,20; this grabs one pixel inside its new place. The next
  // move would make the size negative, so the minimum has to hold it.
  script::MouseDown(corner.x + 29, corner.y + 19);
  script::MouseMove(corner.x - 1000, corner.y - 1000);
  script::MouseUp(corner.x - 1000, corner.y - 1000);
  script::Pump();
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, start.left);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK));
  EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYMINTRACK));
  EXPECT_GE(testwin::Count(w, WM_SIZING), 2);
}

static int g_moveFilterCalls;
static bool g_swallowEscape;
static LRESULT CALLBACK Filter(int code, WPARAM, LPARAM lParam) {
  MSG* m = reinterpret_cast<MSG*>(lParam);
  if (code == MSGF_MOVE) ++g_moveFilterCalls;
  // A nonzero result tells the loop that the message is used up, so it never sees the key.
  if (g_swallowEscape && m->message == WM_KEYDOWN && m->wParam == VK_ESCAPE) return TRUE;
  return 0;
}

TEST_F(UserMoveSize, TheMessageFilterSeesTheLoopAndMaySwallowKeys) {
  g_moveFilterCalls = 0;
  g_swallowEscape = true;
  HHOOK hook = SetWindowsHookExA(WH_MSGFILTER, Filter, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(hook);
  script::MouseDown(caption.x, caption.y);
  script::MouseMove(caption.x + 25, caption.y + 5);
  script::Key(VK_ESCAPE);  // swallowed: the move goes on
  script::MouseUp(caption.x + 25, caption.y + 5);
  script::Pump();
  UnhookWindowsHookEx(hook);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, start.left + 25);
  EXPECT_GE(g_moveFilterCalls, 4);
}
