// The message pane: a child window lying exactly over the message pane (pane 0) of a
// status bar. Every text the status bar is given slides into it, one pixel a step,
// drawn by a worker thread of its own; while a menu item is highlighted the pane can
// cover the whole bar, so that long prompts stay readable.
#pragma once

#include "framework/CriticalSection.h"
#include "framework/Event.h"
#include "framework/Font.h"
#include "framework/Rect.h"
#include "framework/StatusBar.h"
#include "framework/String.h"
#include "framework/Wnd.h"
#include "vantle.h"

#include "Runnable.h"

// The text rises from the bottom edge.
#define SPW_VERTICAL 0x0001
// The text enters from the right edge.
#define SPW_HORIZONTAL 0x0002
// The pane covers the whole bar while a command item of a menu is highlighted.
#define SPW_MENUWIDE 0x0004

class CScrollPaneWnd;

// On the status bar: its texts go to the pane, its layouts move the pane along.
class CPaneBarHook : public CSubclassWnd {
 public:
  explicit CPaneBarHook(CScrollPaneWnd* pPane) : m_pPane(pPane) {}

  CScrollPaneWnd* m_pPane;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

// On the status bar's owner: settings changes and menu browsing.
class CPaneOwnerHook : public CSubclassWnd {
 public:
  explicit CPaneOwnerHook(CScrollPaneWnd* pPane) : m_pPane(pPane) {}

  CScrollPaneWnd* m_pPane;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

class CScrollPaneWnd : public CWnd, public CRunnable {
 public:
  CScrollPaneWnd();
  // Waits for a worker still drawing.
  ~CScrollPaneWnd() override;

  // The pane over pStatusBar's message pane, its texts sliding in as dwFlags says, one
  // step every nStepTime milliseconds.
  BOOL Create(CStatusBar* pStatusBar, DWORD dwFlags, UINT nStepTime, UINT nID);
  // A text different from the one shown slides in: a worker starts when none draws,
  // else the one drawing shows it from where it has come to.
  void SetText(LPCTSTR lpszText);
  // The worker's loop: a frame at each offset from the scroll range down to 0.
  UINT Run() override;
  // One frame, the text moved by nOffset pixels from its place.
  void DrawStep(int nOffset);
  // How many pixels the text moves: the pane's height or width, 0 when it does not.
  int GetScrollRange();
  // The system's status font, read again.
  void RecreateFont();
  // The status bar's message pane inside the bar's borders (without the vertical ones
  // when bVertBorder is FALSE), in the bar's client coordinates.
  CRect GetPaneRect(BOOL bVertBorder);
  // Back over the message pane.
  void Reposition();
  // Widened while a command item is highlighted, back when a popup item is or the menu
  // closed.
  void OnFrameMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
  void StartWorker();
  // Asks the worker to stop and waits for it.
  void StopWorker();

  DWORD m_dwFlags;
  CStatusBar* m_pStatusBar;
  CFont m_font;
  CString m_strMessage;
  // The worker thread; it stays valid after the thread ended, until the next one starts.
  HANDLE m_hThread;
  // Held for each frame and for every use of the text, the font and the grip's width.
  CCriticalSection m_lock;
  CEvent m_evStop;
  CPaneOwnerHook m_ownerHook;
  CPaneBarHook m_barHook;
  UINT m_nStepTime;
  // The square kept free for the size grip at the right end of a widened pane.
  int m_cxGrip;
  // A worker draws the pane, and will draw the text set now; under m_lock, cleared by
  // the worker together with its last frame.
  BOOL m_bDrawing;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
