#include "framework/ToolBar.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "controls/Toolbar.h"
#include "controls/tooltipapi.h"
#include "framework/CmdUI.h"
#include "framework/FrameWnd.h"
#include "framework/ModuleChain.h"
#include "framework/ToolBarResource.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
  ON_WM_PAINT()
  ON_WM_NCCALCSIZE()
  ON_WM_NCPAINT()
  ON_WM_NCHITTEST()
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

namespace {

// The gap a separator of SetButtons leaves between its neighbours.
const int kSeparatorWidth = 6;
// A button is this much larger than its image: room for its edges and the pressed shift.
const int kButtonMargin = 7;

// A button's state for its update handler: Enable and SetCheck change its style
// (SetCheck makes it a check box), text has no place on it.
class CToolCmdUI : public CCmdUI {
 public:
  void Enable(BOOL bOn) override {
    m_bEnableChanged = TRUE;
    UINT nNewStyle = Bar()->GetButtonStyle(static_cast<int>(m_nIndex)) & ~TBBS_DISABLED;
    if (!bOn) nNewStyle = (nNewStyle | TBBS_DISABLED) & ~TBBS_PRESSED;
    Bar()->SetButtonStyle(static_cast<int>(m_nIndex), nNewStyle);
  }
  void SetCheck(int nCheck) override {
    UINT nNewStyle = Bar()->GetButtonStyle(static_cast<int>(m_nIndex)) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
    if (nCheck == 1) nNewStyle |= TBBS_CHECKED;
    else if (nCheck == 2) nNewStyle |= TBBS_INDETERMINATE;
    Bar()->SetButtonStyle(static_cast<int>(m_nIndex), nNewStyle | TBBS_CHECKBOX);
  }
  void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
  void SetText(LPCTSTR) override {}

 private:
  CToolBar* Bar() const { return static_cast<CToolBar*>(m_pOther); }
};

}  // namespace

CToolBar::CToolBar()
    : m_hRsrcImageWell(nullptr),
      m_hInstImageWell(nullptr),
      m_hbmImageWell(nullptr),
      m_bDelayedButtonLayout(TRUE),
      m_sizeImage(16, 15),
      m_sizeButton(16 + kButtonMargin, 15 + kButtonMargin) {
  // Room above and below the buttons to take hold of the bar.
  m_cyTopBorder = 3;
  m_cyBottomBorder = 3;
}

CToolBar::~CToolBar() {
  DestroyWindow();
  if (m_hbmImageWell != nullptr) ::DeleteObject(m_hbmImageWell);
}

// ---- Creation ----

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CreateEx(pParentWnd, 0, dwStyle, CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder),
                  nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
  if (pParentWnd == nullptr) return FALSE;
  SetBorders(rcBorders);
  // The bar styles are the framework's; the control neither places nor sizes itself.
  m_dwStyle = dwStyle & CBRS_ALL;
  if (nID == AFX_IDW_TOOLBAR) m_dwStyle |= CBRS_HIDE_INPLACE;
  dwStyle &= ~CBRS_ALL;
  dwStyle |= CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE | TBSTYLE_TOOLTIPS | dwCtrlStyle;
  if (!CWnd::Create(TOOLBARCLASSNAME, nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID)) return FALSE;
  DefWindowProc(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SetSizes(m_sizeButton, m_sizeImage);
  if (HWND hWndTip = reinterpret_cast<HWND>(DefWindowProc(TB_GETTOOLTIPS, 0, 0)))
    ::SendMessageA(hWndTip, TTM_ACTIVATE, (m_dwStyle & CBRS_TOOLTIPS) != 0, 0);
  return TRUE;
}

// ---- Buttons and images ----

BOOL CToolBar::LoadToolBar(LPCTSTR lpszResourceName) {
  AFX_TOOLBARRESOURCE toolbar;
  if (!AfxLoadToolBarResource(lpszResourceName, toolbar) || toolbar.wVersion != 1) return FALSE;
  if (!SetButtons(toolbar.items.data(), static_cast<int>(toolbar.items.size()))) return FALSE;
  SetSizes(CSize(toolbar.wWidth + kButtonMargin, toolbar.wHeight + kButtonMargin),
           CSize(toolbar.wWidth, toolbar.wHeight));
  return LoadBitmap(lpszResourceName);
}

