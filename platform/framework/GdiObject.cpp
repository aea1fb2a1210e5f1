/*
 * Keeps a per-thread map between GDI handles and the objects that wrap them. Attach enters an
 * object as the handle's permanent wrapper, and Detach takes it out again. FromHandle asks the
 * map, which calls MakeTempObject for a handle that has no wrapper yet. DeleteObject and the
 * destructor go through Detach, so the map forgets a handle before GDI destroys it.
 */
#include "framework/GdiObject.h"

#include "framework/Bitmap.h"
#include "framework/Brush.h"
#include "framework/Font.h"
#include "framework/HandleMap.h"
#include "framework/Pen.h"
#include "framework/Rgn.h"
#include "framework/ThreadState.h"

IMPLEMENT_DYNCREATE(CGdiObject, CObject)

namespace {

// Kinds without a case of their own, such as a palette, get a plain CGdiObject.
CGdiObject* NewObjectOfType(DWORD dwType) {
  switch (dwType) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
      return new CPen;
    case OBJ_BRUSH:
      return new CBrush;
    case OBJ_FONT:
      return new CFont;
    case OBJ_BITMAP:
      return new CBitmap;
    case OBJ_REGION:
      return new CRgn;
  }
  return new CGdiObject;
}

CObject* MakeTempObject(HANDLE h) {
  DWORD dwType = ::GetObjectType(h);
  // Type 0 means h is no GDI object; the null result makes FromHandle return NULL and store
  // nothing.
  if (dwType == 0) return nullptr;
  CGdiObject* pObject = NewObjectOfType(dwType);
  pObject->m_hObject = h;
  return pObject;
}

void FreeTempObject(CObject* pObject) {
  CGdiObject* pGdiObject = static_cast<CGdiObject*>(pObject);
  // Clearing the handle first keeps the destructor from deleting a GDI object that the wrapper
  // does not own.
  pGdiObject->m_hObject = nullptr;
  delete pGdiObject;
}

}  // namespace

CHandleMap* AfxMapHGDIOBJ(BOOL bCreate) {
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  if (pState->m_pmapHGDIOBJ == nullptr && bCreate)
    pState->m_pmapHGDIOBJ = new CHandleMap(MakeTempObject, FreeTempObject);
  return pState->m_pmapHGDIOBJ;
}

CGdiObject::CGdiObject() : m_hObject(nullptr) {}

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
  return static_cast<CGdiObject*>(AfxMapHGDIOBJ(TRUE)->FromHandle(hObject));
}

void CGdiObject::DeleteTempMap() {
  if (CHandleMap* pMap = AfxMapHGDIOBJ()) pMap->DeleteTemp();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
  if (hObject == nullptr || m_hObject != nullptr || ::GetObjectType(hObject) == 0) return FALSE;
  CHandleMap* pMap = AfxMapHGDIOBJ(TRUE);
  // A handle has at most one permanent object per thread, so a second owner is refused.
  if (pMap->LookupPermanent(hObject) != nullptr) return FALSE;
  m_hObject = hObject;
  pMap->SetPermanent(hObject, this);
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ hObject = m_hObject;
  if (hObject != nullptr) {
    // Only this object's own entry is removed; a temporary wrapper must not erase the entry of the
    // handle's real owner.
    if (CHandleMap* pMap = AfxMapHGDIOBJ(); pMap != nullptr && pMap->LookupPermanent(hObject) == this)
      pMap->RemoveHandle(hObject);
    m_hObject = nullptr;
  }
  return hObject;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == nullptr) return FALSE;
  return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const {
  return ::GetObjectA(m_hObject, nCount, lpObject);
}

UINT CGdiObject::GetObjectType() const { return ::GetObjectType(m_hObject); }

// FALSE also when another object on this thread already holds the same stock handle, because
// Attach refuses it.
BOOL CGdiObject::CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }

BOOL CGdiObject::UnrealizeObject() { return ::UnrealizeObject(m_hObject); }
