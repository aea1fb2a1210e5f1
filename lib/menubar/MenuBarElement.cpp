#include "menubar/MenuBarElement.h"

#include <algorithm>
#include <cstdlib>

#include "framework/ControlBar.h"
#include "framework/DC.h"
#include "framework/Wnd.h"
#include "user/metricsapi.h"

CFont g_menuFont;
CFont g_vertMenuFont;
int g_cyMenuFont = 0;
int g_cyMenuBar = 0;
int g_cyTextMargin = 0;
int g_cxBorder2 = 2 * ::GetSystemMetrics(SM_CXBORDER);
int g_cyBorder2 = 2 * ::GetSystemMetrics(SM_CYBORDER);

namespace {

// Left and top of the text inside a title, and where vertical text starts below its top.
const int kTextPad = 5;
// A title is this much wider than its text.
const int kTitlePad = 10;
const int kTextBuffer = 256;

}  // namespace

BOOL InitMenuBarMetrics() {
  g_menuFont.DeleteObject();
  g_vertMenuFont.DeleteObject();
  NONCLIENTMETRICS ncm{};
  ncm.cbSize = sizeof ncm;
  static_assert(sizeof(NONCLIENTMETRICS) == 340);
  ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
  if (!g_menuFont.CreateFontIndirect(&ncm.lfMenuFont)) return FALSE;
  LOGFONT lfVert = ncm.lfMenuFont;
  lfVert.lfEscapement = -900;
  lfVert.lfOrientation = -900;
  if (!g_vertMenuFont.CreateFontIndirect(&lfVert)) return FALSE;
  g_cyMenuFont = std::abs(static_cast<int>(ncm.lfMenuFont.lfHeight));
  g_cyMenuBar = std::max(ncm.iMenuHeight, ::GetSystemMetrics(SM_CYSMICON));
  g_cyTextMargin = (g_cyMenuBar - g_cyMenuFont) / 2;
  return TRUE;
}

int MeasureMenuText(const CString& text) {
  HDC hDC = ::GetDC(nullptr);
  HGDIOBJ hOld = ::SelectObject(hDC, g_menuFont.m_hObject);
  RECT rect{0, 0, 0, 0};
  ::DrawText(hDC, text, text.GetLength(), &rect, DT_CALCRECT | DT_SINGLELINE);
  ::SelectObject(hDC, hOld);
  ::ReleaseDC(nullptr, hDC);
  return rect.right - rect.left;
}

CMenuPopupPosition CalcPopupPosition(const RECT& rcScreen, DWORD dwBarStyle) {
  CMenuPopupPosition pos;
  pos.nFlags = 0;
  pos.params.cbSize = sizeof pos.params;
  static_assert(sizeof(TPMPARAMS) == 20);
  ::GetWindowRect(::GetDesktopWindow(), &pos.params.rcExclude);
  const DWORD dwAlign = dwBarStyle & CBRS_ALIGN_ANY;
  if (dwAlign == CBRS_ALIGN_LEFT || dwAlign == CBRS_ALIGN_RIGHT) {
    pos.pt = CPoint(rcScreen.right + 1, rcScreen.top - 1);
  } else {
    pos.pt = CPoint(rcScreen.left - 1, rcScreen.bottom);
    pos.params.rcExclude.bottom = rcScreen.bottom + 1;
  }
  return pos;
}

// ---- The element ----

CMenuBarElement::CMenuBarElement() : style(0), state(0), rect(0, 0, 0, 0), size(0, 0), accessKey(0) {}

CMenuBarElement::~CMenuBarElement() = default;

void CMenuBarElement::PlaceBySize(int x, int y, BOOL bHorz) {
  ModifyState(bHorz ? 0 : MES_HORZ, bHorz ? MES_HORZ : 0);
  if (state & MES_HIDDEN)
    rect.SetRectEmpty();
  else
    rect = bHorz ? CRect(x, y, x + size.cx, y + size.cy) : CRect(x, y, x + size.cy, y + size.cx);
}

// ---- The title ----

