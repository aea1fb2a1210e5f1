// The root of the framework's classes: run-time type information, serialization and
// diagnostics.
#pragma once

#include <cstddef>

#include "base/wintypes.h"
#include "framework/RuntimeClass.h"

class CArchive;
class CDumpContext;

class CObject {
 public:
  // Slot order matters to code that walks the table: class, destructor, Serialize,
  // AssertValid, Dump.
  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject();
  virtual void Serialize(CArchive& ar);
  virtual void AssertValid() const;
  virtual void Dump(CDumpContext& dc) const;

  BOOL IsKindOf(const CRuntimeClass* pClass) const;
  BOOL IsSerializable() const;

  // Allocation failure is reported as a CMemoryException, as everywhere in the framework.
  void* operator new(size_t nSize);
  void* operator new(size_t, void* p) { return p; }
  void operator delete(void* p);
  void operator delete(void*, void*) {}

  static CRuntimeClass classCObject;

 protected:
  CObject() = default;

 public:
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};

// The object itself when it is of the class (or derived from it), NULL otherwise.
CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);

#define DYNAMIC_DOWNCAST(class_name, object) \
  (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), object)))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
