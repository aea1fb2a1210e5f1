#include "InsertCommand.h"

#include "../listview/DragListView.h"

CInsertCommand::CInsertCommand(CDragListView* pView, int nIndex, const CHistoryText& strText, BOOL bUnique)
    : CListCommand(pView),
      m_nIndex(nIndex),
      m_strText(strText),
      m_bUnique(bUnique ? TRUE : FALSE),
      m_bDone(FALSE),
      m_bAtEnd(nIndex == -1) {}

void CInsertCommand::Execute() {
  if (m_bDone) return;
  if (m_bUnique) {
    int nEqual = m_pView->FindExactText(m_strText);
    if (nEqual != -1) {
      Select(nEqual);
      m_nIndex = nEqual;
      // m_bDone stays FALSE, so undo cannot remove the item that was there before.
      return;
    }
  }
  // With four items, -1 becomes 4: undo deletes item 4 and redo appends there again. m_bAtEnd
  // remembers the -1 for the message.
  m_nIndex = m_pView->InsertString(m_nIndex, m_strText);
  Select(m_nIndex);
  m_bDone = TRUE;
}

BOOL CInsertCommand::Unexecute() {
  if (!m_bDone) return FALSE;
  m_pView->DeleteString(m_nIndex);
  m_bDone = FALSE;
  return TRUE;
}

CString CInsertCommand::SizeText(int nBytes) {
  double dBytes = nBytes;
  CString strSize;
  // The bounds are exclusive: 1024 is still shown in bytes, while 1536 gives 1.50 in the K form.
  if (dBytes > 1048576.0)
    strSize.Format("%.2fMﾊﾞｲﾄ", dBytes / 1048576.0);
  else if (dBytes > 1024.0)
    strSize.Format("%.2fKﾊﾞｲﾄ", dBytes / 1024.0);
  else
    strSize.Format("%.0f ﾊﾞｲﾄ", dBytes);
  return strSize;
}

void CInsertCommand::ShowStatus() {
  CString strPlace;
  if (m_bAtEnd)
    strPlace = "のﾃｷｽﾄを末尾に挿入しました";
  else
    strPlace.Format("のﾃｷｽﾄを %d 番目に挿入しました", m_nIndex + 1);
  ShowMessage(SizeText(m_strText.GetLength()) + strPlace);
}
