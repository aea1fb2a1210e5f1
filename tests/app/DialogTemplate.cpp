/*
 * Decodes the bytes of a dialog template into the public fields of DialogTemplate. Parse resets
 * the position at_ and calls the readers in the order of the format: the header, then one record
 * per item. Each reader gets its bytes through Word, whose bounds check turns a short input into
 * false. After a failure the fields read so far stay filled.
 */
#include "DialogTemplate.h"

#include "ResourceData.h"

namespace {

constexpr DWORD kSetFont = 0x40;  // DS_SETFONT

}  // namespace

bool DialogTemplate::Word(WORD& out) {
  if (at_ + 2 > bytes_->size()) return false;
  out = static_cast<WORD>((*bytes_)[at_] | ((*bytes_)[at_ + 1] << 8));
  at_ += 2;
  return true;
}

bool DialogTemplate::Dword(DWORD& out) {
  WORD low, high;
  if (!Word(low) || !Word(high)) return false;
  out = low | (static_cast<DWORD>(high) << 16);
  return true;
}

bool DialogTemplate::Short(short& out) {
  WORD w;
  if (!Word(w)) return false;
  out = static_cast<short>(w);
  return true;
}

bool DialogTemplate::Text(std::string& out) {
  std::u16string units;
  for (;;) {
    WORD unit;
    if (!Word(unit)) return false;
    if (unit == 0) break;
    units += static_cast<char16_t>(unit);
  }
  out = AnsiFromUtf16(units);
  return true;
}

// 0xFFFF announces an ordinal in the next word. Any other first word is already text, or the end
// of an empty one, so the position goes back before Text reads it.
bool DialogTemplate::ReadField(Field& out) {
  size_t start = at_;
  WORD first;
  if (!Word(first)) return false;
  if (first == 0xFFFF) {
    out.isOrdinal = true;
    return Word(out.ordinal);
  }
  at_ = start;
  out.isOrdinal = false;
  return Text(out.text);
}

// Rounds up to a multiple of four from the start of the bytes: 18 becomes 20, and 20 stays.
void DialogTemplate::AlignDword() { at_ = (at_ + 3) & ~size_t{3}; }

bool DialogTemplate::Parse(const std::vector<uint8_t>& bytes) {
  bytes_ = &bytes;
  at_ = 0;
  items.clear();
  WORD count;
  if (!Dword(style) || !Dword(exStyle) || !Word(count) || !Short(x) || !Short(y) || !Short(cx) ||
      !Short(cy) || !ReadField(menu) || !ReadField(windowClass) || !Text(caption))
    return false;
  if ((style & kSetFont) && (!Word(pointSize) || !Text(face))) return false;
  for (WORD i = 0; i < count; ++i) {
    AlignDword();
    Item item;
    WORD extra;
    if (!Dword(item.style) || !Dword(item.exStyle) || !Short(item.x) || !Short(item.y) ||
        !Short(item.cx) || !Short(item.cy) || !Word(item.id) || !ReadField(item.windowClass) ||
        !ReadField(item.text) || !Word(extra))
      return false;
    // The item's extra data is skipped unread, so the end must be checked here.
    at_ += extra;
    if (at_ > bytes.size()) return false;
    items.push_back(item);
  }
  return true;
}
