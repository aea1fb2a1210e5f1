#include "TrayIcon.h"

#include <cstring>

#include "base/winbase.h"
#include "framework/Menu.h"
#include "framework/ModuleChain.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "user/inputapi.h"
#include "user/menuapi.h"

IMPLEMENT_DYNAMIC(CTrayIcon, CCmdTarget)

namespace {

// At most size - 1 bytes of the text and a terminating zero, never half of a double-byte
// character.
void CopyTip(char* dst, size_t size, const char* src) {
  size_t n = 0;
  while (src[n] != '\0') {
    size_t len = ::IsDBCSLeadByte(static_cast<BYTE>(src[n])) && src[n + 1] != '\0' ? 2 : 1;
    if (n + len > size - 1) break;
    n += len;
  }
  std::memmove(dst, src, n);
  dst[n] = '\0';
}

void LoadTip(NOTIFYICONDATA& nid, UINT uID) {
  if (::LoadStringA(AfxGetResourceHandle(), uID, nid.szTip, sizeof nid.szTip) == 0) nid.szTip[0] = '\0';
}

}  // namespace

CTrayIcon::CTrayIcon(UINT uID) : m_wndHook(this), m_topHook(this) {
  std::memset(&m_nid, 0, sizeof m_nid);
  m_nid.cbSize = sizeof m_nid;
  m_nid.uID = uID;
  LoadTip(m_nid, uID);
}

CTrayIcon::~CTrayIcon() { SetIcon(0U); }

void CTrayIcon::Create(CWnd* pNotifyWnd, UINT uCallbackMessage) {
  m_nid.hWnd = pNotifyWnd != nullptr ? pNotifyWnd->m_hWnd : nullptr;
  m_nid.uCallbackMessage = uCallbackMessage;
  m_wndHook.HookWindow(m_nid.hWnd);
  HWND hTop = m_nid.hWnd != nullptr ? ::GetAncestor(m_nid.hWnd, GA_ROOT) : nullptr;
  if (hTop != nullptr && hTop != m_nid.hWnd) m_topHook.HookWindow(hTop);
}

BOOL CTrayIcon::SetIcon(UINT uID) {
  HICON hIcon = nullptr;
  if (uID != 0) {
    LoadTip(m_nid, uID);
    hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(uID));
  }
  return SetIcon(hIcon, AfxGetAppName());
}

BOOL CTrayIcon::SetIcon(HICON hIcon, LPCSTR lpTip) {
  DWORD dwMessage;
  m_nid.uFlags = 0;
  if (hIcon != nullptr) {
    dwMessage = m_nid.hIcon != nullptr ? NIM_MODIFY : NIM_ADD;
    m_nid.hIcon = hIcon;
    m_nid.uFlags = NIF_ICON;
  } else {
    if (m_nid.hIcon == nullptr) return TRUE;
    dwMessage = NIM_DELETE;
  }
  if (lpTip != nullptr) CopyTip(m_nid.szTip, sizeof m_nid.szTip, lpTip);
  if (m_nid.szTip[0] != '\0') m_nid.uFlags |= NIF_TIP;
  if (m_nid.uCallbackMessage != 0 && m_nid.hWnd != nullptr) m_nid.uFlags |= NIF_MESSAGE;
  BOOL bOK = ::Shell_NotifyIcon(dwMessage, &m_nid);
  if (dwMessage == NIM_DELETE || !bOK) m_nid.hIcon = nullptr;
  return bOK;
}

LRESULT CTrayIcon::HandleNotification(WPARAM wID, LPARAM lEvent) {
  if (wID != m_nid.uID || (lEvent != WM_RBUTTONUP && lEvent != WM_LBUTTONDBLCLK)) return FALSE;
  CMenu menu;
  if (!menu.LoadMenu(m_nid.uID)) return FALSE;
  CMenu* pSubMenu = menu.GetSubMenu(0);
  if (pSubMenu == nullptr) return FALSE;
  if (lEvent == WM_RBUTTONUP) {
    ::SetMenuDefaultItem(pSubMenu->m_hMenu, 0, TRUE);
    POINT pt;
    ::GetCursorPos(&pt);
    ::SetForegroundWindow(m_nid.hWnd);
    ::TrackPopupMenu(pSubMenu->m_hMenu, TPM_LEFTBUTTON, pt.x, pt.y, 0, m_nid.hWnd, nullptr);
    // The menu closes properly when the window gets a message after it.
    ::PostMessageA(m_nid.hWnd, WM_NULL, 0, 0);
  } else {
    ::SendMessageA(m_nid.hWnd, WM_COMMAND, pSubMenu->GetMenuItemID(0), 0);
  }
  menu.DestroyMenu();
  return TRUE;
}

LRESULT CTrayIcon::HandleTaskbarCreated(WPARAM, LPARAM) {
  HICON hIcon = m_nid.hIcon;
  m_nid.hIcon = nullptr;
  if (hIcon != nullptr) SetIcon(hIcon, nullptr);
  return 0;
}
