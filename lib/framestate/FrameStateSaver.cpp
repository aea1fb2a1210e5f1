#include "framestate/FrameStateSaver.h"

#include <algorithm>
#include <cstdio>

#include "framework/FrameWnd.h"
#include "framework/String.h"
#include "framework/WinApp.h"
#include "win32.h"

namespace {

const char kSection[] = "General";
const char kNothingStored[] = "0,0";

// Two integers "a,b"; what cannot be read keeps the default.
void ReadPair(const CString& text, int& a, int& b, int defA, int defB) {
  int x = defA, y = defB;
  int n = std::sscanf(text, "%d,%d", &x, &y);
  a = n >= 1 ? x : defA;
  b = n >= 2 ? y : defB;
}

// A place on a screen that is no longer there (a monitor unplugged, a smaller desktop)
// would open the frame where nobody can reach it: it comes back within the screen.
RECT OnScreen(RECT r) {
  RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  RECT common;
  if (::IntersectRect(&common, &r, &screen)) return r;
  int width = r.right - r.left, height = r.bottom - r.top;
  int left = std::max(0, std::min<int>(r.left, screen.right - width));
  int top = std::max(0, std::min<int>(r.top, screen.bottom - height));
  return RECT{left, top, left + width, top + height};
}

CString Pair(int a, int b) {
  CString s;
  s.Format("%d,%d", a, b);
  return s;
}

}  // namespace

CFrameStateSaver::CFrameStateSaver()
    : m_bSaveBarState(TRUE), m_pFrame(nullptr), m_bMaximizeOnShow(FALSE), m_bFirstLoad(TRUE) {}

CFrameStateSaver::~CFrameStateSaver() = default;

void CFrameStateSaver::Install(CFrameWnd* pFrame) {
  m_pFrame = pFrame;
  HookWindow(pFrame);
}

BOOL CFrameStateSaver::LoadFrameState(WINDOWPLACEMENT& wp, int& nCmdShow) {
  if (!m_bFirstLoad) return FALSE;
  m_bFirstLoad = FALSE;
  CWinApp* pApp = AfxGetApp();
  if (!pApp || !m_pFrame) return FALSE;

  CString where = pApp->GetProfileString(kSection, "AppWindow", kNothingStored);
  if (where == kNothingStored) return FALSE;
  int left, top, width, height;
  ReadPair(where, left, top, 0, 0);
  ReadPair(pApp->GetProfileString(kSection, "AppWindowSize", "500,400"), width, height, 500, 400);
  int maximize = static_cast<int>(pApp->GetProfileInt(kSection, "MaximizeApp", 0));
  int minimize = static_cast<int>(pApp->GetProfileInt(kSection, "MinimizeApp", 0));
  int hide = static_cast<int>(pApp->GetProfileInt(kSection, "HideApp", 0));
  int topMost = static_cast<int>(pApp->GetProfileInt(kSection, "TopMostApp", 0));

  if (topMost) m_pFrame->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

  UINT flags = 0;
  if (minimize) {
    nCmdShow = SW_SHOWMINIMIZED;
    flags = maximize ? WPF_RESTORETOMAXIMIZED : 0;
  } else {
    nCmdShow = maximize ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  }
  if (hide) {
    nCmdShow = SW_HIDE;
    flags = maximize ? WPF_RESTORETOMAXIMIZED : 0;
    m_bMaximizeOnShow = maximize ? TRUE : FALSE;
  }

  wp = WINDOWPLACEMENT{};
  wp.length = sizeof wp;
  wp.showCmd = static_cast<UINT>(nCmdShow);
  wp.flags = flags;
  wp.ptMinPosition = POINT{0, 0};
  wp.ptMaxPosition = POINT{-::GetSystemMetrics(SM_CXBORDER), -::GetSystemMetrics(SM_CYBORDER)};
  wp.rcNormalPosition = OnScreen(RECT{left, top, left + width, top + height});

  if (m_bSaveBarState) {
    // The bars' sections are named after the profile, the ini file's full path.
    m_pFrame->LoadBarState(pApp->m_pszProfileName);
    if (nCmdShow == SW_HIDE) m_pFrame->ShowWindow(SW_SHOWMINIMIZED);
  }
  return TRUE;
}

void CFrameStateSaver::OnClose() {
  CWinApp* pApp = AfxGetApp();
  if (!pApp || !m_hWnd) return;
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  ::GetWindowPlacement(m_hWnd, &wp);
  const RECT& r = wp.rcNormalPosition;
  pApp->WriteProfileString(kSection, "AppWindow", Pair(r.left, r.top));
  pApp->WriteProfileString(kSection, "AppWindowSize", Pair(r.right - r.left, r.bottom - r.top));
  int maximize = 0, minimize = 0;
  if (wp.showCmd == SW_SHOWMINIMIZED) {
    maximize = wp.flags == WPF_RESTORETOMAXIMIZED ? 1 : 0;
    minimize = 1;
  } else if (wp.showCmd == SW_SHOWMAXIMIZED) {
    maximize = 1;
  }
  pApp->WriteProfileInt(kSection, "MaximizeApp", maximize);
  pApp->WriteProfileInt(kSection, "MinimizeApp", minimize);
  pApp->WriteProfileInt(kSection, "HideApp", ::IsWindowVisible(m_hWnd) ? 0 : 1);
  pApp->WriteProfileInt(kSection, "TopMostApp", (::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) ? 1 : 0);
  if (m_bSaveBarState && m_pFrame) m_pFrame->SaveBarState(pApp->m_pszProfileName);
}

LRESULT CFrameStateSaver::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE) {
    OnClose();
  } else if (msg == WM_SHOWWINDOW && wParam && m_bMaximizeOnShow) {
    m_bMaximizeOnShow = FALSE;
    ::ShowWindow(m_hWnd, SW_SHOWMAXIMIZED);
    return 0;
  }
  return CSubclassWnd::WindowProc(msg, wParam, lParam);
}
