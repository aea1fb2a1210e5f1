// Empties the list, keeping a copy of every text for undo.
#pragma once

#include "TextCopy.h"

#include "ListCommand.h"

class CDeleteAllCommand : public CListCommand {
 public:
  explicit CDeleteAllCommand(CDragListView* pView);

  void Execute() override;
  BOOL Unexecute() override;
  BYTE IsDone() override { return m_bDone; }
  int GetDataSize() override;
  void ShowStatus() override;

 private:
  CHistoryTexts m_texts;
  BYTE m_bDone;
};
