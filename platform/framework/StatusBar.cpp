/*
 * Runs a status bar whose panes live in m_panes; the system control receives texts and right edges
 * derived from that array. SetIndicators fills it, the pane setters change it, and UpdateAllPanes
 * passes on the layout and the texts still marked bUpdate. Command updates reach the panes through
 * CStatusCmdUI, which edits their style and text by index. The window's own text is that of the
 * first ID_SEPARATOR pane. Calls to the control go through DefWindowProc where they should bypass
 * this class's message map.
 */
#include "framework/StatusBar.h"

#include <cstring>

#include "controls/statusbarapi.h"
#include "framework/ClientDC.h"
#include "framework/CmdUI.h"
#include "framework/FrameWnd.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_NCHITTEST()
  ON_MESSAGE(WM_SETTEXT, OnSetText)
  ON_MESSAGE(WM_GETTEXT, OnGetText)
  ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
  ON_MESSAGE(SB_SETMINHEIGHT, OnSetMinHeight)
END_MESSAGE_MAP()

namespace {

// The space around the text inside each pane.
const int kPaneBorder = 6;

// The state of one pane for its update handler: Enable(FALSE) blanks it, SetCheck
// pops it out, SetText replaces its text.
class CStatusCmdUI : public CCmdUI {
 public:
  void Enable(BOOL bOn) override {
    m_bEnableChanged = TRUE;
    CStatusBar* pBar = Bar();
    // The other style bits survive, and SetPaneStyle returns early when the result is unchanged,
    // so repeated updates do not redraw the pane.
    UINT nStyle = pBar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_DISABLED;
    if (!bOn) nStyle |= SBPS_DISABLED;
    pBar->SetPaneStyle(static_cast<int>(m_nIndex), nStyle);
  }
  void SetCheck(int nCheck) override {
    CStatusBar* pBar = Bar();
    UINT nStyle = pBar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_POPOUT;
    if (nCheck != 0) nStyle |= SBPS_POPOUT;
    pBar->SetPaneStyle(static_cast<int>(m_nIndex), nStyle);
  }
  void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
  void SetText(LPCTSTR lpszText) override { Bar()->SetPaneText(static_cast<int>(m_nIndex), lpszText); }

 private:
  // OnUpdateCmdUI stores the bar in m_pOther before any handler can run.
  CStatusBar* Bar() const { return static_cast<CStatusBar*>(m_pOther); }
};

}  // namespace

CStatusBar::CStatusBar() : m_nMinHeight(0) {
  m_cyTopBorder = 2;
  m_cxLeftBorder = 0;
  m_cxRightBorder = 0;
  m_cyBottomBorder = 0;
}

