/*
 * Implements a byte string whose copies share one counted block until one of them changes.
 * m_pchData points just past the block's header, and an empty string usually points at the static
 * s_nil instead. Operations that need a new block fill a temporary CString and hand it over
 * through SetFrom, which releases the old block last, so a failed allocation leaves the string as
 * it was and arguments may point into it. Operations that write in place call CopyBeforeWrite
 * first or test the count themselves. A negative count stands for both a locked string and s_nil,
 * so IsNil has to tell the two apart.
 */
#include "framework/String.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/mbstring.h"
#include "framework/MemoryException.h"
#include "framework/ModuleChain.h"

// chNil must directly follow the header, because Data() steps back one header from m_pchData. That
// lets GetLength work on an empty string without a special case.
CString::NilBlock CString::s_nil = {{-1, 0, 0}, '\0'};

namespace {

// The count is a plain int in the block's header, so atomic access is laid over it here at each
// use.
std::atomic_ref<int> Refs(int& nRefs) { return std::atomic_ref<int>(nRefs); }

// Copies on other threads change the count while this one looks at it.
int LoadRefs(int& nRefs) { return Refs(nRefs).load(std::memory_order_relaxed); }

// A null pointer counts as an empty string. Lengths are kept as int, so a text longer than INT_MAX
// throws instead of being narrowed.
int LengthOf(LPCTSTR lpsz) {
  if (lpsz == nullptr) return 0;
  size_t n = std::strlen(lpsz);
  if (n > INT_MAX) AfxThrowMemoryException();
  return static_cast<int>(n);
}

// The _mbs functions take unsigned bytes. Null becomes "", so comparing with a null pointer is
// comparing with an empty string.
const unsigned char* Bytes(LPCTSTR lpsz) {
  return reinterpret_cast<const unsigned char*>(lpsz != nullptr ? lpsz : "");
}

// The range from '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage
// return. It judges one byte, so callers first check that the character is a single byte long.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Scans add this result to their position, so they rely on it being at least 1 while p is before
// pEnd. Passing pEnd lets a lead byte at the very end be measured against what is left.
size_t CharLen(const char* p, const char* pEnd) { return mbcs::CharLength(p, pEnd); }

// Whether the character of nLen bytes at pch is one of the characters of lpszSet.
bool SetHasChar(LPCTSTR lpszSet, const char* pch, size_t nLen) {
  // A null set holds no characters: SpanIncluding then gives an empty string and SpanExcluding the
  // whole one.
  if (lpszSet == nullptr) return false;
  const char* pEnd = lpszSet + std::strlen(lpszSet);
  // The set is walked by whole characters, so a single byte cannot match the trail byte of a
  // double-byte member.
  for (const char* p = lpszSet; p < pEnd;) {
    size_t n = CharLen(p, pEnd);
    if (n == nLen && std::memcmp(p, pch, n) == 0) return true;
    p += n;
  }
  return false;
}

// Bytes at the start made only of characters that match.
template <class Match>
int LeadingMatches(const char* s, int nLen, Match match) {
  const char* pEnd = s + nLen;
  const char* p = s;
  while (p < pEnd) {
    size_t n = CharLen(p, pEnd);
    if (!match(p, n)) break;
    p += n;
  }
  return static_cast<int>(p - s);
}

// Length left when the characters at the end that match are cut off.
template <class Match>
int LengthWithoutTrailing(const char* s, int nLen, Match match) {
  const char* pEnd = s + nLen;
  const char* pKeep = s;
  // The scan runs forward because a byte seen from the end could be a trail byte or a character of
  // its own. pKeep moves past each character that does not match: for "ab  " and spaces it stops
  // after 'b', giving 2.
  for (const char* p = s; p < pEnd;) {
    size_t n = CharLen(p, pEnd);
    p += n;
    if (!match(p - n, n)) pKeep = p;
  }
  return static_cast<int>(pKeep - s);
}


}  // namespace

// ---- Buffers ----

void CString::AllocBuffer(int nLen) {
  // The old m_pchData is overwritten without being released, so this may be called only on a
  // string that holds no block. The new bytes are left unset apart from the terminator, and the
  // caller fills them.
  if (nLen <= 0) {
    Init();
    return;
  }
  Header* pHeader = base::AllocStringBlock(nLen);
  if (pHeader == nullptr) AfxThrowMemoryException();
  pHeader->nDataLength = nLen;
  m_pchData = pHeader->Text();
  m_pchData[nLen] = '\0';
}

