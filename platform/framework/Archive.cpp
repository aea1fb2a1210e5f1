/*
 * Moves values, strings and object graphs between memory and a CFile through one buffer; the mode
 * given at construction fixes the direction. Value operators end in Write or ReadExact, which
 * touch the file when the buffer is full or runs dry. Object calls add a numbering of classes and
 * objects, so a repeated pointer becomes an index. Writer and reader build that numbering
 * separately, so both must make the same calls in the same order. Close or Abort detaches the
 * file, after which reads and writes throw.
 */
#include "framework/Archive.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "base/winbase.h"
#include "framework/ArchiveException.h"
#include "framework/File.h"
#include "framework/MemoryException.h"
#include "framework/NotSupportedException.h"

namespace {

const WORD wNullTag = 0;
// Has the class bit and all lower bits set, so a class index of 0x7FFF cannot use the short form:
// 0x8000 | 0x7FFF would read as a new class.
const WORD wNewClassTag = 0xFFFF;
const WORD wClassTag = 0x8000;
const DWORD dwBigClassTag = 0x80000000;
// Announces a 32-bit tag after it. Indices from 0x7FFF on therefore take the long form, for
// objects as well as classes.
const WORD wBigObjectTag = 0x7FFF;
const DWORD nMaxMapCount = 0x3FFFFFFE;

const UINT nBufSizeMin = 128;

// The index maps allocate as they grow; running out is the framework's memory exception.
template <class Op>
void Remember(Op op) {
  try {
    op();
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}

}  // namespace

// Indices of the classes and objects seen so far: they share one numbering from 1.
struct CArchive::ObjectMaps {
  struct Loaded {
    void* p;
    bool bClass;
    UINT nSchema;
  };
  // Keyed by address, so an object must stay alive while the archive is in use; another one at a
  // reused address would be written as a reference to the first.
  std::unordered_map<const void*, DWORD> stored;
  // Entry 0 is a placeholder, because tag 0 means a null pointer. The first class or object read
  // lands at index 1, matching size() + 1 on the storing side.
  std::vector<Loaded> loaded{{nullptr, false, 0}};
};

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pDocument(nullptr), m_nMode(nMode), m_pFile(pFile) {
  // A buffer of the caller's is used at its size; one of the archive's own is at least
  // the minimum.
  m_bUserBuf = lpBuf != nullptr && nBufSize > 0;
  // The minimum is compared as an int, so a negative size counts as too small instead of turning
  // into a huge unsigned one.
  if (m_bUserBuf)
    m_nBufSize = static_cast<UINT>(nBufSize);
  else
    m_nBufSize =
        nBufSize < static_cast<int>(nBufSizeMin) ? nBufSizeMin : static_cast<UINT>(nBufSize);
  m_lpBufStart = static_cast<BYTE*>(m_bUserBuf ? lpBuf : std::malloc(m_nBufSize));
  if (m_lpBufStart == nullptr) AfxThrowMemoryException();
  m_lpBufCur = m_lpBufStart;
  // When loading, m_lpBufMax ends the bytes read so far, so the buffer starts empty. When storing,
  // it marks the end of the memory, and the pending bytes lie before m_lpBufCur.
  m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
}

CArchive::~CArchive() {
  if (m_pFile != nullptr && !(m_nMode & bNoFlushOnDelete)) {
    // An exception must not leave a destructor, so a failed flush ends here.
    try {
      Close();
    } catch (CException* e) {
      e->Delete();
    }
  }
  if (!m_bUserBuf) std::free(m_lpBufStart);
  // Frees the index alone. Objects handed out by ReadObject belong to the caller.
  delete m_pMaps;
  delete m_pStrings;
}

UINT CArchive::GetObjectSchema() {
  UINT nResult = m_nObjectSchema;
  m_nObjectSchema = static_cast<UINT>(-1);
  return nResult;
}

void CArchive::ThrowArchive(int cause) {
  AfxThrowArchiveException(
      cause, m_pFile != nullptr ? static_cast<LPCTSTR>(m_pFile->GetFilePath()) : nullptr);
}

void CArchive::CheckLoading() {
  if (m_pFile == nullptr) ThrowArchive(CArchiveException::generic);
  if (!IsLoading()) ThrowArchive(CArchiveException::writeOnly);
}

void CArchive::CheckStoring() {
  if (m_pFile == nullptr) ThrowArchive(CArchiveException::generic);
  if (!IsStoring()) ThrowArchive(CArchiveException::readOnly);
}

CArchive::ObjectMaps& CArchive::Maps() {
  // Made on first use, so an archive of plain values needs no maps.
  if (m_pMaps == nullptr) Remember([this] { m_pMaps = new ObjectMaps; });
  return *m_pMaps;
}

// ---- Buffer ----

UINT CArchive::ReadFromFile(void* lpBuf, UINT nMax) {
  UINT n = m_pFile->Read(lpBuf, nMax);
  // Keeps the count in step once it is known. A file that grew after it was measured can deliver
  // more than was left, hence the floor at 0.
  if (m_nFileLeft >= 0) m_nFileLeft = n < m_nFileLeft ? m_nFileLeft - n : 0;
  return n;
}

void CArchive::ProbeFile() {
  // Measures once. The file position is already past the buffered bytes, so the result excludes
  // them; a failure is remembered as -2 and not tried again.
  if (m_nFileLeft != -1) return;
  try {
    DWORD dwPosition = m_pFile->GetPosition();
    DWORD dwLength = m_pFile->GetLength();
    m_nFileLeft = dwLength > dwPosition ? dwLength - dwPosition : 0;
  } catch (CException* e) {
    e->Delete();
    m_nFileLeft = -2;
  }
}

void CArchive::CheckAvailable(unsigned long long nBytes) {
  ProbeFile();
  if (m_nFileLeft < 0) return;
  // Unread buffer bytes count too: with 10 unread and 90 left in the file, 100 passes and 101
  // throws. When the length is unknown nothing is checked, and the reads themselves must find the
  // end.
  unsigned long long nLeft = static_cast<unsigned long long>(m_lpBufMax - m_lpBufCur) +
                             static_cast<unsigned long long>(m_nFileLeft);
  if (nBytes > nLeft) ThrowArchive(CArchiveException::endOfFile);
}

// Needs nBytesNeeded <= m_nBufSize, which ReadExact ensures. Unread bytes move to the front, then
// the free space is filled as far as the file delivers, so following values often need no file
// access.
void CArchive::FillBuffer(UINT nBytesNeeded) {
  UINT nUnread = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
  if (nUnread >= nBytesNeeded) return;
  std::memmove(m_lpBufStart, m_lpBufCur, nUnread);
  m_lpBufCur = m_lpBufStart;
  m_lpBufMax = m_lpBufStart + nUnread;
  while (static_cast<UINT>(m_lpBufMax - m_lpBufStart) < nBytesNeeded) {
    UINT n = ReadFromFile(m_lpBufMax, m_nBufSize - static_cast<UINT>(m_lpBufMax - m_lpBufStart));
    if (n == 0) ThrowArchive(CArchiveException::endOfFile);
    m_lpBufMax += n;
  }
}

// All or nothing for the caller: a value comes from the buffer, from a refilled buffer, or, if
// larger than the buffer, through Read. A short result throws endOfFile.
void CArchive::ReadExact(void* lpBuf, UINT nCount) {
  CheckLoading();
  if (nCount <= static_cast<UINT>(m_lpBufMax - m_lpBufCur)) {
    std::memcpy(lpBuf, m_lpBufCur, nCount);
    m_lpBufCur += nCount;
  } else if (nCount <= m_nBufSize) {
    FillBuffer(nCount);
    std::memcpy(lpBuf, m_lpBufCur, nCount);
    m_lpBufCur += nCount;
  } else if (Read(lpBuf, nCount) != nCount) {
    ThrowArchive(CArchiveException::endOfFile);
  }
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
  CheckLoading();
  BYTE* pDest = static_cast<BYTE*>(lpBuf);
  UINT nRead = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
  if (nRead > nMax) nRead = nMax;
  if (nRead > 0) std::memcpy(pDest, m_lpBufCur, nRead);
  m_lpBufCur += nRead;
  while (nRead < nMax) {
    UINT nLeft = nMax - nRead;
    // With a 4096-byte buffer holding 100 bytes, a request for 5000 copies those 100 and reads the
    // other 4900 directly. The buffer is empty at this point, so the order of bytes is kept.
    if (nLeft >= m_nBufSize) {
      // Large reads go straight to the caller's memory.
      UINT n = ReadFromFile(pDest + nRead, nLeft);
      if (n == 0) break;
      nRead += n;
      continue;
    }
    // Emptied before the read, so an exception from the file leaves no stale bytes to be consumed.
    m_lpBufCur = m_lpBufMax = m_lpBufStart;
    UINT n = ReadFromFile(m_lpBufStart, m_nBufSize);
    if (n == 0) break;
    m_lpBufMax = m_lpBufStart + n;
    UINT nTake = n < nLeft ? n : nLeft;
    std::memcpy(pDest + nRead, m_lpBufCur, nTake);
    m_lpBufCur += nTake;
    nRead += nTake;
  }
  return nRead;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
  CheckStoring();
  const BYTE* pSrc = static_cast<const BYTE*>(lpBuf);
  UINT nRoom = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
  if (nMax <= nRoom) {
    std::memcpy(m_lpBufCur, pSrc, nMax);
    m_lpBufCur += nMax;
    return;
  }
  // Tops up the buffer so that a whole block goes out. With 4096 bytes of which 4000 are used,
  // writing 5000 adds 96, writes the block, and sends the remaining 4904 straight to the file.
  std::memcpy(m_lpBufCur, pSrc, nRoom);
  pSrc += nRoom;
  nMax -= nRoom;
  // Reset before the file write: if that throws, the Close in the destructor does not write the
  // same block again.
  m_lpBufCur = m_lpBufStart;
  m_pFile->Write(m_lpBufStart, m_nBufSize);
  if (nMax >= m_nBufSize) {
    m_pFile->Write(pSrc, nMax);
    return;
  }
  std::memcpy(m_lpBufCur, pSrc, nMax);
  m_lpBufCur += nMax;
}

void CArchive::Flush() {
  if (m_pFile == nullptr) return;
  if (IsStoring()) {
    UINT nPending = static_cast<UINT>(m_lpBufCur - m_lpBufStart);
    // Cleared before writing for the same reason as in Write.
    m_lpBufCur = m_lpBufStart;
    if (nPending > 0) m_pFile->Write(m_lpBufStart, nPending);
    return;
  }
  // The file stands after the whole buffer, not after what was consumed. If 4096 bytes were
  // buffered and 96 used, the seek goes back by 4000.
  LONG nUnread = static_cast<LONG>(m_lpBufMax - m_lpBufCur);
  m_lpBufCur = m_lpBufMax = m_lpBufStart;
  if (nUnread == 0) return;
  // The count must be known before the unread bytes are added back to it, and a file that cannot
  // tell its position is not asked to seek.
  ProbeFile();
  if (m_nFileLeft < 0) return;
  m_pFile->Seek(-nUnread, CFile::current);
  m_nFileLeft += nUnread;
}

void CArchive::Close() {
  // If this throws, the file stays attached and the destructor calls Close again, by then with an
  // empty buffer. A second Close after success does nothing.
  Flush();
  m_pFile = nullptr;
}

void CArchive::Abort() {
  m_lpBufCur = m_lpBufStart;
  m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
  m_pFile = nullptr;
}

// ---- Values ----

CArchive& CArchive::operator<<(BYTE by) {
  // Values are copied as they lie in memory, without conversion, so the type chosen by overload
  // decides the size in the file.
  Write(&by, sizeof by);
  return *this;
}

CArchive& CArchive::operator<<(WORD w) {
  Write(&w, sizeof w);
  return *this;
}

CArchive& CArchive::operator<<(LONG l) {
  Write(&l, sizeof l);
  return *this;
}

CArchive& CArchive::operator<<(DWORD dw) {
  Write(&dw, sizeof dw);
  return *this;
}

CArchive& CArchive::operator<<(float f) {
  Write(&f, sizeof f);
  return *this;
}

CArchive& CArchive::operator<<(double d) {
  Write(&d, sizeof d);
  return *this;
}

CArchive& CArchive::operator>>(BYTE& by) {
  ReadExact(&by, sizeof by);
  return *this;
}

CArchive& CArchive::operator>>(WORD& w) {
  ReadExact(&w, sizeof w);
  return *this;
}

CArchive& CArchive::operator>>(LONG& l) {
  ReadExact(&l, sizeof l);
  return *this;
}

CArchive& CArchive::operator>>(DWORD& dw) {
  ReadExact(&dw, sizeof dw);
  return *this;
}

CArchive& CArchive::operator>>(float& f) {
  ReadExact(&f, sizeof f);
  return *this;
}

CArchive& CArchive::operator>>(double& d) {
  ReadExact(&d, sizeof d);
  return *this;
}

CArchive& operator<<(CArchive& ar, const SIZE& size) { return ar << size.cx << size.cy; }

CArchive& operator<<(CArchive& ar, const POINT& point) { return ar << point.x << point.y; }

// The field order is the file format; the matching reader must take the fields in the same order.
CArchive& operator<<(CArchive& ar, const RECT& rect) {
  return ar << rect.left << rect.top << rect.right << rect.bottom;
}

CArchive& operator>>(CArchive& ar, SIZE& size) { return ar >> size.cx >> size.cy; }

CArchive& operator>>(CArchive& ar, POINT& point) { return ar >> point.x >> point.y; }

CArchive& operator>>(CArchive& ar, RECT& rect) {
  return ar >> rect.left >> rect.top >> rect.right >> rect.bottom;
}

// ---- Counts and strings ----

DWORD CArchive::ReadCount() {
  WORD wCount;
  *this >> wCount;
  if (wCount != 0xFFFF) return wCount;
  DWORD dwCount;
  *this >> dwCount;
  return dwCount;
}

// 0xFFFE takes two bytes. 0xFFFF takes six, since as a 16-bit value it is the mark ReadCount looks
// for.
void CArchive::WriteCount(DWORD dwCount) {
  if (dwCount < 0xFFFF) {
    *this << static_cast<WORD>(dwCount);
  } else {
    *this << static_cast<WORD>(0xFFFF) << dwCount;
  }
}

// 254 takes one byte, 300 takes three (0xFF, then 0x012C). 0xFFFE already takes the seven-byte
// form, because as a 16-bit length it would be read as the wide-text mark.
void CArchive::WriteStringLength(DWORD nLength) {
  if (nLength < 255) {
    *this << static_cast<BYTE>(nLength);
  } else if (nLength < 0xFFFE) {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(nLength);
  } else {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << nLength;
  }
}

DWORD CArchive::ReadStringLength(BOOL bAllowWideMark, BOOL* pbWide) {
  BYTE bLength;
  *this >> bLength;
  if (bLength < 0xFF) return bLength;
  WORD wLength;
  *this >> wLength;
  if (wLength == 0xFFFE && bAllowWideMark) {
    *pbWide = TRUE;
    // The mark is accepted once: in the second prefix 0xFFFE is a plain length, so the recursion
    // is one level deep. *pbWide is left alone for narrow text, so the caller must set it to FALSE
    // first.
    return ReadStringLength(FALSE, pbWide);
  }
  if (wLength != 0xFFFF) return wLength;
  DWORD dwLength;
  *this >> dwLength;
  return dwLength;
}

void CArchive::ReadBytesInto(CString& string, unsigned long long nBytes, BOOL bText) {
  // Checked before any allocation, so a damaged length fails here instead of reserving memory for
  // it. It also settles m_nFileLeft, which is no longer -1 below.
  CheckAvailable(nBytes);
  if (m_nFileLeft >= 0) {
    if (nBytes > INT_MAX - 64) AfxThrowMemoryException();
    UINT nCount = static_cast<UINT>(nBytes);
    if (!bText || nCount == 0) {
      ReadExact(string.GetBufferSetLength(static_cast<int>(nCount)), nCount);
      return;
    }
    if (m_pStrings == nullptr) Remember([this] { m_pStrings = new base::StringPool; });
    base::StringBlock* pBlock = m_pStrings->Alloc(static_cast<int>(nCount));
    if (pBlock == nullptr) AfxThrowMemoryException();
    // The target string is replaced after the read has succeeded; if ReadExact throws, it keeps
    // its old value.
    CString text = CString::AdoptBlock(pBlock);
    ReadExact(pBlock->Text(), nCount);
    pBlock->nDataLength = static_cast<int>(nCount);
    pBlock->Text()[nCount] = '\0';
    string = std::move(text);
    return;
  }
  // A file that cannot tell its length: grow the string as the bytes arrive, so a
  // length the data does not back fails at the end of the data.
  string.Empty();
  for (unsigned long long nDone = 0; nDone < nBytes;) {
    // Past the first chunk, each step asks for as much as has already arrived: 300000 bytes come
    // as 65536, 65536, 131072 and 37856.
    unsigned long long nChunk = nDone < 65536 ? 65536 : nDone;
    if (nChunk > nBytes - nDone) nChunk = nBytes - nDone;
    if (nDone + nChunk > INT_MAX - 64) AfxThrowMemoryException();
    LPTSTR p = string.GetBufferSetLength(static_cast<int>(nDone + nChunk));
    if (Read(p + nDone, static_cast<UINT>(nChunk)) != nChunk)
      ThrowArchive(CArchiveException::endOfFile);
    nDone += nChunk;
  }
}

CArchive& operator<<(CArchive& ar, const CString& string) {
  ar.WriteStringLength(static_cast<DWORD>(string.GetLength()));
  ar.Write(static_cast<LPCTSTR>(string), static_cast<UINT>(string.GetLength()));
  return ar;
}

CArchive& operator>>(CArchive& ar, CString& string) {
  std::u16string wide;
  ar.ReadStringRecord(string, wide);
  return ar;
}

BOOL CArchive::ReadStringRecord(CString& string, std::u16string& wide) {
  BOOL bWide = FALSE;
  DWORD nLength = ReadStringLength(TRUE, &bWide);
  CString bytes;
  // Multiplied in 64 bits: 0x80000000 units are 0x100000000 bytes, which would wrap to 0 in 32
  // bits.
  ReadBytesInto(bytes, bWide ? 2ULL * nLength : nLength, !bWide);
  if (!bWide) {
    wide.clear();
    string = std::move(bytes);
    return FALSE;
  }
  // Sized after the bytes have arrived, so the length is backed by data. The limit in
  // ReadBytesInto also makes it fit the int used below.
  Remember([&] { wide.resize(nLength); });
  if (nLength > 0) std::memcpy(wide.data(), static_cast<LPCTSTR>(bytes), 2ULL * nLength);
  LPCWSTR pUnits = reinterpret_cast<LPCWSTR>(wide.data());
  int nSrc = static_cast<int>(nLength);
  // The first call measures, the second converts. The length is explicit, so embedded nulls
  // survive and no terminator is counted; empty text gives 0 and leaves the result empty.
  int nAnsi = WideCharToMultiByte(CP_ACP, 0, pUnits, nSrc, nullptr, 0, nullptr, nullptr);
  CString converted;
  if (nAnsi > 0) {
    int nDone = WideCharToMultiByte(CP_ACP, 0, pUnits, nSrc, converted.GetBuffer(nAnsi), nAnsi, nullptr, nullptr);
    converted.ReleaseBuffer(nDone > 0 ? nDone : 0);
  }
  string = std::move(converted);
  return TRUE;
}

void CArchive::WriteWideStringRecord(const std::u16string& text) {
  *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFE);
  WriteStringLength(static_cast<DWORD>(text.size()));
  // The units are little-endian in memory already, as in the file.
  const char* p = reinterpret_cast<const char*>(text.data());
  // Write takes a 32-bit count while the byte size may be larger, so the text goes out in pieces
  // of at most 0x40000000 bytes.
  for (size_t nLeft = 2 * text.size(); nLeft > 0;) {
    UINT nChunk = nLeft > 0x40000000 ? 0x40000000u : static_cast<UINT>(nLeft);
    Write(p, nChunk);
    p += nChunk;
    nLeft -= nChunk;
  }
}

