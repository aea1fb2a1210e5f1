// The C run time's multibyte string functions for CP932, and the search helpers of the
// framework's strings.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "base/MbChar.h"
#include "base/mbstring.h"
#include "base/winbase.h"

using base::CharAt;
using base::CodePageTable;

namespace {

inline bool Lead(unsigned char b) { return CodePageTable::IsLead(b); }

inline unsigned Identity(unsigned c) { return c; }

// Folded characters compare as numbers, a double-byte one as lead * 256 + trail, so it sorts after
// every single byte: 'A' (0x41) against 0x8260 gives -1. `count` is in characters, not bytes.
template <unsigned (*Fold)(unsigned)>
int Compare(const unsigned char* a, const unsigned char* b, size_t count) {
  if (!a || !b) return _NLSCMPERROR;
  for (size_t i = 0; i < count; ++i) {
    size_t la, lb;
    unsigned ca = Fold(CharAt(a, la));
    unsigned cb = Fold(CharAt(b, lb));
    if (ca != cb) return ca < cb ? -1 : 1;
    // Both characters are 0 here, so both texts have ended. A lone lead byte before the terminator
    // also reads as 0, so such a text equals the same text without that byte.
    if (ca == 0) return 0;
    a += la;
    b += lb;
  }
  return 0;
}

unsigned Lower(unsigned c) { return _mbctolower(c); }

template <unsigned (*Map)(unsigned)>
unsigned char* MapCase(unsigned char* s) {
  if (!s) return nullptr;
  for (unsigned char* p = s; *p;) {
    // Working in place is possible because the maps turn a single byte into a single byte and a
    // pair into a pair. A lead byte just before the terminator takes the other branch, so the step
    // never jumps over the terminator.
    if (Lead(*p) && p[1]) {
      unsigned c = Map(static_cast<unsigned>(p[0]) << 8 | p[1]);
      p[0] = static_cast<unsigned char>(c >> 8);
      p[1] = static_cast<unsigned char>(c);
      p += 2;
    } else {
      *p = static_cast<unsigned char>(Map(*p));
      ++p;
    }
  }
  return s;
}

unsigned Upper(unsigned c) { return _mbctoupper(c); }

// Tells whether p starts a character of s, given `known` (<= p) that does; advances
// `known` towards p on the way. A non-lead byte always ends its character, so a short
// look back usually decides; a long run of lead-valued bytes is walked forward from
// `known` instead, which keeps a whole search linear.
bool IsCharStart(const unsigned char* s, size_t len, size_t& known, size_t p) {
  constexpr size_t kLookBack = 32;
  size_t q = p;
  // The subtraction is unsigned and relies on known <= p. The floor never lies below `known`.
  size_t floor = p - known > kLookBack ? p - kLookBack : known;
  while (q > floor && Lead(s[q - 1])) --q;
  // Here q starts a character, being `known` itself or just after a non-lead byte, and only
  // lead-valued bytes lie between q and p. They pair up, so an even count means p starts a
  // character. In 'A' 0x83 0x83 0x41, p = 3 gives q = 1 and 2 bytes, a start; p = 2 gives 1 byte,
  // a trail.
  if (q > floor || q == known) return ((p - q) & 1) == 0;
  // When p is a trail byte the walk stops at p + 1. The next position asked about must not be
  // lower, which Find ensures by going on at p + 1.
  while (known < p) known += mbcs::CharLength(reinterpret_cast<const char*>(s + known),
                                              reinterpret_cast<const char*>(s + len));
  return known == p;
}

}  // namespace

