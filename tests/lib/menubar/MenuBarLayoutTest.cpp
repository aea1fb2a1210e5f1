// The menu bar in its frame: a row of its own across the frame, titles wrapping into
// rows when the frame is narrow, a column of vertical text at a side, floating with its
// title, its borders and gripper, and the dock bars that keep other bars out of its row.
#include <gtest/gtest.h>

#include "MenuBarFrame.h"
#include "Script.h"
#include "framework/DockBar.h"
#include "framework/DockContext.h"
#include "framework/WindowDC.h"

using namespace menubartest;

namespace {

// The window rectangle of pWnd in the client coordinates of pTo.
CRect RectIn(const CWnd* pWnd, const CWnd* pTo) {
  CRect rect;
  pWnd->GetWindowRect(&rect);
  pTo->ScreenToClient(&rect);
  return rect;
}

class MenuBarLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    script::Headless().ClearScript();
    frame_ = NewFrame(0, 0, 600, 400);
    ASSERT_NE(frame_, nullptr);
    bar_ = &frame_->m_wndMenuBar;
    pane_ = new CWnd;
    ASSERT_TRUE(pane_->Create(nullptr, "pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame_, AFX_IDW_PANE_FIRST));
    Relayout();
  }
  void TearDown() override {
    if (frame_ != nullptr && frame_->GetSafeHwnd() != nullptr) frame_->DestroyWindow();
    delete pane_;
    script::Headless().ClearScript();
  }
  void Relayout() {
    frame_->RecalcLayout();
    Pump();
  }
  void Resize(int cx, int cy) {
    frame_->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
    Relayout();
  }
  CDockBar* DockBar(UINT nID) { return static_cast<CDockBar*>(frame_->GetControlBar(nID)); }
  int Rows() {
    int rows = 1;
    for (int i = 0; i + 1 < bar_->GetItemCount(); ++i) rows += (bar_->Element(i)->state & MES_WRAP) != 0;
    return rows;
  }
  int TitleHeight() const { return g_cyMenuFont + 2 * g_cyTextMargin; }
  // The bar's client area in its window's coordinates.
  CRect Inside() {
    CRect inside, window;
    bar_->GetClientRect(&inside);
    bar_->ClientToScreen(&inside);
    bar_->GetWindowRect(&window);
    inside.OffsetRect(-window.left, -window.top);
    return inside;
  }

  Frame* frame_ = nullptr;
  Bar* bar_ = nullptr;
  CWnd* pane_ = nullptr;
};

TEST_F(MenuBarLayout, TheMenuBarHasTheTopRowOverTheFrameAndTheToolBarTheNext) {
  CDockBar* top = DockBar(AFX_IDW_DOCKBAR_TOP);
  ASSERT_NE(top, nullptr);
  EXPECT_NE(dynamic_cast<CMenuDockBar*>(top), nullptr);
  EXPECT_EQ(bar_->GetParent(), top);
  CRect client;
  frame_->GetClientRect(&client);
  const CRect menu = RectIn(bar_, frame_), tools = RectIn(&frame_->m_wndToolBar, frame_);
  // It spans the frame's width (the frame's own edges included, which clip it).
  EXPECT_EQ(menu.left, -g_cxBorder2) << S(menu);
  EXPECT_GE(menu.right, client.right) << S(menu);
  EXPECT_EQ(menu.top, -g_cyBorder2) << S(menu);
  EXPECT_EQ(tools.left, menu.left) << S(tools);
  EXPECT_EQ(tools.top, menu.bottom - g_cyBorder2) << S(tools) << S(menu);
  EXPECT_EQ(RectIn(pane_, frame_).top, RectIn(top, frame_).bottom);
  // One row of titles, with the gripper's room at the left.
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(Inside().left, 7);
  EXPECT_EQ(Inside().Height(), TitleHeight());
}

TEST_F(MenuBarLayout, ANarrowFrameWrapsTheTitlesIntoRowsAndGivesTheClientOneRowLess) {
  const int paneTop = RectIn(pane_, frame_).top;
  // Three titles' width and a little: the row breaks after the title whose successor
  // would not fit.
  const int width = bar_->Element(kFile)->size.cx + bar_->Element(kEdit)->size.cx + bar_->Element(kView)->size.cx;
  Resize(width + 7 + 2 * GetSystemMetrics(SM_CXFRAME) + 5, 400);
  EXPECT_EQ(Rows(), 2);
  EXPECT_TRUE(bar_->Element(kView)->state & MES_WRAP);
  EXPECT_EQ(bar_->Element(kRun)->rect.TopLeft(), CPoint(0, TitleHeight()));
  EXPECT_EQ(bar_->Element(kHelp)->rect.top, TitleHeight());
  CRect client;
  frame_->GetClientRect(&client);
  EXPECT_GE(RectIn(bar_, frame_).right, client.right);
  EXPECT_EQ(RectIn(pane_, frame_).top, paneTop + TitleHeight());
  Resize(600, 400);
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(RectIn(pane_, frame_).top, paneTop);
}

TEST_F(MenuBarLayout, DockedAtTheLeftTheTitlesStandInAColumnOfVerticalTextUnderTheGripper) {
  frame_->DockControlBar(bar_, AFX_IDW_DOCKBAR_LEFT);
  Relayout();
  CDockBar* left = DockBar(AFX_IDW_DOCKBAR_LEFT);
  EXPECT_EQ(bar_->GetParent(), left);
  EXPECT_TRUE(bar_->GetBarStyle() & CBRS_ALIGN_LEFT);
  int y = 0;
  for (int i = 0; i < bar_->GetItemCount(); ++i) {
    const CMenuBarElement* pElement = bar_->Element(i);
    EXPECT_FALSE(pElement->state & MES_HORZ) << i;
    EXPECT_EQ(pElement->rect, CRect(0, y, TitleHeight(), y + pElement->size.cx)) << i;
    y = pElement->rect.bottom;
  }
  // It asks for the whole height, and runs over its dock bar's height.
  EXPECT_GE(bar_->CalcDynamicLayout(-1, LM_VERTDOCK).cy, 10000);
  CRect dock = RectIn(left, frame_), menu = RectIn(bar_, frame_);
  EXPECT_LE(menu.top, dock.top);
  EXPECT_GE(menu.bottom, dock.bottom);
  // The gripper lies across the top, 7 pixels reserved above the titles.
  EXPECT_EQ(Inside().TopLeft(), CPoint(0, 7));
  bar_->SendMessage(WM_NCPAINT, 1);
  CWindowDC dc(bar_);
  EXPECT_EQ(dc.GetPixel(5, 2), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(dc.GetPixel(5, 4), GetSysColor(COLOR_BTNSHADOW));
  // The arrows turn with it: Down moves to the next title, Right opens.
  script::Key(VK_MENU);
  script::Key(VK_DOWN);
  Pump();
  EXPECT_EQ(bar_->m_nTracked, kEdit);
  script::Key(VK_ESCAPE);
  Pump();
  // Back at the top, the titles lie in a row again.
  frame_->DockControlBar(bar_, AFX_IDW_DOCKBAR_TOP);
  Relayout();
  EXPECT_TRUE(bar_->Element(kFile)->state & MES_HORZ);
  EXPECT_EQ(bar_->Element(kEdit)->rect.top, 0);
}

TEST_F(MenuBarLayout, FloatingTheBarShowsItsTitleAndCannotBeClosed) {
  frame_->FloatControlBar(bar_, CPoint(200, 200));
  Pump();
  CFrameWnd* pMini = bar_->GetParentFrame();
  ASSERT_NE(pMini, nullptr);
  ASSERT_NE(pMini, frame_);
  EXPECT_TRUE(bar_->IsFloating());
  CString title;
  pMini->GetWindowText(title);
  EXPECT_EQ(std::string(title), "ﾒﾆｭｰ ﾊﾞｰ");
  EXPECT_TRUE(GetMenuState(GetSystemMenu(pMini->m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
  // No gripper while floating: the titles start at the window's left.
  EXPECT_EQ(Inside().left, 0);
  EXPECT_EQ(Rows(), 1);
  // The toolbar has the top row to itself now.
  EXPECT_EQ(RectIn(&frame_->m_wndToolBar, frame_).top, -g_cyBorder2);
  frame_->DockControlBar(bar_);
  Relayout();
  EXPECT_FALSE(bar_->IsFloating());
  EXPECT_EQ(bar_->GetParent(), DockBar(AFX_IDW_DOCKBAR_TOP));
  EXPECT_EQ(RectIn(&frame_->m_wndToolBar, frame_).top, RectIn(bar_, frame_).bottom - g_cyBorder2);
}

TEST_F(MenuBarLayout, AFloatingBarTakesTheRowsOfTheWidthItWasGivenAndKeepsThem) {
  frame_->FloatControlBar(bar_, CPoint(200, 200));
  Pump();
  const int oneRow = bar_->CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH).cx;
  // Room for about two titles a row.
  const int narrow = bar_->Element(kFile)->size.cx + bar_->Element(kEdit)->size.cx + 4;
  const CSize committed = bar_->CalcDynamicLayout(narrow, LM_HORZ | LM_COMMIT);
  EXPECT_GE(Rows(), 2);
  EXPECT_LE(committed.cx, narrow);
  EXPECT_LT(committed.cx, oneRow);
  EXPECT_EQ(bar_->CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH), committed);
  // Asked for the height of one row (and its bottom border), the titles go back into
  // one row.
  const CSize tall = bar_->CalcDynamicLayout(TitleHeight() + g_cyBorder2, LM_HORZ | LM_LENGTHY);
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(tall.cy, TitleHeight() + g_cyBorder2);
  frame_->DockControlBar(bar_);
  Relayout();
}

TEST_F(MenuBarLayout, DraggedAlongTheTopTheOutlineSpansTheFrame) {
  ASSERT_NE(bar_->m_pDockContext, nullptr);
  CRect window;
  frame_->GetWindowRect(&window);
  bar_->m_pDockContext->m_bDragging = TRUE;
  const CSize dragging = bar_->CalcDynamicLayout(0, LM_HORZ | LM_HORZDOCK);
  bar_->m_pDockContext->m_bDragging = FALSE;
  EXPECT_EQ(dragging.cx, bar_->GetClipBoxLength(TRUE) + 7);
  EXPECT_EQ(dragging.cx, window.Width() - 2 * GetSystemMetrics(SM_CXFRAME));
  const CSize resting = bar_->CalcDynamicLayout(0, LM_HORZ | LM_HORZDOCK);
  EXPECT_LT(resting.cx, dragging.cx);
}

TEST_F(MenuBarLayout, ABarInFrontOfTheMenuBarEndsItsRowAndNoneFollowsIt) {
  CDockBar* top = DockBar(AFX_IDW_DOCKBAR_TOP);
  CRect menu;
  bar_->GetWindowRect(&menu);
  // The toolbar dropped into the menu bar's row, after it.
  CRect drop(menu.left + 300, menu.top, menu.left + 380, menu.bottom);
  frame_->DockControlBar(&frame_->m_wndToolBar, top, &drop);
  Relayout();
  CRect menuNow = RectIn(bar_, frame_), tools = RectIn(&frame_->m_wndToolBar, frame_);
  EXPECT_EQ(menuNow.top, -g_cyBorder2);
  EXPECT_GE(tools.top, menuNow.bottom - g_cyBorder2) << S(tools) << S(menuNow);
  // Dropped in front of it.
  bar_->GetWindowRect(&menu);
  drop = CRect(menu.left - 1, menu.top, menu.left + 79, menu.bottom);
  frame_->DockControlBar(&frame_->m_wndToolBar, top, &drop);
  Relayout();
  menuNow = RectIn(bar_, frame_);
  tools = RectIn(&frame_->m_wndToolBar, frame_);
  EXPECT_EQ(tools.top, -g_cyBorder2) << S(tools);
  EXPECT_EQ(menuNow.left, -g_cxBorder2) << S(menuNow);
  EXPECT_EQ(menuNow.top, tools.bottom - g_cyBorder2) << S(menuNow) << S(tools);
  CRect client;
  frame_->GetClientRect(&client);
  EXPECT_GE(menuNow.right, client.right);
  // Only measuring moves nothing and answers the same.
  top->m_bLayoutQuery = TRUE;
  const CSize measured = top->CalcFixedLayout(TRUE, TRUE);
  top->m_bLayoutQuery = FALSE;
  EXPECT_EQ(RectIn(bar_, frame_), menuNow);
  EXPECT_EQ(measured, top->CalcFixedLayout(TRUE, TRUE));
}

TEST_F(MenuBarLayout, AHiddenMenuBarHasNoRow) {
  frame_->ShowControlBar(bar_, FALSE, FALSE);
  Relayout();
  EXPECT_EQ(RectIn(&frame_->m_wndToolBar, frame_).top, -g_cyBorder2);
  frame_->ShowControlBar(bar_, TRUE, FALSE);
  Relayout();
  EXPECT_EQ(RectIn(&frame_->m_wndToolBar, frame_).top, RectIn(bar_, frame_).bottom - g_cyBorder2);
}

TEST_F(MenuBarLayout, ASystemFontChangeRebuildsTheTitlesAndTheRows) {
  NONCLIENTMETRICS ncm{};
  ncm.cbSize = sizeof ncm;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
  const NONCLIENTMETRICS old = ncm;
  const int widthBefore = bar_->Element(kFile)->size.cx;
  const int paneTop = RectIn(pane_, frame_).top;
  ASSERT_EQ(Rows(), 1);
  // A font so large that the titles no longer fit in one row of the frame.
  ncm.lfMenuFont.lfHeight = -40;
  // Sent to every top-level window, as a change of the desktop's font arrives.
  ASSERT_TRUE(SystemParametersInfo(SPI_SETNONCLIENTMETRICS, sizeof ncm, &ncm, SPIF_SENDCHANGE));
  Pump();
  EXPECT_EQ(g_cyMenuFont, 40);
  EXPECT_GT(bar_->Element(kFile)->size.cx, 2 * widthBefore);
  EXPECT_EQ(Rows(), 2);
  // The frame laid its bars out again: the list moved down by the new row.
  EXPECT_EQ(RectIn(pane_, frame_).top, paneTop + TitleHeight());
  ASSERT_TRUE(SystemParametersInfo(SPI_SETNONCLIENTMETRICS, sizeof old, const_cast<NONCLIENTMETRICS*>(&old), SPIF_SENDCHANGE));
  Pump();
  EXPECT_EQ(bar_->Element(kFile)->size.cx, widthBefore);
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(RectIn(pane_, frame_).top, paneTop);
}

TEST_F(MenuBarLayout, RaisedBordersAreLightAboveAndDarkBelow) {
  struct Case {
    DWORD dwStyle;
    COLORREF last, beforeLast;
  } cases[] = {
      {CBRS_BORDER_BOTTOM, GetSysColor(COLOR_BTNSHADOW), RGB(255, 255, 255)},
      {CBRS_BORDER_BOTTOM | CBRS_BORDER_3D, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW)},
      {CBRS_BORDER_TOP | CBRS_BORDER_3D, RGB(255, 255, 255), RGB(255, 255, 255)},
  };
  const DWORD dwOld = bar_->GetBarStyle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dwStyle);
    HDC hScreen = GetDC(nullptr);
    CDC dc;
    dc.Attach(CreateCompatibleDC(hScreen));
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, 40, 20);
    ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = dc.SelectObject(hBitmap);
    dc.FillSolidRect(0, 0, 40, 20, RGB(255, 255, 255));
    bar_->m_dwStyle = (dwOld & ~(CBRS_BORDER_ANY | CBRS_BORDER_3D)) | c.dwStyle;
    CRect rect(0, 0, 40, 20);
    bar_->DrawRaisedBorders(&dc, rect);
    EXPECT_EQ(dc.GetPixel(10, 19), c.last);
    EXPECT_EQ(dc.GetPixel(10, 18), c.beforeLast);
    if (c.dwStyle & CBRS_BORDER_TOP) {
      EXPECT_EQ(dc.GetPixel(10, 0), GetSysColor(COLOR_BTNFACE));
      EXPECT_EQ(dc.GetPixel(10, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
      EXPECT_EQ(rect, CRect(0, g_cyBorder2, 40, 20));
    } else {
      EXPECT_EQ(rect, CRect(0, 0, 40, 20 - g_cyBorder2));
    }
    dc.SelectObject(hOld);
    DeleteObject(hBitmap);
    DeleteDC(dc.Detach());
  }
  bar_->m_dwStyle = dwOld;
}

}  // namespace
