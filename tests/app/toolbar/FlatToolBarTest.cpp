// The flat toolbar on a test frame with the program's toolbar 128: the look of each
// button state in pixels, hot tracking and what it repaints, pressing, and the sizes
// of the docked, floating and vertical bar for each version of the common controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "AppTest.h"
#include "Script.h"
#include "TestWindow.h"
#include "controls/CommonControls.h"
#include "framework/ClientDC.h"
#include "framework/FrameWnd.h"
#include "res/resource.h"
#include "toolbar/FlatToolBar.h"

namespace {

// Indexes in toolbar 128: three file buttons, a separator, delete, copy, paste, ...
const int kNew = 0, kOpen = 1, kSave = 2, kSeparator = 3, kDelete = 4, kCopy = 5;
const int kButtonCount = 13;
const int kDockedBarHeight = 22 + 2 + 1 + 2;  // button, top and bottom margins, border

class CommandFrame : public CFrameWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(LOWORD(wParam));
    if (whileRunning) whileRunning();
    return CFrameWnd::OnCommand(wParam, lParam);
  }
  std::vector<UINT> commands;
  std::function<void()> whileRunning;
};

gfx::Pixel Sys(int index) { return gfx::PixelFromColorref(GetSysColor(index)); }

class FlatToolBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    frame_ = new CommandFrame;  // deletes itself with its window
    ASSERT_TRUE(frame_->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 540, 340)));
    frame_->m_bAutoMenuEnable = FALSE;
    ASSERT_TRUE(bar_.Create(frame_, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, AFX_IDW_TOOLBAR));
    ASSERT_TRUE(bar_.LoadToolBar(IDR_MAINFRAME));
    bar_.SetBarStyle(bar_.GetBarStyle() | CBRS_SIZE_DYNAMIC);
    bar_.EnableDocking(CBRS_ALIGN_ANY);
    frame_->EnableDocking(CBRS_ALIGN_ANY);
    frame_->DockControlBar(&bar_);
    frame_->RecalcLayout();
    script::Pump();
  }
  void TearDown() override {
    if (frame_->GetSafeHwnd()) frame_->DestroyWindow();
    ReleaseCapture();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
    testwin::Reset();
  }

  CRect Item(int i) {
    CRect r;
    bar_.GetItemRect(i, r);
    return r;
  }
  // A point of the bar's client area on the screen.
  CPoint Screen(int x, int y) {
    CPoint pt(x, y);
    bar_.ClientToScreen(&pt);
    return pt;
  }
  CPoint Centre(int i) { return Screen(Item(i).CenterPoint().x, Item(i).CenterPoint().y); }
  void MoveTo(CPoint pt) {
    script::MouseMove(pt.x, pt.y);
    script::Pump();
  }
  // A pixel of the bar's client area, as its top-level window shows it.
  gfx::Pixel At(int x, int y) {
    HWND top = GetAncestor(bar_.m_hWnd, GA_ROOT);
    CRect wr;
    ::GetWindowRect(top, wr);
    CPoint pt = Screen(x, y);
    return script::Headless().Native(top)->pixels.At(pt.x - wr.left, pt.y - wr.top);
  }
  // The outermost ring of a button's pixels: its top and left lines, and its bottom
  // and right ones.
  std::vector<gfx::Pixel> TopLeft(const CRect& r) { return {At(r.left, r.top + 3), At(r.left + 3, r.top)}; }
  std::vector<gfx::Pixel> BottomRight(const CRect& r) {
    return {At(r.right - 1, r.top + 3), At(r.left + 3, r.bottom - 1)};
  }
  std::vector<gfx::Pixel> Two(int index) { return {Sys(index), Sys(index)}; }
  // The pixels of an image-sized area at (x, y).
  std::vector<gfx::Pixel> Picture(int x, int y) {
    std::vector<gfx::Pixel> px;
    for (int dy = 0; dy < 15; ++dy)
      for (int dx = 0; dx < 16; ++dx) px.push_back(At(x + dx, y + dy));
    return px;
  }
  // Where a button's image is at rest.
  CPoint ImageAt(int i) { return CPoint(Item(i).left + 3, Item(i).top + 3); }
  // Paints a marker over part of a button, to see whether it is painted again.
  void Mark(int i, gfx::Pixel* out) {
    CClientDC dc(&bar_);
    CRect r = Item(i);
    dc.FillSolidRect(r.left, r.top, 2, 2, RGB(1, 2, 3));
    *out = gfx::PixelFromColorref(RGB(1, 2, 3));
  }
  void SetState(int i, BYTE state) {
    bar_.DefWindowProc(TB_SETSTATE, static_cast<WPARAM>(bar_.GetItemID(i)), MAKELONG(state, 0));
    script::Pump();
  }

  apptest::TestApp app_;
  CommandFrame* frame_ = nullptr;
  CFlatToolBar bar_;
};

