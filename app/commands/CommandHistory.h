// The undo history: the commands applied and undone, oldest first, bounded by the
// bytes of text they hold (the undo buffer). Adding a command cuts the undone ones and
// then drops the oldest while the total is above the limit.
#pragma once

#include <deque>

#include "base/wintypes.h"

class CListCommand;

class CCommandHistory {
 public:
  CCommandHistory();
  ~CCommandHistory();
  CCommandHistory(const CCommandHistory&) = delete;
  CCommandHistory& operator=(const CCommandHistory&) = delete;

  // Takes the command; one that is not applied is destroyed at once and changes
  // nothing.
  void AddCommand(CListCommand* pCmd);
  void Undo(int nSteps);
  void Redo(int nSteps);
  BOOL CanUndo() const;
  BOOL CanRedo() const;
  void Clear();
  // Also empties the history.
  void SetLimit(UINT nBytes);
  int GetCount() const { return static_cast<int>(m_commands.size()); }

  UINT m_nLimit;
  int m_nTotal;
  int m_nIndex;  // the last applied command, -1 for none

 private:
  struct Entry {
    CListCommand* pCmd;
    int nSize;  // what was charged for it when it was added
  };
  std::deque<Entry> m_commands;
};
