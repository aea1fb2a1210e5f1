// Caption drags through the dragger's own loop, driven by the input script: the window
// follows the mouse or an outline does, snaps near the edges, and Esc, the right button
// or another window's capture end the drag as they should.
#include <gtest/gtest.h>

#include <vector>

#include "DragScript.h"
#include "Script.h"
#include "TestWindow.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "vantle.h"

namespace {

// Sees what reaches the window after the dragger: older than it in the chain.
class Watch : public CSubclassWnd {
 public:
  int moves = 0, nclbuttondowns = 0, timers = 0;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_MOVE) ++moves;
    if (msg == WM_NCLBUTTONDOWN) ++nclbuttondowns;
    if (msg == WM_TIMER) ++timers;
    return CSubclassWnd::WindowProc(msg, wParam, lParam);
  }
};

class FullDragger : public ::testing::Test {
 protected:
  void SetUp() override {
    script::Headless().SetScreenSize(800, 600);
    ASSERT_TRUE(wnd_.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
                              "dragged", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 400, 300), nullptr, 0));
    watch_.HookWindow(&wnd_);
    dragger_.Install(&wnd_, CSize(0, 0));
    script::Pump();
  }
  void TearDown() override {
    wnd_.DestroyWindow();
    script::Headless().ClearScript();
    script::Headless().SetScreenSize(1024, 768);
    testwin::Reset();
  }

  CRect Rect() const {
    CRect r;
    wnd_.GetWindowRect(&r);
    return r;
  }
  // A point on the caption, away from its buttons.
  CPoint Caption() const { return CPoint(Rect().left + 40, Rect().top + 10); }
  void Drag(const std::vector<CPoint>& offsets, std::function<void()> during = nullptr,
            std::function<void()> end = nullptr) {
    dragscript::Drag(Caption(), offsets, during, end);
  }

  CWinApp app_{"Dragging"};
  CWnd wnd_;
  Watch watch_;
  CFullDragger dragger_;
};

