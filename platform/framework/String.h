// Strings of the ANSI code page (CP932): reference-counted buffers shared by copies until
// one of them is written. Lengths are in bytes and explicit, so a string may hold any
// bytes; double-byte characters are never split by the searching and case operations.
#pragma once

#include <cstdarg>

#include "base/StringBlock.h"
#include "base/winbase.h"
#include "base/wintypes.h"

class CString {
 public:
  CString();
  CString(const CString& stringSrc);
  CString(CString&& stringSrc) noexcept;
  CString(TCHAR ch, int nRepeat = 1);
  // A string id made by MAKEINTRESOURCE loads that string resource.
  CString(LPCSTR lpsz);
  CString(LPCSTR lpch, int nLength);
  CString(const unsigned char* psz);
  // Converted to the ANSI code page; characters it cannot hold become '?'.
  CString(LPCWSTR lpsz);
  ~CString();

  int GetLength() const { return Data()->nDataLength; }
  BOOL IsEmpty() const { return GetLength() == 0; }
  void Empty();

  TCHAR GetAt(int nIndex) const;
  TCHAR operator[](int nIndex) const { return GetAt(nIndex); }
  void SetAt(int nIndex, TCHAR ch);
  operator LPCTSTR() const { return m_pchData; }

  const CString& operator=(const CString& stringSrc);
  const CString& operator=(CString&& stringSrc) noexcept;
  const CString& operator=(TCHAR ch);
  const CString& operator=(LPCSTR lpsz);
  const CString& operator=(const unsigned char* psz);
  const CString& operator=(LPCWSTR lpsz);

  const CString& operator+=(const CString& string);
  const CString& operator+=(TCHAR ch);
  const CString& operator+=(LPCTSTR lpsz);

  friend CString operator+(const CString& string1, const CString& string2);
  friend CString operator+(const CString& string, TCHAR ch);
  friend CString operator+(TCHAR ch, const CString& string);
  friend CString operator+(const CString& string, LPCTSTR lpsz);
  friend CString operator+(LPCTSTR lpsz, const CString& string);

  // Ordering of multibyte characters (_mbscmp / _mbsicmp).
  int Compare(LPCTSTR lpsz) const;
  int CompareNoCase(LPCTSTR lpsz) const;
  int Collate(LPCTSTR lpsz) const;
  int CollateNoCase(LPCTSTR lpsz) const;

  // Byte positions and counts, clamped to the string.
  CString Mid(int nFirst, int nCount) const;
  CString Mid(int nFirst) const;
  CString Left(int nCount) const;
  CString Right(int nCount) const;
  CString SpanIncluding(LPCTSTR lpszCharSet) const;
  CString SpanExcluding(LPCTSTR lpszCharSet) const;

  void MakeUpper();
  void MakeLower();
  void MakeReverse();

  int Replace(TCHAR chOld, TCHAR chNew);
  int Replace(LPCTSTR lpszOld, LPCTSTR lpszNew);
  int Remove(TCHAR chRemove);
  int Insert(int nIndex, TCHAR ch);
  int Insert(int nIndex, LPCTSTR pstr);
  int Delete(int nIndex, int nCount = 1);

  // White space, one character, or any character of a set.
  void TrimRight();
  void TrimRight(TCHAR chTarget);
  void TrimRight(LPCTSTR lpszTargets);
  void TrimLeft();
  void TrimLeft(TCHAR chTarget);
  void TrimLeft(LPCTSTR lpszTargets);

  // Byte offsets of the first match at or after nStart, -1 when there is none; a match
  // never starts on the trail byte of a double-byte character.
  int Find(TCHAR ch) const;
  int Find(TCHAR ch, int nStart) const;
  int Find(LPCTSTR lpszSub) const;
  int Find(LPCTSTR lpszSub, int nStart) const;
  int ReverseFind(TCHAR ch) const;
  int FindOneOf(LPCTSTR lpszCharSet) const;

  void Format(LPCTSTR lpszFormat, ...) __attribute__((format(printf, 2, 3)));
  void Format(UINT nFormatID, ...);
  void FormatV(LPCTSTR lpszFormat, va_list argList);

  // The string resource from the module the resource chain names.
  BOOL LoadString(UINT nID);

  // Direct access to the characters: GetBuffer gives room for nMinBufLength bytes,
  // ReleaseBuffer sets the length (-1: up to the first zero byte).
  LPTSTR GetBuffer(int nMinBufLength);
  void ReleaseBuffer(int nNewLength = -1);
  LPTSTR GetBufferSetLength(int nNewLength);
  void FreeExtra();
  // A locked buffer is never shared: copies get their own.
  LPTSTR LockBuffer();
  void UnlockBuffer();

  // The block of the characters, for what keeps the same text without a copy of it (a
  // list box's item, a global memory block): base::ShareStringBlock makes its caller
  // another holder, and refuses a locked string's, whose bytes can only be copied.
  base::StringBlock* GetBlock() const { return Data(); }
  // A string over a block the caller holds: that hold passes to the string.
  static CString AdoptBlock(base::StringBlock* pBlock);
  // The text of a global memory block up to its first zero byte, never read past the
  // block's end; empty when it is longer than a string can count. A block made over a
  // string block (base::GlobalAllocOverString) is shared instead of copied.
  static CString FromGlobal(HGLOBAL hGlobal);

 private:
  // Precedes the characters in the same block; nRefs is -1 for a locked string and for
  // the shared empty string.
  using Header = base::StringBlock;

  struct NilBlock {
    Header header;
    char chNil;
  };
  static NilBlock s_nil;

  Header* Data() const { return reinterpret_cast<Header*>(m_pchData) - 1; }
  bool IsNil() const { return m_pchData == &s_nil.chNil; }
  void Init() { m_pchData = &s_nil.chNil; }
  void AllocBuffer(int nLen);
  void Release();
  void AssignCopy(int nSrcLen, LPCTSTR lpszSrcData);
  void ConcatCopy(int nSrc1Len, LPCTSTR lpszSrc1Data, int nSrc2Len, LPCTSTR lpszSrc2Data);
  void ConcatInPlace(int nSrcLen, LPCTSTR lpszSrcData);
  int InsertBytes(int nIndex, LPCTSTR lpszSrcData, int nSrcLen);
  void CopyBeforeWrite();
  void SetFrom(CString&& stringSrc);

  LPTSTR m_pchData;
};

bool operator==(const CString& s1, const CString& s2);
bool operator==(const CString& s1, LPCTSTR s2);
bool operator==(LPCTSTR s1, const CString& s2);
bool operator!=(const CString& s1, const CString& s2);
bool operator!=(const CString& s1, LPCTSTR s2);
bool operator!=(LPCTSTR s1, const CString& s2);
bool operator<(const CString& s1, const CString& s2);
bool operator<(const CString& s1, LPCTSTR s2);
bool operator<(LPCTSTR s1, const CString& s2);
bool operator>(const CString& s1, const CString& s2);
bool operator>(const CString& s1, LPCTSTR s2);
bool operator>(LPCTSTR s1, const CString& s2);
bool operator<=(const CString& s1, const CString& s2);
bool operator<=(const CString& s1, LPCTSTR s2);
bool operator<=(LPCTSTR s1, const CString& s2);
bool operator>=(const CString& s1, const CString& s2);
bool operator>=(const CString& s1, LPCTSTR s2);
bool operator>=(LPCTSTR s1, const CString& s2);
