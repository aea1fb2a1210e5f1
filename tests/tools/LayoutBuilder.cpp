/*
 * Appends fields to one growing byte vector, low byte first whatever the host's byte order. Each
 * call returns the builder, so fields chain in the order they lie in the resource.
 */
#include "LayoutBuilder.h"

LayoutBuilder& LayoutBuilder::Byte(uint8_t v) {
  bytes_.push_back(v);
  return *this;
}

LayoutBuilder& LayoutBuilder::Word(uint16_t v) {
  bytes_.push_back(static_cast<uint8_t>(v));
  bytes_.push_back(static_cast<uint8_t>(v >> 8));
  return *this;
}

LayoutBuilder& LayoutBuilder::Dword(uint32_t v) {
  Word(static_cast<uint16_t>(v));
  return Word(static_cast<uint16_t>(v >> 16));
}

LayoutBuilder& LayoutBuilder::Text(std::u16string_view text, bool terminated) {
  for (char16_t c : text) Word(static_cast<uint16_t>(c));
  if (terminated) Word(0);
  return *this;
}

// A string table entry: the count of units, then the units.
LayoutBuilder& LayoutBuilder::Counted(std::u16string_view text) {
  Word(static_cast<uint16_t>(text.size()));
  return Text(text, false);
}

LayoutBuilder& LayoutBuilder::Raw(const std::vector<uint8_t>& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

// Padding is measured from the start of the whole buffer: 6 bytes grow to 8, while 8 stay as they
// are.
LayoutBuilder& LayoutBuilder::AlignDword() {
  while (bytes_.size() % 4) bytes_.push_back(0);
  return *this;
}
