// The sample's MDI frame: Vantle's menu bar, the toolbar and status bar, owner-drawn
// menus with the toolbar's images, and dragging with the contents shown.
#pragma once

#include "framework/MDIFrameWnd.h"
#include "framework/StatusBar.h"
#include "framework/ToolBar.h"
#include "vantle.h"

// The menu bar, with what the sample reports of it in reach.
class CSampleMenuBar : public CMenuBar {
 public:
  const CChildIconElement* ChildIcon() const { return m_pChildIcon; }
  const CChildButtonsElement* ChildButtons() const { return m_pChildButtons; }
  // The title with this text, in bar client coordinates; empty for none.
  CRect TitleRect(LPCTSTR lpszText) const {
    for (int i = 0; i < GetItemCount(); ++i) {
      const auto* pTitle = dynamic_cast<const CMenuTitleElement*>(Element(i));
      if (pTitle != nullptr && pTitle->text == lpszText) return pTitle->rect;
    }
    return CRect(0, 0, 0, 0);
  }
};

class CMainFrame : public CMDIFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  CSampleMenuBar m_wndMenuBar;
  CToolBar m_wndToolBar;
  CStatusBar m_wndStatusBar;

 protected:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  afx_msg void OnExitMenuLoop(BOOL bIsTrackPopupMenu);
  afx_msg void OnFileNewMemo();
  DECLARE_MESSAGE_MAP()

  CCoolMenuManager m_menuManager;
  CFullDragger m_dragger;
};
