// The clipboard as a data object: each read opens the clipboard, borrows the block (a
// medium that is to be read, then released) and closes it again, so the object always
// shows what the clipboard holds now.
#pragma once

#include "ole/DataObject.h"

namespace ole {

class ClipboardDataObject : public DataObject {
 public:
  ClipboardDataObject() = default;

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetData(const FORMATETC& format, STGMEDIUM* medium) override;
  HRESULT QueryGetData(const FORMATETC& format) override;
  std::vector<FORMATETC> Formats() override;
  HRESULT GetCanonicalFormatEtc(const FORMATETC& format, FORMATETC* out) override;

 private:
  ULONG refs_ = 1;
};

}  // namespace ole
