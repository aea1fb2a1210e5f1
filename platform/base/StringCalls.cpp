// lstrlen, lstrcpy, lstrcat, lstrcmp and their kin over CP932 text.
#include <cctype>
#include <cstring>

#include "base/MbChar.h"
#include "base/mbstring.h"
#include "base/winbase.h"

using base::CharAt;

int lstrlenA(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

LPSTR lstrcpyA(LPSTR dst, LPCSTR src) {
  if (!dst || !src) return nullptr;
  return std::strcpy(dst, src);
}

LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int max) {
  if (!dst || !src) return nullptr;
  if (max <= 0) return dst;
  size_t n = strnlen(src, static_cast<size_t>(max - 1));
  std::memmove(dst, src, n);
  dst[n] = 0;
  return dst;
}

LPSTR lstrcatA(LPSTR dst, LPCSTR src) {
  if (!dst || !src) return nullptr;
  return std::strcat(dst, src);
}

namespace {

// The primary weight of a character in the locale's word sort: symbols before digits,
// digits before letters, both cases of a letter alike; other characters by code, after
// all of these.
unsigned Weight(unsigned c) {
  if (c >= 0x80) return 0x10000 + _mbctolower(c);
  if (std::isdigit(static_cast<int>(c))) return 0x100 + c;
  if (std::isalpha(static_cast<int>(c))) return 0x200 + _mbctolower(c);
  return c;
}

// Texts that differ only in case order lower case first, at the first such difference.
int WordCompare(LPCSTR a, LPCSTR b, bool ignoreCase) {
  if (!a || !b) return a == b ? 0 : a ? 1 : -1;
  auto pa = reinterpret_cast<const unsigned char*>(a);
  auto pb = reinterpret_cast<const unsigned char*>(b);
  int caseOrder = 0;
  for (;;) {
    size_t la, lb;
    unsigned ca = CharAt(pa, la);
    unsigned cb = CharAt(pb, lb);
    unsigned wa = Weight(ca);
    unsigned wb = Weight(cb);
    if (wa != wb) return wa < wb ? -1 : 1;
    if (ca == 0) return ignoreCase ? 0 : caseOrder;
    if (caseOrder == 0 && ca != cb) caseOrder = ca > cb ? -1 : 1;
    pa += la;
    pb += lb;
  }
}

}  // namespace

int lstrcmpA(LPCSTR a, LPCSTR b) { return WordCompare(a, b, false); }

int lstrcmpiA(LPCSTR a, LPCSTR b) { return WordCompare(a, b, true); }