TEST_F(FlatToolBarTest, EachStateHasItsEdgesAndImage) {
  const CRect r = Item(kOpen);
  const CPoint img = ImageAt(kOpen);
  const std::vector<gfx::Pixel> rest = Picture(img.x, img.y);
  const std::vector<gfx::Pixel> face = Two(COLOR_BTNFACE);
  EXPECT_EQ(TopLeft(r), face);
  EXPECT_EQ(BottomRight(r), face);
  EXPECT_NE(rest, std::vector<gfx::Pixel>(rest.size(), Sys(COLOR_BTNFACE)));

  MoveTo(Centre(kOpen));
  EXPECT_EQ(bar_.m_nHot, kOpen);
  EXPECT_EQ(TopLeft(r), Two(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(BottomRight(r), Two(COLOR_BTNSHADOW));
  EXPECT_EQ(Picture(img.x, img.y), rest);

  script::MouseDown(Centre(kOpen).x, Centre(kOpen).y);
  script::Pump();
  EXPECT_EQ(TopLeft(r), Two(COLOR_BTNSHADOW));
  EXPECT_EQ(BottomRight(r), Two(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(Picture(img.x + 1, img.y + 1), rest) << "the pressed image moves one pixel down and right";
  script::MouseUp(Centre(kOpen).x, Centre(kOpen).y);
  script::Pump();

  // Checked and not hot: a highlight square inside the sunken edge; hot: on the face.
  MoveTo(Screen(Item(kSeparator).CenterPoint().x, 5));
  SetState(kOpen, TBSTATE_ENABLED | TBSTATE_CHECKED);
  EXPECT_EQ(TopLeft(r), Two(COLOR_BTNSHADOW));
  EXPECT_EQ(At(r.left + 2, r.top + 2), Sys(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(At(r.right - 3, r.bottom - 3), Sys(COLOR_BTNHIGHLIGHT));
  MoveTo(Centre(kOpen));
  EXPECT_EQ(TopLeft(r), Two(COLOR_BTNSHADOW));
  EXPECT_EQ(At(r.left + 2, r.top + 2), Sys(COLOR_BTNFACE));
}

TEST_F(FlatToolBarTest, ADisabledButtonIsEmbossedWithoutEdgeAndNeverHot) {
  const CPoint img = ImageAt(kSave);
  const std::vector<gfx::Pixel> rest = Picture(img.x, img.y);
  const gfx::Pixel faceColour = Sys(COLOR_BTNFACE), white = gfx::PixelFromColorref(RGB(255, 255, 255));
  // The image's shape: what is neither the background nor white.
  auto inShape = [&](int dx, int dy) {
    if (dx < 0 || dy < 0 || dx >= 16 || dy >= 15) return false;
    gfx::Pixel p = rest[static_cast<size_t>(dy * 16 + dx)];
    return p != faceColour && p != white;
  };
  SetState(kSave, 0);
  MoveTo(Centre(kSave));
  EXPECT_EQ(bar_.m_nHot, -1);
  const CRect r = Item(kSave);
  EXPECT_EQ(TopLeft(r), Two(COLOR_BTNFACE));
  EXPECT_EQ(BottomRight(r), Two(COLOR_BTNFACE));
  int shadows = 0;
  for (int dy = 0; dy < 16; ++dy)
    for (int dx = 0; dx < 17; ++dx) {
      gfx::Pixel want = inShape(dx, dy)           ? Sys(COLOR_BTNSHADOW)
                        : inShape(dx - 1, dy - 1) ? Sys(COLOR_BTNHIGHLIGHT)
                                                  : faceColour;
      shadows += want == Sys(COLOR_BTNSHADOW);
      ASSERT_EQ(At(img.x + dx, img.y + dy), want) << dx << "," << dy;
    }
  EXPECT_GT(shadows, 20);
}

TEST_F(FlatToolBarTest, HoverRaisesOneButtonAtATimeAndRepaintsOnlyTheTwoThatChange) {
  struct Step {
    CPoint where;
    int hot;
  };
  const CPoint overSeparator = Screen(Item(kSeparator).CenterPoint().x, Item(kSeparator).CenterPoint().y);
  const Step steps[] = {{Centre(kNew), kNew}, {Centre(kOpen), kOpen}, {Centre(kSave), kSave}, {overSeparator, -1}};
  for (const Step& s : steps) {
    MoveTo(s.where);
    EXPECT_EQ(bar_.m_nHot, s.hot);
    for (int i : {kNew, kOpen, kSave})
      EXPECT_EQ(TopLeft(Item(i)), Two(i == s.hot ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE)) << i << " hot " << s.hot;
  }

  MoveTo(Centre(kNew));
  gfx::Pixel marker;
  Mark(kNew, &marker);
  Mark(kSave, &marker);
  // Within one button nothing is painted, not even the hot one.
  MoveTo(Centre(kNew) + CPoint(2, 1));
  EXPECT_EQ(At(Item(kNew).left, Item(kNew).top), marker);
  // To the next: the old and the new hot button are painted, the others not.
  MoveTo(Centre(kOpen));
  EXPECT_NE(At(Item(kNew).left, Item(kNew).top), marker);
  EXPECT_EQ(At(Item(kSave).left, Item(kSave).top), marker);
  CRect update;
  EXPECT_FALSE(::GetUpdateRect(bar_.m_hWnd, update, FALSE)) << "hover tracking paints at once, invalidating nothing";
}

TEST_F(FlatToolBarTest, LeavingTheBarWithoutAMoveOverItFlattensTheHotButtonAtTheNextTick) {
  MoveTo(Centre(kCopy));
  ASSERT_EQ(bar_.m_nHot, kCopy);
  EXPECT_NE(bar_.m_nTrackTimer, 0u);
  CRect frameRect;
  frame_->GetWindowRect(frameRect);
  // The pointer jumps to below the bar: the frame gets the move, the bar does not.
  SetCursorPos(Centre(kCopy).x, frameRect.bottom - 20);
  script::Advance(99);
  script::Pump();
  EXPECT_EQ(bar_.m_nHot, kCopy);
  script::Advance(1);
  script::Pump();
  EXPECT_EQ(bar_.m_nHot, -1);
  EXPECT_EQ(TopLeft(Item(kCopy)), Two(COLOR_BTNFACE));
  EXPECT_EQ(bar_.m_nTrackTimer, 0u);
}

TEST_F(FlatToolBarTest, APressDraggedOffAndBackIsSunkenRaisedSunkenAndOnlyAReleaseOnTheButtonSends) {
  const CRect r = Item(kCopy);
  const CPoint on = Centre(kCopy), off = Centre(kCopy) + CPoint(0, 40);
  script::MouseDown(on.x, on.y);
  script::Pump();
  EXPECT_EQ(bar_.m_nPressed, kCopy);
  EXPECT_EQ(GetCapture(), bar_.m_hWnd);
  EXPECT_EQ(TopLeft(r), Two(COLOR_BTNSHADOW));
  MoveTo(off);
  EXPECT_EQ(TopLeft(r), Two(COLOR_BTNHIGHLIGHT));
  MoveTo(on);
  EXPECT_EQ(TopLeft(r), Two(COLOR_BTNSHADOW));
  MoveTo(off);
  script::MouseUp(off.x, off.y);
  script::Pump();
  EXPECT_TRUE(frame_->commands.empty());
  EXPECT_EQ(bar_.m_nPressed, -1);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(TopLeft(r), Two(COLOR_BTNFACE));

  bool heldWhileRunning = false;
  frame_->whileRunning = [&] {
    heldWhileRunning = bar_.DefWindowProc(TB_ISBUTTONPRESSED, ID_EDIT_COPY, 0) != 0;
  };
  script::Advance(1000);  // a press, not the second of a double click
  script::Click(on.x, on.y);
  script::Pump();
  EXPECT_EQ(frame_->commands, std::vector<UINT>{ID_EDIT_COPY});
  EXPECT_TRUE(heldWhileRunning);
  EXPECT_EQ(bar_.DefWindowProc(TB_ISBUTTONPRESSED, ID_EDIT_COPY, 0), 0);
  EXPECT_EQ(bar_.m_nHot, -1);
}

TEST_F(FlatToolBarTest, PressesOffTheEnabledButtonsAreNotTheBars) {
  SetState(kDelete, 0);
  const CPoint places[] = {Centre(kDelete), Centre(kSeparator)};
  for (CPoint pt : places) {
    script::Click(pt.x, pt.y);
    script::Pump();
    EXPECT_EQ(bar_.m_nPressed, -1);
    EXPECT_EQ(GetCapture(), nullptr);
  }
  EXPECT_TRUE(frame_->commands.empty());
}

// ---- Sizes ----

// Runs with the common controls telling this version (major, minor), or none.
class WithVersion {
 public:
  WithVersion(int major, int minor) {
    g_nCommonControlsVersion = -1;
    if (major < 0)
      controls::RemoveCommonControlsVersion();
    else
      controls::SetCommonControlsVersion(static_cast<DWORD>(major), static_cast<DWORD>(minor));
  }
  ~WithVersion() {
    controls::SetCommonControlsVersion(4, 71);
    g_nCommonControlsVersion = -1;
  }
};

TEST_F(FlatToolBarTest, TheVersionIsAskedOnceAndALibraryThatDoesNotTellIs400) {
  struct Case {
    int major, minor, want;
  };
  const Case cases[] = {{4, 71, 0x40047}, {4, 72, 0x40048}, {5, 81, 0x50051}, {-1, 0, 0x40000}};
  for (const Case& c : cases) {
    WithVersion version(c.major, c.minor);
    EXPECT_EQ(CFlatToolBar::QueryCommonControlsVersion(), c.want);
    controls::SetCommonControlsVersion(6, 0);
    EXPECT_EQ(CFlatToolBar::QueryCommonControlsVersion(), c.want);
  }
}

TEST_F(FlatToolBarTest, ADockedBarKeepsRoomForItsGripperAndBorders) {
  struct Case {
    int major, minor;
    int top;
  };
  // Below 4.71 the client area starts at the top edge.
  const Case cases[] = {{4, 71, 2}, {4, 72, 2}, {4, 70, 0}};
  for (const Case& c : cases) {
    WithVersion version(c.major, c.minor);
    CFlatToolBar bar;
    ASSERT_TRUE(bar.Create(frame_, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, 0xE8F0));
    bar.SetWindowPos(nullptr, 0, 0, 300, kDockedBarHeight, SWP_NOZORDER | SWP_FRAMECHANGED);
    CRect wr, client;
    bar.GetWindowRect(wr);
    bar.GetClientRect(client);
    bar.ClientToScreen(client);
    EXPECT_EQ(client.left - wr.left, 7) << c.minor;
    EXPECT_EQ(client.top - wr.top, c.top) << c.minor;
    EXPECT_EQ(wr.bottom - client.bottom, 1 + 2 * GetSystemMetrics(SM_CYBORDER)) << c.minor;
    EXPECT_EQ(wr.right, client.right) << c.minor;
  }
  // The docked bar is as high as a row of buttons with its margins and border.
  CRect wr;
  bar_.GetWindowRect(wr);
  EXPECT_EQ(wr.Height(), kDockedBarHeight);
  // The gripper: a 3-pixel bar 2 pixels in, highlight at its left, shadow at its right.
  HWND top = GetAncestor(bar_.m_hWnd, GA_ROOT);
  CRect topRect;
  ::GetWindowRect(top, topRect);
  const gfx::Surface& px = script::Headless().Native(top)->pixels;
  int y = wr.top - topRect.top + 10;

  EXPECT_EQ(px.At(wr.left - topRect.left + 2, y), Sys(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(px.At(wr.left - topRect.left + 3, y), Sys(COLOR_BTNFACE));
  EXPECT_EQ(px.At(wr.left - topRect.left + 4, y), Sys(COLOR_BTNSHADOW));
  EXPECT_EQ(px.At(wr.left - topRect.left + 5, y), Sys(COLOR_BTNFACE));
}

TEST_F(FlatToolBarTest, AWrappingSeparatorLeavesAGapThatDependsOnTheVersionAndTheFlatStyle) {
  struct Case {
    int major, minor;
    BOOL flat;
    int gap;
  };
  const Case cases[] = {{4, 71, FALSE, 6}, {4, 72, FALSE, 4}, {4, 0, FALSE, 4}, {4, 72, TRUE, 6}};
  for (const Case& c : cases) {
    WithVersion version(c.major, c.minor);
    bar_.ModifyStyle(c.flat ? 0 : TBSTYLE_FLAT, c.flat ? TBSTYLE_FLAT : 0);
    std::vector<TBBUTTON> buttons(3);
    for (int i = 0; i < 3; ++i) bar_.ReadButton(i + kSave, &buttons[static_cast<size_t>(i)]);
    buttons[1].fsState |= TBSTATE_WRAP;  // the separator after Save ends the row
    CSize size = bar_.MeasureButtons(buttons.data(), 3);
    EXPECT_EQ(size.cy, 22 + c.gap + 22) << c.minor << " flat " << c.flat;
    EXPECT_EQ(size.cx, 23) << c.minor;
  }
}

TEST_F(FlatToolBarTest, TheButtonsWrapIntoRowsForTheLengthTheBarIsGiven) {
  bar_.SetBarStyle(bar_.GetBarStyle() | CBRS_FLOATING);
  struct Case {
    int length;
    int rows;
  };
  // Ten buttons 23 wide and three separators of 6 take 248 in one row; a floating bar
  // has no gripper to add.
  const Case cases[] = {{32767, 1}, {248, 1}, {247, 2}, {120, 3}, {0, 10}};
  for (const Case& c : cases) {
    CSize size = bar_.CalcDynamicLayout(c.length, LM_HORZ | LM_COMMIT);
    int wraps = 0;
    for (int i = 0; i < kButtonCount; ++i) {
      TBBUTTON b;
      bar_.ReadButton(i, &b);
      wraps += (b.fsState & TBSTATE_WRAP) != 0;
    }
    EXPECT_EQ(wraps, c.rows - 1) << c.length;
    EXPECT_LE(size.cx, std::max(c.length, 23)) << c.length;
    EXPECT_EQ(bar_.m_nMRUWidth, static_cast<UINT>(size.cx)) << "committing a floating bar keeps its width";
  }
  // Docked at a side, each button has a row of its own and the gripper lies on top.
  bar_.SetBarStyle((bar_.GetBarStyle() & ~(CBRS_FLOATING | CBRS_ALIGN_ANY)) | CBRS_ALIGN_LEFT);
  CSize size = bar_.CalcDynamicLayout(-1, LM_VERTDOCK | LM_COMMIT);
  CRect inset(0, 0, 0, 0);
  bar_.InsetBarRect(inset, FALSE);
  EXPECT_EQ(inset.top, 7);
  EXPECT_EQ(inset.left, 2);
  EXPECT_EQ(size.cx, 2 + 23 + 1);
  int lastTop = -1;
  for (int i = 0; i < kButtonCount; ++i) {
    if (bar_.GetButtonStyle(i) & TBBS_SEPARATOR) continue;
    EXPECT_GT(Item(i).top, lastTop) << i;
    EXPECT_EQ(Item(i).left, 0) << i;
    lastTop = Item(i).top;
  }
}

TEST_F(FlatToolBarTest, ABarWithoutButtonsPaintsNothingAndIsNeverHot) {
  CFlatToolBar empty;
  ASSERT_TRUE(empty.Create(frame_, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE8F1));
  empty.SetWindowPos(nullptr, 0, 200, 200, 30, SWP_NOZORDER);
  empty.UpdateWindow();
  CPoint pt(50, 10);
  empty.ClientToScreen(&pt);
  MoveTo(pt);
  EXPECT_EQ(empty.m_nHot, -1);
  EXPECT_EQ(empty.ButtonFromPoint(CPoint(50, 10)), -1);
}

}  // namespace
