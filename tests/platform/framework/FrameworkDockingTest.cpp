#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "BarTest.h"
#include "Script.h"
#include "TestWindow.h"
#include "framework/DockBar.h"
#include "framework/DockContext.h"
#include "framework/Menu.h"
#include "framework/MiniDockFrameWnd.h"
#include "framework/ToolBar.h"
#include "framework/WinApp.h"

using namespace bartest;

namespace {

const UINT kSecondBar = AFX_IDW_TOOLBAR + 0x10;

class FrameworkDocking : public ::testing::Test {
 protected:
  void SetUp() override {
    script::Headless().ClearScript();
    m_pFrame = NewFrame(0, 0, 600, 400);
    ASSERT_NE(m_pFrame, nullptr);
    m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(MakeBar(m_bar, AFX_IDW_TOOLBAR, "ツールバー"));
    m_pFrame->DockControlBar(&m_bar);
    m_pFrame->RecalcLayout();
    Pump();
  }
  void TearDown() override {
    if (GetCapture() != nullptr) ReleaseCapture();
    if (IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    testwin::DestroyAll();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  BOOL MakeBar(CToolBar& bar, UINT nID, const char* pszTitle) {
    if (!bar.Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, nID) || !bar.LoadToolBar(kToolBar)) return FALSE;
    bar.SetWindowText(pszTitle);
    bar.EnableDocking(CBRS_ALIGN_ANY);
    return TRUE;
  }
  CDockBar* DockBar(UINT nID) { return static_cast<CDockBar*>(m_pFrame->GetControlBar(nID)); }
  CRect InFrame(const CWnd& wnd) { return RectIn(&wnd, m_pFrame); }
  CPoint ClientPoint(int x, int y) {
    CPoint pt(x, y);
    m_pFrame->ClientToScreen(&pt);
    return pt;
  }
  CRect Item(const CToolBar& bar, int i) {
    CRect rect;
    bar.GetItemRect(i, &rect);
    return rect;
  }
  // A press on the bar's margin, off its buttons, where it is held to be dragged.
  CPoint Grip(const CToolBar& bar) {
    CRect window;
    bar.GetWindowRect(&window);
    return (bar.GetBarStyle() & CBRS_ORIENT_HORZ) ? CPoint(window.left + 4, window.top + 12)
                                                 : CPoint(window.left + 12, window.top + 4);
  }
  void Drag(CPoint from, CPoint to, std::function<void()> whileThere = nullptr) {
    script::MouseDown(from.x, from.y);
    script::MouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
    script::MouseMove(to.x, to.y);
    if (whileThere) script::Headless().ScriptRun(whileThere);
    script::MouseUp(to.x, to.y);
    Pump();
  }
  CMiniDockFrameWnd* Floating(const CToolBar& bar) {
    CFrameWnd* pFrame = bar.GetParentFrame();
    return pFrame != m_pFrame ? static_cast<CMiniDockFrameWnd*>(pFrame) : nullptr;
  }
  // How wide the outline's band is where it crosses the row y near x.
  static int BandAt(int y, int x) {
    const gfx::Surface& overlay = script::Headless().ShownOverlay();
    int first = -1, last = -1;
    for (int i = x - 8; i < x + 8; ++i)
      if (i >= 0 && overlay.Row(y)[i] != 0) {
        if (first < 0) first = i;
        last = i;
      }
    return first < 0 ? 0 : last - first + 1;
  }

  BarFrame* m_pFrame = nullptr;
  CToolBar m_bar;
};

}  // namespace

TEST_F(FrameworkDocking, EnableDockingMakesADockBarOnEachSideAndTheBarDocksAtTheTop) {
  const struct {
    UINT nID;
    DWORD dwStyle;
  } sides[] = {{AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
               {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
               {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
               {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT}};
  for (const auto& side : sides) {
    CDockBar* pDockBar = DockBar(side.nID);
    ASSERT_NE(pDockBar, nullptr);
    EXPECT_TRUE(pDockBar->IsDockBar());
    EXPECT_EQ(pDockBar->GetBarStyle() & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY), side.dwStyle);
  }
  // Enabling again makes no second set.
  m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
  int nDockBars = 0;
  for (CWnd* pChild = m_pFrame->GetTopWindow(); pChild != nullptr; pChild = pChild->GetNextWindow()) {
    CWnd* pObject = CWnd::FromHandlePermanent(pChild->m_hWnd);
    nDockBars += pObject != nullptr && pObject->IsKindOf(RUNTIME_CLASS(CDockBar));
  }
  EXPECT_EQ(nDockBars, 4);

  CDockBar* pTop = DockBar(AFX_IDW_DOCKBAR_TOP);
  EXPECT_EQ(m_bar.GetParent(), pTop);
  EXPECT_EQ(m_bar.m_pDockBar, pTop);
  EXPECT_EQ(pTop->m_arrBars.GetSize(), 3);
  EXPECT_EQ(pTop->m_arrBars[0], nullptr);
  EXPECT_EQ(pTop->m_arrBars[1], &m_bar);
  EXPECT_EQ(pTop->m_arrBars[2], nullptr);
  // The bar overlaps the dock bar's edges by its border lines; the view starts below
  // the dock bar's own border.
  CRect client;
  m_pFrame->GetClientRect(&client);
  CSize size = m_bar.CalcFixedLayout(FALSE, TRUE);
  EXPECT_EQ(S(InFrame(m_bar)), S(CRect(CPoint(-2, -2), size)));
  EXPECT_EQ(S(InFrame(*pTop)), S(CRect(0, 0, client.right, size.cy - 4 + 2)));
  EXPECT_EQ(InFrame(*m_pFrame->GetActiveView()).top, size.cy - 2);
}

TEST_F(FrameworkDocking, TheBarDocksOnEachSideInTheShapeOfThatSide) {
  CRect status = InFrame(m_pFrame->m_wndStatusBar);
  CRect client;
  m_pFrame->GetClientRect(&client);
  for (UINT nID : {AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_RIGHT, AFX_IDW_DOCKBAR_TOP}) {
    m_pFrame->DockControlBar(&m_bar, nID);
    m_pFrame->RecalcLayout();
    Pump();
    CDockBar* pDockBar = DockBar(nID);
    ASSERT_EQ(m_bar.GetParent(), pDockBar) << nID;
    EXPECT_EQ(m_bar.GetBarStyle() & CBRS_ALIGN_ANY, pDockBar->GetBarStyle() & CBRS_ALIGN_ANY) << nID;
    CRect dock = InFrame(*pDockBar);
    CRect bar = InFrame(m_bar);
    BOOL bHorz = nID == AFX_IDW_DOCKBAR_TOP || nID == AFX_IDW_DOCKBAR_BOTTOM;
    // Every other dock bar is empty and takes no room: the one in use lies against
    // the client area's edges and the status bar.
    EXPECT_EQ(dock.left, nID == AFX_IDW_DOCKBAR_RIGHT ? client.right - dock.Width() : 0) << nID;
    EXPECT_EQ(dock.top, nID == AFX_IDW_DOCKBAR_BOTTOM ? status.top - dock.Height() : 0) << nID;
    EXPECT_EQ(dock.right, nID == AFX_IDW_DOCKBAR_LEFT ? dock.Width() : client.right) << nID;
    EXPECT_EQ(dock.bottom, nID == AFX_IDW_DOCKBAR_TOP ? dock.Height() : status.top) << nID;
    EXPECT_TRUE(CRect().IntersectRect(dock, bar)) << nID;
    // Along the top or bottom one row; along a side one button a row, the
    // separators as gaps between them.
    CRect first = Item(m_bar, 0), last = Item(m_bar, kButtons - 1);
    if (bHorz) {
      EXPECT_EQ(first.top, last.top) << nID;
      EXPECT_EQ(last.left, 9 * 23 + 3 * 6) << nID;
      EXPECT_GT(bar.Width(), bar.Height()) << nID;
    } else {
      EXPECT_EQ(first.left, last.left) << nID;
      EXPECT_EQ(last.top, 9 * 22 + 3 * 6) << nID;
      EXPECT_EQ(Item(m_bar, 4).top, Item(m_bar, 2).bottom + 6) << nID;
      EXPECT_GT(bar.Height(), bar.Width()) << nID;
    }
  }
}

TEST_F(FrameworkDocking, TwoBarsShareARowWhenDroppedBesideEachOtherAndTakeTwoRowsOtherwise) {
  CToolBar second;
  ASSERT_TRUE(MakeBar(second, kSecondBar, "二番目"));
  CDockBar* pTop = DockBar(AFX_IDW_DOCKBAR_TOP);
  // Without a place it starts a row of its own, below.
  m_pFrame->DockControlBar(&second);
  m_pFrame->RecalcLayout();
  CRect one = InFrame(m_bar), two = InFrame(second);
  EXPECT_EQ(two.left, one.left);
  EXPECT_EQ(two.top, one.bottom - 2);
  EXPECT_EQ(pTop->m_arrBars.GetSize(), 5);
  EXPECT_EQ(pTop->m_arrBars[3], &second);
  // Rows overlap by the bars' border lines; the dock bar adds its own.
  EXPECT_EQ(InFrame(*pTop).Height(), (one.Height() - 2) + (two.Height() - 2));

  // Dropped to the right of the first bar, in its row.
  CRect drop(one.right + 20, one.top + 2, one.right + 20 + two.Width(), one.top + 2 + two.Height());
  m_pFrame->ClientToScreen(&drop);
  m_pFrame->DockControlBar(&second, pTop, &drop);
  m_pFrame->RecalcLayout();
  two = InFrame(second);
  EXPECT_EQ(two.top, one.top);
  EXPECT_EQ(two.left, one.right + 20);
  ASSERT_EQ(pTop->m_arrBars.GetSize(), 4);
  EXPECT_EQ(pTop->m_arrBars[1], &m_bar);
  EXPECT_EQ(pTop->m_arrBars[2], &second);
  EXPECT_EQ(pTop->m_arrBars[3], nullptr);
  EXPECT_EQ(InFrame(*pTop).Height(), one.Height() - 2);

  // Dropped over the first bar's left end, it goes in front and pushes it along.
  CRect front(-2, one.top, -2 + two.Width(), one.bottom);
  m_pFrame->ClientToScreen(&front);
  m_pFrame->DockControlBar(&second, pTop, &front);
  m_pFrame->RecalcLayout();
  EXPECT_EQ(pTop->m_arrBars[1], &second);
  EXPECT_EQ(InFrame(second).left, -2);
  EXPECT_EQ(InFrame(m_bar).left, InFrame(second).right - 2);
  EXPECT_EQ(InFrame(m_bar).top, InFrame(second).top);
}

TEST_F(FrameworkDocking, ADragTakesTheBarFromTheTopToTheLeftThenFloatingAndBack) {
  // The program's toolbar changes its shape when it floats.
  m_bar.SetBarStyle(m_bar.GetBarStyle() | CBRS_SIZE_DYNAMIC);
  CDockBar* pLeft = DockBar(AFX_IDW_DOCKBAR_LEFT);
  const int nLeftTop = InFrame(*pLeft).top;
  int nThin = 0, nThick = 0;
  DWORD dwOver = 0;
  CRect drop;
  Drag(Grip(m_bar), ClientPoint(2, 60), [&] {
    dwOver = m_bar.m_pDockContext->m_dwOverDockStyle;
    drop = m_bar.m_pDockContext->m_rectDragVert;
    nThin = BandAt(drop.top + drop.Height() / 2, drop.left);
  });
  EXPECT_EQ(dwOver, static_cast<DWORD>(CBRS_ALIGN_LEFT));
  EXPECT_EQ(nThin, 2);
  EXPECT_EQ(OverlayPixels(), 0);
  ASSERT_EQ(m_bar.GetParent(), pLeft);
  EXPECT_EQ(m_bar.GetBarStyle() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_LEFT));
  // Against the side, as far down its dock bar as it was dropped; that dock bar now
  // starts at the top, the top one being empty.
  m_pFrame->ScreenToClient(&drop);
  EXPECT_EQ(InFrame(*pLeft).top, 0);
  EXPECT_EQ(S(InFrame(m_bar)), S(CRect(-2, drop.top - nLeftTop, -2 + drop.Width(), drop.bottom - nLeftTop)));
  EXPECT_EQ(m_bar.m_pDockContext->m_uMRUDockID, static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
  EXPECT_EQ(Item(m_bar, 0).left, Item(m_bar, kButtons - 1).left);

  // Into the middle of the view: it floats, in a frame captioned with its title.
  Drag(Grip(m_bar), ClientPoint(300, 200), [&] {
    dwOver = m_bar.m_pDockContext->m_dwOverDockStyle;
    CRect r = m_bar.m_pDockContext->m_rectFrameDragHorz;
    nThick = BandAt(r.top + r.Height() / 2, r.left);
  });
  EXPECT_EQ(dwOver, 0u);
  EXPECT_GE(nThick, 3);
  EXPECT_EQ(OverlayPixels(), 0);
  ASSERT_TRUE(m_bar.IsFloating());
  CMiniDockFrameWnd* pFloat = Floating(m_bar);
  ASSERT_NE(pFloat, nullptr);
  EXPECT_TRUE(pFloat->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)));
  EXPECT_TRUE(pFloat->IsWindowVisible());
  EXPECT_TRUE(pFloat->GetExStyle() & WS_EX_TOOLWINDOW);
  EXPECT_EQ(pFloat->GetWindow(GW_OWNER), m_pFrame);
  CString strTitle;
  pFloat->GetWindowText(strTitle);
  EXPECT_STREQ(strTitle, "ツールバー");
  EXPECT_EQ(pLeft->GetDockedCount(), 0);
  // Floating, it lies in one row, and its frame fits it.
  EXPECT_EQ(Item(m_bar, 0).top, Item(m_bar, kButtons - 1).top);
  CRect floatClient;
  pFloat->GetClientRect(&floatClient);
  CRect bar = RectIn(&m_bar, pFloat);
  EXPECT_EQ(S(bar.TopLeft()), S(CPoint(-2, -2)));
  EXPECT_EQ(S(floatClient.Size()), S(bar.Size() - CSize(4, 4)));
  // The view got the room back.
  EXPECT_EQ(InFrame(*m_pFrame->GetActiveView()).left, 0);

  // By its frame's caption onto the top edge: docked again, the frame gone.
  CRect rectFloat;
  pFloat->GetWindowRect(&rectFloat);
  HWND hWndFloat = pFloat->m_hWnd;
  Drag(CPoint(rectFloat.left + 30, rectFloat.top + 6), ClientPoint(40, -2));
  EXPECT_EQ(m_bar.GetParent(), DockBar(AFX_IDW_DOCKBAR_TOP));
  EXPECT_FALSE(m_bar.IsFloating());
  EXPECT_FALSE(IsWindow(hWndFloat));
  EXPECT_EQ(Item(m_bar, 0).top, Item(m_bar, kButtons - 1).top);
  EXPECT_EQ(OverlayPixels(), 0);
}

TEST_F(FrameworkDocking, CtrlKeepsTheBarFloatingOverASideAndEscapeCancelsTheDrag) {
  CRect before = InFrame(m_bar);
  CPoint grip = Grip(m_bar);
  int nDrawn = -1;
  DWORD dwOver = 1;
  script::MouseDown(grip.x, grip.y);
  script::MouseMove(grip.x + 30, grip.y + 100);
  script::KeyDown(VK_CONTROL);
  script::MouseMove(grip.x + 30, grip.y + 4);  // over the top dock bar, Ctrl held
  script::Headless().ScriptRun([&] {
    dwOver = m_bar.m_pDockContext->m_dwOverDockStyle;
    nDrawn = OverlayPixels();
  });
  script::Key(VK_ESCAPE);
  script::KeyUp(VK_CONTROL);
  script::MouseUp(grip.x + 30, grip.y + 4);
  Pump();
  EXPECT_EQ(dwOver, 0u);
  EXPECT_GT(nDrawn, 0);
  // Nothing drawn is left, nothing moved, nobody holds the mouse.
  EXPECT_EQ(OverlayPixels(), 0);
  EXPECT_EQ(S(InFrame(m_bar)), S(before));
  EXPECT_EQ(m_bar.GetParent(), DockBar(AFX_IDW_DOCKBAR_TOP));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(m_bar.m_pDockContext->m_bDragging);
  EXPECT_EQ(m_pFrame->strRan, "");
}

TEST_F(FrameworkDocking, AFloatingBarOfDynamicSizeSizedNarrowerTakesMoreRows) {
  m_bar.SetBarStyle(m_bar.GetBarStyle() | CBRS_SIZE_DYNAMIC);
  m_pFrame->FloatControlBar(&m_bar, ClientPoint(100, 300));
  Pump();
  CMiniDockFrameWnd* pFloat = Floating(m_bar);
  ASSERT_NE(pFloat, nullptr);
  EXPECT_TRUE(pFloat->GetStyle() & WS_THICKFRAME);
  EXPECT_EQ(m_bar.SendMessage(TB_GETROWS), 1);
  CRect before;
  pFloat->GetWindowRect(&before);
  // The right edge, 80 pixels to the left: the bar asks for its size at each width
  // and takes two rows, as narrow as two rows can be.
  CPoint edge(before.right - 2, before.top + before.Height() / 2);
  ASSERT_EQ(pFloat->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(edge.x, edge.y)), HTRIGHT);
  CRect outline;
  Drag(edge, CPoint(edge.x - 80, edge.y), [&] { outline = m_bar.m_pDockContext->m_rectActualFrameSize; });
  EXPECT_EQ(OverlayPixels(), 0);
  ASSERT_EQ(Floating(m_bar), pFloat);
  CRect after;
  pFloat->GetWindowRect(&after);
  EXPECT_EQ(S(after), S(outline));
  EXPECT_EQ(S(after.TopLeft()), S(before.TopLeft()));
  EXPECT_EQ(after.Width(), before.Width() - (10 * 23 + 3 * 6) + (6 * 23 + 6));
  EXPECT_GT(after.Height(), before.Height());
  EXPECT_EQ(m_bar.SendMessage(TB_GETROWS), 2);
  EXPECT_GT(Item(m_bar, kButtons - 1).top, Item(m_bar, 0).top);
  // The width it was given is the one it floats with from now on.
  CRect inside(0, 0, 0, 0);
  m_bar.CalcInsideRect(inside, TRUE);
  EXPECT_EQ(static_cast<int>(m_bar.m_nMRUWidth), RectIn(&m_bar, pFloat).Width() + inside.Width());
}

