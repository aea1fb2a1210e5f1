#include "CmdDragListView.h"

#include "framework/WinApp.h"
#include "user/dialogapi.h"

#include "DeleteAllCommand.h"
#include "DeleteCommand.h"
#include "InsertCommand.h"
#include "MoveCommand.h"
#include "SortCommand.h"

IMPLEMENT_DYNCREATE(CCmdDragListView, CDragListView)

CCmdDragListView::CCmdDragListView() : m_bShowStatus(TRUE) {}

BOOL CCmdDragListView::Run(CListCommand* pCmd) {
  pCmd->Execute();
  // Read before AddCommand, which deletes a command that was not applied or that alone exceeds the
  // limit; pCmd must not be touched after it.
  BOOL bDone = pCmd->IsDone();
  if (bDone && m_bShowStatus) pCmd->ShowStatus();
  m_history.AddCommand(pCmd);
  return bDone;
}

int CCmdDragListView::RunInsert(int index, const CHistoryText& text, BOOL bUnique) {
  CInsertCommand* pCmd = new CInsertCommand(this, index, text, bUnique);
  pCmd->Execute();
  int nIndex = pCmd->GetIndex();
  if (pCmd->IsDone() && m_bShowStatus) pCmd->ShowStatus();
  m_history.AddCommand(pCmd);
  return nIndex;
}

int CCmdDragListView::AppendText(const CHistoryText& text) { return RunInsert(-1, text, TRUE); }

BOOL CCmdDragListView::DeleteItem(int index) { return Run(new CDeleteCommand(this, index)); }

int CCmdDragListView::InsertText(int index, const CHistoryText& text) { return RunInsert(index, text, TRUE); }

BOOL CCmdDragListView::MoveItem(int nTo, int nFrom) { return Run(new CMoveCommand(this, nTo, nFrom)); }

void CCmdDragListView::DeleteAll() {
  if (GetTotalLength() > m_history.m_nLimit &&
      AfxMessageBox("やり直しバッファオーバーのため、\nなり直しできませんがよろしいですか？", MB_OKCANCEL) != IDOK)
    return;
  Run(new CDeleteAllCommand(this));
}

void CCmdDragListView::SortItems(BOOL bAscending) { Run(new CSortCommand(this, bAscending)); }

int CCmdDragListView::OnDropCopy(int index, const CHistoryText& text) { return RunInsert(index, text, FALSE); }

void CCmdDragListView::ClearHistory() { m_history.Clear(); }
