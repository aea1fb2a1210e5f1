// The conversion loops shared by MultiByteToWideChar, WideCharToMultiByte and the mbcs
// helpers. Each loop feeds a sink: a Counter only counts the output units, a Writer
// stores them (its buffer is known to be large enough).
#pragma once

#include <cstring>

#include "base/CodePageTable.h"
#include "base/Utf8.h"

namespace base::transcode {

template <class T>
struct Counter {
  size_t n = 0;
  void Put(T) { ++n; }
  void PutAscii(const unsigned char*, size_t count) { n += count; }
};

template <class T>
struct Writer {
  T* p;
  void Put(T v) { *p++ = v; }
  void PutAscii(const unsigned char* s, size_t count) {
    if constexpr (sizeof(T) == 1) {
      std::memcpy(p, s, count);
      p += count;
    } else {
      for (size_t i = 0; i < count; ++i) *p++ = s[i];
    }
  }
  // Up to three bytes packed from the low byte, their count in the top byte.
  void PutPacked(uint32_t packed) {
    static_assert(sizeof(T) == 1);
    p[0] = static_cast<T>(packed);
    p[1] = static_cast<T>(packed >> 8);
    p[2] = static_cast<T>(packed >> 16);
    p += packed >> 24;
  }
};

// The length of the run of ASCII bytes at s, eight at a time.
inline size_t AsciiRun(const unsigned char* s, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, s + i, 8);
    if (w & 0x8080808080808080ull) break;
  }
  while (i < n && s[i] < 0x80) ++i;
  return i;
}

// Decodes the CP932 character at s[i] and advances i. A lead byte takes the next byte
// when that is a trail byte; an undefined sequence gives the default character.
inline uint16_t DecodeCp932(const CodePageTable& t, const unsigned char* s, size_t n,
                            size_t& i, bool& valid) {
  unsigned char b = s[i++];
  unsigned code = b;  // a lone lead byte is undefined in the table
  if (CodePageTable::IsLead(b) && i < n && CodePageTable::IsTrail(s[i])) code = b << 8 | s[i++];
  uint16_t u = t.ToUnicode(code);
  valid = u != CodePageTable::kNone;
  return valid ? u : CodePageTable::kDefaultUnicode;
}

// The character a UTF-16 unit (or pair) stands for at s[i], advancing i. Lone
// surrogates give the replacement character with `valid` false.
template <class U>
char32_t DecodeUtf16(const U* s, size_t n, size_t& i, bool& valid) {
  char32_t u = s[i++];
  valid = true;
  if (u < 0xD800 || u >= 0xE000) return u;
  if (u < 0xDC00 && i < n && s[i] >= 0xDC00 && s[i] < 0xE000)
    return 0x10000 + ((u - 0xD800) << 10) + (s[i++] - 0xDC00);
  valid = false;
  return utf8::kReplacement;
}

// The default output character of CP932 conversions: one or two bytes.
struct DefaultChar {
  unsigned char bytes[2] = {'?', 0};
  size_t len = 1;
};

template <class Sink>
void PutDefault(const DefaultChar& d, Sink& out) {
  for (size_t k = 0; k < d.len; ++k) out.Put(static_cast<char>(d.bytes[k]));
}

template <class Sink>
void PutCp932(uint16_t code, Sink& out) {
  if (code >= 0x100) out.Put(static_cast<char>(code >> 8));
  out.Put(static_cast<char>(code & 0xFF));
}

template <class Sink>
void PutUtf8(char32_t cp, Sink& out) {
  unsigned char buf[4];
  unsigned char* end = utf8::Encode(cp, buf);
  for (unsigned char* q = buf; q != end; ++q) out.Put(static_cast<char>(*q));
}

template <class Sink>
bool Cp932ToUtf16(const unsigned char* s, size_t n, bool strict, Sink& out) {
  const CodePageTable& t = CodePageTable::Cp932();
  size_t i = 0;
  while (i < n) {
    size_t run = AsciiRun(s + i, n - i);
    out.PutAscii(s + i, run);
    i += run;
    while (i < n && s[i] >= 0x80) {
      bool valid;
      uint16_t u = DecodeCp932(t, s, n, i, valid);
      if (!valid && strict) return false;
      out.Put(u);
    }
  }
  return true;
}

