/*
 * Turns the packed bytes of a dialog template, classic or extended, into a DialogTemplate and its
 * list of items. A cursor moves on with each field it reads, so the reads and the alignment steps
 * between them must keep the exact order of the layout. The data has to be a complete template, as
 * its own counts and terminators tell where it ends.
 */
#include "user/DialogTemplate.h"

#include <algorithm>
#include <cstring>

#include "base/mbstring.h"

namespace user {
namespace {

// Reads the packed little-endian words of a template, keeping to its alignment rules.
class Reader {
 public:
  explicit Reader(const void* p) : p_(static_cast<const BYTE*>(p)) {}
  WORD Word() {
    WORD v;
    std::memcpy(&v, p_, 2);
    p_ += 2;
    return v;
  }
  DWORD Dword() {
    DWORD v;
    std::memcpy(&v, p_, 4);
    p_ += 4;
    return v;
  }
  short Short() { return static_cast<short>(Word()); }
  BYTE Byte() { return *p_++; }
  std::string String() {
    std::u16string s;
    for (WORD c; (c = Word()) != 0;) s.push_back(static_cast<char16_t>(c));
    return mbcs::AnsiFromUtf16(s);
  }
  TemplateName Name() {
    TemplateName n;
    WORD first;
    std::memcpy(&first, p_, 2);
    if (first == 0xFFFF) {
      p_ += 2;
      n.isOrdinal = true;
      n.ordinal = Word();
    } else {
      n.text = String();
    }
    return n;
  }
  void AlignWord() { Align(2); }
  void AlignDword() { Align(4); }
  const BYTE* Here() const { return p_; }
  void Skip(size_t n) { p_ += n; }

 private:
  // Aligns the address itself, not the offset from the template's start, so the data has to begin
  // on a 4-byte boundary. For 4, an address ending in 6 moves on by (4 - 2) % 4 = 2, an aligned
  // one by 0.
  void Align(uintptr_t to) {
    uintptr_t v = reinterpret_cast<uintptr_t>(p_);
    p_ += (to - v % to) % to;
  }
  const BYTE* p_;
};

}  // namespace

LPCSTR PredefinedClassName(WORD ordinal) {
  switch (ordinal) {
    case 0x0080: return "BUTTON";
    case 0x0081: return "EDIT";
    case 0x0082: return "STATIC";
    case 0x0083: return "LISTBOX";
    case 0x0084: return "SCROLLBAR";
    case 0x0085: return "COMBOBOX";
  }
  return nullptr;
}

bool DialogTemplate::Read(const void* data) {
  if (!data) return false;
  Reader r(data);
  WORD version = r.Word();
  WORD signature = r.Word();
  extended = version == 1 && signature == 0xFFFF;
  if (extended) {
    r.Dword();  // help context
    exStyle = r.Dword();
    style = r.Dword();
  } else {
    // The classic form has no version and signature; those four bytes were its style, so reading
    // starts over.
    r = Reader(data);
    style = r.Dword();
    exStyle = r.Dword();
  }
  WORD count = r.Word();
  x = r.Short();
  y = r.Short();
  cx = r.Short();
  cy = r.Short();
  menu = r.Name();
  r.AlignWord();
  className = r.Name();
  r.AlignWord();
  title = r.String();
  hasFont = (style & 0x0040L) != 0;  // DS_SETFONT
  if (hasFont) {
    pointSize = r.Word();
    if (extended) {
      weight = r.Word();
      italic = r.Byte();
      charSet = r.Byte();
    }
    faceName = r.String();
  }
  items.clear();
  items.reserve(count);
  for (WORD i = 0; i < count; ++i) {
    r.AlignDword();
    DialogItemTemplate item;
    if (extended) {
      r.Dword();  // help context
      item.exStyle = r.Dword();
      item.style = r.Dword();
    } else {
      item.style = r.Dword();
      item.exStyle = r.Dword();
    }
    item.x = r.Short();
    item.y = r.Short();
    item.cx = r.Short();
    item.cy = r.Short();
    item.id = extended ? r.Dword() : r.Word();
    r.AlignWord();
    item.className = r.Name();
    r.AlignWord();
    item.title = r.Name();
    r.AlignWord();
    const BYTE* start = r.Here();
    WORD size = r.Word();
    // The classic form counts the size word in, the extended one only what follows.
    size_t total = extended ? size + 2u : std::max<size_t>(size, 2u);
    // An extended size of 4 and a classic size of 6 both give a total of 6, size word included. A
    // size of 0 leaves the data empty, and the total of 2 makes the skip below 0.
    if (size) item.creationData.assign(start, start + total);
    r.Skip(total - 2);
    items.push_back(std::move(item));
  }
  return true;
}

}  // namespace user
