#include "FlatToolBar.h"

#include <algorithm>
#include <vector>

#include "framework/Bitmap.h"
#include "framework/Brush.h"
#include "framework/ClientDC.h"
#include "framework/FrameworkIds.h"
#include "framework/PaintDC.h"
#include "framework/WindowDC.h"
#include "user/metricsapi.h"

BEGIN_MESSAGE_MAP(CFlatToolBar, CToolBar)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_NCHITTEST()
  ON_WM_NCPAINT()
  ON_WM_NCCALCSIZE()
END_MESSAGE_MAP()

namespace {

const UINT kHoverTimer = 1;
const UINT kHoverPeriod = 100;
// Room at the start of a docked bar for its gripper, a 3-pixel bar 2 pixels in.
const int kGripperRoom = 7;
const int kGripperInset = 2;
const int kGripperThickness = 3;
// Where the source is black the brush is painted, where it is white the destination stays.
const DWORD kRopBrushWhereBlack = 0x00B8074A;
const int kVersion400 = 0x40000;
const int kVersion471 = 0x40047;

int BorderWidth() {
  static const int cx = 2 * ::GetSystemMetrics(SM_CXBORDER);
  return cx;
}

int BorderHeight() {
  static const int cy = 2 * ::GetSystemMetrics(SM_CYBORDER);
  return cy;
}

}  // namespace

int g_nCommonControlsVersion = -1;

CFlatToolBar::CFlatToolBar() : m_bInside(FALSE), m_nPressed(-1), m_nTrackTimer(0), m_nHot(-1) {
  m_cxLeftBorder = 0;
  m_cxRightBorder = 0;
  m_cyTopBorder = 2;
  m_cyBottomBorder = 1;
}

CFlatToolBar::~CFlatToolBar() = default;

BOOL CFlatToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  // The version decides the non-client area, which is computed while the window is made.
  QueryCommonControlsVersion();
  return CToolBar::Create(pParentWnd, dwStyle, nID);
}

