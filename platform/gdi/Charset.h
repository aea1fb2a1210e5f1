// CP932 text as the drawing layer needs it: character boundaries, character codes and
// the conversions at the font engines' edge.
#pragma once

#include <cstdint>
#include <string>

namespace gdi {

inline bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Byte length of the character at text[i] (2 for a lead byte followed by a trail
// byte; a lead byte at the end stands alone).
inline int CharBytes(const char* text, int count, int i) {
  return IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < count ? 2 : 1;
}

// The character at text[i]: its byte, or lead * 256 + trail.
inline unsigned CharCode(const char* text, int count, int i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  if (CharBytes(text, count, i) == 2) return (c << 8) | static_cast<unsigned char>(text[i + 1]);
  return c;
}

// Unicode scalar of a character code, 0 when CP932 has none.
uint32_t UnicodeFromCode(unsigned code);
std::string Utf8FromCp932(const std::string& text);
// Characters CP932 cannot hold become '?'.
std::string Cp932FromUtf8(const std::string& text);

}  // namespace gdi
