// Expected resource bytes, written field by field in the documented layouts.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class LayoutBuilder {
 public:
  LayoutBuilder& Byte(uint8_t v);
  LayoutBuilder& Word(uint16_t v);
  LayoutBuilder& Dword(uint32_t v);
  // UTF-16LE units, zero-terminated unless told otherwise.
  LayoutBuilder& Text(std::u16string_view text, bool terminated = true);
  LayoutBuilder& Counted(std::u16string_view text);
  LayoutBuilder& Raw(const std::vector<uint8_t>& bytes);
  LayoutBuilder& AlignDword();

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};
