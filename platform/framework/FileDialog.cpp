/*
 * Wraps the system's open and save dialogs around one OPENFILENAMEA record. The constructor points
 * the record at buffers inside the object, DoModal passes it to the system, and the getters read
 * the chosen path from it, so their results describe a choice only after IDOK.
 */
#include "framework/FileDialog.h"

#include <cstring>

#include "base/mbstring.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog) {
  m_pParentWnd = pParentWnd;
  std::memset(&m_ofn, 0, sizeof m_ofn);
  m_szFileName[0] = '\0';
  m_szFileTitle[0] = '\0';
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.lpstrFile = m_szFileName;
  m_ofn.nMaxFile = sizeof m_szFileName;
  m_ofn.lpstrFileTitle = m_szFileTitle;
  m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
  m_ofn.Flags = dwFlags;
  if (lpszDefExt != nullptr) {
    m_strDefExt = lpszDefExt;
    m_ofn.lpstrDefExt = m_strDefExt;
  }
  if (lpszFileName != nullptr) lstrcpynA(m_szFileName, lpszFileName, sizeof m_szFileName);
  if (lpszFilter != nullptr) {
    // Each '|' ends a string; a '|' that is the second byte of a character does not.
    m_strFilter = lpszFilter;
    int nLength = m_strFilter.GetLength();
    char* p = m_strFilter.GetBuffer(nLength + 1);
    for (ptrdiff_t at = 0; (at = mbcs::FindChar(p, static_cast<size_t>(nLength), '|', static_cast<size_t>(at))) >= 0; ++at)
      p[at] = '\0';
    // The length is given because measuring would stop at the first '\0'. "A|*.a||" becomes "A",
    // "*.a" and an empty string that ends the list.
    m_strFilter.ReleaseBuffer(nLength);
    m_ofn.lpstrFilter = m_strFilter;
  }
}

int CFileDialog::DoModal() {
  m_ofn.hwndOwner = FindOwner();
  BOOL bResult = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
  return bResult ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const { return m_ofn.lpstrFile; }

CString CFileDialog::GetFileName() const { return m_ofn.lpstrFile + m_ofn.nFileOffset; }

CString CFileDialog::GetFileExt() const {
  // For "C:\d\a.txt" the offset is 7, just past the dot; 0 means there is no extension.
  if (m_ofn.nFileExtension == 0) return CString();
  return m_ofn.lpstrFile + m_ofn.nFileExtension;
}

CString CFileDialog::GetFileTitle() const {
  char name[_MAX_FNAME] = "";
  // The path is split because the dialog's own lpstrFileTitle includes the extension.
  _splitpath(m_ofn.lpstrFile, nullptr, nullptr, name, nullptr);
  return name;
}

BOOL CFileDialog::GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