// ---- Text lines ----

BOOL CArchive::ReadString(CString& rString) {
  CheckLoading();
  CString strLine;
  BOOL bAny = FALSE;
  for (;;) {
    if (m_lpBufCur == m_lpBufMax) {
      m_lpBufCur = m_lpBufMax = m_lpBufStart;
      UINT n = ReadFromFile(m_lpBufStart, m_nBufSize);
      if (n == 0) break;
      m_lpBufMax = m_lpBufStart + n;
    }
    BYTE* pNewLine = static_cast<BYTE*>(
        std::memchr(m_lpBufCur, '\n', static_cast<size_t>(m_lpBufMax - m_lpBufCur)));
    BYTE* pEnd = pNewLine != nullptr ? pNewLine : m_lpBufMax;
    strLine += CString(reinterpret_cast<LPCSTR>(m_lpBufCur), static_cast<int>(pEnd - m_lpBufCur));
    // Set even when nothing precedes the newline, which tells a blank line from the end of the
    // file. A last line without a newline is still returned with TRUE.
    bAny = TRUE;
    m_lpBufCur = pNewLine != nullptr ? pNewLine + 1 : m_lpBufMax;
    if (pNewLine != nullptr) break;
  }
  if (!bAny) {
    rString.Empty();
    return FALSE;
  }
  int nLen = strLine.GetLength();
  // Removed once the line is complete, since the '\r' and the '\n' may arrive in different buffer
  // fills.
  if (nLen > 0 && strLine[nLen - 1] == '\r') strLine.Delete(nLen - 1);
  rString = std::move(strLine);
  return TRUE;
}