BOOL CToolBar::LoadBitmap(LPCTSTR lpszResourceName) {
  HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
  HRSRC hRsrc = ::FindResourceA(hInst, lpszResourceName, RT_BITMAP);
  if (hRsrc == nullptr) return FALSE;
  HBITMAP hbm = AfxLoadSysColorBitmap(hInst, hRsrc);
  if (hbm == nullptr) return FALSE;
  if (!SetBitmap(hbm)) {
    ::DeleteObject(hbm);
    return FALSE;
  }
  m_hInstImageWell = hInst;
  m_hRsrcImageWell = hRsrc;
  return TRUE;
}

BOOL CToolBar::SetBitmap(HBITMAP hbmImageWell) {
  BITMAP bm{};
  if (hbmImageWell == nullptr || !::GetObjectA(hbmImageWell, sizeof bm, &bm) || m_sizeImage.cx <= 0) return FALSE;
  int nImages = bm.bmWidth / m_sizeImage.cx;
  BOOL bResult;
  if (m_hbmImageWell != nullptr) {
    TBREPLACEBITMAP replace{nullptr, reinterpret_cast<UINT_PTR>(m_hbmImageWell), nullptr,
                            reinterpret_cast<UINT_PTR>(hbmImageWell), nImages};
    bResult = static_cast<BOOL>(DefWindowProc(TB_REPLACEBITMAP, 0, reinterpret_cast<LPARAM>(&replace)));
  } else {
    TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(hbmImageWell)};
    bResult = DefWindowProc(TB_ADDBITMAP, static_cast<WPARAM>(nImages), reinterpret_cast<LPARAM>(&add)) >= 0;
  }
  if (!bResult) return FALSE;
  if (m_hbmImageWell != nullptr) ::DeleteObject(m_hbmImageWell);
  m_hbmImageWell = hbmImageWell;
  Invalidate();
  return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
  if (nIDCount < 0 || m_hWnd == nullptr) return FALSE;
  while (DefWindowProc(TB_BUTTONCOUNT, 0, 0) > 0) DefWindowProc(TB_DELETEBUTTON, 0, 0);
  std::vector<TBBUTTON> buttons(static_cast<size_t>(nIDCount));
  int iImage = 0;
  for (int i = 0; i < nIDCount; ++i) {
    TBBUTTON& b = buttons[i];
    std::memset(&b, 0, sizeof b);
    b.iString = -1;
    b.fsState = TBSTATE_ENABLED;
    UINT nID = lpIDArray != nullptr ? lpIDArray[i] : 0;
    if (nID == ID_SEPARATOR) {
      b.fsStyle = TBSTYLE_SEP;
      b.iBitmap = kSeparatorWidth;
    } else {
      b.fsStyle = TBSTYLE_BUTTON;
      b.idCommand = static_cast<int>(nID);
      b.iBitmap = iImage++;
    }
  }
  if (nIDCount > 0 &&
      !DefWindowProc(TB_ADDBUTTONS, static_cast<WPARAM>(nIDCount), reinterpret_cast<LPARAM>(buttons.data())))
    return FALSE;
  m_nCount = nIDCount;
  m_bDelayedButtonLayout = TRUE;
  return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
  m_sizeButton = sizeButton;
  m_sizeImage = sizeImage;
  if (m_hWnd == nullptr) return;
  DefWindowProc(TB_SETBITMAPSIZE, 0, MAKELONG(sizeImage.cx, sizeImage.cy));
  DefWindowProc(TB_SETBUTTONSIZE, 0, MAKELONG(sizeButton.cx, sizeButton.cy));
  m_bDelayedButtonLayout = TRUE;
  Invalidate();
}

