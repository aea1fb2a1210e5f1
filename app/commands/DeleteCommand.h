// Deletes one item; undo puts its text back at the same index.
#pragma once

#include "../listview/HistoryText.h"

#include "ListCommand.h"

class CDeleteCommand : public CListCommand {
 public:
  CDeleteCommand(CDragListView* pView, int nIndex);

  void Execute() override;
  BOOL Unexecute() override;
  BYTE IsDone() override { return m_bDone; }
  int GetDataSize() override { return m_strText.GetLength(); }
  void ShowStatus() override;

  // The deleted text; empty until executed.
  const CHistoryText& GetText() const { return m_strText; }

 private:
  int m_nIndex;
  CHistoryText m_strText;
  BYTE m_bDone;
};