// s_nil is static and has no holders to count, so it is never passed to ReleaseStringBlock. Init
// leaves the string valid and makes a second Release harmless.
void CString::Release() {
  if (!IsNil()) base::ReleaseStringBlock(Data());
  Init();
}

// Takes over the source's hold without touching the count. The source is reset to empty, so its
// destructor does not release the block that now belongs here.
void CString::SetFrom(CString&& stringSrc) {
  if (this == &stringSrc) return;
  Release();
  m_pchData = stringSrc.m_pchData;
  stringSrc.Init();
}

void CString::AssignCopy(int nSrcLen, LPCTSTR lpszSrcData) {
  Header* pHeader = Data();
  // A locked string has count -1 and so passes the sharing test: while the text fits, it is
  // written in place and the pointer LockBuffer returned stays good.
  if (IsNil() || LoadRefs(pHeader->nRefs) > 1 || nSrcLen > pHeader->nAllocLength) {
    CString fresh;
    fresh.AllocBuffer(nSrcLen);
    // The source may lie in the old block, which stays alive until SetFrom below.
    if (nSrcLen > 0) std::memcpy(fresh.m_pchData, lpszSrcData, nSrcLen);
    SetFrom(std::move(fresh));
    return;
  }
  // The source may lie inside this very buffer.
  if (nSrcLen > 0) std::memmove(m_pchData, lpszSrcData, nSrcLen);
  pHeader->nDataLength = nSrcLen;
  m_pchData[nSrcLen] = '\0';
}

void CString::ConcatCopy(int nSrc1Len, LPCTSTR lpszSrc1Data, int nSrc2Len, LPCTSTR lpszSrc2Data) {
  // The sum is taken in 64 bits, since two valid int lengths can add up to more than an int holds.
  long long nNewLen = static_cast<long long>(nSrc1Len) + nSrc2Len;
  if (nNewLen > INT_MAX) AfxThrowMemoryException();
  CString fresh;
  fresh.AllocBuffer(static_cast<int>(nNewLen));
  if (nSrc1Len > 0) std::memcpy(fresh.m_pchData, lpszSrc1Data, nSrc1Len);
  if (nSrc2Len > 0) std::memcpy(fresh.m_pchData + nSrc1Len, lpszSrc2Data, nSrc2Len);
  SetFrom(std::move(fresh));
}

void CString::ConcatInPlace(int nSrcLen, LPCTSTR lpszSrcData) {
  if (nSrcLen <= 0) return;
  Header* pHeader = Data();
  int nLen = pHeader->nDataLength;
  long long nNewLen = static_cast<long long>(nLen) + nSrcLen;
  if (nNewLen > INT_MAX - 64) AfxThrowMemoryException();
  if (IsNil() || LoadRefs(pHeader->nRefs) > 1 || nNewLen > pHeader->nAllocLength) {
    // Appending to a string of its own grows by half again, so that building a string
    // piece by piece stays linear.
    long long nAlloc = nNewLen;
    // Only a string with a block of its own gets spare room. With 100 bytes and 10 appended, the
    // new length is 110 and the block gets room for 150; a shared or empty string gets exactly the
    // new length.
    if (!IsNil() && LoadRefs(pHeader->nRefs) <= 1) nAlloc = std::max(nNewLen, nLen + nLen / 2LL);
    // When the spare room would pass the limit, the exact length, already checked above, is used
    // instead.
    if (nAlloc > INT_MAX - 64) nAlloc = nNewLen;
    CString fresh;
    fresh.AllocBuffer(static_cast<int>(nAlloc));
    std::memcpy(fresh.m_pchData, m_pchData, nLen);
    std::memcpy(fresh.m_pchData + nLen, lpszSrcData, nSrcLen);
    // AllocBuffer set the length to the whole allocation, so it is put back to the bytes really
    // used.
    fresh.Data()->nDataLength = static_cast<int>(nNewLen);
    fresh.m_pchData[nNewLen] = '\0';
    SetFrom(std::move(fresh));
    return;
  }
  // For s += s the source starts at m_pchData and ends where the new bytes begin, so it is read
  // intact; only its terminator is overwritten.
  std::memmove(m_pchData + nLen, lpszSrcData, nSrcLen);
  pHeader->nDataLength = static_cast<int>(nNewLen);
  m_pchData[nNewLen] = '\0';
}