void CToolBar::SetHeight(int cyHeight) {
  if (m_dwStyle & CBRS_BORDER_TOP) cyHeight -= 2 * ::GetSystemMetrics(SM_CYBORDER);
  if (m_dwStyle & CBRS_BORDER_BOTTOM) cyHeight -= 2 * ::GetSystemMetrics(SM_CYBORDER);
  int nRoom = std::max(0, cyHeight - static_cast<int>(m_sizeButton.cy));
  m_cyBottomBorder = nRoom / 2;
  m_cyTopBorder = nRoom - m_cyBottomBorder;
  if (m_hWnd != nullptr)
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

int CToolBar::CommandToIndex(UINT nIDFind) const {
  return static_cast<int>(const_cast<CToolBar*>(this)->DefWindowProc(TB_COMMANDTOINDEX, nIDFind, 0));
}

UINT CToolBar::GetItemID(int nIndex) const {
  TBBUTTON button;
  _GetButton(nIndex, &button);
  return static_cast<UINT>(button.idCommand);
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  if (!const_cast<CToolBar*>(this)->DefWindowProc(TB_GETITEMRECT, static_cast<WPARAM>(nIndex),
                                                  reinterpret_cast<LPARAM>(lpRect)))
    ::SetRectEmpty(lpRect);
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
  TBBUTTON button;
  _GetButton(nIndex, &button);
  return static_cast<UINT>(MAKELONG(button.fsStyle, button.fsState));
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
  TBBUTTON button;
  _GetButton(nIndex, &button);
  if (button.fsStyle == static_cast<BYTE>(LOWORD(nStyle)) && button.fsState == static_cast<BYTE>(HIWORD(nStyle)))
    return;
  button.fsStyle = static_cast<BYTE>(LOWORD(nStyle));
  button.fsState = static_cast<BYTE>(HIWORD(nStyle));
  _SetButton(nIndex, &button);
  m_bDelayedButtonLayout = TRUE;
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
  TBBUTTON button;
  _GetButton(nIndex, &button);
  nID = static_cast<UINT>(button.idCommand);
  nStyle = static_cast<UINT>(MAKELONG(button.fsStyle, button.fsState));
  iImage = button.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
  TBBUTTON button;
  _GetButton(nIndex, &button);
  button.idCommand = static_cast<int>(nID);
  button.iBitmap = iImage;
  button.fsStyle = static_cast<BYTE>(LOWORD(nStyle));
  button.fsState = static_cast<BYTE>(HIWORD(nStyle));
  _SetButton(nIndex, &button);
  m_bDelayedButtonLayout = TRUE;
}

void CToolBar::_GetButton(int nIndex, TBBUTTON* pButton) const {
  std::memset(pButton, 0, sizeof(TBBUTTON));
  const_cast<CToolBar*>(this)->DefWindowProc(TB_GETBUTTON, static_cast<WPARAM>(nIndex),
                                             reinterpret_cast<LPARAM>(pButton));
  pButton->fsState ^= TBSTATE_ENABLED;
}

void CToolBar::_SetButton(int nIndex, TBBUTTON* pButton) {
  TBBUTTON old;
  _GetButton(nIndex, &old);
  old.bReserved[0] = old.bReserved[1] = 0;
  pButton->bReserved[0] = pButton->bReserved[1] = 0;
  if (std::memcmp(pButton, &old, sizeof(TBBUTTON)) == 0) return;
  TBBUTTON record = *pButton;
  record.fsState ^= TBSTATE_ENABLED;
  // Hidden while it is replaced, so that no half-done bar is drawn.
  DWORD dwVisible = GetStyle() & WS_VISIBLE;
  if (dwVisible) ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(GetStyle() & ~WS_VISIBLE));
  DefWindowProc(TB_DELETEBUTTON, static_cast<WPARAM>(nIndex), 0);
  DefWindowProc(TB_INSERTBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&record));
  if (dwVisible) ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(GetStyle() | WS_VISIBLE));
  // A separator's change moves the buttons after it; anything else is its own rectangle.
  if (((pButton->fsStyle ^ old.fsStyle) & TBSTYLE_SEP) ||
      ((pButton->fsStyle & TBSTYLE_SEP) && pButton->iBitmap != old.iBitmap)) {
    Invalidate(FALSE);
  } else {
    CRect rect;
    if (DefWindowProc(TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rect)))
      InvalidateRect(&rect, FALSE);
  }
}

// ---- Layout ----

int CToolBar::WrapToolBar(TBBUTTON* pData, int nCount, int nWidth) {
  return controls::Toolbar::Wrap(pData, nCount, nWidth, m_sizeButton.cx);
}

CSize CToolBar::CalcSize(TBBUTTON* pData, int nCount) {
  return CSize(controls::Toolbar::Measure(pData, nCount, m_sizeButton));
}

