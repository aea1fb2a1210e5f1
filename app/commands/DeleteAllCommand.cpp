#include "DeleteAllCommand.h"

#include "../listview/DragListView.h"
#include "TextCopy.h"

CDeleteAllCommand::CDeleteAllCommand(CDragListView* pView) : CListCommand(pView), m_bDone(FALSE) {}

void CDeleteAllCommand::Execute() {
  if (m_bDone) return;
  m_texts.clear();
  if (m_pView->GetCount() == 0) return;
  CopyTexts(m_pView, m_texts);
  m_pView->ResetContent();
  m_bDone = TRUE;
}

BOOL CDeleteAllCommand::Unexecute() {
  if (!m_bDone) return FALSE;
  AddTexts(m_pView, m_texts);
  m_bDone = FALSE;
  return TRUE;
}

int CDeleteAllCommand::GetDataSize() { return TotalLength(m_texts); }

void CDeleteAllCommand::ShowStatus() { ShowMessage("全ての項目が削除されました"); }