// Returns the resulting length. An index outside the string is moved to the nearer end, and an
// empty source changes nothing. The result is built in a new block, so the inserted text may come
// from this string.
int CString::InsertBytes(int nIndex, LPCTSTR lpszSrcData, int nSrcLen) {
  int nLen = GetLength();
  if (nIndex < 0) nIndex = 0;
  if (nIndex > nLen) nIndex = nLen;
  if (nSrcLen <= 0) return nLen;
  if (static_cast<long long>(nLen) + nSrcLen > INT_MAX - 64) AfxThrowMemoryException();
  CString fresh;
  fresh.AllocBuffer(nLen + nSrcLen);
  std::memcpy(fresh.m_pchData, m_pchData, nIndex);
  std::memcpy(fresh.m_pchData + nIndex, lpszSrcData, nSrcLen);
  std::memcpy(fresh.m_pchData + nIndex + nSrcLen, m_pchData + nIndex, nLen - nIndex);
  SetFrom(std::move(fresh));
  return nLen + nSrcLen;
}

// Called before a write in place. A count of 1 or the -1 of a locked string needs no copy.
// Pointers into the buffer taken before the call may be stale afterwards, so callers keep indexes
// or read m_pchData again.
void CString::CopyBeforeWrite() {
  if (LoadRefs(Data()->nRefs) <= 1) return;
  CString copy(m_pchData, GetLength());
  SetFrom(std::move(copy));
}

// ---- Construction and assignment ----

CString::CString() { Init(); }

CString::CString(const CString& stringSrc) {
  Init();
  if (stringSrc.IsNil()) return;
  // A locked block may change under its owner's pointer, so its bytes are copied; otherwise the
  // new string becomes one more holder.
  if (LoadRefs(stringSrc.Data()->nRefs) >= 0) {
    Refs(stringSrc.Data()->nRefs).fetch_add(1, std::memory_order_relaxed);
    m_pchData = stringSrc.m_pchData;
  } else {
    AssignCopy(stringSrc.GetLength(), stringSrc.m_pchData);
  }
}

CString::CString(CString&& stringSrc) noexcept : m_pchData(stringSrc.m_pchData) {
  stringSrc.Init();
}

CString::CString(TCHAR ch, int nRepeat) {
  Init();
  if (nRepeat > 0) {
    AllocBuffer(nRepeat);
    std::memset(m_pchData, ch, nRepeat);
  }
}

CString::CString(LPCSTR lpsz) {
  Init();
  // This test must come before LengthOf, which would read the small id as an address. An id whose
  // string cannot be loaded leaves the string empty.
  if (lpsz != nullptr && IS_INTRESOURCE(lpsz)) {
    LoadString(LOWORD(reinterpret_cast<ULONG_PTR>(lpsz)));
    return;
  }
  AssignCopy(LengthOf(lpsz), lpsz);
}

// The text needs no terminator and may contain zero bytes. A null pointer or a length of zero or
// less gives an empty string.
CString::CString(LPCSTR lpch, int nLength) {
  Init();
  if (lpch != nullptr && nLength > 0) AssignCopy(nLength, lpch);
}

CString::CString(const unsigned char* psz) : CString(reinterpret_cast<LPCSTR>(psz)) {}

CString::CString(LPCWSTR lpsz) {
  Init();
  if (lpsz == nullptr) return;
  size_t nSrc = 0;
  while (lpsz[nSrc] != 0) ++nSrc;
  // A character unit takes at most two bytes in a double-byte code page, so this bound keeps the
  // converted length within an int.
  if (nSrc == 0 || nSrc > INT_MAX / 2) return;
  // The first call only measures. The source length is passed without its terminator, so nLen
  // leaves it out too, and AllocBuffer adds one.
  int nLen =
      WideCharToMultiByte(CP_ACP, 0, lpsz, static_cast<int>(nSrc), nullptr, 0, nullptr, nullptr);
  if (nLen <= 0) return;
  AllocBuffer(nLen);
  int nDone = WideCharToMultiByte(CP_ACP, 0, lpsz, static_cast<int>(nSrc), m_pchData, nLen, nullptr,
                                  nullptr);
  ReleaseBuffer(nDone > 0 ? nDone : 0);
}

CString::~CString() { Release(); }

void CString::Empty() {
  if (GetLength() == 0) return;
  // A locked string keeps its block and only gets length zero, so the pointer its owner holds
  // remains usable.
  if (LoadRefs(Data()->nRefs) >= 0)
    Release();
  else
    AssignCopy(0, nullptr);
}

