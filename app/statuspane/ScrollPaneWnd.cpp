#include "ScrollPaneWnd.h"

#include "controls/statusbarapi.h"
#include "framework/DC.h"
#include "framework/PaintDC.h"
#include "framework/SingleLock.h"
#include "framework/WinThread.h"
#include "user/metricsapi.h"

namespace {

const UINT kTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

}  // namespace

// ---- Hooks ----

LRESULT CPaneBarHook::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE:
      CSubclassWnd::WindowProc(msg, wParam, lParam);
      m_pPane->Reposition();
      return 0;
    case WM_SETTEXT:
      m_pPane->SetText(reinterpret_cast<LPCTSTR>(lParam));
      break;
  }
  return CSubclassWnd::WindowProc(msg, wParam, lParam);
}

LRESULT CPaneOwnerHook::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETTINGCHANGE:
      m_pPane->RecreateFont();
      break;
    case WM_MENUSELECT:
      m_pPane->OnFrameMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
      break;
  }
  return CSubclassWnd::WindowProc(msg, wParam, lParam);
}

// ---- The pane ----

BEGIN_MESSAGE_MAP(CScrollPaneWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CScrollPaneWnd::CScrollPaneWnd()
    : m_dwFlags(0),
      m_pStatusBar(nullptr),
      m_hThread(nullptr),
      m_evStop(FALSE, FALSE),
      m_ownerHook(this),
      m_barHook(this),
      m_nStepTime(0),
      m_cxGrip(0),
      m_bDrawing(FALSE) {}

CScrollPaneWnd::~CScrollPaneWnd() {
  // Destroyed here, while the object is still a pane, so that its WM_DESTROY stops the
  // worker before the lock and the event go.
  if (m_hWnd != nullptr) DestroyWindow();
  StopWorker();
}

BOOL CScrollPaneWnd::Create(CStatusBar* pStatusBar, DWORD dwFlags, UINT nStepTime, UINT nID) {
  if (pStatusBar == nullptr || pStatusBar->m_hWnd == nullptr) return FALSE;
  m_pStatusBar = pStatusBar;
  m_dwFlags = dwFlags;
  m_nStepTime = nStepTime;
  LPCTSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW),
                                          reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
  return CWnd::Create(lpszClass, "ScrollPaneWnd", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pStatusBar, nID);
}

int CScrollPaneWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_barHook.HookWindow(m_pStatusBar)) return -1;
  // A bar's owner is its parent unless it was given another.
  if (!m_ownerHook.HookWindow(m_pStatusBar->GetOwner())) return -1;
  RecreateFont();
  return 0;
}

void CScrollPaneWnd::OnDestroy() {
  CWnd::OnDestroy();
  StopWorker();
}

void CScrollPaneWnd::SetText(LPCTSTR lpszText) {
  if (lpszText == nullptr) lpszText = "";
  BOOL bDrawing;
  {
    CSingleLock lock(&m_lock, TRUE);
    if (m_strMessage == lpszText) return;
    m_strMessage = lpszText;
    bDrawing = m_bDrawing;
  }
  if (!bDrawing) StartWorker();
}

void CScrollPaneWnd::StartWorker() {
  // A worker that drew its last frame is ending: it is waited for, so that only one
  // thread ever runs the pane.
  if (m_hThread != nullptr) {
    ::WaitForSingleObject(m_hThread, INFINITE);
    ::CloseHandle(m_hThread);
    m_hThread = nullptr;
  }
  {
    CSingleLock lock(&m_lock, TRUE);
    m_bDrawing = TRUE;
  }
  // Started suspended, so that its handle is copied before the thread object, which
  // deletes itself with the thread, can go.
  CWinThread* pThread = AfxBeginThread(RunThreadProc, static_cast<CRunnable*>(this), THREAD_PRIORITY_NORMAL, 0,
                                       CREATE_SUSPENDED);
  if (pThread != nullptr &&
      ::DuplicateHandle(::GetCurrentProcess(), pThread->m_hThread, ::GetCurrentProcess(), &m_hThread, 0, FALSE,
                        DUPLICATE_SAME_ACCESS)) {
    pThread->ResumeThread();
    return;
  }
  m_hThread = nullptr;
  if (pThread != nullptr) {
    // A thread nobody could wait for must not touch the pane: it ends without the work.
    pThread->m_pfnThreadProc = [](LPVOID) -> UINT { return 0; };
    pThread->ResumeThread();
  }
  {
    CSingleLock lock(&m_lock, TRUE);
    m_bDrawing = FALSE;
  }
  // Without a worker the text is painted where it rests.
  if (m_hWnd != nullptr) Invalidate();
}

void CScrollPaneWnd::StopWorker() {
  m_evStop.SetEvent();
  if (m_hThread != nullptr) {
    ::WaitForSingleObject(m_hThread, INFINITE);
    ::CloseHandle(m_hThread);
    m_hThread = nullptr;
  }
  // A signal the worker did not take would stop the next one at once.
  m_evStop.ResetEvent();
}