// Long equal stretches are skipped a word at a time; the character walk starts at the
// character holding the first differing byte, found from the identical bytes before it.
int _mbscmp(const unsigned char* a, const unsigned char* b) {
  if (!a || !b) return _NLSCMPERROR;
  auto sa = reinterpret_cast<const char*>(a);
  auto sb = reinterpret_cast<const char*>(b);
  // The shorter length bounds the 8-byte loads, so they stay inside both texts.
  size_t n = std::min(std::strlen(sa), std::strlen(sb));
  size_t d = 0;
  for (; d + 8 <= n; d += 8) {
    uint64_t wa, wb;
    std::memcpy(&wa, a + d, 8);
    std::memcpy(&wb, b + d, 8);
    if (wa != wb) break;
  }
  while (d < n && a[d] == b[d]) ++d;
  // The bytes before d are the same in both texts, so looking back through `a` alone settles the
  // boundary for `b` too.
  size_t q = d;
  while (q > 0 && Lead(a[q - 1])) --q;
  // An odd run of lead-valued bytes makes d a trail byte. For 0x83 0x41 against 0x83 0x42, d = 1
  // and q = 0, so the comparison starts at 0 and sees 0x8341 against 0x8342.
  size_t start = ((d - q) & 1) ? d - 1 : d;
  return Compare<Identity>(a + start, b + start, static_cast<size_t>(-1));
}

// Folding to lower case decides the order against the characters between 'Z' and 'a': '_' (0x5F)
// sorts before "A", which counts as 0x61.
int _mbsicmp(const unsigned char* a, const unsigned char* b) {
  return Compare<Lower>(a, b, static_cast<size_t>(-1));
}

int _mbsncmp(const unsigned char* a, const unsigned char* b, size_t count) {
  return Compare<Identity>(a, b, count);
}

unsigned char* _mbsupr(unsigned char* s) { return MapCase<Upper>(s); }

unsigned char* _mbslwr(unsigned char* s) { return MapCase<Lower>(s); }

unsigned char* _mbsstr(const unsigned char* s, const unsigned char* find) {
  if (!s || !find) return nullptr;
  auto text = reinterpret_cast<const char*>(s);
  // An empty `find` is found at offset 0, so the answer is then s itself.
  ptrdiff_t at = mbcs::Find(text, std::strlen(text), reinterpret_cast<const char*>(find),
                            std::strlen(reinterpret_cast<const char*>(find)), 0);
  return at < 0 ? nullptr : const_cast<unsigned char*>(s + at);
}

unsigned char* _mbschr(const unsigned char* s, unsigned int c) {
  if (!s) return nullptr;
  auto text = reinterpret_cast<const char*>(s);
  size_t len = std::strlen(text);
  // The terminator lies outside the `len` bytes searched, so a search for 0 is answered here, as
  // strchr does.
  if (c == 0) return const_cast<unsigned char*>(s + len);
  ptrdiff_t at = mbcs::FindChar(text, len, c, 0);
  return at < 0 ? nullptr : const_cast<unsigned char*>(s + at);
}

unsigned char* _mbsrchr(const unsigned char* s, unsigned int c) {
  if (!s) return nullptr;
  auto text = reinterpret_cast<const char*>(s);
  size_t len = std::strlen(text);
  if (c == 0) return const_cast<unsigned char*>(s + len);
  ptrdiff_t at = mbcs::ReverseFindChar(text, len, c);
  return at < 0 ? nullptr : const_cast<unsigned char*>(s + at);
}

unsigned char* _mbsinc(const unsigned char* p) {
  if (!p) return nullptr;
  // A lead byte just before the terminator counts as one byte, so the step lands on the
  // terminator. At the terminator itself the result lies past the text, so callers must test for
  // the end first.
  return const_cast<unsigned char*>(Lead(*p) && p[1] ? p + 2 : p + 1);
}

unsigned char* _mbsdec(const unsigned char* start, const unsigned char* p) {
  if (!start || !p || p <= start) return nullptr;
  return reinterpret_cast<unsigned char*>(
      CharPrevA(reinterpret_cast<const char*>(start), reinterpret_cast<const char*>(p)));
}

size_t _mbslen(const unsigned char* s) {
  if (!s) return 0;
  size_t n = 0;
  size_t len;
  while (CharAt(s, len) != 0) {
    s += len;
    ++n;
  }
  return n;
}

// Only the low byte of c is tested: 0x8341 is judged by 0x41.
int _ismbblead(unsigned int c) { return Lead(static_cast<unsigned char>(c)) ? 1 : 0; }

int _ismbbtrail(unsigned int c) {
  return CodePageTable::IsTrail(static_cast<unsigned char>(c)) ? 1 : 0;
}