const CString& CString::operator=(const CString& stringSrc) {
  // Covers self-assignment and two strings that already share a block.
  if (m_pchData == stringSrc.m_pchData) return *this;
  bool bLocked = !IsNil() && LoadRefs(Data()->nRefs) < 0;
  bool bSrcLocked = !stringSrc.IsNil() && LoadRefs(stringSrc.Data()->nRefs) < 0;
  // If either side is locked the bytes are copied: a locked source must not gain holders, and a
  // locked target keeps its own buffer while the text fits.
  if (bLocked || bSrcLocked) {
    AssignCopy(stringSrc.GetLength(), stringSrc.m_pchData);
  } else {
    // The new hold is taken before SetFrom gives up the old one.
    CString shared(stringSrc);
    SetFrom(std::move(shared));
  }
  return *this;
}

const CString& CString::operator=(CString&& stringSrc) noexcept {
  SetFrom(std::move(stringSrc));
  return *this;
}

const CString& CString::operator=(TCHAR ch) {
  AssignCopy(1, &ch);
  return *this;
}

const CString& CString::operator=(LPCSTR lpsz) {
  AssignCopy(LengthOf(lpsz), lpsz);
  return *this;
}

const CString& CString::operator=(const unsigned char* psz) {
  return *this = reinterpret_cast<LPCSTR>(psz);
}

const CString& CString::operator=(LPCWSTR lpsz) {
  CString converted(lpsz);
  SetFrom(std::move(converted));
  return *this;
}

// ---- Characters ----

TCHAR CString::GetAt(int nIndex) const {
  // An index outside the string reads as '\0', the same as the terminator.
  return nIndex >= 0 && nIndex < GetLength() ? m_pchData[nIndex] : '\0';
}

void CString::SetAt(int nIndex, TCHAR ch) {
  if (nIndex < 0 || nIndex >= GetLength()) return;
  CopyBeforeWrite();
  m_pchData[nIndex] = ch;
}

// ---- Concatenation ----

const CString& CString::operator+=(const CString& string) {
  ConcatInPlace(string.GetLength(), string.m_pchData);
  return *this;
}

const CString& CString::operator+=(TCHAR ch) {
  ConcatInPlace(1, &ch);
  return *this;
}

const CString& CString::operator+=(LPCTSTR lpsz) {
  ConcatInPlace(LengthOf(lpsz), lpsz);
  return *this;
}

CString operator+(const CString& string1, const CString& string2) {
  CString s;
  s.ConcatCopy(string1.GetLength(), string1.m_pchData, string2.GetLength(), string2.m_pchData);
  return s;
}

CString operator+(const CString& string, TCHAR ch) {
  CString s;
  s.ConcatCopy(string.GetLength(), string.m_pchData, 1, &ch);
  return s;
}

CString operator+(TCHAR ch, const CString& string) {
  CString s;
  s.ConcatCopy(1, &ch, string.GetLength(), string.m_pchData);
  return s;
}

CString operator+(const CString& string, LPCTSTR lpsz) {
  CString s;
  s.ConcatCopy(string.GetLength(), string.m_pchData, LengthOf(lpsz), lpsz);
  return s;
}

CString operator+(LPCTSTR lpsz, const CString& string) {
  CString s;
  s.ConcatCopy(LengthOf(lpsz), lpsz, string.GetLength(), string.m_pchData);
  return s;
}

// ---- Comparison ----

int CString::Compare(LPCTSTR lpsz) const { return _mbscmp(Bytes(m_pchData), Bytes(lpsz)); }

// Like Compare, this works on zero-terminated text, so bytes after an embedded zero play no part
// in the result.
int CString::CompareNoCase(LPCTSTR lpsz) const { return _mbsicmp(Bytes(m_pchData), Bytes(lpsz)); }

// The code page's collation order is its character order.
int CString::Collate(LPCTSTR lpsz) const { return Compare(lpsz); }

int CString::CollateNoCase(LPCTSTR lpsz) const { return CompareNoCase(lpsz); }

bool operator==(const CString& s1, const CString& s2) { return s1.Compare(s2) == 0; }
bool operator==(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) == 0; }
bool operator==(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) == 0; }
bool operator!=(const CString& s1, const CString& s2) { return s1.Compare(s2) != 0; }
bool operator!=(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) != 0; }
bool operator!=(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) != 0; }
bool operator<(const CString& s1, const CString& s2) { return s1.Compare(s2) < 0; }
bool operator<(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) < 0; }
// With the plain pointer on the left the operands are swapped and the test is mirrored: "a" < s
// holds when s.Compare("a") is positive.
bool operator<(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) > 0; }
bool operator>(const CString& s1, const CString& s2) { return s1.Compare(s2) > 0; }
bool operator>(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) > 0; }
bool operator>(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) < 0; }
bool operator<=(const CString& s1, const CString& s2) { return s1.Compare(s2) <= 0; }
bool operator<=(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) <= 0; }
bool operator<=(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) >= 0; }
bool operator>=(const CString& s1, const CString& s2) { return s1.Compare(s2) >= 0; }
bool operator>=(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) >= 0; }
bool operator>=(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) <= 0; }

