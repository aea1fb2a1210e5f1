#include "SortCommand.h"

#include "../listview/DragListView.h"
#include "TextCopy.h"

CSortCommand::CSortCommand(CDragListView* pView, BOOL bAscending)
    : CListCommand(pView), m_bDone(FALSE), m_bAscending(bAscending) {}

void CSortCommand::Execute() {
  if (m_bDone) return;
  m_texts.clear();
  if (m_pView->GetCount() == 0) return;
  CopyTexts(m_pView, m_texts);
  m_pView->SortStrings(m_bAscending);
  m_bDone = TRUE;
}

BOOL CSortCommand::Unexecute() {
  if (!m_bDone) return FALSE;
  m_pView->ResetContent();
  AddTexts(m_pView, m_texts);
  m_bDone = FALSE;
  return TRUE;
}

int CSortCommand::GetDataSize() { return TotalLength(m_texts); }

void CSortCommand::ShowStatus() { ShowMessage("並べ替えました"); }
