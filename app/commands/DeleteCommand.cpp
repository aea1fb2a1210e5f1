/*
 * Saves the text before deleting and counts as applied only when both steps succeed, so an index
 * outside the list gives a command that the history discards.
 */
#include "DeleteCommand.h"

#include "../listview/DragListView.h"

CDeleteCommand::CDeleteCommand(CDragListView* pView, int nIndex)
    : CListCommand(pView), m_nIndex(nIndex), m_bDone(FALSE) {}

void CDeleteCommand::Execute() {
  if (m_bDone) return;
  if (m_pView->GetText(m_nIndex, m_strText) && m_pView->DeleteString(m_nIndex)) m_bDone = TRUE;
}

BOOL CDeleteCommand::Unexecute() {
  if (!m_bDone) return FALSE;
  // If the item was the last, the index now equals the count and InsertString appends.
  m_pView->InsertString(m_nIndex, m_strText);
  m_bDone = FALSE;
  return TRUE;
}

void CDeleteCommand::ShowStatus() {
  CString strMessage;
  strMessage.Format("%d 番目の項目が削除されました", m_nIndex + 1);
  ShowMessage(strMessage);
}
