/*
 * Builds the CP932 tables with iconv. The constructor decodes the single bytes and valid lead and
 * trail pairs, then derives the packed UTF-8 table from that result, so this order matters. The
 * opposite direction is filled later by FillFromUnicode, through a converter kept open for the
 * table's lifetime.
 */
#include "base/CodePageTable.h"

#include <iconv.h>

#include <cstring>

#include "base/Utf8.h"

namespace base {
namespace {

// Converts one character with an open converter; the output length, 0 when the
// converter rejects it.
size_t ConvertOne(iconv_t cd, const char* in, size_t inLen, char* out, size_t outCap) {
  // Puts the converter back in its initial state, so a rejected character cannot affect the next.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in);
  char* dst = out;
  size_t dstLeft = outCap;
  // Input left over counts as a rejection too.
  if (iconv(cd, &src, &inLen, &dst, &dstLeft) == static_cast<size_t>(-1) || inLen != 0)
    return 0;
  return outCap - dstLeft;
}

}  // namespace

const CodePageTable& CodePageTable::Cp932() {
  static const CodePageTable* table = new CodePageTable();
  return *table;
}

CodePageTable::CodePageTable() {
  for (unsigned i = 0; i < 0x10000; ++i) {
    toUnicode_[i] = kNone;
    fromUnicode_[i] = kNone;
  }
  // ASCII stays itself even if the converter is missing.
  for (unsigned i = 0; i < 0x80; ++i) {
    toUnicode_[i] = static_cast<uint16_t>(i);
    fromUnicode_[i] = static_cast<uint16_t>(i);
  }

  iconv_t decode = iconv_open("UTF-16LE", "CP932");
  if (decode != reinterpret_cast<iconv_t>(-1)) {
    auto decodeCode = [&](unsigned code, const char* bytes, size_t n) {
      unsigned char out[8];
      // Two bytes are exactly one UTF-16 unit; longer output would not fit an entry, so the code
      // stays kNone.
      if (ConvertOne(decode, bytes, n, reinterpret_cast<char*>(out), sizeof out) == 2)
        toUnicode_[code] = static_cast<uint16_t>(out[0] | (out[1] << 8));
    };
    for (unsigned b = 0x80; b < 0x100; ++b) {
      if (IsLead(static_cast<unsigned char>(b))) {
        for (unsigned t = 0x40; t <= 0xFC; ++t) {
          if (!IsTrail(static_cast<unsigned char>(t))) continue;
          char bytes[2] = {static_cast<char>(b), static_cast<char>(t)};
          decodeCode(b << 8 | t, bytes, 2);
        }
      } else {
        char byte = static_cast<char>(b);
        decodeCode(b, &byte, 1);
      }
    }
    iconv_close(decode);
  }

  for (unsigned code = 0; code < 0x10000; ++code) {
    uint16_t u = toUnicode_[code] == kNone ? kDefaultUnicode : toUnicode_[code];
    unsigned char bytes[4] = {};
    size_t n = static_cast<size_t>(utf8::Encode(u, bytes) - bytes);
    // U+3042 encodes as E3 81 82 and is stored as 0x038281E3, the count 3 on top.
    utf8_[code] = static_cast<uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | n << 24);
  }

  iconv_t encode = iconv_open("CP932", "UTF-16LE");
  // A failed open is stored as null, which FillFromUnicode tests for.
  encode_ = encode != reinterpret_cast<iconv_t>(-1) ? encode : nullptr;
}

// The converter's own choice among codes that share a character (NEC and IBM
// extensions), and its best fits, are those of Windows.
void CodePageTable::FillFromUnicode(unsigned block) const {
  std::lock_guard<std::mutex> lock(encodeLock_);
  // Another thread may have filled the block while this one waited; the mutex already orders the
  // read.
  if (blockReady_[block].load(std::memory_order_relaxed)) return;
  for (unsigned u = block << 8; u < (block + 1) << 8; ++u) {
    // ASCII was set by the constructor, and a lone surrogate is no character.
    if (u < 0x80 || (u >= 0xD800 && u < 0xE000) || !encode_) continue;
    char in[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    unsigned char out[8];
    size_t n = ConvertOne(static_cast<iconv_t>(encode_), in, 2, reinterpret_cast<char*>(out), sizeof out);
    if (n == 1)
      fromUnicode_[u] = out[0];
    else if (n == 2)
      fromUnicode_[u] = static_cast<uint16_t>(out[0] << 8 | out[1]);
  }
  // Pairs with the acquire load in FromUnicode: a reader that sees true also sees the entries.
  blockReady_[block].store(true, std::memory_order_release);
}

}  // namespace base