void CToolBar::SizeToolBar(TBBUTTON* pData, int nCount, int nLength, BOOL bVert) {
  if (nCount <= 0) return;
  // The narrowest width that keeps the condition, found by halving: wider rows never
  // make more of them, nor higher ones.
  auto narrowest = [&](int nWidest, auto fits) {
    int lo = 0, hi = nWidest;
    while (lo < hi) {
      int mid = lo + (hi - lo) / 2;
      if (fits(mid)) hi = mid;
      else lo = mid + 1;
    }
    WrapToolBar(pData, nCount, lo);
  };
  if (!bVert) {
    int nRows = WrapToolBar(pData, nCount, nLength);
    narrowest(CalcSize(pData, nCount).cx, [&](int nWidth) { return WrapToolBar(pData, nCount, nWidth) <= nRows; });
  } else {
    WrapToolBar(pData, nCount, 32767);
    narrowest(CalcSize(pData, nCount).cx, [&](int nWidth) {
      WrapToolBar(pData, nCount, nWidth);
      return CalcSize(pData, nCount).cy <= nLength;
    });
  }
}

CSize CToolBar::CalcLayout(DWORD dwMode, int nLength) {
  int nCount = static_cast<int>(DefWindowProc(TB_BUTTONCOUNT, 0, 0));
  std::vector<TBBUTTON> buttons(static_cast<size_t>(std::max(nCount, 0)));
  for (int i = 0; i < nCount; ++i) _GetButton(i, &buttons[i]);
  TBBUTTON* pData = buttons.data();
  CSize sizeResult(0, 0);
  if (nCount > 0) {
    if (!(m_dwStyle & CBRS_SIZE_FIXED)) {
      BOOL bDynamic = (m_dwStyle & CBRS_SIZE_DYNAMIC) != 0;
      if (bDynamic && (dwMode & LM_MRUWIDTH)) {
        SizeToolBar(pData, nCount, static_cast<int>(m_nMRUWidth));
      } else if (bDynamic && (dwMode & LM_HORZDOCK)) {
        SizeToolBar(pData, nCount, 32767);
      } else if (bDynamic && (dwMode & LM_VERTDOCK)) {
        SizeToolBar(pData, nCount, 0);
      } else if (bDynamic && nLength != -1) {
        CRect rect;
        rect.SetRectEmpty();
        CalcInsideRect(rect, (dwMode & LM_HORZ) != 0);
        BOOL bVert = (dwMode & LM_LENGTHY) != 0;
        SizeToolBar(pData, nCount, nLength + (bVert ? rect.Height() : rect.Width()), bVert);
      } else if (bDynamic && (m_dwStyle & CBRS_FLOATING)) {
        SizeToolBar(pData, nCount, static_cast<int>(m_nMRUWidth));
      } else {
        SizeToolBar(pData, nCount, (dwMode & LM_HORZ) ? 32767 : 0);
      }
    }
    sizeResult = CalcSize(pData, nCount);
    if (dwMode & LM_COMMIT) {
      if ((m_dwStyle & CBRS_FLOATING) && (m_dwStyle & CBRS_SIZE_DYNAMIC))
        m_nMRUWidth = static_cast<UINT>(sizeResult.cx);
      for (int i = 0; i < nCount; ++i) _SetButton(i, &pData[i]);
    }
  }
  CRect rect;
  rect.SetRectEmpty();
  CalcInsideRect(rect, (dwMode & LM_HORZ) != 0);
  sizeResult.cx -= rect.Width();
  sizeResult.cy -= rect.Height();
  CSize size = CControlBar::CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
  return CSize(std::max(sizeResult.cx, size.cx), std::max(sizeResult.cy, size.cy));
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  return CalcLayout((bStretch ? LM_STRETCH : 0) | (bHorz ? LM_HORZ : 0));
}

CSize CToolBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
  if (nLength == -1 && !(dwMode & (LM_MRUWIDTH | LM_COMMIT)) && (dwMode & (LM_HORZDOCK | LM_VERTDOCK)))
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZDOCK) != 0);
  return CalcLayout(dwMode, nLength);
}

