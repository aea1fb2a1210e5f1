#include <gtest/gtest.h>

#include "Script.h"
#include "TestWindow.h"

class UserPaint : public ::testing::Test {
 protected:
  void SetUp() override { testwin::Reset(); }
  void TearDown() override {
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
  }
  // What the screen shows at a point, after everything queued was painted.
  static gfx::Pixel ScreenAt(int x, int y) {
    script::Pump();
    return script::Headless().ComposeScreen().At(x, y);
  }
};

TEST_F(UserPaint, ClipChildrenKeepsAParentsDrawingOffItsChildren) {
  for (DWORD clip : {static_cast<DWORD>(WS_CLIPCHILDREN), static_cast<DWORD>(0)}) {
    HWND parent = testwin::Create(WS_POPUP | WS_VISIBLE | clip, 100, 100, 200, 200);
    HWND child = testwin::Create(WS_CHILD | WS_VISIBLE, 50, 50, 40, 40, parent, 1);
    script::Pump();
    HDC dc = GetDC(parent);
    RECT all{0, 0, 200, 200};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, red);
    ReleaseDC(parent, dc);
    DeleteObject(red);
    EXPECT_EQ(ScreenAt(100 + 10, 100 + 10), 0xFF0000u);
    // The child keeps its white background only when the parent clips it out.
    EXPECT_EQ(ScreenAt(100 + 60, 100 + 60), clip ? 0xFFFFFFu : 0xFF0000u) << clip;
    DestroyWindow(child);
    DestroyWindow(parent);
  }
}

TEST_F(UserPaint, SiblingsClipEachOtherOnlyWithClipSiblings) {
  HWND parent = testwin::Create(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
  HWND top = testwin::Create(WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, parent, 1);
  HWND below = testwin::Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 50, 50, 100, 100, parent, 2);
  script::Pump();
  HDC dc = GetDC(below);
  RECT all{0, 0, 100, 100};
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(dc, &all, blue);
  ReleaseDC(below, dc);
  DeleteObject(blue);
  EXPECT_EQ(ScreenAt(60, 60), 0xFFFFFFu);   // under the sibling above it
  EXPECT_EQ(ScreenAt(140, 140), 0x0000FFu);  // its own uncovered part
  (void)top;
}

TEST_F(UserPaint, EraseUsesTheClassBrushAndTheFrameIsDrawn) {
  HWND w = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  RECT c;
  GetClientRect(w, &c);
  POINT p{c.right / 2, c.bottom / 2};
  ClientToScreen(w, &p);
  EXPECT_EQ(ScreenAt(p.x, p.y), gfx::PixelFromColorref(GetSysColor(COLOR_WINDOW)));
  // The active caption, in the middle of the title bar.
  int capY = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  EXPECT_EQ(ScreenAt(150, capY), gfx::PixelFromColorref(GetSysColor(COLOR_ACTIVECAPTION)));
  // Deactivated, the caption turns grey.
  SetActiveWindow(nullptr);
  EXPECT_EQ(ScreenAt(150, capY), gfx::PixelFromColorref(GetSysColor(COLOR_INACTIVECAPTION)));
}

TEST_F(UserPaint, LockWindowUpdateHoldsPaintingUntilUnlocked) {
  HWND w = testwin::Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  script::Pump();
  ASSERT_TRUE(LockWindowUpdate(w));
  EXPECT_FALSE(LockWindowUpdate(w));  // one window at a time
  HDC dc = GetDC(w);
  RECT all{0, 0, 100, 100};
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  FillRect(dc, &all, green);
  ReleaseDC(w, dc);
  EXPECT_EQ(ScreenAt(50, 50), 0xFFFFFFu);
  // A drawing that asks for it still reaches the locked window.
  dc = GetDCEx(w, nullptr, DCX_LOCKWINDOWUPDATE);
  FillRect(dc, &all, green);
  ReleaseDC(w, dc);
  EXPECT_EQ(ScreenAt(50, 50), 0x00FF00u);
  LockWindowUpdate(nullptr);
  // Unlocking repaints the window: its background comes back.
  EXPECT_EQ(ScreenAt(50, 50), 0xFFFFFFu);
  DeleteObject(green);
}
