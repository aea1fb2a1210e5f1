// The application's one view: the history list with undo, and what the user does with
// it. Copy puts an item back on the clipboard as the newest entry; edits that change the
// top item put the new top item there; the clipboard viewer hook captures every text
// another program copies. Every change of the list marks the document modified.
#pragma once

#include <deque>
#include <memory>

// Its FindText macro renames FindText here as in every source that calls it.
#include "controls/commdlgapi.h"

#include "../clipboard/ClipboardViewerHook.h"
#include "../commands/CmdDragListView.h"

class CCmdUI;

class CQuilletView : public CCmdDragListView {
  DECLARE_DYNCREATE(CQuilletView)

 public:
  CQuilletView();
  ~CQuilletView() override;

  // Makes the clipboard hold the text of item 0, unless it does already; either way
  // the user is told so. Nothing happens with an empty list.
  void UpdateClipboard();
  // The item that holds (or, with FR_WHOLEWORD, is) the text, by FR_MATCHCASE and
  // FR_DOWN; the search goes round from the item after nStart (before it, up) and
  // tries nStart last. nStart -1: from the top (the bottom, up). -1 when none matches.
  // A character an item's bytes lost matches nothing.
  int FindText(const CString& text, int nStart, DWORD dwFlags);
  // The capture of one clipboard change.
  void OnClipboardChange();

  int OnDropText(int index, const CHistoryText& text) override;
  void OnDropMove(int nTo, int nFrom) override;
  int OnDropCopy(int index, const CHistoryText& text) override;

  // TRUE from the view's own write of the clipboard until the next change notice
  // reaches the capture, which then skips it.
  BOOL m_bSelfCopy;
  CClipboardViewerHook m_clipboardHook;
  // The find dialog opened last; only whether the window still exists matters.
  HWND m_hFindDialog;

 protected:
  void ShowMessage(LPCTSTR lpszText);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg LRESULT OnFindReplace(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFindOn(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnWorkDone(WPARAM wParam, LPARAM lParam);
  afx_msg void OnEditCopy();
  afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
  afx_msg void OnEditClear();
  afx_msg void OnUpdateEditClear(CCmdUI* pCmdUI);
  afx_msg void OnEditClearAll();
  afx_msg void OnUpdateEditClearAll(CCmdUI* pCmdUI);
  afx_msg void OnEditPaste();
  afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
  afx_msg void OnEditUndo();
  afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
  afx_msg void OnEditRedo();
  afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
  afx_msg void OnEditFind();
  afx_msg void OnUpdateEditFind(CCmdUI* pCmdUI);
  afx_msg void OnEditSortAscending();
  afx_msg void OnEditSortDescending();
  afx_msg void OnUpdateEditSort(CCmdUI* pCmdUI);
  afx_msg void OnEditStopMonitor();
  afx_msg void OnUpdateEditStopMonitor(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  // A search going through the items a part at a time.
  struct FindRun;
  // Searches on from where the run stands: the item found, -1 when none is, -2 when
  // nMaxBytes of text were looked through and items are left.
  int FindOn(FindRun& run, size_t nMaxBytes);
  // The find dialog's search, a part at a time between messages, so that a long
  // history keeps the window answering; its result shows when it ends.
  void FindForDialog();
  void JoinChain();

  std::unique_ptr<FindRun> m_pFindRun;
  // Texts captured while a work on the list ran apart, oldest first, to be inserted
  // once it is done.
  std::deque<CHistoryText> m_captured;
};
