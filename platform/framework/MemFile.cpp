/*
 * Keeps a file's bytes in one block of memory and tracks a position, a file length and a block
 * size over it. Reads stop at the length; Write and SetLength call GrowFile before touching bytes
 * beyond the block. m_bAutoDelete decides whether the object frees the block or leaves it to
 * whoever attached it. Memory is obtained, copied and freed through virtual methods, so a derived
 * class can replace them.
 */
#include "framework/MemFile.h"

#include <cstdlib>
#include <cstring>

#include "framework/FileException.h"
#include "framework/MemoryException.h"

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes),
      m_nPosition(0),
      m_nBufferSize(0),
      m_nFileSize(0),
      m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : CMemFile(nGrowBytes) {
  // The delegated constructor has already set m_lpBuffer to null, which Attach tests before it
  // frees an old block.
  Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() {
  // A virtual call made here reaches CMemFile::Free and not an override, so a class with its own
  // allocator must release the block in its own destructor.
  if (m_lpBuffer != nullptr && m_bAutoDelete) Free(m_lpBuffer);
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
  if (m_lpBuffer != nullptr && m_bAutoDelete) Free(m_lpBuffer);
  m_nGrowBytes = nGrowBytes;
  m_nPosition = 0;
  m_nBufferSize = nBufferSize;
  // A 100-byte buffer with growth 0 is a 100-byte file; with growth 16 it is an empty file with
  // room for 100 bytes.
  m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
  m_lpBuffer = lpBuffer;
  m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach() {
  BYTE* lpBuffer = m_lpBuffer;
  m_lpBuffer = nullptr;
  m_nFileSize = m_nBufferSize = m_nPosition = 0;
  // Any block allocated by later writes is the object's own again.
  m_bAutoDelete = TRUE;
  return lpBuffer;
}

BYTE* CMemFile::Alloc(DWORD nBytes) { return static_cast<BYTE*>(std::malloc(nBytes)); }

BYTE* CMemFile::Realloc(BYTE* lpMem, DWORD nBytes) {
  return static_cast<BYTE*>(std::realloc(lpMem, nBytes));
}

BYTE* CMemFile::Memcpy(BYTE* lpMemTarget, const BYTE* lpMemSource, UINT nBytes) {
  return static_cast<BYTE*>(std::memcpy(lpMemTarget, lpMemSource, nBytes));
}

void CMemFile::Free(BYTE* lpMem) { std::free(lpMem); }

void CMemFile::GrowFile(DWORD dwNewLen) {
  if (dwNewLen <= m_nBufferSize) return;
  // Growth 0 marks a fixed buffer, and also a closed file.
  if (m_nGrowBytes == 0) AfxThrowMemoryException();
  // Whole steps of nGrowBytes, and at least half again the current size, so that many
  // small writes stay linear.
  unsigned long long nNewBufferSize = m_nBufferSize + m_nBufferSize / 2ULL;
  if (nNewBufferSize < dwNewLen) nNewBufferSize = dwNewLen;
  // Rounds up to whole steps: with steps of 1024, growing from 1024 to hold 1025 bytes gives 1536,
  // then 2048.
  nNewBufferSize = (nNewBufferSize + m_nGrowBytes - 1) / m_nGrowBytes * m_nGrowBytes;
  // When the rounded size no longer fits 32 bits, the exact length is requested instead.
  if (nNewBufferSize > 0xFFFFFFFFULL) nNewBufferSize = dwNewLen;
  BYTE* lpNew = m_lpBuffer == nullptr ? Alloc(static_cast<DWORD>(nNewBufferSize))
                                      : Realloc(m_lpBuffer, static_cast<DWORD>(nNewBufferSize));
  // The members change only after this test, so a failed allocation leaves the old block and
  // contents usable.
  if (lpNew == nullptr) AfxThrowMemoryException();
  m_lpBuffer = lpNew;
  m_nBufferSize = static_cast<DWORD>(nNewBufferSize);
}

DWORD CMemFile::GetPosition() const { return m_nPosition; }

LONG CMemFile::Seek(LONG lOff, UINT nFrom) {
  // The sum is taken in 64 bits so that it cannot wrap before the range check. An origin other
  // than current or end counts from the start.
  long long lNewPos = lOff;
  if (nFrom == current)
    lNewPos += m_nPosition;
  else if (nFrom == end)
    lNewPos += m_nFileSize;
  if (lNewPos < 0 || lNewPos > 0x7FFFFFFF)
    AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
  // A position past the end is allowed and leaves the length alone; Read then returns 0.
  m_nPosition = static_cast<DWORD>(lNewPos);
  return static_cast<LONG>(lNewPos);
}

void CMemFile::SetLength(DWORD dwNewLen) {
  if (dwNewLen > m_nBufferSize) GrowFile(dwNewLen);
  // Bytes left over from an earlier, longer file must not reappear when the length grows again.
  if (dwNewLen > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, dwNewLen - m_nFileSize);
  if (dwNewLen < m_nPosition) m_nPosition = dwNewLen;
  m_nFileSize = dwNewLen;
}

DWORD CMemFile::GetLength() const { return m_nFileSize; }

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
  // This test also keeps the unsigned subtraction below from wrapping when the position is past
  // the end.
  if (m_nPosition >= m_nFileSize || nCount == 0) return 0;
  UINT nRead = m_nFileSize - m_nPosition < nCount ? m_nFileSize - m_nPosition : nCount;
  Memcpy(static_cast<BYTE*>(lpBuf), m_lpBuffer + m_nPosition, nRead);
  m_nPosition += nRead;
  return nRead;
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  unsigned long long nEnd = static_cast<unsigned long long>(m_nPosition) + nCount;
  if (nEnd > 0xFFFFFFFFULL) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
  if (nEnd > m_nBufferSize) GrowFile(static_cast<DWORD>(nEnd));
  // Writing past the end leaves zeros in the gap.
  if (m_nPosition > m_nFileSize)
    std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
  Memcpy(m_lpBuffer + m_nPosition, static_cast<const BYTE*>(lpBuf), nCount);
  m_nPosition = static_cast<DWORD>(nEnd);
  if (m_nPosition > m_nFileSize) m_nFileSize = m_nPosition;
}

void CMemFile::Flush() {}

void CMemFile::Close() {
  m_nGrowBytes = 0;
  m_nPosition = 0;
  m_nBufferSize = 0;
  m_nFileSize = 0;
  if (m_lpBuffer != nullptr && m_bAutoDelete) Free(m_lpBuffer);
  m_lpBuffer = nullptr;
}

void CMemFile::Abort() { Close(); }
