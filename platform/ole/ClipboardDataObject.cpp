#include "ole/ClipboardDataObject.h"

#include "base/winbase.h"
#include "user/Clipboard.h"
#include "user/clipboardapi.h"

namespace ole {
namespace {

bool Acceptable(const FORMATETC& f) {
  return (f.tymed & TYMED_HGLOBAL) && (f.dwAspect == DVASPECT_CONTENT) && f.lindex == -1;
}

// A block of the clipboard lent to one medium; releasing the medium hands it back.
class Loan final : public IUnknown {
 public:
  explicit Loan(HANDLE block) : block_(block) {}
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (!left) {
      user::ReturnClipboardData(block_);
      delete this;
    }
    return left;
  }

 private:
  HANDLE block_;
  ULONG refs_ = 1;
};

}  // namespace

ULONG ClipboardDataObject::AddRef() { return ++refs_; }

ULONG ClipboardDataObject::Release() {
  ULONG left = --refs_;
  if (!left) delete this;
  return left;
}

HRESULT ClipboardDataObject::QueryGetData(const FORMATETC& format) {
  if (!Acceptable(format)) return DV_E_FORMATETC;
  return IsClipboardFormatAvailable(format.cfFormat) ? S_OK : DV_E_FORMATETC;
}

HRESULT ClipboardDataObject::GetData(const FORMATETC& format, STGMEDIUM* medium) {
  if (!medium) return E_INVALIDARG;
  if (!Acceptable(format)) return DV_E_FORMATETC;
  if (!OpenClipboard(nullptr)) return CLIPBRD_E_CANT_OPEN;
  // A memory block is lent, not copied: a large text is then held once by the
  // clipboard and once by its reader, not a third time in between.
  HGLOBAL lent = user::LendClipboardData(format.cfFormat);
  HGLOBAL copy = lent ? nullptr : CopyGlobal(GetClipboardData(format.cfFormat));
  CloseClipboard();
  if (!lent && !copy) return DV_E_FORMATETC;
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = lent ? lent : copy;
  medium->pUnkForRelease = lent ? new Loan(lent) : nullptr;
  return S_OK;
}

HRESULT ClipboardDataObject::GetCanonicalFormatEtc(const FORMATETC& format, FORMATETC* out) {
  if (!out) return E_INVALIDARG;
  *out = format;
  out->cfFormat = static_cast<CLIPFORMAT>(user::ClipboardSourceFormat(format.cfFormat));
  return out->cfFormat == format.cfFormat ? DATA_S_SAMEFORMATETC : S_OK;
}

std::vector<FORMATETC> ClipboardDataObject::Formats() {
  std::vector<FORMATETC> out;
  if (!OpenClipboard(nullptr)) return out;
  for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
    out.push_back(GlobalFormat(static_cast<CLIPFORMAT>(f)));
  CloseClipboard();
  return out;
}

}  // namespace ole
