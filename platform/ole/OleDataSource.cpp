/*
 * Holds a list of formats, each with a cached medium or with an empty one that stands for data
 * rendered on request. The embedded data object answers readers from this list, whether they come
 * through the clipboard or a drag. Lifetime is by reference count: the clipboard takes over the
 * maker's reference, while a drag adds one of its own and gives it back.
 */
#include "ole/OleDataSource.h"

#include "base/winbase.h"
#include "framework/Wnd.h"
#include "ole/ClipboardOwner.h"
#include "ole/DragLoop.h"
#include "ole/OleDropSource.h"
#include "user/winuser.h"

IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

namespace {

// The medium type is left out, so one format offered in two media is the same entry and the later
// offer replaces the earlier.
bool SameFormat(const FORMATETC& a, const FORMATETC& b) {
  return a.cfFormat == b.cfFormat && a.dwAspect == b.dwAspect && a.lindex == b.lindex;
}

}  // namespace

COleDataSource::COleDataSource() : m_xDataObject(this) {}

COleDataSource::~COleDataSource() { Empty(); }

DWORD COleDataSource::InternalAddRef() { return ++m_dwRef; }

DWORD COleDataSource::InternalRelease() {
  DWORD left = --m_dwRef;
  // The last release deletes the source, so one that is counted down to zero must have been made
  // with new.
  if (!left) delete this;
  return left;
}

COleDataSource::Entry* COleDataSource::Find(const FORMATETC& format) {
  for (Entry& e : m_entries)
    if (SameFormat(e.format, format) && (e.format.tymed & format.tymed)) return &e;
  return nullptr;
}

// Finds or adds the single entry for a format; the explicit format number and medium type override
// those in lpFormatEtc. Callers fill in the medium through the returned reference at once.
COleDataSource::Entry& COleDataSource::Replace(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc, DWORD tymed) {
  FORMATETC f = lpFormatEtc ? *lpFormatEtc : ole::GlobalFormat(cfFormat);
  f.cfFormat = cfFormat;
  f.tymed = tymed;
  for (Entry& e : m_entries)
    if (SameFormat(e.format, f)) {
      // Frees the data held before and leaves the medium empty.
      ReleaseStgMedium(&e.medium);
      e.format = f;
      return e;
    }
  m_entries.push_back(Entry{f, STGMEDIUM{}});
  return m_entries.back();
}

// The source owns the block from here on and frees it when the entry is replaced or emptied.
void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc) {
  Entry& e = Replace(cfFormat, lpFormatEtc, TYMED_HGLOBAL);
  e.medium.tymed = TYMED_HGLOBAL;
  e.medium.hGlobal = hGlobal;
  e.medium.pUnkForRelease = nullptr;
}

void COleDataSource::CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc) {
  if (!lpStgMedium) return;
  Entry& e = Replace(cfFormat, lpFormatEtc, lpStgMedium->tymed);
  // The whole medium is taken over, with its release object, so the caller must not release it
  // too.
  e.medium = *lpStgMedium;
}

void COleDataSource::DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
  DWORD tymed = lpFormatEtc ? lpFormatEtc->tymed : TYMED_HGLOBAL;
  // The empty medium is the mark by which GetData knows to render.
  Replace(cfFormat, lpFormatEtc, tymed).medium = STGMEDIUM{};
}

void COleDataSource::Empty() {
  for (Entry& e : m_entries) ReleaseStgMedium(&e.medium);
  m_entries.clear();
}

// The base renders nothing; a derived class that delays global blocks overrides this.
BOOL COleDataSource::OnRenderGlobalData(LPFORMATETC, HGLOBAL*) { return FALSE; }

// Delayed data of any kind comes through here; the base handles global blocks alone, and a yes
// without a block counts as failure.
BOOL COleDataSource::OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium) {
  if (!(lpFormatEtc->tymed & TYMED_HGLOBAL)) return FALSE;
  HGLOBAL h = nullptr;
  if (!OnRenderGlobalData(lpFormatEtc, &h) || !h) return FALSE;
  lpStgMedium->tymed = TYMED_HGLOBAL;
  lpStgMedium->hGlobal = h;
  lpStgMedium->pUnkForRelease = nullptr;
  return TRUE;
}