// ---- Extraction ----

CString CString::Mid(int nFirst, int nCount) const {
  int nLen = GetLength();
  if (nFirst < 0) nFirst = 0;
  if (nFirst > nLen) nFirst = nLen;
  if (nCount < 0) nCount = 0;
  // Comparing with nLen - nFirst avoids the sum nFirst + nCount, which could overflow. Positions
  // are bytes, so a cut can fall inside a double-byte character.
  if (nCount > nLen - nFirst) nCount = nLen - nFirst;
  // The whole string is returned as a copy that can share the block.
  if (nFirst == 0 && nCount == nLen) return *this;
  return CString(m_pchData + nFirst, nCount);
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Left(int nCount) const { return Mid(0, nCount); }

// The count is clamped before the subtraction so that the start stays in range: Right(2) of a
// 5-byte string is Mid(3, 2).
CString CString::Right(int nCount) const {
  int nLen = GetLength();
  if (nCount < 0) nCount = 0;
  if (nCount > nLen) nCount = nLen;
  return Mid(nLen - nCount, nCount);
}

CString CString::SpanIncluding(LPCTSTR lpszCharSet) const {
  return Left(LeadingMatches(m_pchData, GetLength(), [lpszCharSet](const char* p, size_t n) {
    return SetHasChar(lpszCharSet, p, n);
  }));
}

CString CString::SpanExcluding(LPCTSTR lpszCharSet) const {
  return Left(LeadingMatches(m_pchData, GetLength(), [lpszCharSet](const char* p, size_t n) {
    return !SetHasChar(lpszCharSet, p, n);
  }));
}

// ---- Case and order ----

void CString::MakeUpper() {
  // Must come before p is taken from m_pchData, since it may move the string to another block.
  CopyBeforeWrite();
  // Case functions stop at a zero byte: convert each zero-separated piece.
  for (char* p = m_pchData; p < m_pchData + GetLength(); p += std::strlen(p) + 1)
    _mbsupr(reinterpret_cast<unsigned char*>(p));
}

void CString::MakeLower() {
  CopyBeforeWrite();
  for (char* p = m_pchData; p < m_pchData + GetLength(); p += std::strlen(p) + 1)
    _mbslwr(reinterpret_cast<unsigned char*>(p));
}

void CString::MakeReverse() {
  int nLen = GetLength();
  if (nLen < 2) return;
  CopyBeforeWrite();
  // Turn each double-byte character round, then the whole string: the characters end
  // up reversed with their bytes back in order.
  char* pEnd = m_pchData + nLen;
  // For the bytes 61 82 A0 the swap gives 61 A0 82, and the full reversal gives 82 A0 61: the
  // double-byte character now comes first with its lead byte in front.
  for (char* p = m_pchData; p < pEnd;) {
    size_t n = CharLen(p, pEnd);
    if (n == 2) std::swap(p[0], p[1]);
    p += n;
  }
  std::reverse(m_pchData, pEnd);
}

// ---- Editing ----

int CString::Replace(TCHAR chOld, TCHAR chNew) {
  if (chOld == chNew) return 0;
  int nCount = 0;
  int nLen = GetLength();
  for (int i = 0; i < nLen;) {
    size_t n = CharLen(m_pchData + i, m_pchData + nLen);
    if (n == 1 && m_pchData[i] == chOld) {
      // Copying at the first match leaves a string without matches shared. Later calls find a
      // single holder and do nothing, and i is an index, so it survives the move.
      CopyBeforeWrite();
      m_pchData[i] = chNew;
      ++nCount;
    }
    i += static_cast<int>(n);
  }
  return nCount;
}

int CString::Replace(LPCTSTR lpszOld, LPCTSTR lpszNew) {
  int nOldLen = LengthOf(lpszOld);
  if (nOldLen == 0) return 0;
  int nNewLen = LengthOf(lpszNew);
  int nLen = GetLength();
  int nCount = 0;
  // The first pass counts matches so the result can be allocated once. The search resumes after
  // each match, so matches do not overlap: "aa" occurs once in "aaa", and replacing it with "b"
  // gives 3 + 1 * (1 - 2) = 2 bytes, "ba".
  for (ptrdiff_t nPos = 0; (nPos = mbcs::Find(m_pchData, nLen, lpszOld, nOldLen, nPos)) >= 0;
       nPos += nOldLen)
    ++nCount;
  if (nCount == 0) return 0;
  long long nResultLen = nLen + static_cast<long long>(nCount) * (nNewLen - nOldLen);
  if (nResultLen > INT_MAX - 64) AfxThrowMemoryException();
  CString result;
  result.AllocBuffer(static_cast<int>(nResultLen));
  char* pOut = result.m_pchData;
  ptrdiff_t nFrom = 0;
  // The second pass must step exactly as the first did, or the output would not fit the size
  // computed above. Each turn copies the text before the match and then the replacement; what
  // follows the last match is copied after the loop.
  for (ptrdiff_t nPos; (nPos = mbcs::Find(m_pchData, nLen, lpszOld, nOldLen, nFrom)) >= 0;
       nFrom = nPos + nOldLen) {
    std::memcpy(pOut, m_pchData + nFrom, nPos - nFrom);
    pOut += nPos - nFrom;
    std::memcpy(pOut, lpszNew, nNewLen);
    pOut += nNewLen;
  }
  std::memcpy(pOut, m_pchData + nFrom, nLen - nFrom);
  SetFrom(std::move(result));
  return nCount;
}

int CString::Remove(TCHAR chRemove) {
  int nLen = GetLength();
  int nOut = 0;
  bool bWriting = false;
  for (int i = 0; i < nLen;) {
    int n = static_cast<int>(CharLen(m_pchData + i, m_pchData + nLen));
    if (n == 1 && m_pchData[i] == chRemove) {
      // Nothing has been dropped before the first match, so nOut equals i and no bytes need moving
      // until then.
      if (!bWriting) {
        CopyBeforeWrite();
        bWriting = true;
      }
    } else {
      // Kept characters slide down over removed ones. Removing 'a' from "abca" moves 'b' to 0 and
      // 'c' to 1, ends with nOut 2 and returns 2.
      if (bWriting) std::memmove(m_pchData + nOut, m_pchData + i, n);
      nOut += n;
    }
    i += n;
  }
  if (!bWriting) return 0;
  Data()->nDataLength = nOut;
  m_pchData[nOut] = '\0';
  return nLen - nOut;
}

int CString::Insert(int nIndex, TCHAR ch) { return InsertBytes(nIndex, &ch, 1); }

int CString::Insert(int nIndex, LPCTSTR pstr) { return InsertBytes(nIndex, pstr, LengthOf(pstr)); }

// Returns the length left. A negative index becomes 0 without shortening the count, and a count
// past the end is cut: Delete(2, 3) on "abcdef" moves one byte down and leaves "abf".
int CString::Delete(int nIndex, int nCount) {
  int nLen = GetLength();
  if (nIndex < 0) nIndex = 0;
  if (nCount <= 0 || nIndex >= nLen) return nLen;
  if (nCount > nLen - nIndex) nCount = nLen - nIndex;
  CopyBeforeWrite();
  std::memmove(m_pchData + nIndex, m_pchData + nIndex + nCount, nLen - nIndex - nCount);
  nLen -= nCount;
  // An emptied string gives its block back, but a locked one keeps it for the pointer its owner
  // holds.
  if (nLen == 0 && LoadRefs(Data()->nRefs) >= 0) {
    Release();
    return 0;
  }
  Data()->nDataLength = nLen;
  m_pchData[nLen] = '\0';
  return nLen;
}

void CString::TrimRight() {
  int nKeep = LengthWithoutTrailing(m_pchData, GetLength(),
                                    [](const char* p, size_t n) { return n == 1 && IsSpace(*p); });
  // When nothing is to be trimmed the count is 0 and Delete returns before copying, so the string
  // stays shared.
  Delete(nKeep, GetLength() - nKeep);
}

void CString::TrimRight(TCHAR chTarget) {
  int nKeep = LengthWithoutTrailing(m_pchData, GetLength(), [chTarget](const char* p, size_t n) {
    return n == 1 && *p == chTarget;
  });
  Delete(nKeep, GetLength() - nKeep);
}

void CString::TrimRight(LPCTSTR lpszTargets) {
  int nKeep = LengthWithoutTrailing(m_pchData, GetLength(), [lpszTargets](const char* p, size_t n) {
    return SetHasChar(lpszTargets, p, n);
  });
  Delete(nKeep, GetLength() - nKeep);
}

// The length of the leading run is worked out before Delete changes anything. The n == 1 test
// keeps a double-byte character from being judged by its lead byte.
void CString::TrimLeft() {
  Delete(0, LeadingMatches(m_pchData, GetLength(),
                           [](const char* p, size_t n) { return n == 1 && IsSpace(*p); }));
}

void CString::TrimLeft(TCHAR chTarget) {
  Delete(0, LeadingMatches(m_pchData, GetLength(), [chTarget](const char* p, size_t n) {
           return n == 1 && *p == chTarget;
         }));
}

void CString::TrimLeft(LPCTSTR lpszTargets) {
  Delete(0, LeadingMatches(m_pchData, GetLength(), [lpszTargets](const char* p, size_t n) {
           return SetHasChar(lpszTargets, p, n);
         }));
}

// ---- Searching ----

int CString::Find(TCHAR ch) const { return Find(ch, 0); }

int CString::Find(TCHAR ch, int nStart) const {
  if (nStart < 0) nStart = 0;
  if (nStart >= GetLength()) return -1;
  // The cast keeps characters from 0x80 up from being passed on as negative values.
  return static_cast<int>(
      mbcs::FindChar(m_pchData, GetLength(), static_cast<unsigned char>(ch), nStart));
}

int CString::Find(LPCTSTR lpszSub) const { return Find(lpszSub, 0); }

int CString::Find(LPCTSTR lpszSub, int nStart) const {
  if (nStart < 0) nStart = 0;
  // Unlike the single-character search, a start equal to the length is allowed, so an empty
  // substring is found there: Find("", 3) on "abc" returns 3.
  if (nStart > GetLength()) return -1;
  int nSubLen = LengthOf(lpszSub);
  if (nSubLen == 0) return nStart;
  return static_cast<int>(mbcs::Find(m_pchData, GetLength(), lpszSub, nSubLen, nStart));
}

int CString::ReverseFind(TCHAR ch) const {
  return static_cast<int>(
      mbcs::ReverseFindChar(m_pchData, GetLength(), static_cast<unsigned char>(ch)));
}

int CString::FindOneOf(LPCTSTR lpszCharSet) const {
  // The run of characters outside the set ends at the first member, so its length is the answer:
  // for "ab;c" and ";" it is 2. A run covering the whole string means no match.
  int nSkip = LeadingMatches(m_pchData, GetLength(), [lpszCharSet](const char* p, size_t n) {
    return !SetHasChar(lpszCharSet, p, n);
  });
  return nSkip < GetLength() ? nSkip : -1;
}

// ---- Formatting and resources ----

void CString::Format(LPCTSTR lpszFormat, ...) {
  va_list argList;
  va_start(argList, lpszFormat);
  FormatV(lpszFormat, argList);
  va_end(argList);
}

// If the string resource cannot be loaded the format is empty, and so is the result.
void CString::Format(UINT nFormatID, ...) {
  CString strFormat;
  strFormat.LoadString(nFormatID);
  va_list argList;
  va_start(argList, nFormatID);
  FormatV(strFormat, argList);
  va_end(argList);
}

void CString::FormatV(LPCTSTR lpszFormat, va_list argList) {
  if (lpszFormat == nullptr) {
    Empty();
    return;
  }
  va_list argCopy;
  // Measuring uses up a va_list, so it runs on a copy and argList is left for the real formatting.
  va_copy(argCopy, argList);
  int nLen = std::vsnprintf(nullptr, 0, lpszFormat, argCopy);
  va_end(argCopy);
  // The format may be this string itself: build the result apart.
  CString result;
  // A negative result reports a formatting error, which leaves the string empty just as an empty
  // result does.
  if (nLen > 0) {
    result.AllocBuffer(nLen);
    std::vsnprintf(result.m_pchData, static_cast<size_t>(nLen) + 1, lpszFormat, argList);
  }
  SetFrom(std::move(result));
}

BOOL CString::LoadString(UINT nID) {
  // String resources are stored in blocks of 16 numbered from 1, and the module is looked up by
  // block: id 100 is in block (100 >> 4) + 1 = 7.
  HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE((nID >> 4) + 1), RT_STRING);
  CString buffer;
  int nLen = 0;
  // A string that fills the buffer may have been cut: retry with more room.
  for (int nSize = 256;; nSize *= 2) {
    nLen = ::LoadStringA(hInst, nID, buffer.GetBuffer(nSize), nSize + 1);
    // nLen leaves out the terminator, so a full buffer shows as nLen == nSize. The size limit ends
    // the doubling.
    if (nLen < nSize || nSize >= 65536) break;
  }
  // The raw characters are taken with the returned length, because buffer's own length was never
  // set after the load.
  AssignCopy(nLen > 0 ? nLen : 0, buffer.m_pchData);
  return nLen > 0;
}

