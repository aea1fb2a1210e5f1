/*
 * Turns CP932 character codes into Unicode through a table of 65536 entries, filled once by the
 * first lookup with the mbcs converter; the string conversions go straight to that converter.
 */
#include "gdi/Charset.h"

#include <mutex>
#include <vector>

#include "base/mbstring.h"

namespace gdi {

uint32_t UnicodeFromCode(unsigned code) {
  static std::once_flag once;
  static std::vector<uint32_t>* table;
  std::call_once(once, [] {
    table = new std::vector<uint32_t>(0x10000, 0);
    auto one = [](const std::string& bytes) -> uint32_t {
      std::u16string u = mbcs::Utf16FromAnsi(bytes);
      // A '?' answered for other bytes counts as no mapping and becomes 0.
      if (u.size() == 1) return u[0] == u'?' && bytes != "?" ? 0 : u[0];
      if (u.size() == 2 && u[0] >= 0xD800 && u[0] < 0xDC00)
        return 0x10000 + ((u[0] - 0xD800) << 10) + (u[1] - 0xDC00);
      return 0;
    };
    // A lead byte alone is not a character, so its entry stays 0.
    for (unsigned c = 1; c < 0x100; ++c)
      if (!IsLeadByte(static_cast<unsigned char>(c))) (*table)[c] = one(std::string(1, static_cast<char>(c)));
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
      for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
        char b[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        (*table)[(lead << 8) | trail] = one(std::string(b, 2));
      }
    }
  });
  // The range test keeps larger codes from indexing past the table.
  return code < 0x10000 ? (*table)[code] : 0;
}

std::string Utf8FromCp932(const std::string& text) { return mbcs::Utf8FromAnsi(text); }

std::string Cp932FromUtf8(const std::string& text) { return mbcs::AnsiFromUtf8(text); }

}  // namespace gdi