HRESULT COleDataSource::XDataObject::QueryGetData(const FORMATETC& format) {
  // The first match decides, as Replace keeps one entry per format. Asking for TYMED_GDI (16)
  // where TYMED_HGLOBAL (1) is offered gives 16 & 1 = 0, hence DV_E_TYMED.
  for (const Entry& e : owner_->m_entries)
    if (SameFormat(e.format, format)) return (e.format.tymed & format.tymed) ? S_OK : DV_E_TYMED;
  return DV_E_FORMATETC;
}

HRESULT COleDataSource::XDataObject::GetData(const FORMATETC& format, STGMEDIUM* medium) {
  if (!medium) return E_INVALIDARG;
  HRESULT q = QueryGetData(format);
  if (q != S_OK) return q;
  // Not null: QueryGetData has just found an entry with the same format and a shared medium type.
  Entry* e = owner_->Find(format);
  if (e->medium.tymed == TYMED_NULL) {
    FORMATETC wanted = e->format;
    // Narrowed to the media both sides accept, so the renderer is not asked for one the reader
    // cannot take.
    wanted.tymed &= format.tymed;
    STGMEDIUM rendered{};
    // Rendered into a local, so the reader's medium stays untouched on failure. The result is not
    // cached: the next request renders again.
    if (!owner_->OnRenderData(&wanted, &rendered)) return DV_E_FORMATETC;
    *medium = rendered;
    return S_OK;
  }
  // Each reader gets its own copy of a cached block.
  if (e->medium.tymed != TYMED_HGLOBAL) return DV_E_TYMED;
  HGLOBAL copy = ole::CopyGlobal(e->medium.hGlobal);
  if (!copy) return E_OUTOFMEMORY;
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = copy;
  medium->pUnkForRelease = nullptr;
  return S_OK;
}

std::vector<FORMATETC> COleDataSource::XDataObject::Formats() {
  std::vector<FORMATETC> out;
  for (const Entry& e : owner_->m_entries) out.push_back(e.format);
  return out;
}

void COleDataSource::SetClipboard() {
  // The clipboard takes the maker's reference, also when it cannot take the data.
  if (!ole::PutOnClipboard(this)) InternalRelease();
}

void COleDataSource::FlushClipboard() { ole::FlushClipboardSource(); }

COleDataSource* COleDataSource::GetClipboardOwner() { return ole::ClipboardSource(); }

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT lpRectStartDrag, COleDropSource* pDropSource) {
  // Lives on the stack for the whole drag, which ends before this function returns.
  COleDropSource defaultSource;
  COleDropSource* source = pDropSource ? pDropSource : &defaultSource;
  source->m_bDragStarted = FALSE;
  if (lpRectStartDrag) {
    source->m_rectStartDrag.CopyRect(lpRectStartDrag);
  } else {
    POINT pt;
    GetCursorPos(&pt);
    source->m_rectStartDrag.SetRect(pt.x, pt.y, pt.x, pt.y);
  }
  // A rectangle of all zeros starts the drag at once. Another empty one grows by the system's drag
  // distance: around the point (100, 200) with a distance of 4 it spans 96 to 104 across and 196
  // to 204 down.
  if (source->m_rectStartDrag.IsRectNull()) {
    source->m_bDragStarted = TRUE;
  } else if (source->m_rectStartDrag.IsRectEmpty()) {
    source->m_rectStartDrag.InflateRect(GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG));
  }
  // A refusal here returns before the extra reference is taken, so there is nothing to undo.
  if (!source->OnBeginDrag(CWnd::FromHandle(ole::DragCaptureWindow()))) return DROPEFFECT_NONE;
  // A target may take a reference while it looks at the data.
  InternalAddRef();
  DWORD effect = DROPEFFECT_NONE;
  ole::RunDragLoop(&m_xDataObject, source, dwEffects, &effect);
  // This may delete the source, so no member is touched after it; effect is a local.
  InternalRelease();
  return effect;
}