void CArchive::WriteString(LPCTSTR lpsz) {
  // Writes neither a terminator nor a line end; text meant for ReadString needs its own '\n'.
  if (lpsz != nullptr) Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

// ---- Objects ----

void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
  CheckStoring();
  // Schema 0xFFFF marks a class that cannot be archived; ReadClass refuses it too.
  if (pClassRef == nullptr || pClassRef->m_wSchema == 0xFFFF) AfxThrowNotSupportedException();
  ObjectMaps& maps = Maps();
  auto it = maps.stored.find(pClassRef);
  if (it != maps.stored.end()) {
    // Index 5 is written as 0x8005; index 0x7FFF as 0x7FFF followed by 0x80007FFF.
    DWORD nClassIndex = it->second;
    if (nClassIndex < wBigObjectTag)
      *this << static_cast<WORD>(wClassTag | nClassIndex);
    else
      *this << wBigObjectTag << (dwBigClassTag | nClassIndex);
    return;
  }
  *this << wNewClassTag;
  pClassRef->Store(*this);
  if (maps.stored.size() >= nMaxMapCount) ThrowArchive(CArchiveException::badIndex);
  Remember([&] { maps.stored.emplace(pClassRef, static_cast<DWORD>(maps.stored.size() + 1)); });
}

void CArchive::WriteObject(const CObject* pOb) {
  CheckStoring();
  if (pOb == nullptr) {
    *this << wNullTag;
    return;
  }
  ObjectMaps& maps = Maps();
  auto it = maps.stored.find(pOb);
  if (it != maps.stored.end()) {
    DWORD nObIndex = it->second;
    if (nObIndex < wBigObjectTag)
      *this << static_cast<WORD>(nObIndex);
    else
      *this << wBigObjectTag << nObIndex;
    return;
  }
  // The class takes its index before the object. In a new archive the first object gives class 1
  // and object 2, a second of that class is tag 0x8001 and object 3, and the first again is just
  // 0x0002.
  WriteClass(pOb->GetRuntimeClass());
  if (maps.stored.size() >= nMaxMapCount) ThrowArchive(CArchiveException::badIndex);
  // Indexed before its data, so that pointers back to it inside are written as indices.
  Remember([&] { maps.stored.emplace(pOb, static_cast<DWORD>(maps.stored.size() + 1)); });
  const_cast<CObject*>(pOb)->Serialize(*this);
}

