// Drags of other programs over this process's windows: the backend reports them as
// events, and the drop targets here see them as they see a drag of this process, with
// the text as CF_TEXT (and CF_UNICODETEXT) and files as CF_HDROP.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/mbstring.h"
#include "base/winbase.h"
#include "ole/DataObject.h"
#include "ole/DropTracker.h"
#include "ole/OleDataObject.h"
#include "shell/DroppedFiles.h"
#include "user/UserInternal.h"
#include "user/clipboardapi.h"

namespace ole {
namespace {

HGLOBAL Block(const void* bytes, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, size);
  if (!h) return nullptr;
  std::memcpy(GlobalLock(h), bytes, size);
  GlobalUnlock(h);
  return h;
}

// What another program's drag offers: known by kind while it moves, its contents
// once it is dropped.
class OutsideData final : public DataObject {
 public:
  explicit OutsideData(const backend::Event::Drag& drag) : text_(drag.text), files_(drag.files) {}

  void Dropped(const backend::Event& ev) {
    dropped_ = true;
    text_ = ev.hasText;
    utf8_ = ev.text;
    files_ = !ev.drag.paths.empty();
    for (const std::string& path : ev.drag.paths) paths_.push_back(mbcs::AnsiFromUtf8(path));
  }

  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (!left) delete this;
    return left;
  }

  HRESULT QueryGetData(const FORMATETC& f) override {
    if (!(f.tymed & TYMED_HGLOBAL) || f.dwAspect != DVASPECT_CONTENT || f.lindex != -1)
      return DV_E_FORMATETC;
    bool offered = ((f.cfFormat == CF_TEXT || f.cfFormat == CF_UNICODETEXT) && text_) ||
                   (f.cfFormat == CF_HDROP && files_);
    return offered ? S_OK : DV_E_FORMATETC;
  }

  HRESULT GetData(const FORMATETC& f, STGMEDIUM* medium) override {
    if (!medium) return E_INVALIDARG;
    HRESULT q = QueryGetData(f);
    if (q != S_OK) return q;
    // The other program hands its data over only at the drop.
    if (!dropped_) return E_FAIL;
    HGLOBAL h = nullptr;
    if (f.cfFormat == CF_TEXT) {
      std::string ansi = mbcs::AnsiFromUtf8(utf8_);
      h = Block(ansi.c_str(), ansi.size() + 1);
    } else if (f.cfFormat == CF_UNICODETEXT) {
      std::u16string wide = mbcs::Utf16FromUtf8(utf8_);
      h = Block(wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
    } else {
      h = shell::BuildDrop(paths_, POINT{}, false);
    }
    if (!h) return E_OUTOFMEMORY;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = h;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }

  std::vector<FORMATETC> Formats() override {
    std::vector<FORMATETC> out;
    if (text_) {
      out.push_back(GlobalFormat(CF_UNICODETEXT));
      out.push_back(GlobalFormat(CF_TEXT));
    }
    if (files_) out.push_back(GlobalFormat(CF_HDROP));
    return out;
  }

 private:
  ~OutsideData() override = default;

  bool text_;
  bool files_;
  bool dropped_ = false;
  std::string utf8_;
  std::vector<std::string> paths_;  // CP932
  ULONG refs_ = 1;
};

class OutsideDrag {
 public:
  explicit OutsideDrag(const backend::Event::Drag& drag)
      : data_(new OutsideData(drag)), tracker_(&object_, drag.effects) {
    object_.Attach(data_, TRUE);
  }

  DROPEFFECT Over(const backend::Event& ev) {
    return tracker_.Track(ev.pt, ev.drag.keys, true) & ~DROPEFFECT_SCROLL;
  }
  void Leave() { tracker_.Leave(); }
  DROPEFFECT Drop(const backend::Event& ev) {
    data_->Dropped(ev);
    if (tracker_.Effect() & ~DROPEFFECT_SCROLL) return tracker_.Drop();
    tracker_.Leave();
    return DROPEFFECT_NONE;
  }

 private:
  OutsideData* data_;  // held by object_
  COleDataObject object_;
  DropTracker tracker_;
};

// Drags run on the user-interface thread, one at a time.
std::unique_ptr<OutsideDrag> g_drag;

void OnOutsideDrag(backend::Event& ev) {
  using backend::EventType;
  switch (ev.type) {
    case EventType::DragOver:
      if (!g_drag) g_drag = std::make_unique<OutsideDrag>(ev.drag);
      backend::Current().AnswerDrag(ev.hwnd, g_drag->Over(ev));
      break;
    case EventType::DragLeave:
      if (g_drag) g_drag->Leave();
      g_drag.reset();
      break;
    case EventType::DragDrop: {
      DROPEFFECT done = g_drag ? g_drag->Drop(ev) : DROPEFFECT_NONE;
      g_drag.reset();
      backend::Current().AnswerDrag(ev.hwnd, done);
      break;
    }
    default:
      break;
  }
}

[[maybe_unused]] const bool g_hooked = (user::g_outsideDrag = OnOutsideDrag, true);

}  // namespace
}  // namespace ole
