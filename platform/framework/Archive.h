// Binary streams of values and objects on a file, buffered, all values little-endian.
//
// Records: a count is 16 bits, or 0xFFFF and 32 bits from 0xFFFF on. A string of len
// bytes has an 8-bit length below 255; 0xFF and a 16-bit length below 0xFFFE; or 0xFF,
// 0xFFFF and a 32-bit length; then the bytes. Reading also accepts 0xFF 0xFFFE, which
// marks UTF-16LE text: a second length prefix of the same form counts its 16-bit units.
// An object is its class (a new class record or the index of one already seen) and its
// data, or the index of an object already in the archive.
#pragma once

#include <string>

#include "base/StringBlock.h"
#include "base/wintypes.h"
#include "framework/Object.h"
#include "framework/String.h"

class CDocument;
class CFile;

class CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

  CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
  // Closes the archive unless told not to (bNoFlushOnDelete); errors are dropped, so
  // call Close to see them.
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (m_nMode & load) != 0; }
  BOOL IsStoring() const { return (m_nMode & load) == 0; }
  BOOL IsByteSwapping() const { return FALSE; }
  BOOL IsBufferEmpty() const { return m_lpBufCur == m_lpBufMax; }
  CFile* GetFile() const { return m_pFile; }

  // The version of the object being read, for a class with VERSIONABLE_SCHEMA; reading
  // it resets it to (UINT)-1.
  UINT GetObjectSchema();
  void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

  CDocument* m_pDocument;

  // Bytes read; fewer than asked only at the end of the file.
  UINT Read(void* lpBuf, UINT nMax);
  void Write(const void* lpBuf, UINT nMax);
  // Storing: writes out the buffer. Loading: gives back to the file what was read ahead.
  void Flush();
  void Close();
  // Leaves the archive without writing out the buffer.
  void Abort();

  // A line of text without its line end; FALSE at the end of the file.
  BOOL ReadString(CString& rString);
  void WriteString(LPCTSTR lpsz);

  CObject* ReadObject(const CRuntimeClass* pClass);
  void WriteObject(const CObject* pOb);
  CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr,
                           UINT* pSchema = nullptr, DWORD* pObTag = nullptr);
  void WriteClass(const CRuntimeClass* pClassRef);
  void SerializeClass(const CRuntimeClass* pClassRef);
  // Gives an object an index without writing it, for objects the reader knows already.
  void MapObject(const CObject* pOb);

  DWORD ReadCount();
  void WriteCount(DWORD dwCount);

  // One string record, as operator>> reads it; a wide record's UTF-16 text also comes
  // back as it stands in the file (wide is emptied for a narrow record). Answers
  // whether the record was wide.
  BOOL ReadStringRecord(CString& string, std::u16string& wide);
  // A string record of UTF-16 text: 0xFF, the wide-text mark 0xFFFE, a length prefix
  // of the usual form counting 16-bit units, then the units.
  void WriteWideStringRecord(const std::u16string& text);

  CArchive& operator<<(BYTE by);
  CArchive& operator<<(WORD w);
  CArchive& operator<<(LONG l);    // also int
  CArchive& operator<<(DWORD dw);  // also UINT
  CArchive& operator<<(float f);
  CArchive& operator<<(double d);
  CArchive& operator<<(char ch) { return *this << static_cast<BYTE>(ch); }
  CArchive& operator<<(short w) { return *this << static_cast<WORD>(w); }

  CArchive& operator>>(BYTE& by);
  CArchive& operator>>(WORD& w);
  CArchive& operator>>(LONG& l);
  CArchive& operator>>(DWORD& dw);
  CArchive& operator>>(float& f);
  CArchive& operator>>(double& d);
  CArchive& operator>>(char& ch) { return *this >> reinterpret_cast<BYTE&>(ch); }
  CArchive& operator>>(short& w) { return *this >> reinterpret_cast<WORD&>(w); }

  CArchive& operator<<(const CObject* pOb) {
    WriteObject(pOb);
    return *this;
  }
  CArchive& operator>>(CObject*& pOb) {
    pOb = ReadObject(nullptr);
    return *this;
  }

  friend CArchive& operator<<(CArchive& ar, const CString& string);
  friend CArchive& operator>>(CArchive& ar, CString& string);

 private:
  struct ObjectMaps;

  void CheckLoading();
  void CheckStoring();
  [[noreturn]] void ThrowArchive(int cause);
  UINT ReadFromFile(void* lpBuf, UINT nMax);
  void FillBuffer(UINT nBytesNeeded);
  void ReadExact(void* lpBuf, UINT nCount);
  // Whether nBytes more are in the archive (the file's length, when it has one).
  void CheckAvailable(unsigned long long nBytes);
  void ProbeFile();
  // A text's bytes come from the archive's pool of strings, other bytes not.
  void ReadBytesInto(CString& string, unsigned long long nBytes, BOOL bText);
  DWORD ReadStringLength(BOOL bAllowWideMark, BOOL* pbWide);
  void WriteStringLength(DWORD nLength);
  ObjectMaps& Maps();

  UINT m_nMode;
  CFile* m_pFile;
  UINT m_nObjectSchema = static_cast<UINT>(-1);
  BYTE* m_lpBufStart;
  BYTE* m_lpBufCur;
  BYTE* m_lpBufMax;
  UINT m_nBufSize;
  BOOL m_bUserBuf;
  // Loading: what is left of the file after the buffer; -1 while unknown, -2 when the
  // file cannot tell (a pipe).
  long long m_nFileLeft = -1;
  ObjectMaps* m_pMaps = nullptr;
  // The texts read come from one pool, so that many of them cost little each.
  base::StringPool* m_pStrings = nullptr;
};

CArchive& operator<<(CArchive& ar, const CString& string);
CArchive& operator>>(CArchive& ar, CString& string);
CArchive& operator<<(CArchive& ar, const SIZE& size);
CArchive& operator<<(CArchive& ar, const POINT& point);
CArchive& operator<<(CArchive& ar, const RECT& rect);
CArchive& operator>>(CArchive& ar, SIZE& size);
CArchive& operator>>(CArchive& ar, POINT& point);
CArchive& operator>>(CArchive& ar, RECT& rect);
