/*
 * Appends little-endian integers, UTF-16 text and raw bytes to one growing buffer, low byte first
 * whatever the host's own byte order. Wider fields are built from Word.
 */
#include "ByteWriter.h"

namespace rescomp {

void ByteWriter::Word(uint16_t v) {
  bytes_.push_back(static_cast<uint8_t>(v));
  bytes_.push_back(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::Dword(uint32_t v) {
  Word(static_cast<uint16_t>(v));
  Word(static_cast<uint16_t>(v >> 16));
}

void ByteWriter::Text(const std::u16string& text, bool terminated) {
  for (char16_t c : text) Word(static_cast<uint16_t>(c));
  if (terminated) Word(0);
}

void ByteWriter::Append(const std::vector<uint8_t>& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }

void ByteWriter::Append(const uint8_t* data, size_t size) { bytes_.insert(bytes_.end(), data, data + size); }

void ByteWriter::Align(size_t boundary) {
  while (bytes_.size() % boundary) bytes_.push_back(0);
}

// Overwrites two bytes already written and never grows the buffer, so offset + 1 must be below
// Size().
void ByteWriter::PutWord(size_t offset, uint16_t v) {
  bytes_[offset] = static_cast<uint8_t>(v);
  bytes_[offset + 1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace rescomp
