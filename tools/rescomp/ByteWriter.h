// Little-endian binary layouts, built up field by field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

class ByteWriter {
 public:
  void Byte(uint8_t v) { bytes_.push_back(v); }
  void Word(uint16_t v);
  void Dword(uint32_t v);
  // UTF-16LE units, then a zero unit when terminated.
  void Text(const std::u16string& text, bool terminated = true);
  void Append(const std::vector<uint8_t>& data);
  void Append(const uint8_t* data, size_t size);
  // Pads with zeros to a multiple of `boundary` from the start.
  void Align(size_t boundary);
  void PutWord(size_t offset, uint16_t v);

  size_t Size() const { return bytes_.size(); }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace rescomp
