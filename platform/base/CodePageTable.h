// CP932 <-> UTF-16 by table lookup. The tables are built from the C library's
// converter on first use, the table from UTF-16 a block of 256 units at a time when a
// unit of the block is first looked up; afterwards every conversion is lookups only.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace base {

class CodePageTable {
 public:
  // No character: an undefined byte code, or a code point CP932 cannot hold.
  static constexpr uint16_t kNone = 0xFFFF;
  // What an undefined byte sequence becomes: the code page's default Unicode character
  // (KATAKANA MIDDLE DOT), as Windows gives it for 932.
  static constexpr uint16_t kDefaultUnicode = 0x30FB;

  static const CodePageTable& Cp932();

  // 0x81-0x9F and 0xE0-0xFC, in one comparison.
  static bool IsLead(unsigned char b) { return (unsigned(b ^ 0x20u) - 0xA1u) < 0x3Cu; }
  static bool IsTrail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

  // The UTF-16 unit of a single byte, or of a double-byte code lead * 256 + trail.
  uint16_t ToUnicode(unsigned code) const { return toUnicode_[code & 0xFFFF]; }
  // The single byte (below 0x100) or double-byte code for a UTF-16 unit. A code whose
  // ToUnicode differs from the unit stands for a similar character (a best fit).
  uint16_t FromUnicode(uint16_t unit) const {
    if (!blockReady_[unit >> 8].load(std::memory_order_acquire)) FillFromUnicode(unit >> 8);
    return fromUnicode_[unit];
  }
  // The UTF-8 bytes of a code's character (its default character when undefined),
  // packed from the low byte up, with their count in the top byte.
  uint32_t Utf8Of(unsigned code) const { return utf8_[code & 0xFFFF]; }

 private:
  CodePageTable();
  // Asks the converter for the 256 units of a block; each of the 65536 units costs a
  // call, too many to make at the start.
  void FillFromUnicode(unsigned block) const;

  uint16_t toUnicode_[0x10000];
  mutable uint16_t fromUnicode_[0x10000];
  mutable std::atomic<bool> blockReady_[0x100] = {};
  mutable std::mutex encodeLock_;
  void* encode_;  // the converter to CP932, null when the C library has none
  uint32_t utf8_[0x10000];
};

}  // namespace base
