// What a data object offers to whoever reads it: a data source of this process, the
// clipboard, or (through a backend) another program's drag.
#pragma once

#include <vector>

#include "ole/oleapi.h"

namespace ole {

class DataObject {
 public:
  // Counted references: the last Release deletes the object (or, for a data source,
  // ends the reference its owner holds).
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

  // S_OK with a medium the caller releases with ReleaseStgMedium; DV_E_FORMATETC when
  // the format is not offered, DV_E_TYMED when not in a medium asked for.
  virtual HRESULT GetData(const FORMATETC& format, STGMEDIUM* medium) = 0;
  // S_OK when GetData would give the format.
  virtual HRESULT QueryGetData(const FORMATETC& format) = 0;
  // The formats offered, in the order of preference of whoever offers them.
  virtual std::vector<FORMATETC> Formats() = 0;
  // S_OK with *out the format this one is made from, which it holds nothing beyond (a
  // text form the clipboard converts from another); DATA_S_SAMEFORMATETC, *out the same
  // format, when it is its own.
  virtual HRESULT GetCanonicalFormatEtc(const FORMATETC& format, FORMATETC* out) {
    *out = format;
    return DATA_S_SAMEFORMATETC;
  }

 protected:
  virtual ~DataObject() = default;
};

// A FORMATETC for the content in a global block.
FORMATETC GlobalFormat(CLIPFORMAT format);
// A copy of a global block; null when it is not one.
HGLOBAL CopyGlobal(HGLOBAL h);

}  // namespace ole

typedef ole::DataObject* LPDATAOBJECT;