BOOL CFlatToolBar::LoadToolBar(LPCTSTR lpszResourceName) {
  if (!CToolBar::LoadToolBar(lpszResourceName)) return FALSE;
  m_images.DeleteImageList();
  if (!m_images.Create(m_sizeImage.cx, m_sizeImage.cy, ILC_MASK, 0, 10)) return FALSE;
  ImageList_AddMasked(m_images, m_hbmImageWell, ::GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

// ---- Painting the buttons ----

void CFlatToolBar::PaintButton(CDC* pDC, int nIndex, BYTE clearBits, BYTE setBits) {
  if (nIndex == -1) return;
  UINT nID, nStyle;
  int iImage;
  GetButtonInfo(nIndex, nID, nStyle, iImage);
  CRect rect;
  GetItemRect(nIndex, rect);
  TBBUTTON button{};
  DefWindowProc(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button));
  BYTE state = button.fsState;
  if (nIndex == m_nHot) state |= BUTTON_HOT;
  state = static_cast<BYTE>((state & ~clearBits) | setBits);
  int x = rect.left + (m_sizeButton.cx - m_sizeImage.cx) / 2;
  int y = rect.top + (m_sizeButton.cy - m_sizeImage.cy) / 2;

  if (button.fsStyle & TBSTYLE_SEP) {
    if (rect.Width() < rect.Height()) {
      CRect line(rect.left + rect.Width() / 2, rect.top, rect.right, rect.bottom);
      pDC->DrawEdge(line, EDGE_ETCHED, BF_LEFT);
    } else {
      CRect client;
      GetClientRect(client);
      CRect line(client.left, rect.top + rect.Height() / 2, client.right, rect.bottom);
      pDC->DrawEdge(line, EDGE_ETCHED, BF_TOP);
    }
    return;
  }

  pDC->FillSolidRect(rect, ::GetSysColor(COLOR_BTNFACE));
  BOOL bHot = (state & BUTTON_HOT) != 0;
  if (!(state & TBSTATE_ENABLED)) {
    PaintEmbossedImage(pDC, m_images, iImage, x, y, FALSE);
    return;
  }
  if (state & (TBSTATE_PRESSED | TBSTATE_CHECKED)) {
    if (!(state & TBSTATE_PRESSED) && !bHot) {
      CRect inner(rect);
      inner.DeflateRect(2, 2);
      pDC->FillSolidRect(inner, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    ImageList_Draw(m_images, iImage, pDC->m_hDC, x + 1, y + 1, ILD_TRANSPARENT);
    pDC->DrawEdge(rect, BDR_SUNKENOUTER, BF_RECT);
    return;
  }
  ImageList_Draw(m_images, iImage, pDC->m_hDC, x, y, ILD_TRANSPARENT);
  if (bHot) pDC->DrawEdge(rect, BDR_RAISEDINNER, BF_RECT);
}

void CFlatToolBar::PaintEmbossedImage(CDC* pDC, CImageList& images, int nImage, int x, int y, BOOL bColor) {
  IMAGEINFO info{};
  ImageList_GetImageInfo(images, 0, &info);
  int cx = info.rcImage.right - info.rcImage.left;
  int cy = info.rcImage.bottom - info.rcImage.top;

  CDC dcMask;
  dcMask.CreateCompatibleDC(pDC);
  CBitmap bmMask;
  if (bColor)
    bmMask.CreateCompatibleBitmap(pDC, cx, cy);
  else
    bmMask.CreateBitmap(cx, cy, 1, 1, nullptr);
  CBitmap* pOldBitmap = dcMask.SelectObject(&bmMask);
  dcMask.PatBlt(0, 0, cx, cy, WHITENESS);
  ImageList_Draw(images, nImage, dcMask.m_hDC, 0, 0, ILD_TRANSPARENT);

  COLORREF crOldBk = pDC->SetBkColor(RGB(255, 255, 255));
  CBrush brHighlight;
  brHighlight.CreateSolidBrush(::GetSysColor(COLOR_BTNHIGHLIGHT));
  CBrush* pOldBrush = pDC->SelectObject(&brHighlight);
  pDC->BitBlt(x + 1, y + 1, cx, cy, &dcMask, 0, 0, kRopBrushWhereBlack);
  CBrush brShadow;
  brShadow.CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW));
  pDC->SelectObject(&brShadow);
  pDC->BitBlt(x, y, cx, cy, &dcMask, 0, 0, kRopBrushWhereBlack);

  pDC->SelectObject(pOldBrush);
  pDC->SetBkColor(crOldBk);
  dcMask.SelectObject(pOldBitmap);
}

void CFlatToolBar::OnPaint() {
  CPaintDC dc(this);
  if (m_bDelayedButtonLayout) ApplyDelayedLayout();
  int nCount = static_cast<int>(DefWindowProc(TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < nCount; ++i) PaintButton(&dc, i, 0, 0);
}

// ---- The mouse ----

int CFlatToolBar::ButtonFromPoint(CPoint point) const {
  CFlatToolBar* self = const_cast<CFlatToolBar*>(this);
  int nCount = static_cast<int>(self->DefWindowProc(TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < nCount; ++i) {
    CRect rect;
    GetItemRect(i, rect);
    if (!rect.PtInRect(point)) continue;
    TBBUTTON button{};
    self->DefWindowProc(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
    if (!(button.fsStyle & TBSTYLE_SEP) && (button.fsState & TBSTATE_ENABLED)) return i;
  }
  return -1;
}

BOOL CFlatToolBar::TrackPress(UINT nMsg, CPoint point) {
  CClientDC dc(this);
  switch (nMsg) {
    case WM_LBUTTONDOWN:
      m_nPressed = ButtonFromPoint(point);
      if (m_nPressed == -1) return FALSE;
      PaintButton(&dc, m_nPressed, 0, TBSTATE_PRESSED);
      m_bInside = TRUE;
      SetCapture();
      return TRUE;

    case WM_MOUSEMOVE: {
      if (m_nPressed < 0) return FALSE;
      CRect rect;
      GetItemRect(m_nPressed, rect);
      BOOL bInside = rect.PtInRect(point);
      if (bInside == m_bInside) return TRUE;
      m_bInside = bInside;
      TBBUTTON button{};
      DefWindowProc(TB_GETBUTTON, static_cast<WPARAM>(m_nPressed), reinterpret_cast<LPARAM>(&button));
      BYTE state = button.fsState;
      if (m_nPressed == m_nHot) state |= BUTTON_HOT;
      if (bInside)
        PaintButton(&dc, m_nPressed, 0, TBSTATE_PRESSED);
      else if (state & TBSTATE_CHECKED)
        PaintButton(&dc, m_nPressed, BUTTON_HOT, TBSTATE_CHECKED);
      else
        PaintButton(&dc, m_nPressed, 0, BUTTON_HOT);
      return TRUE;
    }

    case WM_LBUTTONUP: {
      if (m_nPressed < 0) return FALSE;
      ::ReleaseCapture();
      UINT nID, nStyle;
      int iImage;
      GetButtonInfo(m_nPressed, nID, nStyle, iImage);
      BOOL bCheck = (nStyle & TBSTYLE_CHECK) != 0;
      if (m_bInside) {
        TBBUTTON button{};
        DefWindowProc(TB_GETBUTTON, static_cast<WPARAM>(m_nPressed), reinterpret_cast<LPARAM>(&button));
        // Held down in the control while its command runs, so that a repaint then shows it sunken.
        if (!bCheck) DefWindowProc(TB_PRESSBUTTON, static_cast<WPARAM>(button.idCommand), MAKELONG(TRUE, 0));
        SendButtonCommand(m_nPressed);
        if (bCheck) {
          m_nPressed = -1;
          return TRUE;
        }
        DefWindowProc(TB_PRESSBUTTON, static_cast<WPARAM>(button.idCommand), MAKELONG(FALSE, 0));
      }
      if (bCheck) {
        m_nPressed = -1;
        return TRUE;
      }
      PaintButton(&dc, m_nPressed, BUTTON_HOT, 0);
      m_nPressed = -1;
      m_nHot = -1;
      return TRUE;
    }
  }
  return FALSE;
}

void CFlatToolBar::SendButtonCommand(int nIndex) {
  UINT nID = GetItemID(nIndex);
  CWnd* pReceiver = GetOwner();
  if (pReceiver == nullptr) return;
  WPARAM wParam = MAKEWPARAM(nID, 0);
  LPARAM lParam = reinterpret_cast<LPARAM>(m_hWnd);
  // Ending the program destroys the bar: that command waits until the press is over.
  if (nID == ID_APP_EXIT)
    pReceiver->PostMessage(WM_COMMAND, wParam, lParam);
  else
    pReceiver->SendMessage(WM_COMMAND, wParam, lParam);
}

void CFlatToolBar::OnMouseMove(UINT, CPoint point) {
  if (TrackPress(WM_MOUSEMOVE, point)) {
    Default();
    return;
  }
  int nHit = ButtonFromPoint(point);
  CClientDC dc(this);
  if (nHit == -1) {
    PaintButton(&dc, m_nHot, BUTTON_HOT, 0);
    m_nHot = -1;
  } else if (nHit != m_nHot) {
    PaintButton(&dc, m_nHot, BUTTON_HOT, 0);
    m_nHot = nHit;
    PaintButton(&dc, nHit, 0, BUTTON_HOT);
    StartHoverTimer();
  }
  Default();
}

void CFlatToolBar::OnLButtonDown(UINT nFlags, CPoint point) {
  if (!TrackPress(WM_LBUTTONDOWN, point)) CControlBar::OnLButtonDown(nFlags, point);
}

void CFlatToolBar::OnLButtonUp(UINT, CPoint point) {
  TrackPress(WM_LBUTTONUP, point);
  Default();
}

void CFlatToolBar::OnTimer(UINT nIDEvent) {
  CPoint ptCursor;
  ::GetCursorPos(&ptCursor);
  CRect rectWindow;
  GetWindowRect(rectWindow);
  if (!rectWindow.PtInRect(ptCursor) && m_nPressed == -1) {
    CClientDC dc(this);
    PaintButton(&dc, m_nHot, BUTTON_HOT, 0);
    m_nHot = -1;
    StopHoverTimer();
  }
  CControlBar::OnTimer(nIDEvent);
}

void CFlatToolBar::StartHoverTimer() {
  if (m_nTrackTimer == 0) m_nTrackTimer = static_cast<UINT>(SetTimer(kHoverTimer, kHoverPeriod, nullptr));
}

void CFlatToolBar::StopHoverTimer() {
  if (m_nTrackTimer == 0) return;
  KillTimer(m_nTrackTimer);
  m_nTrackTimer = 0;
}

int CFlatToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  return CToolBar::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CFlatToolBar::OnDestroy() {
  CToolBar::OnDestroy();
  StopHoverTimer();
}

// ---- Version, borders and gripper ----

int CFlatToolBar::QueryCommonControlsVersion() {
  if (g_nCommonControlsVersion != -1) return g_nCommonControlsVersion;
  int nVersion = kVersion400;
  if (HMODULE hModule = ::GetModuleHandleA("COMCTL32.DLL")) {
    auto pDllGetVersion = reinterpret_cast<DLLGETVERSIONPROC>(
        reinterpret_cast<void*>(::GetProcAddress(hModule, "DllGetVersion")));
    DLLVERSIONINFO info{};
    info.cbSize = sizeof info;
    if (pDllGetVersion != nullptr && SUCCEEDED(pDllGetVersion(&info)))
      nVersion = static_cast<int>(((info.dwMajorVersion & 0xFFFF) << 16) | (info.dwMinorVersion & 0xFFFF));
  }
  g_nCommonControlsVersion = nVersion;
  return nVersion;
}

void CFlatToolBar::InsetBarRect(CRect& rect, BOOL bHorz) const {
  if (m_dwStyle & CBRS_BORDER_LEFT) rect.left += BorderWidth();
  if (m_dwStyle & CBRS_BORDER_TOP) rect.top += BorderHeight();
  if (m_dwStyle & CBRS_BORDER_RIGHT) rect.right -= BorderWidth();
  if (m_dwStyle & CBRS_BORDER_BOTTOM) rect.bottom -= BorderHeight();
  BOOL bGripper = !(m_dwStyle & CBRS_FLOATING);
  if (bHorz) {
    rect.left += m_cxLeftBorder + (bGripper ? kGripperRoom : 0);
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
  } else {
    rect.left += m_cyTopBorder;
    rect.top += m_cxLeftBorder + (bGripper ? kGripperRoom : 0);
    rect.right -= m_cyBottomBorder;
    rect.bottom -= m_cxRightBorder;
  }
}

void CFlatToolBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) {
  CRect rect;
  rect.SetRectEmpty();
  InsetBarRect(rect, (m_dwStyle & CBRS_ORIENT_HORZ) != 0);
  RECT& client = lpncsp->rgrc[0];
  client.left += rect.left;
  client.top += rect.top;
  client.right += rect.right;
  client.bottom += rect.bottom;
  // Older common controls draw their buttons 2 pixels lower by themselves.
  if (QueryCommonControlsVersion() < kVersion471) client.top -= 2;
}

UINT CFlatToolBar::OnNcHitTest(CPoint) { return HTCLIENT; }

void CFlatToolBar::OnNcPaint() { PaintNonClient(); }

void CFlatToolBar::PaintNonClient() {
  CWindowDC dc(this);
  CRect rectWindow = ClipToNonClient(&dc);
  DrawBorders(&dc, rectWindow);
  dc.IntersectClipRect(rectWindow);
  SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC));
  PaintGripper(&dc, rectWindow);
}

void CFlatToolBar::PaintGripper(CDC* pDC, const CRect& rect) {
  if (m_dwStyle & CBRS_FLOATING) return;
  COLORREF crHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  COLORREF crShadow = ::GetSysColor(COLOR_BTNSHADOW);
  if (m_dwStyle & CBRS_ORIENT_HORZ)
    pDC->Draw3dRect(rect.left + kGripperInset, rect.top + m_cyTopBorder, kGripperThickness,
                    rect.Height() - m_cyTopBorder - m_cyBottomBorder, crHighlight, crShadow);
  else
    pDC->Draw3dRect(rect.left + m_cyTopBorder, rect.top + kGripperInset,
                    rect.Width() - m_cyTopBorder - m_cyBottomBorder, kGripperThickness, crHighlight, crShadow);
}

// ---- Layout ----

CSize CFlatToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  return LayoutButtons((bStretch ? LM_STRETCH : 0) | (bHorz ? LM_HORZ : 0), -1);
}