TEST_F(FullDragger, InFullWindowModeTheWindowFollowsEveryMove) {
  dragger_.On();
  std::vector<CPoint> seen;
  Drag({{10, 5}, {30, 20}, {30, 20}, {-50, 40}}, [&] { seen.push_back(Rect().TopLeft()); });
  EXPECT_EQ(seen, (std::vector<CPoint>{{110, 105}, {130, 120}, {130, 120}, {50, 140}}));
  EXPECT_EQ(Rect(), CRect(50, 140, 350, 340));
  EXPECT_EQ(watch_.nclbuttondowns, 0);  // the press was the dragger's
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(FullDragger, AnOutlineFollowsAndTheWindowMovesOnceLeavingNothingBehind) {
  gfx::Surface before = script::Headless().ComposeScreen();
  std::vector<CPoint> windowAt;
  Drag({{10, 5}, {60, 40}, {120, 90}}, [&] { windowAt.push_back(Rect().TopLeft()); });
  EXPECT_EQ(windowAt, (std::vector<CPoint>{{100, 100}, {100, 100}, {100, 100}}));
  EXPECT_EQ(Rect(), CRect(220, 190, 520, 390));
  EXPECT_EQ(watch_.moves, 1);
  // Moved back, the screen is what it was: no outline is left anywhere.
  wnd_.MoveWindow(100, 100, 300, 200);
  script::Pump();
  gfx::Surface after = script::Headless().ComposeScreen();
  int differing = 0;
  for (int y = 0; y < after.Height(); ++y)
    for (int x = 0; x < after.Width(); ++x) differing += after.Row(y)[x] != before.Row(y)[x];
  EXPECT_EQ(differing, 0);
}

TEST_F(FullDragger, TheOutlineIsDrawnWhileTheMouseMoves) {
  int overlayPixels = -1;
  Drag({{50, 50}}, [&] {
    const gfx::Surface& overlay = script::Headless().DesktopOverlay();
    overlayPixels = 0;
    for (int y = 0; y < overlay.Height(); ++y)
      for (int x = 0; x < overlay.Width(); ++x) overlayPixels += overlay.Row(y)[x] != 0;
  });
  // A thin border (the window is no frame) around the 300 x 200 rectangle, halftone:
  // about half of it inked.
  int ring = 2 * 300 + 2 * (200 - 2);
  EXPECT_GT(overlayPixels, ring / 3);
  EXPECT_LT(overlayPixels, ring);
}

TEST_F(FullDragger, SnapsStrictlyNearerThanTheDistanceAndNeverAccumulates) {
  dragger_.On();
  struct Case {
    CSize snap;
    CPoint to;      // where the unsnapped window's top left goes
    CPoint landed;  // where it ends
  } cases[] = {
      {{10, 10}, {9, 100}, {0, 100}},       // near the left edge
      {{10, 10}, {10, 100}, {10, 100}},     // exactly the distance: no snap
      {{10, 10}, {-5, 100}, {0, 100}},      // a little past the edge
      {{10, 10}, {495, 100}, {500, 100}},   // right edge at 795 of 800
      {{10, 10}, {490, 100}, {490, 100}},   // right edge 10 away
      {{10, 10}, {100, 9}, {100, 0}},       // top
      {{10, 10}, {100, 395}, {100, 400}},   // bottom at 595 of 600
      {{16, 16}, {15, 415}, {0, 400}},      // 15 from the left and the bottom: both
      {{16, 16}, {16, 384}, {16, 384}},     // 16 from the left and the bottom: neither
      {{0, 8}, {3, 5}, {3, 0}},             // only the vertical edges snap
      {{0, 0}, {1, 1}, {1, 1}},             // no snapping at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.snap.cx << "," << c.snap.cy << " to " << c.to.x << "," << c.to.y);
    wnd_.MoveWindow(100, 100, 300, 200);
    dragger_.SetSnapSize(c.snap);
    Drag({c.to - CPoint(100, 100)});
    EXPECT_EQ(Rect().TopLeft(), c.landed);
  }
  // Snapped at the left edge, one pixel further right follows the cursor's whole travel.
  wnd_.MoveWindow(100, 100, 300, 200);
  dragger_.SetSnapSize(CSize(10, 10));
  std::vector<CPoint> seen;
  Drag({{-95, 0}, {-94, 0}, {-80, 0}}, [&] { seen.push_back(Rect().TopLeft()); });
  EXPECT_EQ(seen, (std::vector<CPoint>{{0, 100}, {0, 100}, {20, 100}}));
  // A window wider than the screen less the distance snaps to the left edge.
  wnd_.MoveWindow(100, 100, 795, 200);
  Drag({{-95, 0}});
  EXPECT_EQ(Rect().left, 0);
}

TEST_F(FullDragger, EscOrTheRightButtonEndsTheDrag) {
  gfx::Surface before = script::Headless().ComposeScreen();
  Drag({{40, 40}}, nullptr, [] { script::Key(VK_ESCAPE); });
  EXPECT_EQ(Rect(), CRect(100, 100, 400, 300));
  EXPECT_EQ(GetCapture(), nullptr);
  gfx::Surface after = script::Headless().ComposeScreen();
  int differing = 0;
  for (int y = 0; y < after.Height(); ++y)
    for (int x = 0; x < after.Width(); ++x) differing += after.Row(y)[x] != before.Row(y)[x];
  EXPECT_EQ(differing, 0);

  // In full-window mode the window stays where the last move put it.
  dragger_.On();
  Drag({{40, 40}}, nullptr, [] { script::MouseDown(300, 300, 3); });
  EXPECT_EQ(Rect().TopLeft(), CPoint(140, 140));
  EXPECT_EQ(GetCapture(), nullptr);
  // The releases that follow move nothing.
  script::MouseUp(300, 300, 3);
  script::MouseUp(300, 300);
  script::Pump();
  EXPECT_EQ(Rect().TopLeft(), CPoint(140, 140));
}

TEST_F(FullDragger, KeysDoNothingAndTimersGoOnDuringTheDrag) {
  dragger_.On();
  wnd_.SetTimer(7, 10, nullptr);
  script::Advance(1000);
  CPoint p = Caption();
  script::MouseDown(p.x, p.y);
  script::MouseMove(p.x + 5, p.y + 5);
  script::Key('A', "a");
  script::Advance(50);
  script::MouseMove(p.x + 10, p.y + 10);
  script::MouseUp(p.x + 10, p.y + 10);
  script::Pump();
  wnd_.KillTimer(7);
  EXPECT_EQ(Rect().TopLeft(), CPoint(110, 110));
  EXPECT_GE(watch_.timers, 1);
}

TEST_F(FullDragger, BordersMaximizedCaptionsAndAClickStayTheSystems) {
  dragger_.On();
  // A click without a move: nothing moves.
  script::Advance(1000);
  CPoint p = Caption();
  script::Click(p.x, p.y);
  script::Pump();
  EXPECT_EQ(Rect(), CRect(100, 100, 400, 300));
  EXPECT_EQ(watch_.nclbuttondowns, 0);

  // The left border is the system's.
  script::Advance(1000);
  script::Click(Rect().left + 1, Rect().top + 100);
  script::Pump();
  EXPECT_EQ(watch_.nclbuttondowns, 1);

  wnd_.ShowWindow(SW_MAXIMIZE);
  script::Pump();
  script::Advance(1000);
  script::Click(Rect().left + 40, Rect().top + 10 + GetSystemMetrics(SM_CYFRAME));
  script::Pump();
  EXPECT_EQ(watch_.nclbuttondowns, 2);
  EXPECT_TRUE(wnd_.IsZoomed());
}

TEST_F(FullDragger, AnotherWindowsCaptureMeansNoDrag) {
  dragger_.On();
  HWND other = testwin::Create(WS_POPUP | WS_VISIBLE, 600, 400, 50, 50);
  SetCapture(other);
  CPoint p = Caption();
  // The press reaches the capture's owner, so send the caption press as the system would.
  wnd_.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(p.x, p.y));
  EXPECT_EQ(GetCapture(), other);
  EXPECT_EQ(Rect(), CRect(100, 100, 400, 300));
  ReleaseCapture();
  DestroyWindow(other);
}

}  // namespace
