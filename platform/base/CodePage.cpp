// The ANSI code page: CP932 lead bytes, character stepping and case.
#include "base/CodePageTable.h"
#include "base/mbstring.h"
#include "base/winbase.h"

using base::CodePageTable;

UINT GetACP() { return 932; }

UINT GetOEMCP() { return 932; }

BOOL IsDBCSLeadByte(BYTE test) { return CodePageTable::IsLead(test) ? TRUE : FALSE; }

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE test) {
  switch (codePage) {
    case CP_ACP:
    case CP_OEMCP:
    case CP_THREAD_ACP:
    case 932: return IsDBCSLeadByte(test);
    case CP_UTF8: return FALSE;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
}

LPSTR CharNextA(LPCSTR p) {
  if (!p) return nullptr;
  if (*p == 0) return const_cast<LPSTR>(p);
  if (CodePageTable::IsLead(static_cast<unsigned char>(*p)) && p[1] != 0)
    return const_cast<LPSTR>(p + 2);
  return const_cast<LPSTR>(p + 1);
}

// A byte that is not a lead byte ends the character it belongs to, so the character
// before p is found by counting the lead bytes just before p's last byte: when that
// count is odd the last byte is a trail.
LPSTR CharPrevA(LPCSTR start, LPCSTR p) {
  if (!start || !p || p <= start) return const_cast<LPSTR>(start);
  const char* last = p - 1;
  const char* q = last;
  while (q > start && CodePageTable::IsLead(static_cast<unsigned char>(q[-1]))) --q;
  return const_cast<LPSTR>(((last - q) & 1) ? last - 1 : last);
}

namespace {

template <unsigned (*Map)(unsigned)>
LPSTR MapCase(LPSTR s) {
  auto bits = reinterpret_cast<uintptr_t>(s);
  if ((bits >> 16) == 0) return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(Map(bits & 0xFF)));
  for (auto* p = reinterpret_cast<unsigned char*>(s); *p;) {
    if (CodePageTable::IsLead(*p) && p[1]) {
      unsigned c = Map(p[0] << 8 | p[1]);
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
unsigned Lower(unsigned c) { return _mbctolower(c); }

}  // namespace

// A pointer whose high word is zero carries one character instead of a text.
LPSTR CharUpperA(LPSTR s) { return MapCase<Upper>(s); }

LPSTR CharLowerA(LPSTR s) { return MapCase<Lower>(s); }
