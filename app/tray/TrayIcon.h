// An icon in the notification area for a window: clicks on it open its menu (a right
// release) or run the menu's first command (a left double click), and it comes back by
// itself when the notification area starts again. The icon's id is also the id of its
// menu and of the tip loaded with it.
#pragma once

#include "framework/CmdTarget.h"
#include "shell/shellapi.h"

#include "TrayIconHook.h"

class CWnd;

class CTrayIcon : public CCmdTarget {
  DECLARE_DYNAMIC(CTrayIcon)

 public:
  explicit CTrayIcon(UINT uID);
  // Takes a shown icon away.
  ~CTrayIcon() override;

  // The window that gets the menu's commands and, as `uCallbackMessage`, the
  // notifications; no icon is shown yet.
  void Create(CWnd* pNotifyWnd, UINT uCallbackMessage);
  // Shows the icon resource of that id (0: takes the icon away), with the
  // application's name as the tip.
  BOOL SetIcon(UINT uID);
  // Shows the icon, or takes it away when it is null; a null tip keeps the tip as it is.
  BOOL SetIcon(HICON hIcon, LPCSTR lpTip);

  // TRUE when the mouse message on this icon opened its menu or ran its command.
  virtual LRESULT HandleNotification(WPARAM wID, LPARAM lEvent);
  // Puts a shown icon back into a notification area that started again.
  virtual LRESULT HandleTaskbarCreated(WPARAM wParam, LPARAM lParam);

  NOTIFYICONDATA m_nid;  // hIcon null while no icon is shown

 protected:
  CTrayIconHook m_wndHook;
  // On the notify window's top-level parent, which alone hears "TaskbarCreated".
  CTrayIconHook m_topHook;
};