TEST_F(FrameworkDocking, ADoubleClickFloatsTheBarAndOneOnItsCaptionDocksItBack) {
  CToolBar second;
  ASSERT_TRUE(MakeBar(second, kSecondBar, "二番目"));
  m_pFrame->DockControlBar(&second);
  m_pFrame->RecalcLayout();
  CRect before = InFrame(second);
  CRect screenBefore;
  second.GetWindowRect(&screenBefore);
  CPoint grip = Grip(second);
  script::Click(grip.x, grip.y);
  script::Click(grip.x, grip.y);
  Pump();
  ASSERT_TRUE(second.IsFloating());
  CMiniDockFrameWnd* pFloat = Floating(second);
  ASSERT_NE(pFloat, nullptr);
  // The first time, it floats where it was.
  CRect rectFloat;
  pFloat->GetWindowRect(&rectFloat);
  EXPECT_EQ(S(rectFloat.TopLeft()), S(screenBefore.TopLeft()));
  // Its place in the dock bar is kept for it.
  CDockBar* pTop = DockBar(AFX_IDW_DOCKBAR_TOP);
  EXPECT_EQ(pTop->GetDockedCount(), 1);
  EXPECT_EQ(pTop->m_arrBars[3], reinterpret_cast<void*>(static_cast<UINT_PTR>(kSecondBar)));
  EXPECT_EQ(InFrame(*pTop).Height(), before.top + 2);

  // Away from the sides, so that a click on its caption alone would not dock it.
  m_pFrame->FloatControlBar(&second, ClientPoint(200, 150));
  pFloat->GetWindowRect(&rectFloat);
  CPoint caption(rectFloat.left + 30, rectFloat.top + 6);
  script::Click(caption.x, caption.y);
  script::Click(caption.x, caption.y);
  Pump();
  EXPECT_FALSE(second.IsFloating());
  EXPECT_EQ(second.GetParent(), pTop);
  EXPECT_EQ(S(InFrame(second)), S(before));
  EXPECT_EQ(pTop->m_arrBars.GetSize(), 5);
  EXPECT_EQ(pTop->m_arrBars[3], &second);
}

