// The reading side of data transfer: a wrapper over the data object of the clipboard
// or of a drag that a drop target is shown.
#pragma once

#include <vector>

#include "ole/DataObject.h"

class COleDataObject {
 public:
  COleDataObject();
  ~COleDataObject();
  COleDataObject(const COleDataObject&) = delete;
  COleDataObject& operator=(const COleDataObject&) = delete;

  // With bAutoRelease the wrapper releases the object when detached from it.
  void Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease = TRUE);
  LPDATAOBJECT Detach();
  void Release();
  // Reads whatever the clipboard holds at the time of each call.
  BOOL AttachClipboard();
  LPDATAOBJECT GetIDataObject(BOOL bAddRef);

  BOOL IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = NULL);
  // The medium is the caller's, released with ReleaseStgMedium.
  BOOL GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = NULL);
  // A block the caller frees with GlobalFree; NULL when the format is not there.
  HGLOBAL GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = NULL);

  void BeginEnumFormats();
  BOOL GetNextFormat(LPFORMATETC lpFormatEtc);

 private:
  // The format asked for: the caller's, with the format number set, or the content in
  // a global block.
  static FORMATETC Wanted(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc);

  LPDATAOBJECT m_lpDataObject = nullptr;
  BOOL m_bAutoRelease = TRUE;
  std::vector<FORMATETC> m_formats;
  size_t m_nextFormat = 0;
};
