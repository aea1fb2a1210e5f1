#include <gtest/gtest.h>

#include <string>

#include "BarTest.h"
#include "Script.h"
#include "TestWindow.h"
#include "controls/tooltipapi.h"
#include "framework/ToolBar.h"
#include "framework/ToolBarResource.h"

using namespace bartest;

namespace {

class FrameworkToolBar : public ::testing::Test {
 protected:
  void SetUp() override {
    script::Headless().ClearScript();
    m_pFrame = NewFrame(0, 0, 600, 400);
    ASSERT_NE(m_pFrame, nullptr);
    ASSERT_TRUE(m_bar.Create(m_pFrame));
    ASSERT_TRUE(m_bar.LoadToolBar(kToolBar));
    m_pFrame->RecalcLayout();
    Pump();
  }
  void TearDown() override {
    if (IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    testwin::DestroyAll();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  CRect Item(int i) {
    CRect rect;
    m_bar.GetItemRect(i, &rect);
    return rect;
  }
  CPoint OnScreen(CPoint pt) {
    m_bar.ClientToScreen(&pt);
    return pt;
  }
  COLORREF Pixel(int x, int y) {
    HDC dc = GetDC(m_bar.m_hWnd);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(m_bar.m_hWnd, dc);
    return c;
  }
  // The middle of button i's image square.
  COLORREF SquareOf(int i) {
    CRect r = Item(i);
    return Pixel(r.left + (r.Width() - 16) / 2 + kSquare.left + 3, r.top + (r.Height() - 15) / 2 + kSquare.top + 3);
  }
  std::string Pane() { return std::string(m_pFrame->m_wndStatusBar.GetPaneText(0)); }

  BarFrame* m_pFrame = nullptr;
  CToolBar m_bar;
};

}  // namespace

TEST(FrameworkToolBarResource, TheReaderTakesTheButtonsAndRefusesACountPastTheEnd) {
  const WORD good[] = {1, 16, 15, 3, 100, 0, 101};
  AFX_TOOLBARRESOURCE toolbar;
  ASSERT_TRUE(AfxReadToolBarResource(good, sizeof good, toolbar));
  EXPECT_EQ(toolbar.wVersion, 1);
  EXPECT_EQ(toolbar.wWidth, 16);
  EXPECT_EQ(toolbar.wHeight, 15);
  EXPECT_EQ(toolbar.items, (std::vector<UINT>{100, 0, 101}));
  // One word short of its count, or not even a header: nothing is read.
  AFX_TOOLBARRESOURCE untouched;
  EXPECT_FALSE(AfxReadToolBarResource(good, sizeof good - 2, untouched));
  EXPECT_FALSE(AfxReadToolBarResource(good, 6, untouched));
  EXPECT_FALSE(AfxReadToolBarResource(nullptr, 0, untouched));
  EXPECT_TRUE(untouched.items.empty());
  EXPECT_EQ(untouched.wWidth, 0);
  AddResources();
  EXPECT_TRUE(AfxLoadToolBarResource(MAKEINTRESOURCE(kBadVersion), toolbar));
  EXPECT_EQ(toolbar.wVersion, 2);
  EXPECT_FALSE(AfxLoadToolBarResource(MAKEINTRESOURCE(kShort), toolbar));
  EXPECT_FALSE(AfxLoadToolBarResource(MAKEINTRESOURCE(9999), toolbar));
}

TEST_F(FrameworkToolBar, LoadsTheResourcesButtonsSizesAndImagesAndRefusesBadOnes) {
  EXPECT_EQ(static_cast<int>(m_bar.SendMessage(TB_BUTTONCOUNT)), kButtons);
  EXPECT_EQ(S(m_bar.m_sizeImage), S(CSize(16, 15)));
  EXPECT_EQ(S(m_bar.m_sizeButton), S(CSize(23, 22)));
  ASSERT_NE(m_bar.m_hbmImageWell, nullptr);
  for (int i = 0; i < kButtons; ++i) {
    UINT nID, nStyle;
    int iImage;
    m_bar.GetButtonInfo(i, nID, nStyle, iImage);
    EXPECT_EQ(nID, kCommands[i]) << i;
    if (kCommands[i] == 0) {
      EXPECT_EQ(nStyle, static_cast<UINT>(TBBS_SEPARATOR)) << i;
    } else {
      EXPECT_EQ(nStyle, static_cast<UINT>(TBBS_BUTTON)) << i;
      EXPECT_EQ(iImage, ImageOf(i)) << i;
      EXPECT_EQ(m_bar.CommandToIndex(kCommands[i]), i);
    }
  }
  // A wrong version or a count past the end changes nothing; a missing bitmap fails.
  EXPECT_FALSE(m_bar.LoadToolBar(kBadVersion));
  EXPECT_FALSE(m_bar.LoadToolBar(kShort));
  EXPECT_EQ(static_cast<int>(m_bar.SendMessage(TB_BUTTONCOUNT)), kButtons);
  EXPECT_EQ(m_bar.GetItemID(12), 44009u);
  EXPECT_FALSE(m_bar.LoadToolBar(kNoBitmap));
  EXPECT_FALSE(m_bar.LoadToolBar(9999));
}

TEST_F(FrameworkToolBar, LaysItsButtonsOutInOneRowAlongTheTopAndPaintsTheirImages) {
  // One row: ten buttons and three separators of 6, inside margins of 6 and 3 and the
  // bottom border line.
  CRect rect = RectIn(&m_bar, m_pFrame);
  CRect client;
  m_pFrame->GetClientRect(&client);
  EXPECT_EQ(S(rect), S(CRect(0, 0, client.right, 3 + 22 + 3 + 2)));
  // The buttons start inside the margins.
  CPoint origin(0, 0);
  m_bar.ClientToScreen(&origin);
  CRect window;
  m_bar.GetWindowRect(&window);
  EXPECT_EQ(S(origin - window.TopLeft()), S(CSize(6, 3)));
  int x = 0;
  for (int i = 0; i < kButtons; ++i) {
    CRect r = Item(i);
    int w = kCommands[i] == 0 ? 6 : 23;
    EXPECT_EQ(S(r), S(CRect(x, 0, x + w, 22))) << i;
    x += w;
    if (kCommands[i] != 0) {
      EXPECT_EQ(SquareOf(i), ImageColor(ImageOf(i))) << i;
    }
  }
  // The light gray of the bitmap became the face colour.
  CRect r0 = Item(0);
  EXPECT_EQ(Pixel(r0.left + 4, r0.top + 4), GetSysColor(COLOR_BTNFACE));
}

TEST_F(FrameworkToolBar, AClickRunsTheCommandAndTheUpdateHandlersDisableButtons) {
  m_pFrame->disabled = "2";
  Idle(m_pFrame);
  Pump();
  EXPECT_FALSE(m_bar.SendMessage(TB_ISBUTTONENABLED, 44002));
  EXPECT_TRUE(m_bar.SendMessage(TB_ISBUTTONENABLED, 44001));
  EXPECT_EQ(m_bar.GetButtonStyle(2) & TBBS_DISABLED, static_cast<UINT>(TBBS_DISABLED));
  // Embossed: the image's own colour is gone.
  EXPECT_NE(SquareOf(2), ImageColor(2));
  EXPECT_EQ(SquareOf(2), GetSysColor(COLOR_BTNSHADOW));

  for (int i : {0, 2, 5}) {
    CPoint p = OnScreen(Item(i).CenterPoint());
    script::Click(p.x, p.y);
    Pump();
  }
  EXPECT_EQ(m_pFrame->strRan, "04");

  m_pFrame->disabled = "";
  Idle(m_pFrame);
  CPoint p = OnScreen(Item(2).CenterPoint());
  script::Click(p.x, p.y);
  Pump();
  EXPECT_EQ(m_pFrame->strRan, "042");
  EXPECT_EQ(SquareOf(2), ImageColor(2));
}

TEST_F(FrameworkToolBar, TheFlyByPromptAndTheTooltipComeFromTheCommandsString) {
  HWND hWndTip = reinterpret_cast<HWND>(m_bar.SendMessage(TB_GETTOOLTIPS));
  ASSERT_NE(hWndTip, nullptr);
  const std::string idle = [] {
    CString s;
    s.LoadString(AFX_IDS_IDLEMESSAGE);
    return std::string(s);
  }();
  CPoint p = OnScreen(Item(4).CenterPoint());
  // Without CBRS_TOOLTIPS and CBRS_FLYBY the pointer brings neither.
  script::MouseMove(p.x, p.y);
  script::Advance(1000);
  Pump();
  EXPECT_FALSE(IsWindowVisible(hWndTip));
  EXPECT_EQ(Pane(), idle);

  script::MouseMove(10, 300);
  Pump();
  m_bar.SetBarStyle(m_bar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
  script::MouseMove(p.x, p.y);
  script::Advance(310);
  Pump();
  EXPECT_EQ(Pane(), Prompt(44003));
  script::Advance(GetDoubleClickTime());
  Pump();
  ASSERT_TRUE(IsWindowVisible(hWndTip));
  char szText[80] = "";
  TOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  ti.lpszText = szText;
  ASSERT_TRUE(SendMessageA(hWndTip, TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
  EXPECT_EQ(ti.uId, 44003u);
  ti.lpszText = szText;
  SendMessageA(hWndTip, TTM_GETTEXTA, sizeof szText, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(std::string(szText), Tip(44003));

  // Over the next button the prompt follows at once; off the bar the idle text returns.
  CPoint q = OnScreen(Item(5).CenterPoint());
  script::MouseMove(q.x, q.y);
  Pump();
  EXPECT_EQ(Pane(), Prompt(44004));
  // The bar notices the pointer has left at its next check.
  script::MouseMove(10, 300);
  script::Advance(250);
  Pump();
  EXPECT_EQ(Pane(), idle);
}

TEST_F(FrameworkToolBar, SizeToolBarBreaksRowsForAWidthOrAHeight) {
  // A bar of dynamic size floating at a given width, or asked for a height.
  m_bar.SetBarStyle(m_bar.GetBarStyle() | CBRS_SIZE_DYNAMIC);
  CRect inside(0, 0, 0, 0);
  m_bar.CalcInsideRect(inside, TRUE);
  const int cxMargins = -inside.Width(), cyMargins = -inside.Height();
  struct Case {
    int nLength;
    DWORD dwMode;
    CSize size;  // without the margins
  } cases[] = {
      {32767, LM_HORZ, CSize(248, 22)},
      // 130 wide takes three rows, each ending at a separator; they are made as
      // narrow as three rows can be: 98, the last row's four buttons and separator.
      {130 + cxMargins, LM_HORZ, CSize(4 * 23 + 6, 3 * 22 + 2 * 6)},
      {0, LM_HORZ, CSize(23, 10 * 22 + 3 * 6)},
      // At most 80 high: those three rows again, the narrowest that fits.
      {80 + cyMargins, LM_HORZ | LM_LENGTHY, CSize(4 * 23 + 6, 3 * 22 + 2 * 6)},
      {79 + cyMargins, LM_HORZ | LM_LENGTHY, CSize(4 * 23 + 6, 3 * 22 + 2 * 6)},
      // 77 high: two rows, breaking at the second separator.
      {77 + cyMargins, LM_HORZ | LM_LENGTHY, CSize(6 * 23 + 6, 22 + 6 + 22)},
  };
  for (const Case& c : cases) {
    CSize size = m_bar.CalcDynamicLayout(c.nLength, c.dwMode);
    EXPECT_EQ(S(size), S(CSize(c.size.cx + cxMargins, c.size.cy + cyMargins))) << c.nLength;
  }
}
