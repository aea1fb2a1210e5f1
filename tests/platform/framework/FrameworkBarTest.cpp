/*
 * Checks a frame's status bar, the plain control bar's layout and border drawing, and the list
 * box, combo box and drag list wrappers on live windows. The status bar tests share a fixture that
 * registers the indicator texts, creates the frame, creates its bar and sets the indicators, in
 * that order, and then compare what the bar object reports with what the control itself answers.
 * Changes from the frame's update handlers reach the panes when a test sends the idle update
 * message. The list tests share a fixture that clears the scripted input around each test.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "base/Module.h"
#include "controls/listboxapi.h"
#include "controls/statusbarapi.h"
#include "framework/ClientDC.h"
#include "framework/ComboBox.h"
#include "framework/CmdUI.h"
#include "framework/ControlBar.h"
#include "framework/DragListBox.h"
#include "framework/FrameWnd.h"
#include "framework/StatusBar.h"

namespace {

// All three ids must stay within 43008 to 43023, the one string block that AddBarStrings
// registers; an id outside it would get no entry there.
const UINT ID_PANE_SIZE = 43010;
const UINT ID_PANE_COUNT = 43011;
const UINT ID_PANE_STATE = 43012;

// Packs the indicator texts as a string table resource: sixteen entries, each a length word
// followed by that many UTF-16 units without a terminator. The static flag makes later SetUp calls
// return at once, and the static vector keeps the words in place for the rest of the run.
void AddBarStrings() {
  static bool added = false;
  if (added) return;
  added = true;
  // One string table block (ids 43008 to 43023).
  static std::vector<WORD> block;
  std::map<UINT, std::u16string> strings = {
      {ID_PANE_SIZE, u"9999 KB"}, {ID_PANE_COUNT, u"件数 999"}, {ID_PANE_STATE, u"監視中"}};
  // Ids without a text still write a zero length, because an entry is found by counting from the
  // start of the block. Here 43008 and 43009 give two zero words, then 43010 gives 7 and its seven
  // units.
  for (UINT nID = 43008; nID < 43024; ++nID) {
    std::u16string text = strings.count(nID) ? strings[nID] : u"";
    block.push_back(static_cast<WORD>(text.size()));
    for (char16_t c : text) block.push_back(static_cast<WORD>(c));
  }
  // Windows numbers string blocks as id / 16 + 1, so these ids are looked up under 2689.
  base::AddResource(nullptr, RT_STRING, MAKEINTRESOURCE(43008 / 16 + 1), block.data(),
                    static_cast<DWORD>(block.size() * sizeof(WORD)));
}

// The update handlers read the public fields: a test changes a field, sends the idle update to the
// bar and then looks at the pane.
class PaneFrame : public CFrameWnd {
 public:
  CStatusBar bar;
  CString strCount = "件数 3";
  BOOL bSizeEnabled = FALSE;
  int nStateCheck = 0;

 protected:
  afx_msg void OnUpdateCount(CCmdUI* pCmdUI) { pCmdUI->SetText(strCount); }
  afx_msg void OnUpdateSize(CCmdUI* pCmdUI) { pCmdUI->Enable(bSizeEnabled); }
  afx_msg void OnUpdateState(CCmdUI* pCmdUI) { pCmdUI->SetCheck(nStateCheck); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaneFrame, CFrameWnd)
  ON_UPDATE_COMMAND_UI(ID_PANE_COUNT, OnUpdateCount)
  ON_UPDATE_COMMAND_UI(ID_PANE_SIZE, OnUpdateSize)
  ON_UPDATE_COMMAND_UI(ID_PANE_STATE, OnUpdateState)
END_MESSAGE_MAP()

class FrameworkBarStatus : public ::testing::Test {
 protected:
  void SetUp() override {
    AddBarStrings();
    // As in MFC, a frame window deletes its object once the window is gone, so TearDown has no
    // delete and m_pFrame must not be used after DestroyWindow.
    m_pFrame = new PaneFrame;
    ASSERT_TRUE(m_pFrame->Create(nullptr, "bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 300)));
    ASSERT_TRUE(m_pFrame->bar.Create(m_pFrame));
    // The order fixes the pane indexes that the tests use as plain numbers: 0 message, 1 size, 2
    // count, 3 state.
    static const UINT indicators[] = {ID_SEPARATOR, ID_PANE_SIZE, ID_PANE_COUNT, ID_PANE_STATE};
    ASSERT_TRUE(m_pFrame->bar.SetIndicators(indicators, 4));
    m_pFrame->RecalcLayout();
    script::Pump();
  }
  void TearDown() override {
    m_pFrame->DestroyWindow();
    testwin::DestroyAll();
  }
  // Asks the control and not the CStatusBar, so a pane whose text the bar keeps but does not show
  // comes back empty. SB_GETTEXTA passes no buffer size, so pane texts must fit in 256 bytes with
  // their terminator.
  std::string Shown(int nPane) {
    char szText[256] = "";
    SendMessageA(m_pFrame->bar.m_hWnd, SB_GETTEXTA, static_cast<WPARAM>(nPane), reinterpret_cast<LPARAM>(szText));
    return szText;
  }
  // Returns the right edge of each part in client pixels, left to right. The message answers with
  // the number of parts, which must be no more than the 8 that the array holds.
  std::vector<int> Parts() {
    int parts[8] = {};
    int n = static_cast<int>(SendMessageA(m_pFrame->bar.m_hWnd, SB_GETPARTS, 8, reinterpret_cast<LPARAM>(parts)));
    return std::vector<int>(parts, parts + n);
  }

  PaneFrame* m_pFrame = nullptr;
};

TEST_F(FrameworkBarStatus, IndicatorsAreAsWideAsTheirTextsAndTheFirstPaneTakesTheRest) {
  CStatusBar& bar = m_pFrame->bar;
  EXPECT_EQ(bar.GetCount(), 4);
  EXPECT_EQ(bar.CommandToIndex(ID_PANE_COUNT), 2);
  EXPECT_EQ(bar.CommandToIndex(12345), -1);
  EXPECT_EQ(bar.GetItemID(1), ID_PANE_SIZE);
  EXPECT_STREQ(bar.GetPaneText(2), "件数 999");

  CClientDC dc(nullptr);
  // Text widths depend on the font, so the screen DC has to measure with the bar's own font to get
  // the pane's width.
  HGDIOBJ hOld = dc.SelectObject(static_cast<HGDIOBJ>(reinterpret_cast<HFONT>(bar.SendMessage(WM_GETFONT))));
  UINT nID, nStyle;
  int cxWidth;
  bar.GetPaneInfo(1, nID, nStyle, cxWidth);
  EXPECT_EQ(nID, ID_PANE_SIZE);
  const int cxSizeText = dc.GetTextExtent("9999 KB").cx;
  EXPECT_EQ(cxWidth, cxSizeText);
  dc.SelectObject(hOld);
  bar.GetPaneInfo(0, nID, nStyle, cxWidth);
  EXPECT_EQ(nID, static_cast<UINT>(ID_SEPARATOR));
  EXPECT_EQ(nStyle, static_cast<UINT>(SBPS_STRETCH | SBPS_NOBORDERS));

  // The parts fill the bar: the stretching pane gets what the others leave.
  std::vector<int> parts = Parts();
  ASSERT_EQ(parts.size(), 4u);
  int borders[3];
  bar.GetStatusBarCtrl().GetBorders(borders);
  CRect rect;
  bar.GetWindowRect(&rect);
  rect.OffsetRect(-rect.left, -rect.top);
  bar.CalcInsideRect(rect, TRUE);
  // borders[0] is the width of the side border and borders[2] the gap between parts. With a text
  // 50 wide and a gap of 2, parts[1] - parts[0] is 58: the gap, the text and 6 more pixels.
  EXPECT_EQ(parts[3], borders[0] + rect.Width());
  EXPECT_EQ(parts[1] - parts[0] - borders[2], cxSizeText + 6);
  EXPECT_GT(parts[0], parts[2] - parts[1]);
  CRect rectItem, rectPart;
  bar.GetItemRect(2, &rectItem);
  bar.GetStatusBarCtrl().GetRect(2, &rectPart);
  EXPECT_EQ(rectItem, rectPart);
  EXPECT_EQ(rectItem.right, parts[2]);
}

TEST_F(FrameworkBarStatus, UpdateHandlersSetTextsAndADisabledPaneShowsNothing) {
  CStatusBar& bar = m_pFrame->bar;
  // Sent directly, in place of waiting for the message loop to go idle; the bar then runs the
  // frame's update handlers for its panes.
  bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  EXPECT_STREQ(bar.GetPaneText(2), "件数 3");
  EXPECT_EQ(Shown(2), "件数 3");
  EXPECT_NE(bar.GetPaneStyle(1) & SBPS_DISABLED, 0u);
  // Disabling empties the control's part while the bar keeps the text, which is why enabling the
  // pane further down brings 9999 KB back without setting it again.
  EXPECT_EQ(Shown(1), "");
  EXPECT_STREQ(bar.GetPaneText(1), "9999 KB");
  EXPECT_EQ(bar.GetPaneStyle(3) & SBPS_POPOUT, 0u);

  m_pFrame->bSizeEnabled = TRUE;
  m_pFrame->nStateCheck = 1;
  m_pFrame->strCount = "件数 4";
  bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  EXPECT_EQ(bar.GetPaneStyle(1) & SBPS_DISABLED, 0u);
  EXPECT_EQ(Shown(1), "9999 KB");
  EXPECT_EQ(Shown(2), "件数 4");
  EXPECT_NE(bar.GetPaneStyle(3) & SBPS_POPOUT, 0u);
  // The pop-out look reaches the control.
  DWORD dwText = static_cast<DWORD>(SendMessageA(bar.m_hWnd, SB_GETTEXTLENGTHA, 3, 0));
  // SB_GETTEXTLENGTH returns the drawing type in the high word and the length in the low word.
  EXPECT_NE(HIWORD(dwText) & SBT_POPOUT, 0);
}

TEST_F(FrameworkBarStatus, TheWindowTextOfTheBarIsItsMessagePane) {
  CStatusBar& bar = m_pFrame->bar;
  bar.SetWindowText("スライド中のメッセージ");
  EXPECT_STREQ(bar.GetPaneText(0), "スライド中のメッセージ");
  EXPECT_EQ(Shown(0), "スライド中のメッセージ");
  CString strText;
  bar.GetWindowText(strText);
  EXPECT_STREQ(strText, "スライド中のメッセージ");
  // A short buffer gets whole characters only.
  char szShort[6];
  // Six bytes leave five for text. Each of these characters takes two, so two of them fit in four
  // bytes; a third would leave no room for the terminator.
  EXPECT_EQ(bar.GetWindowText(szShort, sizeof szShort), 4);
  EXPECT_STREQ(szShort, "スラ");
}

TEST_F(FrameworkBarStatus, ANewWidthLaysThePanesOutAgain) {
  CStatusBar& bar = m_pFrame->bar;
  std::vector<int> before = Parts();
  bar.SetPaneInfo(1, ID_PANE_SIZE, SBPS_NORMAL, 100);
  std::vector<int> after = Parts();
  int borders[3];
  bar.GetStatusBarCtrl().GetBorders(borders);
  // The pane is 100 wide and its part 106, the same 6 extra pixels as with a text width. The last
  // edge stays where it was because the stretching pane makes up the difference.
  EXPECT_EQ(after[1] - after[0] - borders[2], 106);
  EXPECT_EQ(after[3], before[3]);
  // The frame gets narrower: so does the stretching pane, the others keep their width.
  m_pFrame->SetWindowPos(nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
  std::vector<int> narrow = Parts();
  EXPECT_EQ(narrow[1] - narrow[0], after[1] - after[0]);
  EXPECT_LT(narrow[0], after[0]);
}

namespace {

// How many pixels of a part of the bar differ from the part drawn alone, with its text
// and the bar's font, in a rectangle of its size: none when nothing covers the part.
int PixelsUnlikeThePartAlone(CStatusBar& bar, int nPane, const char* text) {
  // Pending paint messages have to run first, or the pixels read below could show the state before
  // the last layout.
  script::Pump();
  CRect part;
  bar.GetItemRect(nPane, &part);
  CClientDC screen(nullptr);
  CDC alone;
  alone.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  // Made from the screen DC, because a new memory DC holds a monochrome bitmap and one compatible
  // with it would lose the colours to compare.
  bitmap.CreateCompatibleBitmap(&screen, part.Width(), part.Height());
  CBitmap* pOldBitmap = alone.SelectObject(&bitmap);
  HGDIOBJ hOldFont = alone.SelectObject(reinterpret_cast<HGDIOBJ>(bar.SendMessage(WM_GETFONT)));
  CRect rect(0, 0, part.Width(), part.Height());
  DrawStatusTextA(alone.m_hDC, &rect, text, 0);
  CClientDC shown(&bar);
  int nUnlike = 0;
  for (int y = 0; y < part.Height(); ++y)
    for (int x = 0; x < part.Width(); ++x)
      if (shown.GetPixel(part.left + x, part.top + y) != alone.GetPixel(x, y)) ++nUnlike;
  // The bitmap is declared after the DC and so is destroyed before it, and a bitmap cannot be
  // deleted while it is still selected into a DC.
  alone.SelectObject(hOldFont);
  alone.SelectObject(pOldBitmap);
  return nUnlike;
}

}  // namespace

TEST_F(FrameworkBarStatus, TheLastPaneEndsBeforeTheSizeGripWhichAMaximizedFrameDoesNotShow) {
  CStatusBar& bar = m_pFrame->bar;
  ASSERT_TRUE(bar.GetStyle() & SBARS_SIZEGRIP);
  int borders[3];
  bar.GetStatusBarCtrl().GetBorders(borders);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  struct Case {
    const char* name;
    int nShow;
    int cxGripRoom;  // what the grip leaves free at the right end
  } cases[] = {
      {"normal", SW_SHOWNORMAL, GetSystemMetrics(SM_CXVSCROLL) + borders[2]},
      {"maximized", SW_SHOWMAXIMIZED, 0},
      {"restored", SW_RESTORE, GetSystemMetrics(SM_CXVSCROLL) + borders[2]},
  };
  // The order matters: the restored case follows the maximized one and so checks that the room for
  // the grip comes back.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_pFrame->ShowWindow(c.nShow);
    script::Pump();
    CRect client, last;
    bar.GetClientRect(&client);
    bar.GetItemRect(3, &last);
    // With a scroll bar 17 wide and a gap of 2, the last pane ends 19 pixels before the client
    // edge; in the maximized case it ends at the edge.
    EXPECT_EQ(last.right, client.right - c.cxGripRoom);
    EXPECT_EQ(Parts()[3], last.right);
    // The stretching message pane gave up the room, the indicators kept their widths.
    UINT nID, nStyle;
    int cxWidth;
    bar.GetPaneInfo(3, nID, nStyle, cxWidth);
    EXPECT_EQ(last.Width(), cxWidth + 6);
    EXPECT_EQ(PixelsUnlikeThePartAlone(bar, 3, "監視中"), 0);
    // The grip's ridges in the corner, or plain face without one.
    CClientDC dc(&bar);
    EXPECT_EQ(dc.GetPixel(client.right - 2, client.bottom - 2) != face, c.cxGripRoom > 0);
  }
}

// A bar of nothing but its borders.
class PlainBar : public CControlBar {
 public:
  // CControlBar leaves this pure virtual, so even a bar without controls needs a body here before
  // it can be created.
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
};

TEST(FrameworkBarBasics, TheBaseLayoutStretchesAlongTheBarOnly) {
  PlainBar bar;
  struct Case {
    BOOL bStretch, bHorz;
    CSize want;
  } cases[] = {{TRUE, TRUE, CSize(32767, 0)},
               {TRUE, FALSE, CSize(0, 32767)},
               {FALSE, TRUE, CSize(0, 0)},
               {FALSE, FALSE, CSize(0, 0)}};
  for (const Case& c : cases) {
    // Stretching asks for 32767 in the bar's own direction and 0 across it. The dynamic layout
    // must give the same answer when the two flags come as mode bits.
    EXPECT_EQ(bar.CalcFixedLayout(c.bStretch, c.bHorz), c.want);
    DWORD dwMode = (c.bStretch ? LM_STRETCH : 0) | (c.bHorz ? LM_HORZ : 0);
    EXPECT_EQ(bar.CalcDynamicLayout(-1, dwMode), c.want);
  }
  bar.SetBarStyle(CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS);
  EXPECT_EQ(bar.GetBarStyle(), static_cast<DWORD>(CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS));
  CRect rect(0, 0, 100, 30);
  bar.CalcInsideRect(rect, TRUE);
  // The sides lose 6 each and the top 1. The bottom loses 3, the same 1 plus 2 for its border, so
  // 30 becomes 27.
  EXPECT_EQ(rect, CRect(6, 1, 94, 27));
}

// A 20 by 10 memory bitmap in a DC, filled with a colour no border uses.
struct Canvas {
  static constexpr COLORREF kStale = RGB(1, 2, 3);
  Canvas() {
    dc.CreateCompatibleDC(nullptr);
    CClientDC screen(nullptr);
    bitmap.CreateCompatibleBitmap(&screen, 20, 10);
    pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 20, 10, kStale);
  }
  // Runs before the members are destroyed, so the bitmap is out of the DC when its own destructor
  // deletes it.
  ~Canvas() { dc.SelectObject(pOld); }
  CDC dc;
  CBitmap bitmap;
  CBitmap* pOld = nullptr;
};

TEST(FrameworkBarBasics, BordersAreEtchedLinesOnTheSidesTheStyleNames) {
  PlainBar bar;
  bar.SetBarStyle(CBRS_BORDER_TOP | CBRS_BORDER_LEFT | CBRS_BORDER_BOTTOM | CBRS_BORDER_3D);
  Canvas canvas;
  CDC& dc = canvas.dc;
  CRect rect(0, 0, 20, 10);
  // DrawBorders also shrinks the rectangle by 2 on each side it draws. The right side is not in
  // the style, so its 20 stays while the bottom goes from 10 to 8.
  bar.DrawBorders(&dc, rect);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF hilite = GetSysColor(COLOR_BTNHIGHLIGHT);
  // An etched line is two pixels, dark then light going down or to the right: rows 0 and 1 at the
  // top, rows 8 and 9 at the bottom.
  EXPECT_EQ(dc.GetPixel(10, 0), shadow);
  EXPECT_EQ(dc.GetPixel(10, 1), hilite);
  EXPECT_EQ(dc.GetPixel(10, 8), shadow);
  EXPECT_EQ(dc.GetPixel(10, 9), hilite);
  EXPECT_EQ(dc.GetPixel(0, 5), shadow);
  EXPECT_EQ(dc.GetPixel(1, 5), hilite);
  EXPECT_EQ(dc.GetPixel(19, 5), Canvas::kStale);
  EXPECT_EQ(dc.GetPixel(5, 5), Canvas::kStale);
  EXPECT_EQ(rect, CRect(2, 2, 20, 8));
}

// Without the 3D look a border is one shadow line in a room of two pixels: the rest of
// the room gets the face, as the bar's erase leaves the room out.
TEST(FrameworkBarBasics, AFlatBorderFillsTheRestOfItsRoomWithTheFace) {
  PlainBar bar;
  bar.SetBarStyle(CBRS_BORDER_ANY);
  Canvas canvas;
  CDC& dc = canvas.dc;
  const COLORREF stale = Canvas::kStale;
  CRect rect(0, 0, 20, 10);
  bar.DrawBorders(&dc, rect);
  EXPECT_EQ(rect, CRect(2, 2, 18, 8));
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // Gathers the coordinates of the wrong pixels, so that one failure names them all.
  std::string wrong;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      // The top and bottom borders run the whole width, the sides between them.
      bool inTopOrBottom = y < rect.top || y >= rect.bottom;
      // Corners belong to the top and bottom rows. Pixel 0,1 is therefore face although x is 0,
      // while pixel 0,5 is shadow.
      bool outer = inTopOrBottom ? y == 0 || y == 9 : x == 0 || x == 19;
      COLORREF expected = rect.PtInRect(CPoint(x, y)) ? stale : outer ? shadow : face;
      if (dc.GetPixel(x, y) != expected) wrong += " " + std::to_string(x) + "," + std::to_string(y);
    }
  EXPECT_EQ(wrong, "");
}

class ListParent : public CWnd {};

// Gives the list tests a visible popup as parent and clears the shared input script before and
// after each test, so that input left by one cannot reach the next.
class FrameworkBarLists : public ::testing::Test {
 protected:
  void SetUp() override {
    script::Headless().ClearScript();
    ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "lists", WS_POPUP | WS_VISIBLE, 100, 100, 300, 300,
                                  nullptr, nullptr));
    script::Pump();
  }
  void TearDown() override {
    m_parent.DestroyWindow();
    testwin::DestroyAll();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  ListParent m_parent;
};

TEST_F(FrameworkBarLists, TheListBoxWrappersSpeakTheControlsMessages) {
  CListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                          CRect(0, 0, 200, 100), &m_parent, 7));
  EXPECT_EQ(list.AddString("りんご"), 0);
  EXPECT_EQ(list.AddString("banana"), 1);
  EXPECT_EQ(list.InsertString(0, "最初"), 0);
  // An index of -1 appends, while one past the end is refused and adds nothing. The order is now
  // 最初, りんご, banana, 最後, which the indexes below rely on.
  EXPECT_EQ(list.InsertString(-1, "最後"), 3);
  EXPECT_EQ(list.InsertString(10, "x"), LB_ERR);
  EXPECT_EQ(list.GetCount(), 4);
  CString strText;
  list.GetText(1, strText);
  EXPECT_STREQ(strText, "りんご");
  EXPECT_EQ(list.GetTextLen(1), 6);
  // strText still holds the text of item 1, so the empty result shows that a bad index clears it.
  list.GetText(9, strText);
  EXPECT_TRUE(strText.IsEmpty());
  EXPECT_NE(list.SetItemData(2, 0xBEEF), LB_ERR);
  EXPECT_EQ(list.GetItemData(2), 0xBEEFu);
  // The exact search ignores case but needs the whole text. SelectString takes a prefix and picks
  // the first match, item 0 ahead of item 3.
  EXPECT_EQ(list.FindStringExact(-1, "BANANA"), 2);
  EXPECT_EQ(list.SelectString(-1, "最"), 0);
  EXPECT_EQ(list.GetCurSel(), 0);
  // An index of -1 clears the selection, and the control answers LB_ERR even though that worked.
  EXPECT_EQ(list.SetCurSel(-1), LB_ERR);
  EXPECT_EQ(list.GetCurSel(), LB_ERR);
  CRect rectItem;
  ASSERT_NE(list.GetItemRect(2, &rectItem), LB_ERR);
  BOOL bOutside = TRUE;
  EXPECT_EQ(list.ItemFromPoint(CPoint(5, rectItem.top + 1), bOutside), 2u);
  EXPECT_FALSE(bOutside);
  list.ItemFromPoint(CPoint(5, 500), bOutside);
  EXPECT_TRUE(bOutside);
  list.SetHorizontalExtent(500);
  EXPECT_EQ(list.GetHorizontalExtent(), 500);
  // The result is the number of items left, 3 of 4, and not an index.
  EXPECT_EQ(list.DeleteString(0), 3);
  list.ResetContent();
  EXPECT_EQ(list.GetCount(), 0);
}

// Hears its combo box's choices through the message map.
class ComboParent : public CWnd {
 public:
  std::vector<int> chosen;
  CComboBox* combo = nullptr;
  // Reads the selection at the moment of the notification, so combo must be set before the first
  // one can arrive.
  void OnChoice() { chosen.push_back(combo->GetCurSel()); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ComboParent, CWnd)
  ON_CBN_SELCHANGE(9, OnChoice)
END_MESSAGE_MAP()

TEST_F(FrameworkBarLists, TheComboBoxWrappersSpeakTheControlsMessages) {
  ComboParent parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "combo", WS_POPUP | WS_VISIBLE, 100, 100, 300, 300,
                              nullptr, nullptr));
  CComboBox combo;
  parent.combo = &combo;
  // The id 9 has to match the ON_CBN_SELCHANGE entry. The height of 120 is that of the box with
  // its list dropped, as checked further down.
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, CRect(0, 0, 200, 120), &parent, 9));
  EXPECT_EQ(combo.AddString("りんご"), 0);
  EXPECT_EQ(combo.InsertString(0, "最初"), 0);
  EXPECT_EQ(combo.InsertString(-1, "banana"), 2);
  EXPECT_EQ(combo.GetCount(), 3);
  CString strText;
  combo.GetLBText(1, strText);
  EXPECT_STREQ(strText, "りんご");
  EXPECT_EQ(combo.GetLBTextLen(1), 6);
  combo.GetLBText(7, strText);
  EXPECT_TRUE(strText.IsEmpty());
  EXPECT_NE(combo.SetItemData(2, 0xBEEF), CB_ERR);
  EXPECT_EQ(combo.GetItemData(2), 0xBEEFu);
  EXPECT_EQ(combo.FindString(-1, "BAN"), 2);
  EXPECT_EQ(combo.FindStringExact(-1, "BANANA"), 2);
  EXPECT_EQ(combo.SelectString(-1, "り"), 1);
  EXPECT_EQ(combo.GetCurSel(), 1);
  combo.GetWindowText(strText);
  EXPECT_STREQ(strText, "りんご");
  EXPECT_TRUE(combo.SetEditSel(0, 2));
  EXPECT_EQ(combo.GetEditSel(), static_cast<DWORD>(MAKELONG(0, 2)));
  EXPECT_TRUE(combo.LimitText(4));
  EXPECT_EQ(combo.SetCurSel(-1), CB_ERR);
  CRect rectDropped;
  combo.GetDroppedControlRect(&rectDropped);
  EXPECT_EQ(rectDropped.Height(), 120);
  EXPECT_GT(combo.GetItemHeight(-1), 0);
  combo.SetExtendedUI();
  EXPECT_TRUE(combo.GetExtendedUI());
  combo.SetExtendedUI(FALSE);
  combo.ShowDropDown();
  EXPECT_TRUE(combo.GetDroppedState());
  combo.ShowDropDown(FALSE);
  EXPECT_FALSE(combo.GetDroppedState());
  // A choice made with the keyboard reaches the parent's handler.
  combo.SetFocus();
  script::Key(VK_DOWN);
  script::Key(VK_DOWN);
  script::Pump();
  // With nothing selected, the first key picks item 0 and the second item 1. The earlier
  // SelectString and SetCurSel calls sent no notification, or their choices would be listed too.
  EXPECT_EQ(parent.chosen, (std::vector<int>{0, 1}));
  EXPECT_EQ(combo.DeleteString(0), 2);
  combo.ResetContent();
  EXPECT_EQ(combo.GetCount(), 0);
  // Destroying the parent takes the combo box's window along while both C++ objects still exist.
  parent.DestroyWindow();
}

// Notes each drag callback and passes it on to CDragListBox, so the base behaviour stays and the
// order of calls can be checked.
class WatchedDragList : public CDragListBox {
 public:
  std::vector<std::string> events;
  int LastInsert() const { return m_nLast; }

  BOOL BeginDrag(CPoint pt) override {
    events.push_back("begin");
    return CDragListBox::BeginDrag(pt);
  }
  UINT Dragging(CPoint pt) override {
    events.push_back("drag");
    return CDragListBox::Dragging(pt);
  }
  void Dropped(int nSrcIndex, CPoint pt) override {
    events.push_back("drop:" + std::to_string(nSrcIndex));
    CDragListBox::Dropped(nSrcIndex, pt);
  }
  void CancelDrag(CPoint pt) override {
    events.push_back("cancel");
    CDragListBox::CancelDrag(pt);
  }
};

TEST_F(FrameworkBarLists, ADraggedItemMovesToWhereItIsDropped) {
  WatchedDragList list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, CRect(10, 10, 210, 200),
                          &m_parent, 8));
  for (const char* text : {"a", "b", "c", "d"}) list.AddString(text);
  list.SetItemData(0, 100);
  CRect rectFirst, rectLast;
  list.GetItemRect(0, &rectFirst);
  list.GetItemRect(3, &rectLast);
  // Item rectangles are in client coordinates, while the scripted mouse works in screen
  // coordinates.
  list.ClientToScreen(&rectFirst);
  list.ClientToScreen(&rectLast);
  script::MouseDown(rectFirst.left + 5, rectFirst.top + 2);
  script::MouseMove(rectFirst.left + 5, rectFirst.top + 8);
  script::MouseMove(rectLast.left + 5, rectLast.top + 2);
  script::MouseUp(rectLast.left + 5, rectLast.top + 2);
  script::Pump();
  ASSERT_FALSE(list.events.empty());
  EXPECT_EQ(list.events.front(), "begin");
  EXPECT_EQ(list.events.back(), "drop:0");
  std::vector<std::string> order;
  for (int i = 0; i < list.GetCount(); ++i) {
    CString strText;
    list.GetText(i, strText);
    order.emplace_back(strText);
  }
  // The item goes in before the one under the pointer. Dropping a on d means index 3, which
  // becomes 2 once a has left index 0; the item data and the selection go with it.
  EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "a", "d"}));
  EXPECT_EQ(list.GetItemData(2), 100u);
  EXPECT_EQ(list.GetCurSel(), 2);
  EXPECT_EQ(list.LastInsert(), -1);
}

TEST_F(FrameworkBarLists, EscapeCancelsTheDragAndNothingMoves) {
  WatchedDragList list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, CRect(10, 10, 210, 200),
                          &m_parent, 8));
  for (const char* text : {"a", "b", "c"}) list.AddString(text);
  CRect rectFirst, rectLast;
  list.GetItemRect(0, &rectFirst);
  list.GetItemRect(2, &rectLast);
  list.ClientToScreen(&rectFirst);
  list.ClientToScreen(&rectLast);
  script::MouseDown(rectFirst.left + 5, rectFirst.top + 2);
  script::MouseMove(rectLast.left + 5, rectLast.top + 2);
  // Escape arrives with the button still down, and the release that follows must not add a drop
  // after the cancel.
  script::Key(VK_ESCAPE);
  script::MouseUp(rectLast.left + 5, rectLast.top + 2);
  script::Pump();
  ASSERT_FALSE(list.events.empty());
  EXPECT_EQ(list.events.back(), "cancel");
  EXPECT_EQ(list.LastInsert(), -1);
  CString strText;
  list.GetText(0, strText);
  EXPECT_STREQ(strText, "a");
}

}  // namespace
