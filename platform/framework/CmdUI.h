// The state of one user-interface item that a command update handler sets: a menu item,
// a control-bar button or pane, or a child control. The framework fills one per item and
// routes it to the item's ON_UPDATE_COMMAND_UI handler.
#pragma once

#include "base/wintypes.h"

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI {
 public:
  CCmdUI();
  virtual ~CCmdUI() = default;

  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCTSTR lpszText);
  // Lets the next command target in the route answer as well.
  void ContinueRouting();

  // Asks pTarget's route for the item's state; with bDisableIfNoHndler, an item whose
  // command has no handler anywhere on the route is disabled.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

  UINT m_nID;
  UINT m_nIndex;          // menu item or pane index
  CMenu* m_pMenu;         // the menu of a menu item
  CMenu* m_pSubMenu;      // set while updating a popup through its first item
  CMenu* m_pParentMenu;   // the menu bar holding m_pMenu, or m_pMenu for a tracked popup
  CWnd* m_pOther;         // the window of anything but a menu item
  UINT m_nIndexMax;
  BOOL m_bEnableChanged;
  BOOL m_bContinueRouting;
};
