// Stepping through CP932 text one character at a time.
#pragma once

#include <cstddef>

#include "base/CodePageTable.h"

namespace base {

// The character at p of a terminated text (a double-byte one as lead * 256 + trail) and
// its length in bytes. The end of the text, and a lead byte just before it, give 0
// with length 0.
inline unsigned CharAt(const unsigned char* p, size_t& len) {
  if (*p == 0 || (CodePageTable::IsLead(*p) && p[1] == 0)) {
    len = 0;
    return 0;
  }
  if (CodePageTable::IsLead(*p)) {
    len = 2;
    return static_cast<unsigned>(p[0]) << 8 | p[1];
  }
  len = 1;
  return *p;
}

}  // namespace base