// m_wndControl merely borrows the bar's handle, so it lets go before its own destructor runs.
CStatusBar::~CStatusBar() { m_wndControl.m_hWnd = nullptr; }

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  if (pParentWnd == nullptr) return FALSE;
  // The bar styles are the framework's; the control lays out nothing by itself.
  m_dwStyle = dwStyle & CBRS_ALL;
  dwStyle &= ~CBRS_ALL;
  dwStyle |= CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
  if (pParentWnd->GetStyle() & WS_THICKFRAME) dwStyle |= SBARS_SIZEGRIP;
  // The empty rectangle is a placeholder; CalcFixedLayout supplies the height.
  return CWnd::Create(STATUSCLASSNAME, nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  if (nIDCount < 0 || (nIDCount > 0 && lpIDArray == nullptr)) return FALSE;
  // Each pane starts with bUpdate set, so the final UpdateAllPanes sends its text even if it is
  // empty.
  m_panes.assign(static_cast<size_t>(nIDCount), Pane{0, 0, SBPS_NORMAL, TRUE, CString()});
  m_nCount = nIDCount;
  BOOL bResult = TRUE;
  CClientDC dcScreen(nullptr);
  // Widths must be measured in the control's own font, or the texts would not fit their panes.
  HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  HGDIOBJ hOldFont = hFont != nullptr ? dcScreen.SelectObject(static_cast<HGDIOBJ>(hFont)) : nullptr;
  for (int i = 0; i < nIDCount; ++i) {
    Pane& pane = m_panes[static_cast<size_t>(i)];
    pane.nID = lpIDArray[i];
    if (pane.nID != ID_SEPARATOR) {
      if (!pane.strText.LoadString(pane.nID)) {
        // Loading stops at the first missing string. This pane becomes a separator without width,
        // the later ones keep id 0 and no text, and the bar is still laid out.
        pane.nID = ID_SEPARATOR;
        bResult = FALSE;
        break;
      }
      pane.cxText = dcScreen.GetTextExtent(pane.strText).cx;
    } else {
      // A message pane; the first one takes the width the others leave.
      pane.cxText = ::GetSystemMetrics(SM_CXSCREEN) / 4;
      if (i == 0) pane.nStyle |= SBPS_STRETCH | SBPS_NOBORDERS;
    }
  }
  // The font belongs to the control, so it leaves the device context before that is destroyed.
  if (hOldFont != nullptr) dcScreen.SelectObject(hOldFont);
  UpdateAllPanes(TRUE, TRUE);
  return bResult;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
  for (size_t i = 0; i < m_panes.size(); ++i)
    if (m_panes[i].nID == nIDFind) return static_cast<int>(i);
  return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_panes.size())) return 0;
  return m_panes[static_cast<size_t>(nIndex)].nID;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  if (!::SendMessageA(m_hWnd, SB_GETRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)))
    ::SetRectEmpty(lpRect);
}

CString CStatusBar::GetPaneText(int nIndex) const {
  CString strText;
  GetPaneText(nIndex, strText);
  return strText;
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_panes.size())) {
    rString.Empty();
    return;
  }
  rString = m_panes[static_cast<size_t>(nIndex)].strText;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate) {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_panes.size())) return FALSE;
  Pane& pane = m_panes[static_cast<size_t>(nIndex)];
  const char* lpszText = lpszNewText != nullptr ? lpszNewText : "";
  // Unchanged text is skipped unless an update is pending; callers that change just the style set
  // bUpdate first to get past this test.
  if (!pane.bUpdate && pane.strText == lpszText) return TRUE;
  pane.strText = lpszText;
  // The text is stored but not sent; the next UpdateAllPanes with bUpdateText, for example from
  // OnPaint, delivers it.
  if (!bUpdate) {
    pane.bUpdate = TRUE;
    return TRUE;
  }
  // The message's first parameter joins the pane's index with the low 16 bits of its style, which
  // tell the control how to draw the pane.
  pane.bUpdate = FALSE;
  // The control shows nothing in a disabled pane.
  DefWindowProc(SB_SETTEXTA, (pane.nStyle & 0xFFFF) | static_cast<UINT>(nIndex),
                (pane.nStyle & SBPS_DISABLED) ? 0 : reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(pane.strText)));
  return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
  // An index out of range leaves the caller's variables untouched.
  if (nIndex < 0 || nIndex >= static_cast<int>(m_panes.size())) return;
  const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
  nID = pane.nID;
  nStyle = pane.nStyle;
  cxWidth = pane.cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_panes.size())) return;
  Pane& pane = m_panes[static_cast<size_t>(nIndex)];
  BOOL bLayout = FALSE;
  pane.nID = nID;
  if (pane.nStyle != nStyle) {
    // The XOR leaves the bits that differ, so the layout is redone for a change of SBPS_STRETCH
    // but not for a mere change of look.
    if ((pane.nStyle ^ nStyle) & SBPS_STRETCH) bLayout = TRUE;
    pane.nStyle = nStyle;
    pane.bUpdate = TRUE;
    SetPaneText(nIndex, pane.strText);
  }
  if (cxWidth != pane.cxText) {
    pane.cxText = cxWidth;
    bLayout = TRUE;
  }
  if (bLayout) UpdateAllPanes(TRUE, FALSE);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_panes.size())) return 0;
  return m_panes[static_cast<size_t>(nIndex)].nStyle;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_panes.size())) return;
  Pane& pane = m_panes[static_cast<size_t>(nIndex)];
  if (pane.nStyle == nStyle) return;
  BOOL bLayout = ((pane.nStyle ^ nStyle) & SBPS_STRETCH) != 0;
  pane.nStyle = nStyle;
  // The text is the same, but it must be sent again because the style travels with it.
  pane.bUpdate = TRUE;
  SetPaneText(nIndex, pane.strText);
  if (bLayout) UpdateAllPanes(TRUE, FALSE);
}

