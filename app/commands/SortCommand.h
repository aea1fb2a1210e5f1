// Sorts the list by _mbscmp, keeping a copy of the order before for undo.
#pragma once

#include "TextCopy.h"

#include "ListCommand.h"

class CSortCommand : public CListCommand {
 public:
  CSortCommand(CDragListView* pView, BOOL bAscending);
  ~CSortCommand() override;

  void Execute() override;
  BOOL Unexecute() override;
  BYTE IsDone() override { return m_bDone; }
  int GetDataSize() override;
  void ShowStatus() override;

 private:
  CHistoryTexts m_texts;
  int m_nDataSize = 0;
  BYTE m_bDone;
  BOOL m_bAscending;
};