// ---- Direct access ----

LPTSTR CString::GetBuffer(int nMinBufLength) {
  if (nMinBufLength < 0) nMinBufLength = 0;
  Header* pHeader = Data();
  if (LoadRefs(pHeader->nRefs) > 1 || nMinBufLength > pHeader->nAllocLength) {
    int nLen = pHeader->nDataLength;
    // The present text is kept, so a request smaller than it is raised to its length.
    if (nMinBufLength < nLen) nMinBufLength = nLen;
    if (nMinBufLength == 0) return m_pchData;
    CString fresh;
    fresh.AllocBuffer(nMinBufLength);
    std::memcpy(fresh.m_pchData, m_pchData, nLen);
    // The length stays that of the old text, whatever room was asked for; ReleaseBuffer sets it
    // once the caller has written.
    fresh.Data()->nDataLength = nLen;
    fresh.m_pchData[nLen] = '\0';
    SetFrom(std::move(fresh));
  }
  return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength) {
  CopyBeforeWrite();
  // The shared empty string must never be written, not even with a new length.
  if (IsNil()) return;
  Header* pHeader = Data();
  // The search for the zero byte stops at the block's capacity, in case the caller filled it
  // without a terminator.
  if (nNewLength < 0) nNewLength = static_cast<int>(strnlen(m_pchData, pHeader->nAllocLength));
  if (nNewLength > pHeader->nAllocLength) nNewLength = pHeader->nAllocLength;
  pHeader->nDataLength = nNewLength;
  m_pchData[nNewLength] = '\0';
}

