/*
 * Lets a tray icon act on its messages first, then passes every message on to the window, whatever
 * the icon returned.
 */
#include "TrayIconHook.h"

#include "TrayIcon.h"

const UINT WM_TASKBARCREATED = ::RegisterWindowMessageA("TaskbarCreated");

CTrayIconHook::CTrayIconHook(CTrayIcon* pTrayIcon) : m_pTrayIcon(pTrayIcon) {}

LRESULT CTrayIconHook::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  const NOTIFYICONDATA& nid = m_pTrayIcon->m_nid;
  // The icon has two hooks, so the window test stops the one on another window taking an equal
  // message number for a click.
  if (msg == nid.uCallbackMessage && m_hWnd == nid.hWnd)
    m_pTrayIcon->HandleNotification(wParam, lParam);
  else if (msg == WM_TASKBARCREATED)
    m_pTrayIcon->HandleTaskbarCreated(wParam, lParam);
  return CSubclassWnd::WindowProc(msg, wParam, lParam);
}