// Returns null when the tag names an object or a null pointer, leaving the tag in *pObTag for
// ReadObject to resolve. Otherwise it returns the class, whose object data may follow.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema,
                                   DWORD* pObTag) {
  CheckLoading();
  if (pClassRefRequested != nullptr && pClassRefRequested->m_wSchema == 0xFFFF)
    AfxThrowNotSupportedException();
  WORD wTag;
  *this >> wTag;
  DWORD obTag;
  if (wTag == wBigObjectTag)
    *this >> obTag;
  else
    obTag = (static_cast<DWORD>(wTag & wClassTag) << 16) | (wTag & ~wClassTag);
  if (!(obTag & dwBigClassTag)) {
    if (pObTag != nullptr) *pObTag = obTag;
    return nullptr;
  }

  ObjectMaps& maps = Maps();
  CRuntimeClass* pClassRef;
  UINT nSchema;
  if (wTag == wNewClassTag) {
    pClassRef = CRuntimeClass::Load(*this, &nSchema);
    if (pClassRef == nullptr) ThrowArchive(CArchiveException::badClass);
    // A versionable class accepts any stored schema and gets it through GetObjectSchema; others
    // must match exactly.
    if (!(pClassRef->m_wSchema & VERSIONABLE_SCHEMA) && pClassRef->m_wSchema != nSchema)
      ThrowArchive(CArchiveException::badSchema);
    // The placeholder makes this vector one longer than the writer's map, so > here is the same
    // limit as >= there.
    if (maps.loaded.size() > nMaxMapCount) ThrowArchive(CArchiveException::badIndex);
    Remember([&] { maps.loaded.push_back({pClassRef, true, nSchema}); });
  } else {
    DWORD nClassIndex = obTag & ~dwBigClassTag;
    // The bClass test keeps an object's pointer from being used as a class.
    if (nClassIndex == 0 || nClassIndex >= maps.loaded.size() || !maps.loaded[nClassIndex].bClass)
      ThrowArchive(CArchiveException::badIndex);
    pClassRef = static_cast<CRuntimeClass*>(maps.loaded[nClassIndex].p);
    nSchema = maps.loaded[nClassIndex].nSchema;
  }
  if (pClassRefRequested != nullptr && !pClassRef->IsDerivedFrom(pClassRefRequested))
    ThrowArchive(CArchiveException::badClass);
  if (pSchema != nullptr) *pSchema = nSchema;
  if (pObTag != nullptr) *pObTag = obTag;
  return pClassRef;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
  UINT nSchema = 0;
  DWORD obTag = 0;
  CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
  ObjectMaps& maps = Maps();
  if (pClassRef == nullptr) {
    if (obTag == wNullTag) return nullptr;
    if (obTag >= maps.loaded.size() || maps.loaded[obTag].bClass)
      ThrowArchive(CArchiveException::badIndex);
    CObject* pOb = static_cast<CObject*>(maps.loaded[obTag].p);
    // A repeated reference yields the same pointer, so the caller must not delete it twice. The
    // entry is null if reading that object failed earlier.
    if (pClassRefRequested != nullptr && (pOb == nullptr || !pOb->IsKindOf(pClassRefRequested)))
      ThrowArchive(CArchiveException::badClass);
    return pOb;
  }
  CObject* pOb = pClassRef->CreateObject();
  if (pOb == nullptr) AfxThrowMemoryException();
  // Kept as an index, since nested reads can grow the vector and move its entries.
  size_t nIndex = maps.loaded.size();
  try {
    // Entered before Serialize, as in WriteObject, so references back to this object resolve and
    // the numbering agrees. Remember is not used because the object must be deleted on failure.
    maps.loaded.push_back({pOb, false, nSchema});
  } catch (const std::bad_alloc&) {
    delete pOb;
    AfxThrowMemoryException();
  }
  // Nested objects set their own schema, so the outer value is put back afterwards.
  UINT nSchemaSave = m_nObjectSchema;
  m_nObjectSchema = nSchema;
  try {
    pOb->Serialize(*this);
  } catch (...) {
    // Cleared, not removed: later entries keep their indices, and no reference can reach the
    // deleted object.
    maps.loaded[nIndex].p = nullptr;
    delete pOb;
    throw;
  }
  m_nObjectSchema = nSchemaSave;
  return pOb;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef) {
  if (IsStoring())
    WriteClass(pClassRef);
  else
    ReadClass(pClassRef);
}

// Uses up one index on either side, so writer and reader must call it at the same point in the
// sequence, or later references resolve to the wrong entries.
void CArchive::MapObject(const CObject* pOb) {
  ObjectMaps& maps = Maps();
  if (IsStoring()) {
    if (maps.stored.size() >= nMaxMapCount) ThrowArchive(CArchiveException::badIndex);
    Remember([&] { maps.stored.emplace(pOb, static_cast<DWORD>(maps.stored.size() + 1)); });
  } else {
    Remember([&] { maps.loaded.push_back({const_cast<CObject*>(pOb), false, 0}); });
  }
}