// Sets the length at once, so ReleaseBuffer is not needed for it. Bytes beyond the old text are
// not cleared, and the caller has to fill them.
LPTSTR CString::GetBufferSetLength(int nNewLength) {
  if (nNewLength < 0) nNewLength = 0;
  GetBuffer(nNewLength);
  if (!IsNil()) {
    Data()->nDataLength = nNewLength;
    m_pchData[nNewLength] = '\0';
  }
  return m_pchData;
}

// Moves the text to a block of exactly its length. When the text is empty, AllocBuffer gives s_nil
// and the block is let go altogether.
void CString::FreeExtra() {
  if (IsNil() || GetLength() == Data()->nAllocLength) return;
  CString exact;
  exact.AllocBuffer(GetLength());
  std::memcpy(exact.m_pchData, m_pchData, GetLength());
  SetFrom(std::move(exact));
}

LPTSTR CString::LockBuffer() {
  LPTSTR lpsz = GetBuffer(0);
  // The -1 makes copying and assignment duplicate the bytes instead of adding a holder. The empty
  // string is skipped because its header is static and already has -1.
  if (!IsNil()) Data()->nRefs = -1;
  return lpsz;
}

void CString::UnlockBuffer() {
  // s_nil also has count -1, and setting it to 1 would make every empty string look like an
  // ordinary counted one, hence the IsNil test.
  if (!IsNil() && LoadRefs(Data()->nRefs) == -1) Data()->nRefs = 1;
}

