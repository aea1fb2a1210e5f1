// Caption drags of a document window inside an MDI frame: the cursor stays within the
// MDI client while the drag lasts, the window snaps to the client's edges, and the
// client clips its children again however the drag ends.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "DragScript.h"
#include "Script.h"
#include "TestWindow.h"
#include "framework/MDIChildWnd.h"
#include "framework/MDIFrameWnd.h"
#include "framework/WinApp.h"
#include "vantle.h"

namespace {

class FullDraggerMdi : public ::testing::Test {
 protected:
  void SetUp() override {
    script::Headless().SetScreenSize(800, 600);
    frame_ = new CMDIFrameWnd;
    ASSERT_TRUE(frame_->Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 40, 650, 500)));
    app_.m_pMainWnd = frame_;
    child_ = new CMDIChildWnd;
    ASSERT_TRUE(child_->Create(nullptr, "文書", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(100, 80, 300, 230),
                               frame_));
    client_ = frame_->m_hWndMDIClient;
    dragger_.Install(child_, CSize(10, 10));
    script::Pump();
  }
  void TearDown() override {
    app_.m_pMainWnd = nullptr;
    frame_->DestroyWindow();
    script::Headless().ClearScript();
    script::Headless().SetScreenSize(1024, 768);
    testwin::Reset();
  }

  // The child's window rectangle in the client's coordinates.
  CRect Rect() const {
    CRect r;
    child_->GetWindowRect(&r);
    ::MapWindowPoints(nullptr, client_, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  CRect ClientSize() const {
    CRect r;
    ::GetClientRect(client_, &r);
    return r;
  }
  CRect ClientOnScreen() const {
    CRect r = ClientSize();
    ::MapWindowPoints(client_, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  CPoint Caption() const {
    CRect r;
    child_->GetWindowRect(&r);
    return CPoint(r.left + 40, r.top + GetSystemMetrics(SM_CYFRAME) + 8);
  }
  void Drag(const std::vector<CPoint>& offsets, std::function<void()> during = nullptr,
            std::function<void()> end = nullptr) {
    dragscript::Drag(Caption(), offsets, during, end);
  }
  bool ClipsChildren() const { return (::GetWindowLongPtrA(client_, GWL_STYLE) & WS_CLIPCHILDREN) != 0; }
  static CRect CursorClip() {
    CRect r;
    ::GetClipCursor(&r);
    return r;
  }

  CWinApp app_{"DraggingMdi"};
  CMDIFrameWnd* frame_ = nullptr;
  CMDIChildWnd* child_ = nullptr;
  HWND client_ = nullptr;
  CFullDragger dragger_;
};

TEST_F(FullDraggerMdi, TheCursorStaysInTheClientWhileTheDragLasts) {
  dragger_.On();
  const CRect screen(0, 0, 800, 600);
  ASSERT_EQ(CursorClip(), screen);
  std::vector<CRect> clips;
  std::vector<CPoint> cursors;
  // Far past the client's bottom right: the cursor stops at its last pixel.
  Drag({{10, 10}, {900, 900}}, [&] {
    clips.push_back(CursorClip());
    CPoint p;
    ::GetCursorPos(&p);
    cursors.push_back(p);
  });
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0], ClientOnScreen());
  EXPECT_EQ(cursors[1], CPoint(ClientOnScreen().right - 1, ClientOnScreen().bottom - 1));
  EXPECT_EQ(CursorClip(), screen);
  // The window went as far as the cursor could: the point pressed on its caption lies
  // on the client's last pixel.
  const CPoint pressed(40, GetSystemMetrics(SM_CYFRAME) + 8);
  EXPECT_EQ(Rect().TopLeft(), CPoint(ClientSize().right - 1 - pressed.x, ClientSize().bottom - 1 - pressed.y));
  // Cancelled, the cursor is free as well.
  Drag({{-20, -20}}, nullptr, [] { script::Key(VK_ESCAPE); });
  EXPECT_EQ(CursorClip(), screen);
}

TEST_F(FullDraggerMdi, TheWindowSnapsToTheClientsEdges) {
  dragger_.On();
  const CRect client = ClientSize();
  const int w = 200, h = 150;
  struct Case {
    CPoint to;      // where the unsnapped top left goes, in the client
    CPoint landed;  // where it ends
  } cases[] = {
      {{9, 50}, {0, 50}},
      {{10, 50}, {10, 50}},
      {{-5, 50}, {0, 50}},
      {{client.right - w - 5, 50}, {client.right - w, 50}},
      {{client.right - w - 10, 50}, {client.right - w - 10, 50}},
      {{50, 9}, {50, 0}},
      {{50, client.bottom - h + 4}, {50, client.bottom - h}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.to.x << "," << c.to.y);
    child_->MoveWindow(100, 80, w, h);
    Drag({CPoint(c.to.x - 100, c.to.y - 80)});
    EXPECT_EQ(Rect().TopLeft(), c.landed);
    EXPECT_EQ(Rect().Size(), CSize(w, h));
  }
  // Not the screen's edges: the frame lies away from them.
  child_->MoveWindow(100, 80, w, h);
  CRect onScreen = ClientOnScreen();
  Drag({CPoint(15 - onScreen.left - 100, 30 - onScreen.top - 80)});
  EXPECT_NE(Rect().left, -onScreen.left);
}

TEST_F(FullDraggerMdi, TheClientClipsItsChildrenAgainHoweverTheOutlineDragEnds) {
  dragger_.Off();
  ASSERT_TRUE(ClipsChildren());
  struct Case {
    const char* how;
    std::function<void()> end;
    bool moved;
  } cases[] = {
      {"released", nullptr, true},
      {"Esc", [] { script::Key(VK_ESCAPE); }, false},
      {"right button", [] { script::MouseDown(400, 300, 3); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    child_->MoveWindow(100, 80, 200, 150);
    script::Pump();
    // The outline's left edge, where it lies over the dragged window itself: a halftone,
    // so some of its pixels change.
    CPoint edge(130, 80 + 100);
    ::MapWindowPoints(client_, nullptr, &edge, 1);
    auto strip = [edge] {
      gfx::Surface screen = script::Headless().ComposeScreen();
      std::vector<gfx::Pixel> px;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < GetSystemMetrics(SM_CXFRAME); ++dx) px.push_back(screen.At(edge.x + dx, edge.y + dy));
      return px;
    };
    const std::vector<gfx::Pixel> before = strip();
    std::vector<bool> during;
    std::vector<std::vector<gfx::Pixel>> seen;
    Drag({{30, 20}}, [&] {
      during.push_back(ClipsChildren());
      seen.push_back(strip());
    }, c.end);
    // The outline is drawn over the children while the drag lasts, and a drag that
    // moved nothing leaves nothing.
    ASSERT_EQ(during.size(), 1u);
    EXPECT_FALSE(during[0]);
    EXPECT_NE(seen[0], before);
    if (!c.moved) {
      EXPECT_EQ(strip(), before);
    }
    EXPECT_TRUE(ClipsChildren());
    EXPECT_EQ(Rect().TopLeft(), c.moved ? CPoint(130, 100) : CPoint(100, 80));
    EXPECT_EQ(CursorClip(), CRect(0, 0, 800, 600));
    script::MouseUp(400, 300, 3);
    script::Pump();
  }
  // A client that did not clip its children is left so.
  ::SetWindowLongPtrA(client_, GWL_STYLE, ::GetWindowLongPtrA(client_, GWL_STYLE) & ~WS_CLIPCHILDREN);
  Drag({{30, 20}});
  EXPECT_FALSE(ClipsChildren());
}

}  // namespace
