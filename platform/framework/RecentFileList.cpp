/*
 * Keeps a fixed number of file paths in m_arrNames, newest at index 0 and the used slots ahead of
 * the empty ones. ReadList fills the array from the application's profile and WriteList stores it
 * again, while Add and Remove shift entries to keep the order. UpdateMenu turns the array into
 * menu items through GetDisplayName and stops at the first empty slot, so a gap would hide what
 * follows it.
 */
#include "framework/RecentFileList.h"

#include <cstring>

#include "base/winbase.h"
#include "framework/CmdUI.h"
#include "framework/FilePaths.h"
#include "framework/Menu.h"
#include "framework/WinApp.h"

CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat,
                                 int nSize, int nMaxDispLen)
    : m_arrNames(static_cast<size_t>(nSize > 0 ? nSize : 0)),
      m_strSectionName(lpszSection),
      m_strEntryFormat(lpszEntryFormat),
      m_nStart(nStart),
      m_nMaxDisplayLength(nMaxDispLen),
      m_nSize(nSize > 0 ? nSize : 0) {}

void CRecentFileList::Add(LPCTSTR lpszPathName) {
  if (m_nSize == 0 || lpszPathName == nullptr || *lpszPathName == '\0') return;
  // The settings file keeps one name a line: a line break would split it, and what
  // follows it would be read as settings of their own.
  if (std::strpbrk(lpszPathName, "\r\n") != nullptr) return;
  CString strPath = AfxFullPath(lpszPathName);
  // The search stops at the last slot even without a match, so a new name overwrites the oldest.
  // With A B C D, adding C gives C A B D, and adding E instead gives E A B C.
  int nMRU = 0;
  while (nMRU < m_nSize - 1 && !AfxComparePath(m_arrNames[static_cast<size_t>(nMRU)], strPath))
    ++nMRU;
  for (; nMRU > 0; --nMRU)
    m_arrNames[static_cast<size_t>(nMRU)] = m_arrNames[static_cast<size_t>(nMRU - 1)];
  m_arrNames[0] = strPath;
}

void CRecentFileList::Remove(int nIndex) {
  if (nIndex < 0 || nIndex >= m_nSize) return;
  // The later entries close the gap, and the freed last slot is emptied so that its name is not
  // listed twice.
  for (int nMRU = nIndex; nMRU < m_nSize - 1; ++nMRU)
    m_arrNames[static_cast<size_t>(nMRU)] = m_arrNames[static_cast<size_t>(nMRU + 1)];
  m_arrNames[static_cast<size_t>(m_nSize - 1)].Empty();
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir,
                                     int nCurDir, BOOL bAtLeastName) const {
  if (nIndex < 0 || nIndex >= m_nSize) return FALSE;
  const CString& strPath = m_arrNames[static_cast<size_t>(nIndex)];
  if (strPath.IsEmpty()) return FALSE;
  int nLenDir = AfxFileNameOffset(strPath);
  // Comparing the lengths first means a file in a subdirectory of the current directory does not
  // match.
  if (nLenDir == nCurDir && AfxComparePath(CString(strPath, nLenDir), lpszCurDir)) {
    strName = AfxGetFileTitle(strPath);
  } else if (m_nMaxDisplayLength != -1) {
    strName = AfxAbbreviatePath(strPath, m_nMaxDisplayLength, bAtLeastName);
  } else {
    strName = strPath;
  }
  return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) {
  CMenu* pMenu = pCmdUI->m_pMenu;
  // The placeholder's text has to be fetched before its item is deleted below; it is needed again
  // if the list becomes empty.
  if (m_strOriginal.IsEmpty() && pMenu != nullptr)
    pMenu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);
  if (m_nSize == 0 || m_arrNames[0].IsEmpty()) {
    if (!m_strOriginal.IsEmpty()) pCmdUI->SetText(m_strOriginal);
    pCmdUI->Enable(FALSE);
    return;
  }
  if (pMenu == nullptr) return;

  // The items of the previous update hold consecutive ids from m_nID, and so does the placeholder,
  // so both go the same way.
  for (int nMRU = 0; nMRU < m_nSize; ++nMRU)
    pMenu->DeleteMenu(pCmdUI->m_nID + static_cast<UINT>(nMRU), MF_BYCOMMAND);

  char szCurDir[MAX_PATH + 1];
  DWORD dwCurDir = ::GetCurrentDirectoryA(MAX_PATH - 1, szCurDir);
  // A result that did not fit counts as no current directory. The limit also leaves room in
  // szCurDir for the added separator and the terminator.
  int nCurDir = dwCurDir < MAX_PATH - 1 ? static_cast<int>(dwCurDir) : 0;
  if (nCurDir > 0 && szCurDir[nCurDir - 1] != '/' && szCurDir[nCurDir - 1] != '\\')
    szCurDir[nCurDir++] = '/';
  szCurDir[nCurDir] = '\0';

  for (int nMRU = 0; nMRU < m_nSize; ++nMRU) {
    CString strName;
    if (!GetDisplayName(strName, nMRU, szCurDir, nCurDir)) break;
    // An ampersand in a name shows as itself, not as a mnemonic.
    CString strItem;
    // The mnemonic is one digit: with m_nStart 0 the first item gets 1 and the tenth gets 0.
    strItem.Format("&%d ", static_cast<int>((static_cast<UINT>(nMRU) + 1 + m_nStart) % 10));
    for (LPCTSTR p = strName; *p != '\0'; ++p) {
      if (*p == '&') strItem += '&';
      // Both bytes of a double-byte character are copied in one step, so the second is not tested
      // as a character of its own.
      if (::IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1] != '\0') strItem += *p++;
      strItem += *p;
    }
    pMenu->InsertMenu(pCmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION, pCmdUI->m_nID++, strItem);
  }
  // The route continues after the last item added, and those items are all enabled.
  pCmdUI->m_nIndex--;
  pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
  pCmdUI->m_bEnableChanged = TRUE;
}

void CRecentFileList::ReadList() {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return;
  for (int nMRU = 0; nMRU < m_nSize; ++nMRU) {
    CString strEntry;
    strEntry.Format(m_strEntryFormat, nMRU + 1);
    // A missing key reads as an empty name, which marks the slot as unused.
    m_arrNames[static_cast<size_t>(nMRU)] = pApp->GetProfileString(m_strSectionName, strEntry, "");
  }
}

void CRecentFileList::WriteList() {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return;
  // The section is written anew, so entries beyond the list do not stay behind.
  pApp->WriteProfileString(m_strSectionName, nullptr, nullptr);
  for (int nMRU = 0; nMRU < m_nSize; ++nMRU) {
    const CString& strName = m_arrNames[static_cast<size_t>(nMRU)];
    if (strName.IsEmpty()) continue;
    CString strEntry;
    strEntry.Format(m_strEntryFormat, nMRU + 1);
    pApp->WriteProfileString(m_strSectionName, strEntry, strName);
  }
}
