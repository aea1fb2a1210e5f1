// Moves an item before another (-1: to the end) as a delete followed by an insert,
// held as two sub-commands while applied.
#pragma once

#include "ListCommand.h"

class CDeleteCommand;
class CInsertCommand;

class CMoveCommand : public CListCommand {
 public:
  CMoveCommand(CDragListView* pView, int nTo, int nFrom);
  ~CMoveCommand() override;

  void Execute() override;
  BOOL Unexecute() override;
  BYTE IsDone() override { return m_bDone; }
  int GetDataSize() override;
  void ShowStatus() override;

 private:
  void DropParts();

  int m_nTo;
  int m_nFrom;
  BYTE m_bDone;
  CDeleteCommand* m_pDelete;
  CInsertCommand* m_pInsert;
};