void CToolBar::Layout() {
  m_bDelayedButtonLayout = FALSE;
  DWORD dwMode;
  if ((m_dwStyle & CBRS_FLOATING) && (m_dwStyle & CBRS_SIZE_DYNAMIC))
    dwMode = LM_HORZ | LM_MRUWIDTH | LM_COMMIT;
  else if (m_dwStyle & CBRS_ORIENT_HORZ)
    dwMode = LM_HORZ | LM_HORZDOCK | LM_COMMIT;
  else
    dwMode = LM_VERTDOCK | LM_COMMIT;
  CalcDynamicLayout(0, dwMode);
}

// ---- Commands, prompts and tips ----

int CToolBar::OnToolHitTest(CPoint point, void* pTI) const {
  if (m_hWnd == nullptr) return -1;
  POINT pt = point;
  int nHit = static_cast<int>(const_cast<CToolBar*>(this)->DefWindowProc(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt)));
  if (nHit < 0) return -1;
  // The control answers 0 also for a point nearest to the first button.
  CRect rect;
  GetItemRect(nHit, &rect);
  if (!rect.PtInRect(point)) return -1;
  TBBUTTON button;
  _GetButton(nHit, &button);
  if (button.fsStyle & TBSTYLE_SEP) return -1;
  if (pTI != nullptr) {
    TOOLINFOA* pInfo = static_cast<TOOLINFOA*>(pTI);
    pInfo->hwnd = m_hWnd;
    pInfo->uId = static_cast<UINT_PTR>(button.idCommand);
    pInfo->rect = rect;
    pInfo->lpszText = LPSTR_TEXTCALLBACKA;
  }
  return button.idCommand;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CToolCmdUI state;
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(DefWindowProc(TB_BUTTONCOUNT, 0, 0));
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    TBBUTTON button;
    _GetButton(static_cast<int>(state.m_nIndex), &button);
    if (button.fsStyle & TBSTYLE_SEP) continue;
    state.m_nID = static_cast<UINT>(button.idCommand);
    state.DoUpdate(pTarget, bDisableIfNoHndler);
  }
  // Controls placed on the bar are updated as a dialog's are.
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CToolBar::OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle) {
  CControlBar::OnBarStyleChange(dwOldStyle, dwNewStyle);
  if (m_hWnd == nullptr) return;
  DWORD dwChanged = dwOldStyle ^ dwNewStyle;
  if (dwChanged & CBRS_TOOLTIPS) {
    if (HWND hWndTip = reinterpret_cast<HWND>(DefWindowProc(TB_GETTOOLTIPS, 0, 0)))
      ::SendMessageA(hWndTip, TTM_ACTIVATE, (dwNewStyle & CBRS_TOOLTIPS) != 0, 0);
  }
  if (dwChanged & (CBRS_ALIGN_ANY | CBRS_FLOATING | CBRS_SIZE_DYNAMIC | CBRS_SIZE_FIXED)) {
    m_bDelayedButtonLayout = TRUE;
    // The margins turn with the bar.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
}

// ---- Window messages ----

void CToolBar::OnPaint() {
  if (m_bDelayedButtonLayout) Layout();
  Default();
}

void CToolBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) {
  CRect rect;
  rect.SetRectEmpty();
  CalcInsideRect(rect, (m_dwStyle & CBRS_ORIENT_HORZ) != 0);
  lpncsp->rgrc[0].left += rect.left;
  lpncsp->rgrc[0].top += rect.top;
  lpncsp->rgrc[0].right += rect.right;
  lpncsp->rgrc[0].bottom += rect.bottom;
}

void CToolBar::OnNcPaint() { EraseNonClient(); }

// Presses on the margins reach the bar, which drags itself from there.
UINT CToolBar::OnNcHitTest(CPoint) { return HTCLIENT; }

void CToolBar::OnWindowPosChanging(WINDOWPOS* lpWndPos) {
  CControlBar::OnWindowPosChanging(lpWndPos);
  if (!(lpWndPos->flags & SWP_NOSIZE)) m_bDelayedButtonLayout = TRUE;
}

void CToolBar::OnSysColorChange() {
  if (m_hRsrcImageWell != nullptr) {
    HBITMAP hbm = AfxLoadSysColorBitmap(m_hInstImageWell, m_hRsrcImageWell);
    if (hbm != nullptr && !SetBitmap(hbm)) ::DeleteObject(hbm);
  }
  Default();
}