CString CString::AdoptBlock(base::StringBlock* pBlock) {
  CString string;
  // The count is not raised: the caller's hold becomes the string's, and its destructor will
  // release it. A null block gives an empty string.
  if (pBlock != nullptr) string.m_pchData = pBlock->Text();
  return string;
}

CString CString::FromGlobal(HGLOBAL hGlobal) {
  base::StringBlock* pShared = base::StringOfGlobal(hGlobal);
  // ShareStringBlock adds the hold that AdoptBlock then takes over. If it refuses, the text is
  // copied below.
  if (pShared != nullptr && base::ShareStringBlock(pShared)) return AdoptBlock(pShared);
  CString string;
  const char* p = static_cast<const char*>(::GlobalLock(hGlobal));
  if (p == nullptr) return string;
  // GlobalSize bounds the read when there is no zero byte. The limit of INT_MAX + 1 lets an
  // oversized text show itself as longer than INT_MAX, and the next line then leaves the string
  // empty.
  SIZE_T nLength = ::strnlen(p, std::min<SIZE_T>(::GlobalSize(hGlobal), static_cast<SIZE_T>(INT_MAX) + 1));
  if (nLength <= INT_MAX) string = CString(p, static_cast<int>(nLength));
  ::GlobalUnlock(hGlobal);
  return string;
}
