/*
 * Default behaviour for the root class: empty serialization and validity checks, a one-line dump,
 * and type tests that go through the virtual GetRuntimeClass, so they see the object's real class.
 * Allocation reports failure by exception.
 */
#include "framework/Object.h"

#include <cstdlib>

#include "framework/DumpContext.h"
#include "framework/MemoryException.h"

// Schema 0xFFFF is the mark IsSerializable tests for, so a plain CObject is not serializable.
CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF,
                                       nullptr,   nullptr,         nullptr};
static AFX_CLASSINIT afxClassInitCObject(RUNTIME_CLASS(CObject));

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

CObject::~CObject() = default;

void CObject::Serialize(CArchive&) {}

void CObject::AssertValid() const {}

void CObject::Dump(CDumpContext& dc) const {
  dc << "a " << GetRuntimeClass()->m_lpszClassName << " at " << static_cast<const void*>(this)
     << "\n";
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
  return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

void* CObject::operator new(size_t nSize) {
  // malloc(0) may return null, which would look like exhausted memory; one byte is requested
  // instead.
  void* p = std::malloc(nSize != 0 ? nSize : 1);
  if (p == nullptr) AfxThrowMemoryException();
  return p;
}

void CObject::operator delete(void* p) { std::free(p); }

CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject) {
  return pObject != nullptr && pObject->IsKindOf(pClass) ? pObject : nullptr;
}
