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

namespace {

// Children that erase themselves in a colour of their own, by their id.
void PaintChildrenInColours(const std::vector<COLORREF>& colours) {
  testwin::SetHandler([colours](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
    int id = GetDlgCtrlID(hwnd);
    if (msg != WM_ERASEBKGND || !(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) || id < 1 ||
        id > static_cast<int>(colours.size()))
      return false;
    RECT all;
    GetClientRect(hwnd, &all);
    HBRUSH brush = CreateSolidBrush(colours[id - 1]);
    FillRect(reinterpret_cast<HDC>(wParam), &all, brush);
    DeleteObject(brush);
    *result = 1;
    return true;
  });
}

}  // namespace

TEST_F(UserPaint, AZOrderChangeShowsWhatSiblingsThatClipEachOtherCoveredBefore) {
  PaintChildrenInColours({RGB(255, 0, 0), RGB(0, 0, 255)});
  HWND parent = testwin::Create(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
  HWND first = testwin::Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 10, 100, 100, parent, 1);
  HWND second = testwin::Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 50, 50, 100, 100, parent, 2);
  const POINT overlap{80, 80};
  EXPECT_EQ(ScreenAt(overlap.x, overlap.y), 0xFF0000u);
  struct Step {
    HWND hwnd;
    HWND after;
    gfx::Pixel shown;
  } steps[] = {
      {second, HWND_TOP, 0x0000FFu},
      {second, HWND_BOTTOM, 0xFF0000u},
      {first, second, 0x0000FFu},
      {first, HWND_TOP, 0xFF0000u},
  };
  for (const Step& s : steps) {
    SetWindowPos(s.hwnd, s.after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(ScreenAt(overlap.x, overlap.y), s.shown) << (s.hwnd == first ? "first" : "second");
    // What neither covers stays as it was.
    EXPECT_EQ(ScreenAt(20, 20), 0xFF0000u);
    EXPECT_EQ(ScreenAt(140, 140), 0x0000FFu);
  }
}

TEST_F(UserPaint, AWindowBeneathASiblingThatDrawsAgainIsDrawnAgainAfterIt) {
  // A tab control lies over its property page this way: the page must not vanish
  // under the tab control's own drawing.
  PaintChildrenInColours({RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0)});
  HWND parent = testwin::Create(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
  HWND over = testwin::Create(WS_CHILD | WS_VISIBLE, 10, 10, 200, 200, parent, 1);
  HWND beneath = testwin::Create(WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, parent, 2);
  HWND clipping = testwin::Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 180, 180, 100, 100, parent, 3);
  ASSERT_EQ(ScreenAt(80, 80), 0x0000FFu);
  ASSERT_EQ(ScreenAt(200, 200), 0xFF0000u);
  InvalidateRect(over, nullptr, TRUE);
  EXPECT_EQ(ScreenAt(80, 80), 0x0000FFu);
  EXPECT_EQ(ScreenAt(20, 20), 0xFF0000u);
  // One that clips its siblings leaves the window above it alone.
  EXPECT_EQ(ScreenAt(200, 200), 0xFF0000u);
  EXPECT_EQ(ScreenAt(250, 250), 0x00FF00u);
  (void)beneath;
  (void)clipping;
}
