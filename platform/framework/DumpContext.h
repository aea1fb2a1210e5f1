// Diagnostic output of objects: to a file when one is given, to the standard error
// stream otherwise.
#pragma once

#include "base/wintypes.h"

class CFile;
class CObject;

class CDumpContext {
 public:
  explicit CDumpContext(CFile* pFile = nullptr);

  int GetDepth() const { return m_nDepth; }
  void SetDepth(int nNewDepth) { m_nDepth = nNewDepth; }

  CDumpContext& operator<<(LPCTSTR lpsz);
  CDumpContext& operator<<(const void* lp);
  CDumpContext& operator<<(int n);
  CDumpContext& operator<<(UINT u);
  CDumpContext& operator<<(LONGLONG n);
  CDumpContext& operator<<(ULONGLONG n);
  CDumpContext& operator<<(double d);
  CDumpContext& operator<<(const CObject* pOb);
  CDumpContext& operator<<(const CObject& ob);

  // Lines of nWidth bytes in hexadecimal, each preceded by lpszLine.
  void HexDump(LPCTSTR lpszLine, const BYTE* pby, int nBytes, int nWidth);
  void Flush();

 private:
  void Output(LPCTSTR lpsz, size_t nLen);

  CFile* m_pFile;
  int m_nDepth = 0;
};

extern CDumpContext afxDump;