namespace {

bool FullWidthUpper(unsigned c) { return c >= 0x8260 && c <= 0x8279; }
bool FullWidthLower(unsigned c) { return c >= 0x8281 && c <= 0x829A; }
bool FullWidthDigit(unsigned c) { return c >= 0x824F && c <= 0x8258; }
constexpr unsigned kIdeographicSpace = 0x8140;

}  // namespace

// Single bytes as the C locale: half-width katakana are neither letters nor digits.
int _ismbcalpha(unsigned int c) {
  if (c < 0x80) return std::isalpha(static_cast<int>(c)) ? 1 : 0;
  return FullWidthUpper(c) || FullWidthLower(c) ? 1 : 0;
}

int _ismbcdigit(unsigned int c) {
  if (c < 0x80) return std::isdigit(static_cast<int>(c)) ? 1 : 0;
  return FullWidthDigit(c) ? 1 : 0;
}

int _ismbcalnum(unsigned int c) { return _ismbcalpha(c) || _ismbcdigit(c) ? 1 : 0; }

int _ismbcspace(unsigned int c) {
  if (c < 0x80) return std::isspace(static_cast<int>(c)) ? 1 : 0;
  return c == kIdeographicSpace ? 1 : 0;
}

unsigned int _mbctoupper(unsigned int c) {
  if (c >= 'a' && c <= 'z') return c - ('a' - 'A');
  // The full-width cases lie 0x21 apart, not 0x20 as in ASCII: 0x829A becomes 0x8279.
  if (FullWidthLower(c)) return c - (0x8281 - 0x8260);
  return c;
}

unsigned int _mbctolower(unsigned int c) {
  if (c >= 'A' && c <= 'Z') return c + ('a' - 'A');
  if (FullWidthUpper(c)) return c + (0x8281 - 0x8260);
  return c;
}

namespace mbcs {

// The limit is `end`, not a terminator: a lead byte followed by a zero byte still has length 2,
// and one that is the last byte has length 1.
size_t CharLength(const char* p, const char* end) {
  if (p >= end) return 0;
  return Lead(static_cast<unsigned char>(*p)) && p + 1 < end ? 2 : 1;
}

bool IsCharStart(const char* s, size_t len, size_t& known, size_t p) {
  return ::IsCharStart(reinterpret_cast<const unsigned char*>(s), len, known, p);
}

// Gives a byte offset or -1. `from` must be the start of a character, because it seeds `known`.
ptrdiff_t Find(const char* s, size_t len, const char* what, size_t whatLen, size_t from) {
  if (!s || from > len || (whatLen && !what)) return -1;
  if (whatLen == 0) return static_cast<ptrdiff_t>(from);
  auto text = reinterpret_cast<const unsigned char*>(s);
  size_t known = from;
  size_t at = from;
  while (len - at >= whatLen) {
    // memmem compares bytes only, so a hit may begin on a trail byte. Looking for 0x5C in 0x83
    // 0x5C hits offset 1, which IsCharStart turns down.
    const void* hit = memmem(s + at, len - at, what, whatLen);
    if (!hit) return -1;
    size_t p = static_cast<size_t>(static_cast<const char*>(hit) - s);
    if (::IsCharStart(text, len, known, p)) return static_cast<ptrdiff_t>(p);
    // Going on one byte later, not whatLen later, keeps a true match that overlaps the rejected
    // one.
    at = p + 1;
  }
  return -1;
}

ptrdiff_t FindChar(const char* s, size_t len, unsigned int c, size_t from) {
  char bytes[2] = {static_cast<char>(c >> 8), static_cast<char>(c)};
  return c > 0xFF ? Find(s, len, bytes, 2, from) : Find(s, len, bytes + 1, 1, from);
}

// Searches forward and keeps the last hit, since whether a byte is a lead or a trail depends on
// what comes before it. Going on at + width keeps each start on a character boundary.
ptrdiff_t ReverseFindChar(const char* s, size_t len, unsigned int c) {
  size_t width = c > 0xFF ? 2 : 1;
  ptrdiff_t last = -1;
  for (ptrdiff_t at = FindChar(s, len, c, 0); at >= 0;
       at = FindChar(s, len, c, static_cast<size_t>(at) + width))
    last = at;
  return last;
}

}  // namespace mbcs
