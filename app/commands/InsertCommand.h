// Inserts a text before an item (-1: at the end). A unique insert of a text that the
// list already holds selects that item instead and is not applied.
#pragma once

#include "../listview/HistoryText.h"

#include "ListCommand.h"

class CInsertCommand : public CListCommand {
 public:
  CInsertCommand(CDragListView* pView, int nIndex, const CHistoryText& strText, BOOL bUnique);

  void Execute() override;
  BOOL Unexecute() override;
  BYTE IsDone() override { return m_bDone; }
  int GetDataSize() override { return m_strText.GetLength(); }
  void ShowStatus() override;

  // Where the text stands after execution (or the equal item that was selected).
  int GetIndex() const { return m_nIndex; }

  // "12 ﾊﾞｲﾄ", "1.00Kﾊﾞｲﾄ", "3.00Mﾊﾞｲﾄ": the size text of the insert messages.
  static CString SizeText(int nBytes);

 private:
  int m_nIndex;
  CHistoryText m_strText;
  BYTE m_bUnique;
  BYTE m_bDone;
  BOOL m_bAtEnd;  // created with the index -1
};