UINT CScrollPaneWnd::Run() {
  int nOffset = GetScrollRange();
  UINT nStepTime = m_nStepTime;
  for (;;) {
    BOOL bStop = ::WaitForSingleObject(m_evStop, 0) == WAIT_OBJECT_0;
    {
      CSingleLock lock(&m_lock, TRUE);
      if (!bStop) DrawStep(nOffset);
      // The last frame and the end of drawing are one step under the lock: a text set
      // after it finds no worker drawing and starts a new one.
      if (bStop || --nOffset < 0) {
        m_bDrawing = FALSE;
        return 0;
      }
    }
    ::Sleep(nStepTime);
  }
}

void CScrollPaneWnd::DrawStep(int nOffset) {
  CSingleLock lock(&m_lock, TRUE);
  // Never the desktop's DC, which a window gone would give.
  if (m_hWnd == nullptr) return;
  HDC hdc = ::GetDC(m_hWnd);
  if (hdc == nullptr) return;
  CDC dc;
  dc.Attach(hdc);
  CRect rect;
  GetClientRect(&rect);
  rect.right -= m_cxGrip;
  dc.SetBkMode(OPAQUE);
  HGDIOBJ hOldFont = m_font.m_hObject != nullptr ? dc.SelectObject(m_font.m_hObject) : nullptr;
  // Leaves the face colour as the background of the text too.
  dc.FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
  if (m_dwFlags & SPW_VERTICAL)
    rect.top = nOffset;
  else if (m_dwFlags & SPW_HORIZONTAL)
    rect.left = nOffset;
  dc.DrawText(m_strMessage, &rect, kTextFormat);
  if (hOldFont != nullptr) dc.SelectObject(hOldFont);
  dc.Detach();
  ::ReleaseDC(m_hWnd, hdc);
}

int CScrollPaneWnd::GetScrollRange() {
  CSingleLock lock(&m_lock, TRUE);
  CRect rect;
  GetClientRect(&rect);
  if (m_dwFlags & SPW_VERTICAL) return rect.Height();
  if (m_dwFlags & SPW_HORIZONTAL) return rect.Width();
  return 0;
}

void CScrollPaneWnd::RecreateFont() {
  CSingleLock lock(&m_lock, TRUE);
  m_font.DeleteObject();
  NONCLIENTMETRICS ncm{};
  ncm.cbSize = sizeof ncm;
  LOGFONT lf{};
  // Without the system's metrics, the stock font of dialogs and bars.
  if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0))
    lf = ncm.lfStatusFont;
  else
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  m_font.CreateFontIndirect(&lf);
}

CRect CScrollPaneWnd::GetPaneRect(BOOL bVertBorder) {
  CRect rect(0, 0, 0, 0);
  int nIndex = m_pStatusBar->CommandToIndex(ID_SEPARATOR);
  if (nIndex < 0) return rect;
  m_pStatusBar->GetItemRect(nIndex, &rect);
  int nHorz = 0, nVert = 0, nSpacing = 0;
  m_pStatusBar->GetStatusBarCtrl().GetBorders(nHorz, nVert, nSpacing);
  rect.left += nHorz + nSpacing;
  rect.right -= nHorz + nSpacing;
  if (bVertBorder) {
    rect.top += nVert;
    rect.bottom -= nVert;
  }
  return rect;
}

void CScrollPaneWnd::Reposition() { MoveWindow(GetPaneRect(TRUE), TRUE); }

void CScrollPaneWnd::OnFrameMenuSelect(UINT, UINT nFlags, HMENU hSysMenu) {
  if (!(m_dwFlags & SPW_MENUWIDE)) return;
  CSingleLock lock(&m_lock, TRUE);
  if ((nFlags == 0xFFFF && hSysMenu == nullptr) || (nFlags & MF_POPUP)) {
    m_cxGrip = 0;
    MoveWindow(GetPaneRect(TRUE), TRUE);
    UpdateWindow();
    return;
  }
  if (m_pStatusBar->CommandToIndex(ID_SEPARATOR) != 0) return;
  CRect rect = GetPaneRect(FALSE);
  m_cxGrip = rect.Height();
  CRect client;
  m_pStatusBar->GetClientRect(&client);
  rect.right = client.right;
  MoveWindow(rect, TRUE);
}

void CScrollPaneWnd::OnPaint() {
  CSingleLock lock(&m_lock, TRUE);
  CPaintDC dc(this);
  // The worker draws while it runs.
  if (m_bDrawing) return;
  CRect rect;
  GetClientRect(&rect);
  dc.SetBkColor(::GetSysColor(COLOR_BTNFACE));
  dc.SetBkMode(OPAQUE);
  HGDIOBJ hOldFont = m_font.m_hObject != nullptr ? dc.SelectObject(m_font.m_hObject) : nullptr;
  // As the worker's last frame: the grip's square stays free of text, grip or none.
  CRect text = rect;
  text.right -= m_cxGrip;
  dc.DrawText(m_strMessage, &text, kTextFormat);
  if (hOldFont != nullptr) dc.SelectObject(hOldFont);
  if ((m_pStatusBar->GetStyle() & SBARS_SIZEGRIP) && m_cxGrip != 0) {
    CRect grip(rect.right - m_cxGrip, rect.bottom - m_cxGrip, rect.right, rect.bottom);
    grip.OffsetRect(-1, -1);
    dc.DrawFrameControl(&grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  }
}