CStatusBarCtrl& CStatusBar::GetStatusBarCtrl() const {
  // The handle is copied at each call, so the wrapper follows the bar's present window. The
  // reference is valid as long as the bar exists.
  m_wndControl.m_hWnd = m_hWnd;
  return m_wndControl;
}

void CStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText) {
  if (m_hWnd == nullptr) return;
  if (bUpdateRects && !m_panes.empty()) {
    CRect rect;
    GetWindowRect(&rect);
    // The window rectangle is in screen coordinates; the control wants edges measured from its own
    // left side.
    rect.OffsetRect(-rect.left, -rect.top);
    CalcInsideRect(rect, TRUE);
    int borders[3] = {0, 0, 0};
    DefWindowProc(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    // What the fixed panes leave goes to the stretching ones, shared out evenly.
    int cxExtra = rect.Width() + borders[2];
    int nStretchyCount = 0;
    for (const Pane& pane : m_panes) {
      if (pane.nStyle & SBPS_STRETCH) ++nStretchyCount;
      // Each pane is charged one gap although n panes have n - 1 between them; the borders[2]
      // added to the starting width makes up for it.
      cxExtra -= pane.cxText + kPaneBorder + borders[2];
    }
    // These are right edges, not widths. With an inside width of 400, borders 0 and 2, a
    // stretching pane of 100 and a fixed one of 50, cxExtra is 402 - 108 - 58 = 236. The edges
    // become 106 + 236 = 342 and 344 + 56 = 400.
    std::vector<int> rights(m_panes.size());
    int right = borders[0];
    for (size_t i = 0; i < m_panes.size(); ++i) {
      right += m_panes[i].cxText + kPaneBorder;
      if ((m_panes[i].nStyle & SBPS_STRETCH) && cxExtra > 0 && nStretchyCount > 0) {
        // Dividing by the panes still to come loses no pixel to rounding: 100 over three panes
        // gives 33, 33 and 34. When nothing is left over, the panes keep their own widths.
        int cxAddExtra = cxExtra / nStretchyCount;
        right += cxAddExtra;
        --nStretchyCount;
        cxExtra -= cxAddExtra;
      }
      rights[i] = right;
      right += borders[2];
    }
    DefWindowProc(SB_SETPARTS, m_panes.size(), reinterpret_cast<LPARAM>(rights.data()));
  }
  if (bUpdateText) {
    for (size_t i = 0; i < m_panes.size(); ++i)
      if (m_panes[i].bUpdate) SetPaneText(static_cast<int>(i), m_panes[i].strText);
  }
}

void CStatusBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
  CControlBar::CalcInsideRect(rect, bHorz);
  // The control draws its grip over whatever lies there, so the panes end before it,
  // a part's spacing away. A maximized frame shows no grip.
  if (!(GetStyle() & SBARS_SIZEGRIP) || ::IsZoomed(::GetParent(m_hWnd))) return;
  int borders[3] = {0, 0, 0};
  ::SendMessageA(m_hWnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
  rect.right -= ::GetSystemMetrics(SM_CXVSCROLL) + borders[2];
}

CSize CStatusBar::CalcFixedLayout(BOOL, BOOL bHorz) {
  TEXTMETRIC tm{};
  {
    CClientDC dc(nullptr);
    HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HGDIOBJ hOldFont = hFont != nullptr ? dc.SelectObject(static_cast<HGDIOBJ>(hFont)) : nullptr;
    // The metrics must be those of the control's font, since the bar's height follows from them.
    dc.GetTextMetrics(&tm);
    if (hOldFont != nullptr) dc.SelectObject(hOldFont);
  }
  // Insetting an empty rectangle makes its height negative by the size of the borders, so
  // subtracting that height below adds them.
  CRect rect(0, 0, 0, 0);
  CalcInsideRect(rect, bHorz);
  int borders[3] = {0, 0, 0};
  DefWindowProc(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
  // The text line, the control's borders above and below it, and the bar's own.
  CSize size;
  size.cx = 32767;
  // For a height of 16, internal leading 3, borders[1] of 2, a system border of 1 and a rectangle
  // height of -2, this gives 16 - 3 - 1 + 4 + 2 + 2 = 20.
  size.cy = tm.tmHeight - tm.tmInternalLeading - 1 + borders[1] * 2 +
            ::GetSystemMetrics(SM_CYBORDER) * 2 - rect.Height();
  // The height asked for through SB_SETMINHEIGHT is a lower bound; taller text still gets its
  // room.
  if (size.cy < m_nMinHeight) size.cy = m_nMinHeight;
  return size;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
  CStatusCmdUI state;
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(m_panes.size());
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = m_panes[state.m_nIndex].nID;
    // The bar's own update handlers come first.
    if (CWnd::OnCmdMsg(state.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr)) continue;
    // FALSE leaves a pane without a handler as it is instead of disabling it.
    state.DoUpdate(pTarget, FALSE);
  }
}

void CStatusBar::OnPaint() {
  // Pending texts go to the control before it paints, so this paint already shows them.
  UpdateAllPanes(FALSE, TRUE);
  Default();
}

void CStatusBar::OnSize(UINT nType, int cx, int cy) {
  CControlBar::OnSize(nType, cx, cy);
  // The stretching pane follows the new width.
  UpdateAllPanes(TRUE, FALSE);
}

UINT CStatusBar::OnNcHitTest(CPoint) {
  // Only the size grip belongs to the frame; the rest is the bar's.
  UINT nResult = static_cast<UINT>(Default());
  // The control's answer is kept for the grip alone, so dragging there resizes the frame.
  return nResult == HTBOTTOMRIGHT ? HTBOTTOMRIGHT : HTCLIENT;
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
  int nIndex = CommandToIndex(ID_SEPARATOR);
  // Without a message pane there is nowhere to put the text, and the sender gets -1.
  if (nIndex < 0) return -1;
  return SetPaneText(nIndex, reinterpret_cast<LPCTSTR>(lParam)) ? 0 : -1;
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
  int nMaxLen = static_cast<int>(wParam);
  LPTSTR lpszDest = reinterpret_cast<LPTSTR>(lParam);
  if (nMaxLen <= 0 || lpszDest == nullptr) return 0;
  int nLen = 0;
  int nIndex = CommandToIndex(ID_SEPARATOR);
  if (nIndex >= 0) {
    const CString& strText = m_panes[static_cast<size_t>(nIndex)].strText;
    // Cut at a character boundary to leave room for the terminator.
    LPCTSTR p = strText;
    while (p[nLen] != '\0') {
      int nChar = ::IsDBCSLeadByte(static_cast<BYTE>(p[nLen])) && p[nLen + 1] != '\0' ? 2 : 1;
      // One byte is reserved for the terminator. With a buffer of 4 and two double-byte
      // characters, the second would end at 4, past the limit of 3, so 2 bytes are copied.
      if (nLen + nChar > nMaxLen - 1) break;
      nLen += nChar;
    }
    std::memcpy(lpszDest, p, static_cast<size_t>(nLen));
  }
  // A bar without a message pane yields an empty string and length 0.
  lpszDest[nLen] = '\0';
  return nLen;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) {
  int nIndex = CommandToIndex(ID_SEPARATOR);
  // The length is that of the whole text, without the terminator, even if OnGetText would have to
  // cut it.
  return nIndex >= 0 ? m_panes[static_cast<size_t>(nIndex)].strText.GetLength() : 0;
}

LRESULT CStatusBar::OnSetMinHeight(WPARAM wParam, LPARAM) {
  LRESULT lResult = Default();
  // The control has had the message by now; the value is also kept here because CalcFixedLayout
  // works out the height itself.
  m_nMinHeight = static_cast<int>(wParam);
  return lResult;
}
