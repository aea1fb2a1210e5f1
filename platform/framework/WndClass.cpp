// The framework's window classes: the three it registers for its own windows, and the
// generated classes of AfxRegisterWndClass.
#include <cstdio>

#include "framework/ThreadState.h"
#include "framework/Wnd.h"

// Registers window classes on demand and hands back names that window creation can use. Both
// public functions fill a WNDCLASSA and pass it to RegisterOnce, so repeated requests for a class
// succeed without registering it again. One builds a name from the caller's values; the other
// selects fixed classes by bit mask.
const char _afxWnd[] = "AfxWnd";
const char _afxWndControlBar[] = "AfxControlBar";
const char _afxWndFrameOrView[] = "AfxFrameOrView";

namespace {

unsigned long Hex(const void* p) { return static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(p)); }

// Registers the class unless the module has it already. Every framework class runs
// DefWindowProc: windows get AfxWndProc when their object attaches during creation.
BOOL RegisterOnce(WNDCLASSA& wndcls) {
  // Only the name and instance decide a match; the existing class's style, brush and icon are not
  // compared.
  WNDCLASSA existing;
  if (::GetClassInfoA(wndcls.hInstance, wndcls.lpszClassName, &existing)) return TRUE;
  return ::RegisterClassA(&wndcls) != 0;
}

}  // namespace

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  char* lpszName = AfxGetThreadState()->m_szTempClassName;
  HINSTANCE hInst = AfxGetInstanceHandle();
  const size_t nSize = sizeof AfxGetThreadState()->m_szTempClassName;
  // Equal arguments give equal names, which is how a repeated call finds its earlier class. With
  // instance 0x400000, style 3 and no handles, the name is "Afx:400000:3".
  if (hCursor == nullptr && hbrBackground == nullptr && hIcon == nullptr)
    std::snprintf(lpszName, nSize, "Afx:%lx:%x", Hex(hInst), nClassStyle);
  else
    std::snprintf(lpszName, nSize, "Afx:%lx:%x:%lx:%lx:%lx", Hex(hInst), nClassStyle, Hex(hCursor),
                  Hex(hbrBackground), Hex(hIcon));
  WNDCLASSA wndcls{};
  wndcls.style = nClassStyle;
  wndcls.lpfnWndProc = ::DefWindowProcA;
  wndcls.hInstance = hInst;
  wndcls.hIcon = hIcon;
  wndcls.hCursor = hCursor;
  wndcls.hbrBackground = hbrBackground;
  wndcls.lpszClassName = lpszName;
  if (!RegisterOnce(wndcls)) return nullptr;
  return lpszName;
}

BOOL AfxDeferRegisterClass(LONG fToRegister) {
  // The blocks below share this structure, so their order matters: AfxWnd registers while the
  // brush and icon are still null.
  WNDCLASSA wndcls{};
  wndcls.lpfnWndProc = ::DefWindowProcA;
  wndcls.hInstance = AfxGetInstanceHandle();
  wndcls.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  BOOL bResult = TRUE;
  if (fToRegister & AFX_WND_REG) {
    wndcls.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wndcls.lpszClassName = _afxWnd;
    // RegisterOnce stands first so that an earlier failure cannot short-circuit it.
    bResult = RegisterOnce(wndcls) && bResult;
  }
  if (fToRegister & AFX_WNDCONTROLBAR_REG) {
    wndcls.style = 0;
    // Windows takes a system colour index plus one as a brush, keeping index 0 distinct from null.
    wndcls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wndcls.lpszClassName = _afxWndControlBar;
    bResult = RegisterOnce(wndcls) && bResult;
  }
  if (fToRegister & AFX_WNDFRAMEORVIEW_REG) {
    wndcls.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wndcls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wndcls.hIcon = ::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCE(AFX_IDI_STD_FRAME));
    wndcls.lpszClassName = _afxWndFrameOrView;
    bResult = RegisterOnce(wndcls) && bResult;
  }
  return bResult;
}