CMenuTitleElement::CMenuTitleElement(HMENU hMenu, int nPos)
    : underlineFrom(0, 0), underlineTo(0, 0), hSubMenu(nullptr), nCmdID(0xFFFFFFFF), bDisabled(FALSE) {
  style = MEF_TRACKABLE | MEF_WRAPPABLE;
  char buf[kTextBuffer] = "";
  MENUITEMINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_TYPE | MIIM_STATE;
  info.dwTypeData = buf;
  info.cch = sizeof buf;
  ::GetMenuItemInfo(hMenu, static_cast<UINT>(nPos), TRUE, &info);
  buf[kTextBuffer - 1] = '\0';
  text = buf;
  bDisabled = (info.fState & MFS_DISABLED) != 0;
  hSubMenu = ::GetSubMenu(hMenu, nPos);
  if (hSubMenu == nullptr) nCmdID = ::GetMenuItemID(hMenu, nPos);
  size = CSize(MeasureMenuText(text) + kTitlePad, g_cyMenuFont + 2 * g_cyTextMargin);

  const int k = text.Find('&');
  const int n = text.GetLength();
  if (k + 1 == n) return;
  accessKey = static_cast<signed char>(text[k + 1]);
  if (k < 0) return;
  const int m = g_cyTextMargin;
  // The measured prefixes hold the '&', which takes no room: the line spans exactly
  // the access character.
  underlineFrom = CPoint(m, (k == 0 ? 0 : MeasureMenuText(text.Left(k))) + kTextPad);
  underlineTo = CPoint(m, MeasureMenuText(text.Left(k + 2)) + kTextPad);
}

void CMenuTitleElement::Draw(CDC* pDC) {
  if (state & MES_HIDDEN) return;
  const HDC hDC = pDC->m_hDC;
  RECT rc = rect;
  ::FillRect(hDC, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
  int dx = 0;
  if (state & MES_HOT) {
    ::DrawEdge(hDC, &rc, BDR_RAISEDINNER, BF_RECT);
  } else if (state & MES_PRESSED) {
    ::DrawEdge(hDC, &rc, BDR_SUNKENOUTER, BF_RECT);
    dx = 1;
  }
  const COLORREF clrText = ::GetSysColor((state & MES_INACTIVE) || bDisabled ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
  const COLORREF clrOld = ::SetTextColor(hDC, clrText);
  const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
  if (state & MES_HORZ) {
    HGDIOBJ hOld = ::SelectObject(hDC, g_menuFont.m_hObject);
    RECT rcText = rect;
    ::OffsetRect(&rcText, dx, dx);
    ::DrawText(hDC, text, text.GetLength(), &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(hDC, hOld);
  } else {
    // Rotated text gets no underline from prefix processing: the '&' goes, and the
    // line is drawn by hand.
    char buf[kTextBuffer];
    int nLen = 0;
    bool bSkipped = false;
    for (int i = 0; i < text.GetLength() && nLen < kTextBuffer - 1; ++i) {
      if (!bSkipped && text[i] == '&') {
        bSkipped = true;
        continue;
      }
      buf[nLen++] = text[i];
    }
    buf[nLen] = '\0';
    const int m = g_cyTextMargin;
    const int nOldGM = ::SetGraphicsMode(hDC, GM_ADVANCED);
    HGDIOBJ hOld = ::SelectObject(hDC, g_vertMenuFont.m_hObject);
    RECT rcText{rect.right - m, rect.top + kTextPad, rect.right - m + size.cx, rect.top + kTextPad + size.cy};
    ::OffsetRect(&rcText, dx, dx);
    ::DrawText(hDC, buf, nLen, &rcText, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    ::SelectObject(hDC, hOld);
    ::SetGraphicsMode(hDC, nOldGM);
    HPEN hPen = ::CreatePen(PS_SOLID, 0, clrText);
    HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
    ::MoveToEx(hDC, rect.left + underlineFrom.x + dx, rect.top + underlineFrom.y + dx, nullptr);
    ::LineTo(hDC, rect.left + underlineTo.x + dx, rect.top + underlineTo.y + dx);
    ::SelectObject(hDC, hOldPen);
    ::DeleteObject(hPen);
  }
  ::SetBkMode(hDC, nOldMode);
  ::SetTextColor(hDC, clrOld);
}

void CMenuTitleElement::Place(int x, int y, BOOL bHorz) { PlaceBySize(x, y, bHorz); }

void CMenuTitleElement::Activate(CWnd* pBar, CWnd* pOwner) {
  if (bDisabled) return;
  if (hSubMenu == nullptr) {
    pOwner->SendMessage(WM_COMMAND, MAKEWPARAM(nCmdID, 0), reinterpret_cast<LPARAM>(pBar->m_hWnd));
    return;
  }
  CRect rcScreen = rect;
  pBar->ClientToScreen(&rcScreen);
  CControlBar* pControlBar = DYNAMIC_DOWNCAST(CControlBar, pBar);
  CMenuPopupPosition pos = CalcPopupPosition(rcScreen, pControlBar != nullptr ? pControlBar->GetBarStyle() : 0);
  ::TrackPopupMenuEx(hSubMenu, pos.nFlags, pos.pt.x, pos.pt.y, pOwner->m_hWnd, &pos.params);
}