TEST_F(FrameworkDocking, TheViewMenuShowsAndHidesTheBarDockedOrFloatingWithItsCheckMark) {
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, ID_VIEW_TOOLBAR, "ツールバー");
  menu.AppendMenu(MF_STRING, ID_VIEW_STATUS_BAR, "ステータスバー");
  auto checked = [&](UINT nID) {
    m_pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu.m_hMenu), 0);
    return (menu.GetMenuState(nID, MF_BYCOMMAND) & MF_CHECKED) != 0;
  };
  EXPECT_TRUE(checked(ID_VIEW_TOOLBAR));
  EXPECT_TRUE(checked(ID_VIEW_STATUS_BAR));
  int nViewTop = InFrame(*m_pFrame->GetActiveView()).top;
  m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
  EXPECT_FALSE(m_bar.IsWindowVisible());
  EXPECT_FALSE(checked(ID_VIEW_TOOLBAR));
  EXPECT_EQ(InFrame(*m_pFrame->GetActiveView()).top, 0);
  m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
  EXPECT_TRUE(m_bar.IsWindowVisible());
  EXPECT_EQ(InFrame(*m_pFrame->GetActiveView()).top, nViewTop);

  // A floating bar takes its frame with it.
  m_pFrame->FloatControlBar(&m_bar, ClientPoint(100, 100));
  CMiniDockFrameWnd* pFloat = Floating(m_bar);
  ASSERT_NE(pFloat, nullptr);
  EXPECT_TRUE(checked(ID_VIEW_TOOLBAR));
  m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
  EXPECT_FALSE(pFloat->IsWindowVisible());
  EXPECT_FALSE(checked(ID_VIEW_TOOLBAR));
  m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
  EXPECT_TRUE(pFloat->IsWindowVisible());
  EXPECT_TRUE(m_bar.IsWindowVisible());
  // Closing the floating frame hides the bar and keeps the frame for it.
  pFloat->SendMessage(WM_CLOSE);
  EXPECT_TRUE(IsWindow(pFloat->m_hWnd));
  EXPECT_FALSE(pFloat->IsWindowVisible());
  EXPECT_FALSE(checked(ID_VIEW_TOOLBAR));
}

