/*
 * Passes a reader's requests on to one attached data object, after building the full format from
 * the caller's. The object can be swapped at any time; doing so drops the format list gathered
 * from the old one. With nothing attached, requests fail and the list is empty.
 */
#include "ole/OleDataObject.h"

#include "base/winbase.h"
#include "ole/ClipboardDataObject.h"

COleDataObject::COleDataObject() = default;

COleDataObject::~COleDataObject() { Release(); }

// Takes over the pointer without adding a reference. The old object goes first, under the
// auto-release flag it was attached with.
void COleDataObject::Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease) {
  Release();
  m_lpDataObject = lpDataObject;
  m_bAutoRelease = bAutoRelease;
}

LPDATAOBJECT COleDataObject::Detach() {
  LPDATAOBJECT data = m_lpDataObject;
  m_lpDataObject = nullptr;
  m_formats.clear();
  m_nextFormat = 0;
  return data;
}

void COleDataObject::Release() {
  // Detached first, so the wrapper no longer points to the object when its last reference goes.
  LPDATAOBJECT data = Detach();
  if (data && m_bAutoRelease) data->Release();
}

BOOL COleDataObject::AttachClipboard() {
  // The new object starts with one reference, which TRUE hands to the wrapper.
  Attach(new ole::ClipboardDataObject, TRUE);
  return TRUE;
}

LPDATAOBJECT COleDataObject::GetIDataObject(BOOL bAddRef) {
  if (m_lpDataObject && bAddRef) m_lpDataObject->AddRef();
  return m_lpDataObject;
}

FORMATETC COleDataObject::Wanted(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
  FORMATETC f = lpFormatEtc ? *lpFormatEtc : ole::GlobalFormat(cfFormat);
  f.cfFormat = cfFormat;
  return f;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
  if (!m_lpDataObject) return FALSE;
  return m_lpDataObject->QueryGetData(Wanted(cfFormat, lpFormatEtc)) == S_OK;
}

BOOL COleDataObject::GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc) {
  if (!m_lpDataObject || !lpStgMedium) return FALSE;
  return m_lpDataObject->GetData(Wanted(cfFormat, lpFormatEtc), lpStgMedium) == S_OK;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
  FORMATETC f = Wanted(cfFormat, lpFormatEtc);
  f.tymed = TYMED_HGLOBAL;
  STGMEDIUM medium{};
  if (!GetData(cfFormat, &medium, &f)) return nullptr;
  if (medium.tymed != TYMED_HGLOBAL) {
    ReleaseStgMedium(&medium);
    return nullptr;
  }
  // A block its owner keeps is copied, so that the caller's is always its own.
  if (medium.pUnkForRelease) {
    // Copied before the release, which may take the block away.
    HGLOBAL copy = ole::CopyGlobal(medium.hGlobal);
    ReleaseStgMedium(&medium);
    return copy;
  }
  return medium.hGlobal;
}

// Takes a snapshot: formats added later are not seen until this is called again.
void COleDataObject::BeginEnumFormats() {
  m_formats = m_lpDataObject ? m_lpDataObject->Formats() : std::vector<FORMATETC>();
  m_nextFormat = 0;
}

BOOL COleDataObject::GetNextFormat(LPFORMATETC lpFormatEtc) {
  // Without BeginEnumFormats the list is empty, so this ends at once.
  if (!lpFormatEtc || m_nextFormat >= m_formats.size()) return FALSE;
  *lpFormatEtc = m_formats[m_nextFormat++];
  return TRUE;
}
