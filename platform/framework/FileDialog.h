// The open and save dialogs for the framework. The filter is given in the "|" form,
// "Quillet(*.qlt)|*.qlt||"; m_ofn may be changed before DoModal.
#pragma once

#include "controls/commdlgapi.h"
#include "framework/Dialog.h"

class CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)

 public:
  explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                       CWnd* pParentWnd = nullptr);

  OPENFILENAMEA m_ofn;

  // IDOK when a name was chosen, else IDCANCEL (CommDlgExtendedError tells why).
  int DoModal() override;

  // The chosen file: the full path, the name, its extension without the dot, and the
  // name without its extension.
  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  BOOL GetReadOnlyPref() const;

 protected:
  BOOL m_bOpenFileDialog;
  CString m_strFilter;  // the pairs separated by '\0'
  CString m_strDefExt;
  char m_szFileName[MAX_PATH];
  char m_szFileTitle[64];
};
