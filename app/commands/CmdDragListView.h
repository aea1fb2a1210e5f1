// The list view with undo: each editing operation builds a command, runs it, shows its
// status message when it did something, and hands it to the command history.
#pragma once

#include "../listview/DragListView.h"
#include "CommandHistory.h"

class CListCommand;

class CCmdDragListView : public CDragListView {
  DECLARE_DYNCREATE(CCmdDragListView)

 public:
  CCmdDragListView();

  int AppendText(const CHistoryText& text) override;
  BOOL DeleteItem(int index) override;
  int InsertText(int index, const CHistoryText& text) override;
  BOOL MoveItem(int nTo, int nFrom) override;
  // Asks first when the texts together are more than the undo buffer holds.
  void DeleteAll() override;
  void SortItems(BOOL bAscending) override;
  // A copy dragged inside the list may duplicate a text.
  int OnDropCopy(int index, const CHistoryText& text) override;

  void ClearHistory();

  CCommandHistory m_history;
  BYTE m_bShowStatus;

 private:
  // Executes the command, shows its message when it was applied, and gives it to the
  // history; the answer is whether it was applied.
  BOOL Run(CListCommand* pCmd);
  int RunInsert(int index, const CHistoryText& text, BOOL bUnique);
};
