/*
 * Registers class records, finds them by name, creates objects from them and exchanges them with
 * archives. The AFX_CLASSINIT objects made by the IMPLEMENT macros do the registering, and name
 * lookups go through AfxFindRuntimeClass.
 */
#include "framework/RuntimeClass.h"

#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/Exception.h"
#include "framework/ModuleChain.h"
#include "framework/Object.h"
#include "framework/String.h"

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) : m_pClass(pNewClass) {
  AfxClassInit(pNewClass, this);
}

AFX_CLASSINIT::~AFX_CLASSINIT() { AfxClassTerm(m_pClass); }

CObject* CRuntimeClass::CreateObject() {
  // Classes declared without a creating function answer null, as does a constructor that throws a
  // CException; other exceptions pass through.
  if (m_pfnCreateObject == nullptr) return nullptr;
  try {
    return m_pfnCreateObject();
  } catch (CException* e) {
    e->Delete();
    return nullptr;
  }
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  // The walk starts at the class itself, so a class counts as derived from itself.
  for (const CRuntimeClass* pClass = this; pClass != nullptr; pClass = pClass->m_pBaseClass)
    if (pClass == pBaseClass) return TRUE;
  return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
  return AfxFindRuntimeClass(lpszClassName);
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
  CRuntimeClass* pClass = FromName(lpszClassName);
  return pClass != nullptr ? pClass->CreateObject() : nullptr;
}

void CRuntimeClass::Store(CArchive& ar) const {
  WORD nLen = static_cast<WORD>(lstrlenA(m_lpszClassName));
  // The cast keeps the low 16 bits, which drops the VERSIONABLE_SCHEMA bit: 0x80000002 is stored
  // as 2. Load reads in this same order, and the name has no terminator.
  ar << static_cast<WORD>(m_wSchema) << nLen;
  ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
  WORD wSchema, nLen;
  ar >> wSchema >> nLen;
  CString strName;
  if (ar.Read(strName.GetBufferSetLength(nLen), nLen) != nLen)
    AfxThrowArchiveException(CArchiveException::endOfFile);
  strName.ReleaseBuffer(nLen);
  // The schema is handed out even when no class has the name and the result is null.
  if (pwSchemaNum != nullptr) *pwSchemaNum = wSchema;
  return FromName(strName);
}
