// The main frame's status bar: its panes, their widths, and the texts the idle time
// gives them from the history.
#include <functional>
#include <string>
#include <vector>

#include "FrameTest.h"
#include "controls/listboxapi.h"
#include "framework/ClientDC.h"
#include "listview/QuilletView.h"
#include "res/resource.h"

namespace {

using frametest::FrameTest;

class MainFramePane : public FrameTest {};

TEST_F(MainFramePane, TheStatusBarHasTheMessagePaneAndThreeInformationPanes) {
  Start(nullptr);
  CStatusBar& bar = Frame()->m_wndStatusBar;
  ASSERT_EQ(bar.GetDlgCtrlID(), static_cast<int>(AFX_IDW_STATUS_BAR));
  EXPECT_TRUE(bar.GetStyle() & WS_VISIBLE);
  EXPECT_EQ(bar.GetBarStyle() & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY), static_cast<DWORD>(CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP));
  ASSERT_EQ(bar.GetCount(), 4);

  // The built-in font measures a single-byte character as one width and a double-byte
  // one as two: the panes hold 20, 7 and 15 of them.
  TEXTMETRIC tm{};
  {
    CClientDC dc(&bar);
    HGDIOBJ old = dc.SelectObject(reinterpret_cast<HGDIOBJ>(bar.SendMessage(WM_GETFONT)));
    dc.GetTextMetrics(&tm);
    if (old != nullptr) dc.SelectObject(old);
  }
  ASSERT_GT(tm.tmAveCharWidth, 0);
  struct Pane {
    UINT id;
    UINT style;
    int characters;
  } want[] = {
      {ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 0},
      {ID_INDICATOR_ITEM, SBPS_NORMAL, 20},
      {ID_INDICATOR_COUNT, SBPS_NORMAL, 7},
      {ID_INDICATOR_TOTAL, SBPS_NORMAL, 15},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    UINT id = 0, style = 0;
    int width = -1;
    bar.GetPaneInfo(i, id, style, width);
    EXPECT_EQ(id, want[i].id);
    EXPECT_EQ(id, g_indicators[i]);
    EXPECT_EQ(style & ~SBPS_DISABLED, want[i].style);
    EXPECT_EQ(width, want[i].characters * tm.tmAveCharWidth);
  }

  // The message pane takes what the others leave, and the bar lies along the bottom.
  RECT client, barRect, last;
  Frame()->GetClientRect(&client);
  bar.GetWindowRect(&barRect);
  Frame()->ScreenToClient(&barRect);
  EXPECT_EQ(barRect.bottom, client.bottom);
  EXPECT_EQ(barRect.right - barRect.left, client.right);
  bar.GetItemRect(3, &last);
  EXPECT_GE(last.right, barRect.right - barRect.left - 2 * GetSystemMetrics(SM_CXVSCROLL));
  // The view takes the rest, from the toolbar's bottom down to the status bar's top.
  RECT viewRect, toolRect;
  View()->GetWindowRect(&viewRect);
  Frame()->ScreenToClient(&viewRect);
  Frame()->m_wndToolBar.GetWindowRect(&toolRect);
  Frame()->ScreenToClient(&toolRect);
  EXPECT_EQ(viewRect.bottom, barRect.top);
  EXPECT_GT(toolRect.bottom, client.top);
  EXPECT_EQ(viewRect.top, toolRect.bottom);

  // A change of the system's settings measures them again.
  bar.SetPaneInfo(2, ID_INDICATOR_COUNT, SBPS_NORMAL, 1);
  Frame()->SendMessage(WM_SETTINGCHANGE, 0, 0);
  UINT id = 0, style = 0;
  int width = 0;
  bar.GetPaneInfo(2, id, style, width);
  EXPECT_EQ(width, 7 * tm.tmAveCharWidth);
}

