#include "framework/FilePaths.h"

#include <cstring>

#include "base/winbase.h"

namespace {

bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }

// Byte offsets of the characters of the path, so separators are found only where a
// character starts.
int NextChar(LPCTSTR lpsz, int nPos) {
  if (lpsz[nPos] == '\0') return nPos;
  if (::IsDBCSLeadByte(static_cast<BYTE>(lpsz[nPos])) && lpsz[nPos + 1] != '\0') return nPos + 2;
  return nPos + 1;
}

}  // namespace

int AfxFileNameOffset(LPCTSTR lpszPathName) {
  int nOffset = 0;
  for (int nPos = 0; lpszPathName[nPos] != '\0'; nPos = NextChar(lpszPathName, nPos)) {
    char ch = lpszPathName[nPos];
    if (IsSeparator(ch) || ch == ':') nOffset = nPos + 1;
  }
  return nOffset;
}

CString AfxGetFileName(LPCTSTR lpszPathName) {
  return CString(lpszPathName + AfxFileNameOffset(lpszPathName));
}

CString AfxGetFileTitle(LPCTSTR lpszPathName) { return AfxGetFileName(lpszPathName); }

CString AfxFullPath(LPCTSTR lpszFileIn) {
  // A longer path comes back as the size it needs.
  CString strPath;
  for (DWORD dwSize = MAX_PATH;;) {
    DWORD dwLen = ::GetFullPathNameA(lpszFileIn, dwSize, strPath.GetBuffer(static_cast<int>(dwSize)), nullptr);
    strPath.ReleaseBuffer(dwLen < dwSize ? static_cast<int>(dwLen) : 0);
    if (dwLen == 0) return CString(lpszFileIn);
    if (dwLen < dwSize) return strPath;
    dwSize = dwLen;
  }
}

void AfxGetModuleFileName(HINSTANCE hInst, CString& strFileName) {
  // A path that does not fit comes back cut, as long as the buffer.
  for (DWORD dwSize = MAX_PATH;; dwSize *= 2) {
    DWORD dwLen = ::GetModuleFileNameA(hInst, strFileName.GetBuffer(static_cast<int>(dwSize)), dwSize);
    strFileName.ReleaseBuffer(dwLen < dwSize ? static_cast<int>(dwLen) : 0);
    if (dwLen < dwSize) return;
  }
}

BOOL AfxComparePath(LPCTSTR lpszPath1, LPCTSTR lpszPath2) {
  CString strPath1 = AfxFullPath(lpszPath1);
  CString strPath2 = AfxFullPath(lpszPath2);
  if (strPath1.GetLength() != strPath2.GetLength()) return FALSE;
  LPCTSTR p1 = strPath1;
  LPCTSTR p2 = strPath2;
  for (int nPos = 0; p1[nPos] != '\0'; nPos = NextChar(p1, nPos)) {
    int nNext = NextChar(p1, nPos);
    if (nNext - nPos == 1 && IsSeparator(p1[nPos]) && IsSeparator(p2[nPos])) continue;
    if (std::memcmp(p1 + nPos, p2 + nPos, static_cast<size_t>(nNext - nPos)) != 0) return FALSE;
  }
  return TRUE;
}

CString AfxAbbreviatePath(LPCTSTR lpszPath, int cchMax, BOOL bAtLeastName) {
  const int cchFullPath = static_cast<int>(std::strlen(lpszPath));
  const int nNameOffset = AfxFileNameOffset(lpszPath);
  const int cchFileName = cchFullPath - nNameOffset;
  if (cchMax >= cchFullPath) return CString(lpszPath);
  if (cchMax < cchFileName) return bAtLeastName ? CString(lpszPath + nNameOffset) : CString();

  // The volume: a drive "X:", a network share "\\server", or nothing before a root
  // separator; then the first directory when there is more than one.
  int nPos = 0;
  if (lpszPath[0] != '\0' && lpszPath[1] == ':') {
    nPos = 2;
  } else if (IsSeparator(lpszPath[0]) && IsSeparator(lpszPath[1])) {
    nPos = 2;
    while (lpszPath[nPos] != '\0' && !IsSeparator(lpszPath[nPos])) nPos = NextChar(lpszPath, nPos);
  }
  if (!IsSeparator(lpszPath[nPos])) return CString(lpszPath + nNameOffset);
  if (nNameOffset - nPos > 1) {
    nPos = NextChar(lpszPath, nPos);
    while (lpszPath[nPos] != '\0' && !IsSeparator(lpszPath[nPos])) nPos = NextChar(lpszPath, nPos);
  }
  const int cchVolName = nPos;
  // The shortest form is volume, separator, "...", separator, name.
  if (cchMax < cchVolName + 5 + cchFileName) return CString(lpszPath + nNameOffset);

  // Drop leading directories of the rest until "volume\..." and the rest fit.
  int nCur = nPos;
  while (cchVolName + 4 + (cchFullPath - nCur) > cchMax) {
    do {
      nCur = NextChar(lpszPath, nCur);
    } while (lpszPath[nCur] != '\0' && !IsSeparator(lpszPath[nCur]));
  }
  CString strResult(lpszPath, cchVolName);
  strResult += lpszPath[nCur];
  strResult += "...";
  strResult += lpszPath + nCur;
  return strResult;
}
