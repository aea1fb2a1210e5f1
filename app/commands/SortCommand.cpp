#include "SortCommand.h"

#include "../listview/DragListView.h"
#include "TextCopy.h"

CSortCommand::CSortCommand(CDragListView* pView, BOOL bAscending)
    : CListCommand(pView), m_bDone(FALSE), m_bAscending(bAscending) {}

CSortCommand::~CSortCommand() { ReleaseTexts(m_texts); }

void CSortCommand::Execute() {
  if (m_bDone) return;
  ReleaseTexts(m_texts);
  if (m_pView->GetCount() == 0) return;
  // The copy for undo is made as the sort reads the texts, apart with it on a long list.
  m_pView->SortStrings(m_bAscending, [this] {
    CopyTexts(m_pView, m_texts);
    m_nDataSize = TotalLength(m_texts);
  });
  m_bDone = TRUE;
}

BOOL CSortCommand::Unexecute() {
  if (!m_bDone) return FALSE;
  m_pView->ResetContent();
  AddTexts(m_pView, m_texts);
  ReleaseTexts(m_texts);
  m_bDone = FALSE;
  return TRUE;
}

int CSortCommand::GetDataSize() { return m_nDataSize; }

void CSortCommand::ShowStatus() { ShowMessage("並べ替えました"); }