TEST_F(MainFramePane, SizesShowInBytesKilobytesOrMegabytes) {
  struct Case {
    int bytes;
    const char* item;
    const char* total;
  } cases[] = {
      {0, "    1番目      0 ﾊﾞｲﾄ", "合計     0 ﾊﾞｲﾄ"},
      {1024, "    1番目   1024 ﾊﾞｲﾄ", "合計  1024 ﾊﾞｲﾄ"},
      {1025, "    1番目   1.00Kﾊﾞｲﾄ", "合計  1.00Kﾊﾞｲﾄ"},
      {1048576, "    1番目 1024.00Kﾊﾞｲﾄ", "合計1024.00Kﾊﾞｲﾄ"},
      {1048577, "    1番目   1.00Mﾊﾞｲﾄ", "合計  1.00Mﾊﾞｲﾄ"},
      {5 * 1048576 / 2, "    1番目   2.50Mﾊﾞｲﾄ", "合計  2.50Mﾊﾞｲﾄ"},
  };
  Start(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    View()->ResetContent();
    Fill({std::string(static_cast<size_t>(c.bytes), 'x')});
    Select(0);
    EXPECT_EQ(Pane(1), c.item);
    EXPECT_EQ(Pane(2), "    1個");
    EXPECT_EQ(Pane(3), c.total);
  }
}

TEST_F(MainFramePane, TheItemPaneShowsTheSelectedItemAndTheTotalAddsUpEveryText) {
  Start(nullptr);
  View()->ResetContent();
  // Double-byte characters count two bytes each; the list box shows only the first
  // part of a long text, but its size is the whole text's.
  std::string longText(5000, 'a');
  Fill({"クリップ", longText, "abc"});
  Select(1);
  EXPECT_EQ(Pane(1), "    2番目   4.88Kﾊﾞｲﾄ");
  EXPECT_EQ(Pane(2), "    3個");
  EXPECT_EQ(Pane(3), "合計  4.89Kﾊﾞｲﾄ");  // 8 + 5000 + 3
  Select(0);
  EXPECT_EQ(Pane(1), "    1番目      8 ﾊﾞｲﾄ");
  Select(2);
  EXPECT_EQ(Pane(1), "    3番目      3 ﾊﾞｲﾄ");
  Select(-1);
  EXPECT_EQ(Pane(1), "    0番目      0 ﾊﾞｲﾄ");
  EXPECT_EQ(Pane(2), "    3個");

  View()->ResetContent();
  EXPECT_EQ(Pane(1), "    0番目      0 ﾊﾞｲﾄ");
  EXPECT_EQ(Pane(2), "    0個");
  EXPECT_EQ(Pane(3), "合計     0 ﾊﾞｲﾄ");
}

