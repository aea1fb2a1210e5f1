/*
 * Script text is decoded by hand from UTF-8 to UTF-16, then passed through iconv to CP932 and
 * back, so that what comes out is what the code page gives and not what the script's author typed.
 * The hand-written decoder rejects malformed input before iconv sees it, which lets callers tell
 * bad UTF-8 from a character CP932 lacks. No state is kept between calls.
 */
#include "Text.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace rescomp {
namespace {

// One conversion through iconv; false when the input has a character the target
// lacks or is malformed.
bool Convert(const char* to, const char* from, const char* data, size_t size, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::vector<char> buffer(size * 2 + 16);
  char* in = const_cast<char*>(data);
  size_t inLeft = size;
  out.clear();
  bool ok = true;
  // A full buffer (E2BIG) only ends one pass: the output so far is appended and iconv resumes
  // where `in` stopped. An input cut off inside a character is a failure, like an invalid one.
  while (inLeft > 0) {
    char* o = buffer.data();
    size_t outLeft = buffer.size();
    size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    out.append(buffer.data(), static_cast<size_t>(o - buffer.data()));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  iconv_close(cd);
  return ok;
}

// Low byte first whatever the host's byte order, to match the "UTF-16LE" given to iconv.
std::string Bytes(const std::u16string& text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

}  // namespace

bool Utf16FromUtf8(const std::string& utf8, std::u16string& out) {
  out.clear();
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    int extra;
    char32_t cp;
    char32_t least;
    if (c < 0x80) {
      extra = 0;
      cp = c;
      least = 0;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
      least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
      least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
      least = 0x10000;
    } else {
      return false;
    }
    // The sequence must end inside the string: a lead byte E3 needs two more bytes after it.
    if (i + static_cast<size_t>(extra) >= utf8.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      unsigned char d = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // `least` refuses overlong forms: C1 81 decodes to 0x41, below 0x80. Surrogates are no
    // characters of their own in UTF-8.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, which splits into D83D and DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

bool Cp932FromUtf16(const std::u16string& text, std::string& out) {
  std::string bytes = Bytes(text);
  return Convert("CP932", "UTF-16LE", bytes.data(), bytes.size(), out);
}

std::u16string Utf16FromCp932(const std::string& cp932) {
  std::string bytes;
  Convert("UTF-16LE", "CP932", cp932.data(), cp932.size(), bytes);
  std::u16string out(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  return out;
}

TextError ResourceCp932(const std::string& utf8, std::string& out, char32_t& bad) {
  std::u16string units;
  bad = 0;
  if (!Utf16FromUtf8(utf8, units)) return TextError::BadUtf8;
  if (Cp932FromUtf16(units, out)) return TextError::None;
  // The whole-text conversion does not say where it failed, so characters are tried one at a time
  // until one fails.
  std::string ignored;
  for (size_t i = 0; i < units.size(); ++i) {
    // A surrogate pair must be converted as one unit, since iconv refuses half of it.
    size_t n = units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size() ? 2 : 1;
    if (!Cp932FromUtf16(units.substr(i, n), ignored)) {
      bad = n == 2 ? 0x10000 + ((units[i] - 0xD800) << 10) + (units[i + 1] - 0xDC00) : units[i];
      break;
    }
    i += n - 1;
  }
  return TextError::NotCp932;
}

TextError ResourceText(const std::string& utf8, std::u16string& out, char32_t& bad) {
  std::string cp932;
  TextError e = ResourceCp932(utf8, cp932, bad);
  // On failure `out` keeps what the caller had in it.
  if (e == TextError::None) out = Utf16FromCp932(cp932);
  return e;
}

std::string Describe(TextError e, char32_t bad) {
  if (e == TextError::BadUtf8) return "text is not UTF-8";
  char code[16];
  // At least four digits, so 0xA5 gives U+00A5.
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(bad));
  return std::string("CP932 has no character ") + code;
}

std::string AsciiUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace rescomp
