// Menus from templates: RT_MENU resources and LoadMenuIndirect, in the standard format
// (version 0) and the extended one (version 1).
#include <cstring>
#include <limits>

#include "base/mbstring.h"
#include "base/winbase.h"
#include "user/Menu.h"

namespace user {
namespace {

// Bounds the recursion through nested submenus, whose depth is set by the template data. The top
// level is depth 0, and a submenu asked for at depth 64 makes the whole load fail.
constexpr int kMaxDepth = 64;
constexpr WORD kExtendedPopup = 0x01;
constexpr WORD kExtendedLast = 0x80;

// Reads little-endian fields from a template of known (or unbounded) size; any read
// past the end fails instead of touching memory.
class Reader {
 public:
  Reader(const BYTE* data, size_t size) : data_(data), size_(size) {}

  bool Word(WORD& v) { return Read(&v, 2); }
  bool Dword(DWORD& v) { return Read(&v, 4); }
  bool Skip(size_t n) {
    // Compares with what is left instead of adding to pos_, so a huge n cannot overflow. pos_
    // never exceeds size_, which keeps the subtraction valid.
    if (n > size_ - pos_) return false;
    pos_ += n;
    return true;
  }
  // Counts from the start of the template, not from the memory address: position 6 skips 2 bytes,
  // position 8 none.
  bool Align4() { return Skip((4 - pos_ % 4) % 4); }
  bool AtEnd() const { return pos_ == size_; }

  // A zero-terminated UTF-16LE string, converted to the ANSI code page.
  bool Text(std::string& out) {
    std::u16string s;
    for (;;) {
      WORD c;
      if (!Word(c)) return false;
      if (!c) break;
      s.push_back(static_cast<char16_t>(c));
    }
    out = MenuText(mbcs::AnsiFromUtf16(s).c_str());
    return true;
  }

 private:
  bool Read(void* v, size_t n) {
    if (n > size_ - pos_) return false;
    // Copied bytewise because the position need not be aligned for the field's type.
    std::memcpy(v, data_ + pos_, n);
    pos_ += n;
    return true;
  }

  const BYTE* data_;
  size_t size_;
  size_t pos_ = 0;
};

bool ReadStandard(Reader& r, Menu* into, int depth);
bool ReadExtended(Reader& r, Menu* into, int depth);

// Reads the items of a submenu into a new menu; null when the template is broken.
HMENU ReadSubmenu(Reader& r, bool extended, int depth) {
  if (depth >= kMaxDepth) return nullptr;
  HMENU sub = NewMenu();
  Menu* m = MenuOf(sub);
  if (!m) return nullptr;
  if (!(extended ? ReadExtended(r, m, depth + 1) : ReadStandard(r, m, depth + 1))) {
    // The half-read menu is not yet attached to a parent, so it has to be freed here.
    FreeMenu(sub, true);
    return nullptr;
  }
  return sub;
}

bool ReadStandard(Reader& r, Menu* into, int depth) {
  for (;;) {
    WORD option = 0, id = 0;
    if (!r.Word(option)) return false;
    bool popup = (option & MF_POPUP) != 0;
    // A popup item has no id in the standard format; its text follows the option word at once.
    if (!popup && !r.Word(id)) return false;
    MenuItem it;
    if (!r.Text(it.text)) return false;
    // The masks keep MF_POPUP and MF_END, which only describe the template, out of the item.
    // MF_END has the same value as MFS_HILITE and would otherwise make the last title look
    // highlighted.
    it.state = option & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    it.type = option & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP);
    if (popup) {
      it.submenu = ReadSubmenu(r, false, depth);
      if (!it.submenu) return false;
      it.id = static_cast<UINT>(reinterpret_cast<uintptr_t>(it.submenu));
    } else {
      it.id = id;
      // In this format a separator may be written as an item with id 0 and no text.
      if (id == 0 && it.text.empty()) it.type |= MFT_SEPARATOR;
    }
    into->items.push_back(std::move(it));
    // Tested after a popup's submenu has been read, because those items come directly after the
    // popup in the data. The flag ends this level only, and the parent goes on reading.
    if (option & MF_END) return true;
  }
}

bool ReadExtended(Reader& r, Menu* into, int depth) {
  for (;;) {
    DWORD type = 0, state = 0, id = 0, helpId = 0;
    WORD resInfo = 0;
    if (!r.Align4() || !r.Dword(type) || !r.Dword(state) || !r.Dword(id) || !r.Word(resInfo)) return false;
    MenuItem it;
    // The text can end off a 4-byte boundary, and both the help id and the next item start on one.
    if (!r.Text(it.text) || !r.Align4()) return false;
    it.type = type;
    it.state = state;
    it.id = id;
    if (resInfo & kExtendedPopup) {
      // Present only for popups. The value is not stored, but it must be read to reach the
      // submenu's first item.
      if (!r.Dword(helpId)) return false;
      it.submenu = ReadSubmenu(r, true, depth);
      if (!it.submenu) return false;
    }
    into->items.push_back(std::move(it));
    if (resInfo & kExtendedLast) return true;
  }
}

HMENU FromTemplate(const BYTE* data, size_t size) {
  Reader r(data, size);
  WORD version = 0, offset = 0;
  if (!r.Word(version) || !r.Word(offset)) return nullptr;
  if (version > 1) return nullptr;
  // The extended header's offset counts from its own end and covers the help id.
  if (!r.Skip(offset)) return nullptr;
  HMENU menu = NewMenu();
  Menu* m = MenuOf(menu);
  if (!m) return nullptr;
  // A template that ends right after its header gives an empty menu, not an error.
  if (r.AtEnd()) return menu;
  if (!(version == 1 ? ReadExtended(r, m, 0) : ReadStandard(r, m, 0))) {
    FreeMenu(menu, true);
    return nullptr;
  }
  return menu;
}

}  // namespace
}  // namespace user

using namespace user;

HMENU LoadMenuIndirectA(const MENUTEMPLATEA* menuTemplate) {
  if (!menuTemplate) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The caller gives no size, so the limit is set too high to be reached, and only the end flags
  // in the items stop the reading.
  HMENU m = FromTemplate(static_cast<const BYTE*>(menuTemplate), std::numeric_limits<size_t>::max() / 2);
  if (!m) SetLastError(ERROR_INVALID_PARAMETER);
  return m;
}

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
  HRSRC res = FindResourceA(instance, name, RT_MENU);
  // Returns without touching the last error, so whatever FindResource reported stays visible;
  // ERROR_INVALID_PARAMETER is kept for a template that cannot be read.
  if (!res) return nullptr;
  HGLOBAL global = LoadResource(instance, res);
  const void* data = global ? LockResource(global) : nullptr;
  DWORD size = SizeofResource(instance, res);
  if (!data) return nullptr;
  HMENU m = FromTemplate(static_cast<const BYTE*>(data), size);
  if (!m) SetLastError(ERROR_INVALID_PARAMETER);
  return m;
}
