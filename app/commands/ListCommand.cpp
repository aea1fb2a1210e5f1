/*
 * Gives the commands their two links to the user interface: the message text of the main frame and
 * the selection in the list box.
 */
#include "ListCommand.h"

#include "controls/listboxapi.h"
#include "framework/FrameWnd.h"
#include "framework/WinThread.h"

#include "../listview/DragListView.h"

void CListCommand::ShowMessage(LPCTSTR lpszText) {
  CWinThread* pThread = AfxGetThread();
  CWnd* pMainWnd = pThread != nullptr ? pThread->GetMainWnd() : nullptr;
  // Without a main frame window the message is dropped silently; the cast below relies on this
  // test.
  if (pMainWnd == nullptr || !pMainWnd->IsFrameWnd()) return;
  static_cast<CFrameWnd*>(pMainWnd)->SetMessageText(lpszText);
}

void CListCommand::Select(int index) {
  m_pView->GetListBox().SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index));
}