TEST_F(FrameworkDocking, IdleTimeUpdatesTheButtonsOfAFloatingBar) {
  m_pFrame->FloatControlBar(&m_bar, ClientPoint(100, 100));
  m_pFrame->disabled = "5";
  Idle(m_pFrame);
  EXPECT_FALSE(m_bar.SendMessage(TB_ISBUTTONENABLED, 44005));
  // Its commands still reach the frame.
  CRect r = Item(m_bar, 0);
  CPoint p = r.CenterPoint();
  m_bar.ClientToScreen(&p);
  script::Click(p.x, p.y);
  Pump();
  EXPECT_EQ(m_pFrame->strRan, "0");
}

TEST_F(FrameworkDocking, LoadBarStatePutsBackTheLayoutThatSaveBarStateWrote) {
  char szDir[] = "/tmp/barstate-XXXXXX";
  ASSERT_NE(::mkdtemp(szDir), nullptr);
  const std::string ini = std::string(szDir) + "/Bars.ini";
  CWinApp app("BarState");
  std::free(const_cast<char*>(app.m_pszProfileName));
  app.m_pszProfileName = ::strdup(ini.c_str());

  // The first bar on the left, below the top; the second floating in two rows; the
  // third hidden, in the top row.
  CToolBar second, third;
  ASSERT_TRUE(MakeBar(second, kSecondBar, "二番目"));
  ASSERT_TRUE(MakeBar(third, kSecondBar + 1, "三番目"));
  second.SetBarStyle(second.GetBarStyle() | CBRS_SIZE_DYNAMIC);
  m_pFrame->DockControlBar(&third);
  CRect drop(CPoint(-2, 40), m_bar.CalcFixedLayout(FALSE, FALSE));
  DockBar(AFX_IDW_DOCKBAR_LEFT)->ClientToScreen(&drop);
  m_pFrame->DockControlBar(&m_bar, AFX_IDW_DOCKBAR_LEFT, &drop);
  // Sized as the size loop does it: a committed layout, then the frame follows.
  m_pFrame->FloatControlBar(&second, ClientPoint(250, 150));
  second.CalcDynamicLayout(170, LM_HORZ | LM_COMMIT);
  m_pFrame->FloatControlBar(&second, ClientPoint(250, 150));
  m_pFrame->ShowControlBar(&third, FALSE, FALSE);
  m_pFrame->RecalcLayout();
  Pump();
  struct Seen {
    CWnd* pParent;
    std::string strRect;
    BOOL bVisible;
  };
  auto seen = [&](CToolBar& bar) {
    CRect rect;
    bar.GetWindowRect(&rect);
    return Seen{bar.GetParent(), S(rect), bar.IsWindowVisible()};
  };
  Seen one = seen(m_bar), two = seen(second), three = seen(third);
  ASSERT_TRUE(second.IsFloating());
  ASSERT_EQ(second.SendMessage(TB_GETROWS), 2);
  CRect rectFloat;
  second.GetParentFrame()->GetWindowRect(&rectFloat);
  m_pFrame->SaveBarState("Layout");
  // The status bar, the four dock bars and the three toolbars.
  EXPECT_EQ(GetPrivateProfileIntA("Layout-Summary", "Bars", 0, ini.c_str()), 8);

  // All elsewhere: everything at the bottom, shown.
  m_pFrame->DockControlBar(&m_bar, AFX_IDW_DOCKBAR_BOTTOM);
  m_pFrame->DockControlBar(&second, AFX_IDW_DOCKBAR_BOTTOM);
  m_pFrame->DockControlBar(&third, AFX_IDW_DOCKBAR_BOTTOM);
  m_pFrame->ShowControlBar(&third, TRUE, FALSE);
  m_pFrame->RecalcLayout();
  Pump();
  ASSERT_FALSE(second.IsFloating());

  m_pFrame->LoadBarState("Layout");
  Pump();
  Seen one2 = seen(m_bar), three2 = seen(third);
  EXPECT_EQ(one2.pParent, one.pParent);
  EXPECT_EQ(one2.strRect, one.strRect);
  EXPECT_EQ(three2.pParent, three.pParent);
  EXPECT_EQ(three2.bVisible, FALSE);
  ASSERT_TRUE(second.IsFloating());
  CRect rectFloat2;
  second.GetParentFrame()->GetWindowRect(&rectFloat2);
  EXPECT_EQ(S(rectFloat2), S(rectFloat));
  EXPECT_EQ(second.SendMessage(TB_GETROWS), 2);
  EXPECT_EQ(seen(second).strRect, two.strRect);
  EXPECT_EQ(DockBar(AFX_IDW_DOCKBAR_BOTTOM)->GetDockedCount(), 0);
  // The top rows as they were: the third bar, then the place the second came from.
  CDockBar* pTop = DockBar(AFX_IDW_DOCKBAR_TOP);
  ASSERT_GE(pTop->m_arrBars.GetSize(), 3);
  EXPECT_EQ(pTop->m_arrBars[1], &third);
  std::filesystem::remove_all(szDir);
}

