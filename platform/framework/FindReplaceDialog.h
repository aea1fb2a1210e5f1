// The modeless find and replace dialog for the framework. Create it with new: it
// deletes itself when its window goes, and when Create fails. Its owner gets FINDMSGSTRING (register it with
// RegisterWindowMessage and ON_REGISTERED_MESSAGE) and finds the dialog with
// GetNotifier. The program's loop gives it its keys: CWinThread::PreTranslateMessage
// walks from the focused control up to the dialog, whose PreTranslateMessage calls
// IsDialogMessage.
#pragma once

#include "controls/commdlgapi.h"
#include "framework/Dialog.h"

class CFindReplaceDialog : public CDialog {
  DECLARE_DYNAMIC(CFindReplaceDialog)

 public:
  CFindReplaceDialog();

  // pParentWnd null: the main window is the owner.
  BOOL Create(BOOL bFindDialogOnly, LPCTSTR lpszFindWhat, LPCTSTR lpszReplaceWith = nullptr,
              DWORD dwFlags = FR_DOWN, CWnd* pParentWnd = nullptr);

  FINDREPLACEA m_fr;

  // The dialog whose request the FINDMSGSTRING message's lParam carries.
  static CFindReplaceDialog* GetNotifier(LPARAM lParam);

  CString GetFindString() const;
  CString GetReplaceString() const;
  BOOL SearchDown() const;
  BOOL FindNext() const;
  BOOL MatchCase() const;
  BOOL MatchWholeWord() const;
  BOOL ReplaceCurrent() const;
  BOOL ReplaceAll() const;
  // The dialog is closing: the last notice it sends.
  BOOL IsTerminating() const;

 protected:
  // The system's dialog answers its buttons itself.
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;

  char m_szFindWhat[128];
  char m_szReplaceWith[128];
};