// Converts the characters that start before `stop` (the last may end just past it) and
// answers where it stopped. Undefined sequences become the default character. A Writer
// must have room for three bytes beyond the output.
template <class Sink>
size_t Cp932ToUtf8(const unsigned char* s, size_t n, size_t stop, Sink& out) {
  const CodePageTable& t = CodePageTable::Cp932();
  size_t i = 0;
  stop = stop < n ? stop : n;
  while (i < stop) {
    size_t run = AsciiRun(s + i, stop - i);
    out.PutAscii(s + i, run);
    i += run;
    while (i < stop && s[i] >= 0x80) {
      unsigned code = s[i++];
      if (CodePageTable::IsLead(static_cast<unsigned char>(code)) && i < n &&
          CodePageTable::IsTrail(s[i]))
        code = code << 8 | s[i++];
      out.PutPacked(t.Utf8Of(code));
    }
  }
  return i;
}

template <class Sink>
bool Utf8ToUtf16(const unsigned char* s, size_t n, bool strict, Sink& out) {
  const unsigned char* p = s;
  const unsigned char* end = s + n;
  while (p < end) {
    size_t run = AsciiRun(p, static_cast<size_t>(end - p));
    out.PutAscii(p, run);
    p += run;
    while (p < end && *p >= 0x80) {
      bool valid;
      char32_t cp = utf8::Decode(p, end, valid);
      if (!valid && strict) return false;
      if (cp >= 0x10000) {
        out.Put(static_cast<uint16_t>(0xD800 + ((cp - 0x10000) >> 10)));
        out.Put(static_cast<uint16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
      } else {
        out.Put(static_cast<uint16_t>(cp));
      }
    }
  }
  return true;
}

// A character CP932 cannot hold becomes the default character.
template <class Sink>
void Utf8ToCp932(const unsigned char* s, size_t n, Sink& out, bool* exact = nullptr) {
  const CodePageTable& t = CodePageTable::Cp932();
  const unsigned char* p = s;
  const unsigned char* end = s + n;
  DefaultChar def;
  while (p < end) {
    size_t run = AsciiRun(p, static_cast<size_t>(end - p));
    out.PutAscii(p, run);
    p += run;
    while (p < end && *p >= 0x80) {
      bool valid;
      char32_t cp = utf8::Decode(p, end, valid);
      uint16_t code = cp < 0x10000 ? t.FromUnicode(static_cast<uint16_t>(cp)) : CodePageTable::kNone;
      // Exact: the bytes give this very text back (no default character, no
      // nearest match).
      if (exact && (!valid || code == CodePageTable::kNone || t.ToUnicode(code) != cp)) *exact = false;
      if (code == CodePageTable::kNone)
        PutDefault(def, out);
      else
        PutCp932(code, out);
    }
  }
}

template <class U, class Sink>
void Utf16ToCp932(const U* s, size_t n, const DefaultChar& def, bool noBestFit,
                  bool& usedDefault, Sink& out) {
  const CodePageTable& t = CodePageTable::Cp932();
  size_t i = 0;
  while (i < n) {
    if (s[i] < 0x80) {
      out.Put(static_cast<char>(s[i++]));
      continue;
    }
    bool valid;
    char32_t cp = DecodeUtf16(s, n, i, valid);
    uint16_t code = cp < 0x10000 ? t.FromUnicode(static_cast<uint16_t>(cp)) : CodePageTable::kNone;
    if (code != CodePageTable::kNone && noBestFit && t.ToUnicode(code) != cp)
      code = CodePageTable::kNone;
    if (code == CodePageTable::kNone) {
      usedDefault = true;
      PutDefault(def, out);
    } else {
      PutCp932(code, out);
    }
  }
}

template <class U, class Sink>
bool Utf16ToUtf8(const U* s, size_t n, bool strict, Sink& out) {
  size_t i = 0;
  while (i < n) {
    if (s[i] < 0x80) {
      out.Put(static_cast<char>(s[i++]));
      continue;
    }
    bool valid;
    char32_t cp = DecodeUtf16(s, n, i, valid);
    if (!valid && strict) return false;
    PutUtf8(cp, out);
  }
  return true;
}

}  // namespace base::transcode
