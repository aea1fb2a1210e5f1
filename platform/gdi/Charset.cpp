#include "gdi/Charset.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace gdi {

namespace {

// Converts with iconv; a character that cannot be converted becomes '?'.
std::string Convert(const char* to, const char* from, const std::string& in, bool utf8Input) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return in;
  std::string out;
  std::vector<char> buf(in.size() * 4 + 16);
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  while (left > 0) {
    char* dst = buf.data();
    size_t room = buf.size();
    size_t rc = iconv(cd, &src, &left, &dst, &room);
    out.append(buf.data(), dst - buf.data());
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      out += '?';
      unsigned char c = static_cast<unsigned char>(*src);
      size_t n = !utf8Input ? 1 : c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      if (n > left) n = left;
      src += n;
      left -= n;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

uint32_t UnicodeFromCode(unsigned code) {
  static std::once_flag once;
  static std::vector<uint32_t>* table;
  std::call_once(once, [] {
    table = new std::vector<uint32_t>(0x10000, 0);
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    auto one = [&](const char* bytes, size_t n) -> uint32_t {
      char* src = const_cast<char*>(bytes);
      unsigned char out[8];
      char* dst = reinterpret_cast<char*>(out);
      size_t left = n, room = sizeof(out);
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &src, &left, &dst, &room) == static_cast<size_t>(-1) || room != 4) return 0;
      return out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<uint32_t>(out[3]) << 24);
    };
    for (unsigned c = 0; c < 0x100; ++c) {
      if (IsLeadByte(static_cast<unsigned char>(c))) continue;
      char b = static_cast<char>(c);
      (*table)[c] = one(&b, 1);
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
      for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
        char b[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        (*table)[(lead << 8) | trail] = one(b, 2);
      }
    }
    iconv_close(cd);
  });
  return code < 0x10000 ? (*table)[code] : 0;
}

std::string Utf8FromCp932(const std::string& text) { return Convert("UTF-8", "CP932", text, false); }

std::string Cp932FromUtf8(const std::string& text) { return Convert("CP932", "UTF-8", text, true); }

}  // namespace gdi
