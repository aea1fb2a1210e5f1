/*
 * Checks the frame window's work around its view: status bar texts, the layout of bar and view,
 * window titles, and a view that is itself a control. The fixture builds a StatusFrame whose view
 * is created from the class named in a CCreateContext, and the tests then send it messages and
 * compare pane texts, flags and rectangles. The title and control view tests make a plain
 * CFrameWnd and destroy it themselves. The string resources have to be added before a frame looks
 * them up.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "base/Module.h"
#include "controls/listboxapi.h"
#include "controls/statusbarapi.h"
#include "framework/CmdUI.h"
#include "framework/CreateContext.h"
#include "framework/CtrlView.h"
#include "framework/FrameWnd.h"
#include "framework/StatusBar.h"
#include "framework/View.h"

namespace {

const UINT ID_TEST_COPY = 41001;
const UINT ID_TEST_PLAIN = 41002;

// String table blocks for the program's strings: block id / 16 + 1 holds 16 strings,
// each a count of UTF-16 units and the units.
void AddStrings(const std::map<UINT, std::u16string>& strings) {
  // Owns the words that the added resources point to, so it must outlive the call. When the outer
  // vector grows, the inner vectors are moved and their buffers stay where they are, which keeps
  // the earlier pointers valid.
  static std::vector<std::vector<WORD>> blocks;
  std::map<UINT, std::vector<std::u16string>> byBlock;
  for (const auto& [nID, text] : strings) {
    // For example, 41001 / 16 + 1 = 2563 and 41001 % 16 = 9, so ID_TEST_COPY is slot 9 of block
    // 2563 and ID_TEST_PLAIN slot 10 of the same block. Blocks are built from this call's map
    // alone, so ids that share a block belong in one call.
    auto& block = byBlock[nID / 16 + 1];
    block.resize(16);
    block[nID % 16] = text;
  }
  for (const auto& [nBlock, texts] : byBlock) {
    std::vector<WORD> data;
    for (const std::u16string& text : texts) {
      data.push_back(static_cast<WORD>(text.size()));
      for (char16_t ch : text) data.push_back(static_cast<WORD>(ch));
    }
    blocks.push_back(std::move(data));
    base::AddResource(nullptr, RT_STRING, MAKEINTRESOURCE(nBlock), blocks.back().data(),
                      static_cast<DWORD>(blocks.back().size() * sizeof(WORD)));
  }
}

void AddFrameStrings() {
  static bool added = false;
  if (added) return;
  added = true;
  AddStrings({{AFX_IDS_IDLEMESSAGE, u"レディ"},
              {ID_TEST_COPY, u"選択した項目をコピーします\nコピー"},
              {ID_TEST_PLAIN, u"改行のない説明"},
              {ID_INDICATOR_CAPS, u"CAP"}});
}

// The frame makes this view from its runtime class, so it needs the dynamic creation macros. CView
// leaves OnDraw pure virtual, hence the empty body.
class PaneView : public CView {
  DECLARE_DYNCREATE(PaneView)

 public:
  void OnDraw(CDC*) override {}
};

IMPLEMENT_DYNCREATE(PaneView, CView)

class StatusFrame : public CFrameWnd {
 public:
  CStatusBar m_wndStatusBar;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    // The base class runs first and creates the view from the create context. Returning -1 from
    // any step makes the creation of the whole window fail.
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    // The separator comes first, which makes pane 0 the one for messages; the tests read that
    // pane.
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 2)) return -1;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(StatusFrame, CFrameWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

class RecordingCmdUI : public CCmdUI {
 public:
  // -1 means that SetCheck was not called, which 0 and 1 could not express. The override does not
  // call the base class, so no menu is needed.
  int nChecked = -1;
  void SetCheck(int nCheck) override { nChecked = nCheck; }
};

class FrameworkFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    AddFrameStrings();
    script::Headless().ClearScript();
    // A local is enough, because the view is created before Create returns.
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(PaneView);
    m_pFrame = new StatusFrame;
    ASSERT_TRUE(m_pFrame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 550, 450),
                                 nullptr, nullptr, 0, &context));
    m_pFrame->InitialUpdateFrame(nullptr, FALSE);
    script::Pump();
  }
  void TearDown() override {
    m_pFrame->DestroyWindow();
    testwin::DestroyAll();
  }
  CString PaneZero() { return m_pFrame->m_wndStatusBar.GetPaneText(0); }
  // What the control shows in pane 0.
  std::string ShownInPaneZero() {
    // SB_GETTEXTA is given no buffer size, so the buffer must be large enough for whatever text
    // the pane holds.
    char szText[256] = "";
    SendMessageA(m_pFrame->m_wndStatusBar.m_hWnd, SB_GETTEXTA, 0,
                 reinterpret_cast<LPARAM>(szText));
    return szText;
  }

  StatusFrame* m_pFrame = nullptr;
};

TEST_F(FrameworkFrame, TheStatusBarShowsTheIdleTextOnceTheFrameRuns) {
  EXPECT_STREQ(PaneZero(), "レディ");
  EXPECT_EQ(ShownInPaneZero(), "レディ");
  EXPECT_EQ(m_pFrame->GetMessageBar(), &m_pFrame->m_wndStatusBar);
}

TEST_F(FrameworkFrame, MessageTextsGoToPaneZero) {
  m_pFrame->SetMessageText("テキストを追加しました");
  EXPECT_STREQ(PaneZero(), "テキストを追加しました");
  EXPECT_EQ(ShownInPaneZero(), "テキストを追加しました");
  // A command's prompt is its string up to the first line break.
  m_pFrame->SetMessageText(ID_TEST_COPY);
  EXPECT_STREQ(PaneZero(), "選択した項目をコピーします");
  // This string has no line break, so all of it is the prompt.
  m_pFrame->SetMessageText(ID_TEST_PLAIN);
  EXPECT_STREQ(PaneZero(), "改行のない説明");
  m_pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
  EXPECT_STREQ(PaneZero(), "レディ");
}

TEST_F(FrameworkFrame, MenuSelectionsShowPromptsAndClosingTheMenuShowsTheIdleText) {
  const WORD kHilite = 0x0080, kPopup = 0x0010;
  // A non-null value with no menu behind it. The message needs one, because a null menu together
  // with the flags 0xFFFF means that the menu was closed.
  HMENU hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0x1234));
  m_pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_TEST_COPY, kHilite), reinterpret_cast<LPARAM>(hMenu));
  EXPECT_STREQ(PaneZero(), "選択した項目をコピーします");
  // The flag is set while a menu prompt is showing and cleared again when the menu closes.
  EXPECT_NE(m_pFrame->m_nFlags & WF_NOPOPMSG, 0u);
  // A popup or separator has no prompt.
  m_pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(2, kHilite | kPopup), reinterpret_cast<LPARAM>(hMenu));
  EXPECT_STREQ(PaneZero(), "");
  m_pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_TEST_PLAIN, kHilite), reinterpret_cast<LPARAM>(hMenu));
  EXPECT_STREQ(PaneZero(), "改行のない説明");
  m_pFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_STREQ(PaneZero(), "レディ");
  EXPECT_EQ(m_pFrame->m_nFlags & WF_NOPOPMSG, 0u);
}

TEST_F(FrameworkFrame, TheBarsTakeTheirStripsAndTheViewTheRest) {
  CRect client;
  m_pFrame->GetClientRect(&client);
  CWnd* pView = m_pFrame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
  ASSERT_NE(pView, nullptr);
  EXPECT_EQ(m_pFrame->GetActiveView(), pView);
  CStatusBar& bar = m_pFrame->m_wndStatusBar;
  CSize wanted = bar.CalcFixedLayout(TRUE, TRUE);
  // With a height of 0 the rectangles below would match even if the bar had no strip.
  ASSERT_GT(wanted.cy, 0);
  CRect rectBar, rectView;
  bar.GetWindowRect(&rectBar);
  pView->GetWindowRect(&rectView);
  // GetWindowRect gives screen coordinates, so both rectangles are converted before they are
  // compared with the client area.
  m_pFrame->ScreenToClient(&rectBar);
  m_pFrame->ScreenToClient(&rectView);
  // The bar takes the full width at the bottom. With a client height of 360 and a bar 20 high, it
  // would span 340 to 360 and the view 0 to 340.
  EXPECT_EQ(rectBar, CRect(0, client.bottom - wanted.cy, client.right, client.bottom));
  EXPECT_EQ(rectView, CRect(0, 0, client.right, client.bottom - wanted.cy));

  // The view command hides the bar, and the view grows into its place.
  RecordingCmdUI state;
  state.m_nID = ID_VIEW_STATUS_BAR;
  state.DoUpdate(m_pFrame, TRUE);
  EXPECT_EQ(state.nChecked, 1);
  // The same command hides a visible bar and shows a hidden one, so sending it twice restores the
  // first state.
  m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
  EXPECT_FALSE(bar.IsWindowVisible());
  pView->GetWindowRect(&rectView);
  m_pFrame->ScreenToClient(&rectView);
  EXPECT_EQ(rectView, client);
  state.DoUpdate(m_pFrame, TRUE);
  EXPECT_EQ(state.nChecked, 0);
  m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
  EXPECT_TRUE(bar.IsWindowVisible());

  // Without a toolbar the toolbar command has no handler.
  state.m_nID = ID_VIEW_TOOLBAR;
  // Reset to the unset value, so that a result left from the status bar updates cannot pass for a
  // new one.
  state.nChecked = -1;
  state.DoUpdate(m_pFrame, FALSE);
  EXPECT_EQ(state.nChecked, -1);
}

TEST_F(FrameworkFrame, ResizingTheFrameLaysTheBarsOutAgain) {
  // SWP_NOMOVE makes the two zeros meaningless; only the size changes. No messages are pumped
  // afterwards, so the new layout must be done when the call returns.
  m_pFrame->SetWindowPos(nullptr, 0, 0, 300, 250, SWP_NOMOVE | SWP_NOZORDER);
  CRect client, rectBar;
  m_pFrame->GetClientRect(&client);
  m_pFrame->m_wndStatusBar.GetWindowRect(&rectBar);
  m_pFrame->ScreenToClient(&rectBar);
  EXPECT_EQ(rectBar.bottom, client.bottom);
  EXPECT_EQ(rectBar.Width(), client.Width());
}

TEST(FrameworkFrameTitle, TheDocumentNameGoesBeforeTheProgramsWithPrefixTitles) {
  CFrameWnd* pFrame = new CFrameWnd;
  ASSERT_TRUE(pFrame->Create(nullptr, "Quillet", WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
  // The style was not passed to Create; the frame adds it itself.
  EXPECT_NE(pFrame->GetStyle() & FWS_PREFIXTITLE, 0u);
  CString strTitle;
  pFrame->UpdateFrameTitleForDocument("history.qlt");
  pFrame->GetWindowText(strTitle);
  EXPECT_STREQ(strTitle, "history.qlt - Quillet");
  // A positive window number is appended to the document name. The first title had none because no
  // number was set yet.
  pFrame->m_nWindow = 2;
  pFrame->UpdateFrameTitleForDocument("history.qlt");
  pFrame->GetWindowText(strTitle);
  EXPECT_STREQ(strTitle, "history.qlt:2 - Quillet");
  // Without a document name only the title given to Create is left, and the window number goes
  // too.
  pFrame->UpdateFrameTitleForDocument(nullptr);
  pFrame->GetWindowText(strTitle);
  EXPECT_STREQ(strTitle, "Quillet");
  pFrame->DestroyWindow();
}

// A view that is a list box.
class ListView : public CCtrlView {
  DECLARE_DYNCREATE(ListView)

 public:
  ListView() : CCtrlView("LISTBOX", AFX_WS_DEFAULT_VIEW | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY) {}
};

IMPLEMENT_DYNCREATE(ListView, CCtrlView)

TEST(FrameworkFrameViews, AControlViewIsTheControlWithTheViewsWiring) {
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(ListView);
  CFrameWnd* pFrame = new CFrameWnd;
  ASSERT_TRUE(pFrame->Create(nullptr, "list", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr,
                             nullptr, 0, &context));
  pFrame->InitialUpdateFrame(nullptr, TRUE);
  CView* pView = pFrame->GetActiveView();
  ASSERT_NE(pView, nullptr);
  char szClass[32] = "";
  GetClassNameA(pView->m_hWnd, szClass, sizeof szClass);
  // The view's own window has the control's class, so there is no wrapper window around the list
  // box.
  EXPECT_STREQ(szClass, "LISTBOX");
  // The default view style became the control's own, the border a sunken edge.
  EXPECT_NE(pView->GetStyle() & LBS_NOINTEGRALHEIGHT, 0u);
  EXPECT_NE(pView->GetStyle() & LBS_NOTIFY, 0u);
  EXPECT_EQ(pView->GetStyle() & WS_BORDER, 0u);
  EXPECT_NE(pView->GetExStyle() & WS_EX_CLIENTEDGE, 0u);
  EXPECT_EQ(pFrame->GetExStyle() & WS_EX_CLIENTEDGE, 0u);
  // It answers as the control does, and paints as the control does.
  EXPECT_EQ(pView->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("項目")), 0);
  EXPECT_EQ(pView->SendMessage(LB_GETCOUNT), 1);
  script::Pump();
  CRect update;
  // GetUpdateRect returns FALSE when nothing is left to paint, so the control has validated its
  // area.
  EXPECT_FALSE(pView->GetUpdateRect(&update));
  pFrame->DestroyWindow();
}

}  // namespace
