// The offering side of data transfer: data in several formats, cached or rendered on
// demand, put on the clipboard or dragged.
#pragma once

#include <vector>

#include "framework/CmdTarget.h"
#include "ole/DataObject.h"

class COleDropSource;

class COleDataSource : public CCmdTarget {
  DECLARE_DYNAMIC(COleDataSource)

 public:
  COleDataSource();
  ~COleDataSource() override;

  // The source owns the block (or the medium) afterwards, and frees it when emptied
  // or replaced by data of the same format.
  void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc = NULL);
  void CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = NULL);
  // Offers the format; OnRenderData makes it when it is asked for.
  void DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = NULL);
  void Empty();

  // Runs the drag and drop and answers the effect the drop performed. A NULL start
  // rectangle waits for the pointer to leave SM_CXDRAG by SM_CYDRAG around it; an
  // all-zero one starts at once.
  DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                        LPCRECT lpRectStartDrag = NULL, COleDropSource* pDropSource = NULL);

  // Puts the data on the clipboard. The clipboard owns the source afterwards (it must
  // have been made with new) and deletes it when the clipboard is emptied or replaced.
  void SetClipboard();
  // Renders every format onto the clipboard and lets go of the source there.
  static void FlushClipboard();
  // The source on the clipboard, when this process put it there.
  static COleDataSource* GetClipboardOwner();

  // Delayed formats: OnRenderData makes a global block through OnRenderGlobalData,
  // which makes nothing unless overridden (*phGlobal NULL: allocate a block).
  virtual BOOL OnRenderGlobalData(LPFORMATETC lpFormatEtc, HGLOBAL* phGlobal);
  virtual BOOL OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium);

  // References: the one who made the source holds the first; the last one let go
  // deletes it.
  DWORD InternalAddRef();
  DWORD InternalRelease();
  // The data object readers see (COleDataObject::Attach); no reference is added.
  LPDATAOBJECT GetDataObject() { return &m_xDataObject; }

 private:
  struct Entry {
    FORMATETC format;
    STGMEDIUM medium;  // TYMED_NULL for a delayed format
  };

  class XDataObject : public ole::DataObject {
   public:
    explicit XDataObject(COleDataSource* owner) : owner_(owner) {}
    ULONG AddRef() override { return owner_->InternalAddRef(); }
    ULONG Release() override { return owner_->InternalRelease(); }
    HRESULT GetData(const FORMATETC& format, STGMEDIUM* medium) override;
    HRESULT QueryGetData(const FORMATETC& format) override;
    std::vector<FORMATETC> Formats() override;

   private:
    COleDataSource* owner_;
  };

  Entry* Find(const FORMATETC& format);
  Entry& Replace(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc, DWORD tymed);

  std::vector<Entry> m_entries;
  XDataObject m_xDataObject;
  DWORD m_dwRef = 1;
};
