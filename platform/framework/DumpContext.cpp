/*
 * Turns values into text and passes it all through Output, which writes to the given file or to
 * standard error. The operators return the context so that calls can be chained, and they add no
 * separators or line ends of their own. The file is borrowed: it is not closed or deleted here and
 * must stay valid while the context uses it.
 */
#include "framework/DumpContext.h"

#include <cstdio>
#include <cstring>

#include "framework/File.h"
#include "framework/Object.h"

CDumpContext afxDump;

CDumpContext::CDumpContext(CFile* pFile) : m_pFile(pFile) {}

void CDumpContext::Output(LPCTSTR lpsz, size_t nLen) {
  if (m_pFile != nullptr)
    m_pFile->Write(lpsz, static_cast<UINT>(nLen));
  else
    std::fwrite(lpsz, 1, nLen, stderr);
}

CDumpContext& CDumpContext::operator<<(LPCTSTR lpsz) {
  if (lpsz == nullptr) lpsz = "(NULL)";
  Output(lpsz, std::strlen(lpsz));
  return *this;
}

CDumpContext& CDumpContext::operator<<(const void* lp) {
  char sz[32];
  int n = std::snprintf(sz, sizeof sz, "$%p", lp);
  Output(sz, static_cast<size_t>(n));
  return *this;
}

// The cast picks the 64-bit overload; without it the operator would call itself endlessly.
CDumpContext& CDumpContext::operator<<(int n) { return *this << static_cast<LONGLONG>(n); }

CDumpContext& CDumpContext::operator<<(UINT u) { return *this << static_cast<ULONGLONG>(u); }

CDumpContext& CDumpContext::operator<<(LONGLONG n) {
  char sz[32];
  int len = std::snprintf(sz, sizeof sz, "%lld", static_cast<long long>(n));
  Output(sz, static_cast<size_t>(len));
  return *this;
}

CDumpContext& CDumpContext::operator<<(ULONGLONG n) {
  char sz[32];
  int len = std::snprintf(sz, sizeof sz, "%llu", static_cast<unsigned long long>(n));
  Output(sz, static_cast<size_t>(len));
  return *this;
}

CDumpContext& CDumpContext::operator<<(double d) {
  char sz[64];
  // This format keeps six significant digits: 1234567.0 comes out as 1.23457e+06.
  int len = std::snprintf(sz, sizeof sz, "%g", d);
  Output(sz, static_cast<size_t>(len));
  return *this;
}

CDumpContext& CDumpContext::operator<<(const CObject* pOb) {
  if (pOb == nullptr) return *this << "NULL";
  pOb->Dump(*this);
  return *this;
}

CDumpContext& CDumpContext::operator<<(const CObject& ob) { return *this << &ob; }

void CDumpContext::HexDump(LPCTSTR lpszLine, const BYTE* pby, int nBytes, int nWidth) {
  if (nWidth <= 0) nWidth = 16;
  for (int i = 0; i < nBytes; i += nWidth) {
    *this << lpszLine;
    // The last line may be short: 20 bytes at width 16 give lines of 16 and 4.
    for (int j = i; j < i + nWidth && j < nBytes; ++j) {
      // Holds a space, two digits and the terminator, which is not written out.
      char sz[4];
      std::snprintf(sz, sizeof sz, " %02X", pby[j]);
      Output(sz, 3);
    }
    Output("\n", 1);
  }
}

void CDumpContext::Flush() {
  if (m_pFile != nullptr)
    m_pFile->Flush();
  else
    std::fflush(stderr);
}
