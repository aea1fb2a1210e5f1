/*
 * Composes a move from a delete and a non-unique insert, and counts as applied only when both are.
 * The sub-commands are rebuilt on each run and freed on undo, so a redo needs just m_nTo and
 * m_nFrom.
 */
#include "MoveCommand.h"

#include "../listview/DragListView.h"
#include "DeleteCommand.h"
#include "InsertCommand.h"

CMoveCommand::CMoveCommand(CDragListView* pView, int nTo, int nFrom)
    : CListCommand(pView), m_nTo(nTo), m_nFrom(nFrom), m_bDone(FALSE), m_pDelete(nullptr), m_pInsert(nullptr) {}

CMoveCommand::~CMoveCommand() { DropParts(); }

void CMoveCommand::DropParts() {
  delete m_pDelete;
  delete m_pInsert;
  m_pDelete = nullptr;
  m_pInsert = nullptr;
}

void CMoveCommand::Execute() {
  int nCount = m_pView->GetCount();
  // Each of these would leave the item where it is.
  if (m_bDone || m_nFrom == -1 || (m_nTo == -1 && m_nFrom == nCount - 1) || (m_nFrom == 0 && nCount == 1) ||
      m_nTo == m_nFrom || m_nTo == m_nFrom + 1)
    return;
  DropParts();
  m_pDelete = new CDeleteCommand(m_pView, m_nFrom);
  m_pDelete->Execute();
  if (!m_pDelete->IsDone()) return;
  // The target counted in the list without the moved item.
  int nTarget = m_nTo > m_nFrom ? m_nTo - 1 : m_nTo;
  // Moving item 1 before item 3 of A B C D: without B the target is 2, which gives A C B D. A
  // target of -1 stays -1 and appends. A unique insert could stop at an equal text elsewhere and
  // lose the moved one.
  m_pInsert = new CInsertCommand(m_pView, nTarget, m_pDelete->GetText(), FALSE);
  m_pInsert->Execute();
  if (!m_pInsert->IsDone()) return;
  Select(m_pInsert->GetIndex());
  m_bDone = TRUE;
}

BOOL CMoveCommand::Unexecute() {
  if (!m_bDone) return FALSE;
  // Reverse order: the delete's index is right only once the inserted copy is gone.
  m_pInsert->Unexecute();
  m_pDelete->Unexecute();
  DropParts();
  m_bDone = FALSE;
  return TRUE;
}

int CMoveCommand::GetDataSize() {
  if (m_pDelete == nullptr || m_pInsert == nullptr) return 0;
  // Both parts hold the text, so moving a 10-byte item is charged 20.
  return m_pDelete->GetDataSize() + m_pInsert->GetDataSize();
}

void CMoveCommand::ShowStatus() {
  CString strMessage;
  if (m_nTo == -1)
    strMessage.Format("%d 番目のﾃｷｽﾄを末尾に移動しました", m_nFrom + 1);
  else
    strMessage.Format("%d 番目のﾃｷｽﾄを %d 番目に移動しました", m_nFrom + 1, m_nTo + 1);
  ShowMessage(strMessage);
}