TEST_F(MainFramePane, ThePanesFollowEveryChangeOfTheList) {
  Start(nullptr);
  CQuilletView* view = View();
  // Each step changes the list between two idle times; the panes must show what the list
  // holds then, whatever they showed before. The texts stay under a kilobyte together.
  struct Step {
    const char* name;
    std::function<void()> change;
  } steps[] = {
      {"add", [&] { view->AddString(CString(std::string(300, 'a').c_str())); }},
      {"insert", [&] { view->InsertString(0, "クリップ"); }},
      {"select the last", [&] { Select(1); }},
      {"insert before the selection", [&] { view->InsertString(0, "xyz"); }},
      {"delete", [&] { view->DeleteString(0); }},
      {"move", [&] { view->MoveString(0, 1); }},
      {"sort", [&] { view->SortStrings(TRUE); }},
      {"undoable insert", [&] { view->InsertText(0, CString(std::string(200, 'b').c_str())); }},
      {"undo", [&] { view->m_history.Undo(1); }},
      {"redo", [&] { view->m_history.Redo(1); }},
      {"undoable delete", [&] { view->DeleteItem(1); }},
      {"a text and its copy", [&] { view->AppendText("c"); view->DeleteString(view->GetCount() - 1); }},
      {"empty", [&] { view->ResetContent(); }},
      {"fill", [&] { Fill({"12345", "6789"}); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    long long total = 0;
    CString text;
    for (int i = 0; view->GetText(i, text); ++i) total += text.GetLength();
    ASSERT_LE(total, 1024);
    CString want;
    want.Format("合計%6.0f ﾊﾞｲﾄ", static_cast<double>(total));
    EXPECT_EQ(Pane(3), std::string(want));
    int sel = static_cast<int>(view->SendMessage(LB_GETCURSEL));
    CString item;
    if (sel >= 0 && view->GetText(sel, text))
      item.Format("%5d番目 %6.0f ﾊﾞｲﾄ", sel + 1, static_cast<double>(text.GetLength()));
    else
      item = "    0番目      0 ﾊﾞｲﾄ";
    EXPECT_EQ(Pane(1), std::string(item));
  }
}

TEST_F(MainFramePane, StatusMessagesShowInTheFirstPane) {
  Start(nullptr);
  Frame()->SetMessageText("ﾃｷｽﾄを追加しました");
  EXPECT_EQ(Pane(0), "ﾃｷｽﾄを追加しました");
  EXPECT_EQ(Pane(2), "    0個");
}

// The message pane lies over the first pane and every status message slides into it;
// here the message of a text inserted at the top, as a capture inserts it.
TEST_F(MainFramePane, TheMessagePaneLiesOverTheFirstPaneAndTheMessagesSlideIntoIt) {
  Start(nullptr);
  CStatusBar& bar = Frame()->m_wndStatusBar;
  CScrollPaneWnd& pane = Frame()->m_wndScrollPane;
  ASSERT_NE(pane.m_hWnd, nullptr);
  EXPECT_EQ(pane.GetParent(), &bar);
  EXPECT_EQ(pane.GetDlgCtrlID(), 1);
  EXPECT_EQ(pane.m_dwFlags, static_cast<DWORD>(SPW_VERTICAL | SPW_MENUWIDE));
  EXPECT_EQ(pane.m_nStepTime, 10u);
  RECT part, placed;
  bar.GetItemRect(0, &part);
  int h = 0, v = 0, spacing = 0;
  bar.GetStatusBarCtrl().GetBorders(h, v, spacing);
  pane.GetWindowRect(&placed);
  bar.ScreenToClient(&placed);
  EXPECT_EQ(CRect(placed), CRect(part.left + h + spacing, part.top + v, part.right - h - spacing, part.bottom - v));

  View()->InsertText(0, "abc");
  EXPECT_EQ(std::string(static_cast<LPCTSTR>(pane.m_strMessage)), "3 ﾊﾞｲﾄのﾃｷｽﾄを 1 番目に挿入しました");
  ASSERT_NE(pane.m_hThread, nullptr);
  ASSERT_EQ(::WaitForSingleObject(pane.m_hThread, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(Pane(0), "3 ﾊﾞｲﾄのﾃｷｽﾄを 1 番目に挿入しました");
  // Drawn in the pane's middle row, in the text's colour.
  CRect client;
  pane.GetClientRect(&client);
  int ink = 0;
  {
    CClientDC dc(&pane);
    for (int x = 0; x < client.Width() / 2; ++x)
      for (int y = 0; y < client.Height(); ++y) ink += dc.GetPixel(x, y) == RGB(0, 0, 0);
  }
  EXPECT_GT(ink, 20);
}

}  // namespace

// A text another program copies reaches the program as a notice, not as a message of
// its queue; the panes must follow it all the same, with nothing else happening.
TEST_F(MainFramePane, ThePanesFollowACaptureWithoutFurtherInput) {
  Start(nullptr);
  Fill({"older"});
  Frame()->m_wndStatusBar.OnUpdateCmdUI(Frame(), FALSE);
  ASSERT_EQ(std::string(static_cast<LPCTSTR>(Frame()->m_wndStatusBar.GetPaneText(2))), "    1個");
  std::string countPane;
  backend::HeadlessBackend& h = script::Headless();
  h.ScriptRun([&h] { h.SetClipboardFromOutside("copied elsewhere"); });
  h.ScriptRun([&] {
    countPane = static_cast<LPCTSTR>(Frame()->m_wndStatusBar.GetPaneText(2));
    PostQuitMessage(0);
  });
  app_->Run();
  EXPECT_EQ(View()->GetCount(), 2);
  EXPECT_EQ(countPane, "    2個");
}
