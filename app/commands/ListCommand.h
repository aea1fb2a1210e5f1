// One change of the history list as an object: executed once, then kept by the
// command history, which undoes and redoes it and charges its data size to the undo
// buffer. A command edits the list only through the view's list operations, never
// through its editing operations, so that running it makes no further command.
#pragma once

#include "base/wintypes.h"

class CDragListView;

class CListCommand {
 public:
  explicit CListCommand(CDragListView* pView) : m_pView(pView) {}
  virtual ~CListCommand() = default;
  CListCommand(const CListCommand&) = delete;
  CListCommand& operator=(const CListCommand&) = delete;

  // Applies the command (the first run and each redo).
  virtual void Execute() = 0;
  // Reverses it.
  virtual BOOL Unexecute() = 0;
  // TRUE while the command is applied.
  virtual BYTE IsDone() = 0;
  // Bytes of text the command holds.
  virtual int GetDataSize() = 0;
  virtual void ShowStatus() {}

 protected:
  // The status message on the application's main window, when it has one.
  static void ShowMessage(LPCTSTR lpszText);
  // LB_SETCURSEL on the view's list box.
  void Select(int index);

  CDragListView* m_pView;
};
