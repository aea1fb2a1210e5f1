// The recent-file list: the last files opened or saved, newest first, kept in the
// application's settings and shown as commands of the File menu.
#pragma once

#include <vector>

#include "framework/String.h"

class CCmdUI;

// Paths longer than this show abbreviated in the menu.
#define AFX_ABBREV_FILENAME_LEN 30

class CRecentFileList {
 public:
  // nStart numbers the first menu item (its mnemonic is nStart + 1); the entries are
  // keys lpszEntryFormat ("File%d", from 1) of section lpszSection.
  CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                  int nMaxDispLen = AFX_ABBREV_FILENAME_LEN);
  virtual ~CRecentFileList() = default;

  int GetSize() const { return m_nSize; }
  CString& operator[](int nIndex) { return m_arrNames[static_cast<size_t>(nIndex)]; }

  // Puts the file first; an entry for the same file moves up, the oldest drops out. A
  // name holding a line break is not listed.
  virtual void Add(LPCTSTR lpszPathName);
  virtual void Remove(int nIndex);
  // The menu text of entry nIndex: the name alone when the file lies in the current
  // directory lpszCurDir (nCurDir bytes, ending in a separator), else the path
  // abbreviated. FALSE for an empty entry.
  BOOL GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                      BOOL bAtLeastName = TRUE) const;
  // Replaces the first recent-file item of the menu by one item per entry, or shows the
  // placeholder item disabled while the list is empty.
  virtual void UpdateMenu(CCmdUI* pCmdUI);
  virtual void ReadList();
  virtual void WriteList();

  std::vector<CString> m_arrNames;
  CString m_strSectionName;
  CString m_strEntryFormat;
  UINT m_nStart;
  int m_nMaxDisplayLength;
  CString m_strOriginal;  // the placeholder item's text

 protected:
  int m_nSize;
};