TEST_F(FrameworkDocking, AFloatingBarsCaptionLooksActiveWhileItsFrameIs) {
  m_pFrame->SetActiveWindow();
  Pump();
  m_pFrame->FloatControlBar(&m_bar, ClientPoint(100, 100));
  Pump();
  CMiniDockFrameWnd* pFloat = Floating(m_bar);
  ASSERT_NE(pFloat, nullptr);
  EXPECT_TRUE(pFloat->GetStyle() & MFS_SYNCACTIVE);
  // The caption's colour, taken at its middle between the title and the close box.
  auto caption = [&] {
    Pump();
    CRect r;
    pFloat->GetWindowRect(&r);
    return script::Headless().Native(pFloat->m_hWnd)->pixels.At(r.Width() * 2 / 3, 6);
  };
  const gfx::Pixel active = gfx::PixelFromColorref(GetSysColor(COLOR_ACTIVECAPTION));
  const gfx::Pixel inactive = gfx::PixelFromColorref(GetSysColor(COLOR_INACTIVECAPTION));
  EXPECT_EQ(caption(), active);
  HWND other = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 200, 100);
  SetActiveWindow(other);
  EXPECT_EQ(caption(), inactive);
  m_pFrame->SetActiveWindow();
  EXPECT_EQ(caption(), active);
  // Its own buttons take no activation from the frame.
  CPoint p = Item(m_bar, 0).CenterPoint();
  m_bar.ClientToScreen(&p);
  script::Click(p.x, p.y);
  Pump();
  EXPECT_EQ(GetActiveWindow(), m_pFrame->m_hWnd);
  EXPECT_EQ(caption(), active);
}