CSize CFlatToolBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
  if (nLength == -1 && !(dwMode & (LM_MRUWIDTH | LM_COMMIT)) && (dwMode & (LM_HORZDOCK | LM_VERTDOCK)))
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZDOCK) != 0);
  return LayoutButtons(dwMode, nLength);
}

CSize CFlatToolBar::LayoutButtons(DWORD dwMode, int nLength) {
  int nCount = static_cast<int>(DefWindowProc(TB_BUTTONCOUNT, 0, 0));
  std::vector<TBBUTTON> buttons(static_cast<size_t>(std::max(nCount, 0)));
  for (int i = 0; i < nCount; ++i) ReadButton(i, &buttons[i]);
  TBBUTTON* pData = buttons.data();
  CRect margins;
  margins.SetRectEmpty();
  InsetBarRect(margins, (dwMode & LM_HORZ) != 0);

  if (nCount > 0 && !(m_dwStyle & CBRS_SIZE_FIXED)) {
    BOOL bDynamic = (m_dwStyle & CBRS_SIZE_DYNAMIC) != 0;
    if (bDynamic && (dwMode & LM_MRUWIDTH)) {
      SizeToolBar(pData, nCount, static_cast<int>(m_nMRUWidth));
    } else if (bDynamic && (dwMode & LM_HORZDOCK)) {
      SizeToolBar(pData, nCount, 32767);
    } else if (bDynamic && (dwMode & LM_VERTDOCK)) {
      SizeToolBar(pData, nCount, 0);
    } else if (bDynamic && nLength != -1) {
      BOOL bLengthY = (dwMode & LM_LENGTHY) != 0;
      int nMargin = bLengthY ? margins.top - margins.bottom : margins.left - margins.right;
      SizeToolBar(pData, nCount, nLength - nMargin, bLengthY);
    } else if (bDynamic && (m_dwStyle & CBRS_FLOATING)) {
      SizeToolBar(pData, nCount, static_cast<int>(m_nMRUWidth));
    } else {
      SizeToolBar(pData, nCount, (dwMode & LM_HORZ) ? 32767 : 0);
    }
  }

  CSize size = MeasureButtons(pData, nCount);

  if (nCount > 0 && (dwMode & LM_COMMIT)) {
    BOOL bDelayed = m_bDelayedButtonLayout;
    m_bDelayedButtonLayout = FALSE;
    // Windows placed on the bar in the room of a separator move with it.
    struct Control {
      int nIndex;
      int nID;
      CRect rectOld;
    };
    std::vector<Control> controls;
    for (int i = 0; i < nCount; ++i) {
      if (!(pData[i].fsStyle & TBSTYLE_SEP) || pData[i].idCommand == 0) continue;
      Control control{i, pData[i].idCommand, CRect()};
      GetItemRect(i, control.rectOld);
      ClientToScreen(control.rectOld);
      controls.push_back(control);
    }
    if ((m_dwStyle & CBRS_FLOATING) && (m_dwStyle & CBRS_SIZE_DYNAMIC)) m_nMRUWidth = static_cast<UINT>(size.cx);
    for (int i = 0; i < nCount; ++i) WriteButton(i, &pData[i]);
    for (const Control& control : controls) {
      CWnd* pWnd = GetDlgItem(control.nID);
      if (pWnd == nullptr) continue;
      CRect rectWnd;
      pWnd->GetWindowRect(rectWnd);
      CRect rectNew;
      GetItemRect(control.nIndex, rectNew);
      CPoint pt(rectNew.left + rectWnd.left - control.rectOld.left, rectNew.top + rectWnd.top - control.rectOld.top);
      pWnd->SetWindowPos(nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    m_bDelayedButtonLayout = bDelayed;
  }

  size.cx += margins.left - margins.right;
  size.cy += margins.top - margins.bottom;
  CSize base = CControlBar::CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
  return CSize(std::max(size.cx, base.cx), std::max(size.cy, base.cy));
}

CSize CFlatToolBar::MeasureButtons(const TBBUTTON* pData, int nCount) const {
  CPoint cur(0, 0);
  CSize size(0, 0);
  BOOL bScaledGap = !(GetStyle() & TBSTYLE_FLAT) && QueryCommonControlsVersion() != kVersion471;
  for (int i = 0; i < nCount; ++i) {
    const TBBUTTON& b = pData[i];
    int nGap = b.iBitmap;
    if (bScaledGap) nGap = nGap * 2 / 3;
    if (b.fsState & TBSTATE_HIDDEN) continue;
    BOOL bSeparator = (b.fsStyle & TBSTYLE_SEP) != 0;
    BOOL bWrap = (b.fsState & TBSTATE_WRAP) != 0;
    int nWidth = bSeparator ? b.iBitmap : m_sizeButton.cx;
    if (bSeparator && bWrap) {
      size.cy = std::max<LONG>(size.cy, cur.y + m_sizeButton.cy + nGap);
    } else {
      size.cx = std::max<LONG>(size.cx, cur.x + nWidth);
      if (!bSeparator) size.cy = std::max<LONG>(size.cy, cur.y + m_sizeButton.cy);
    }
    cur.x += nWidth;
    if (bWrap) {
      cur.x = 0;
      cur.y += m_sizeButton.cy + (bSeparator ? nGap : 0);
    }
  }
  return size;
}

void CFlatToolBar::ApplyDelayedLayout() {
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

void CFlatToolBar::ReadButton(int nIndex, TBBUTTON* pButton) const { _GetButton(nIndex, pButton); }

void CFlatToolBar::WriteButton(int nIndex, TBBUTTON* pButton) { _SetButton(nIndex, pButton); }
