#include "TextSearch.h"

#include <cstring>

#include "base/mbstring.h"

namespace {

const unsigned char* Bytes(const char* p) { return reinterpret_cast<const unsigned char*>(p); }

// How often a byte comes in the texts of a history, roughly: spaces and the common
// letters most, the first bytes of kana next, the other bytes of double-byte
// characters and the rare letters least.
int Frequency(unsigned char b) {
  static const char kCommon[] = " etaoinshrdlu";
  if (b == 0) return 1000;
  if (const char* p = static_cast<const char*>(std::memchr(kCommon, b | (b >= 'A' && b <= 'Z' ? 0x20 : 0), 13)))
    return 100 - static_cast<int>(p - kCommon);
  if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) return 40;
  if (b == 0x81 || b == 0x82 || b == 0x83) return 60;
  if (b >= '0' && b <= '9') return 30;
  return b < 0x80 ? 20 : 10;
}

// Searches a text for either of two bytes, in order, each looked for only once.
class CTwoBytes {
 public:
  CTwoBytes(const char* p, const char* pEnd, const unsigned char bytes[2])
      : m_pEnd(pEnd), m_a(bytes[0]), m_b(bytes[1]), m_pA(Next(p, m_a)), m_pB(m_a == m_b ? nullptr : Next(p, m_b)) {}
  // The next place holding either; nullptr when there is none.
  const char* Take() {
    const char* p = m_pB == nullptr || (m_pA != nullptr && m_pA < m_pB) ? m_pA : m_pB;
    if (p == nullptr) return nullptr;
    if (p == m_pA) m_pA = Next(p + 1, m_a);
    if (p == m_pB) m_pB = Next(p + 1, m_b);
    return p;
  }

 private:
  const char* Next(const char* p, unsigned char c) const {
    return p < m_pEnd ? static_cast<const char*>(std::memchr(p, c, static_cast<size_t>(m_pEnd - p))) : nullptr;
  }
  const char* m_pEnd;
  unsigned char m_a, m_b;
  const char* m_pA;
  const char* m_pB;
};

}  // namespace

CTextSearch::CTextSearch(const CString& strWhat, BOOL bMatchCase, BOOL bWholeWord)
    : m_strWhat(strWhat), m_bMatchCase(bMatchCase), m_bWholeWord(bWholeWord) {
  if (!m_bMatchCase) m_strWhat.MakeUpper();
  m_nFind = ::strnlen(m_strWhat, static_cast<size_t>(m_strWhat.GetLength()));
  // Upper-casing keeps a text's characters where they are, so a match has the
  // characters of what is looked for in the same places: a byte of a character that
  // has no other case is there as it is, a letter's byte in either case.
  const unsigned char* w = Bytes(m_strWhat);
  int nBest = 1 << 30;
  for (size_t k = 0; k < m_nFind;) {
    size_t n = _ismbblead(w[k]) && k + 1 < m_nFind ? 2 : 1;
    unsigned c = n == 2 ? static_cast<unsigned>(w[k]) << 8 | w[k + 1] : w[k];
    unsigned other = m_bMatchCase ? c : _mbctolower(c);
    for (size_t i = 0; i < n; ++i) {
      unsigned char a = w[k + i];
      unsigned char b = static_cast<unsigned char>(n == 2 ? (i == 0 ? other >> 8 : other) : other);
      int nCost = Frequency(a) + (a != b ? Frequency(b) : 0);
      if (nCost < nBest) {
        nBest = nCost;
        m_nAnchor = k + i;
        m_anchor[0] = a;
        m_anchor[1] = b;
      }
    }
    k += n;
  }
}

BOOL CTextSearch::UpperMatchAt(const char* pText, size_t nLength, size_t p, size_t nWhat) const {
  const unsigned char* t = Bytes(pText);
  const unsigned char* w = Bytes(m_strWhat);
  // Character by character, each upper-cased as MakeUpper does it.
  for (size_t k = 0; k < nWhat;) {
    if (p >= nLength) return FALSE;
    unsigned char up[2];
    size_t n = 1;
    if (_ismbblead(t[p]) && p + 1 < nLength && t[p + 1] != 0) {
      unsigned c = _mbctoupper(static_cast<unsigned>(t[p]) << 8 | t[p + 1]);
      up[0] = static_cast<unsigned char>(c >> 8);
      up[1] = static_cast<unsigned char>(c);
      n = 2;
    } else {
      up[0] = static_cast<unsigned char>(_mbctoupper(t[p]));
    }
    for (size_t i = 0; i < n && k < nWhat; ++i, ++k)
      if (up[i] != w[k]) return FALSE;
    p += n;
  }
  return TRUE;
}

BOOL CTextSearch::MatchAt(const char* pText, size_t nLength, size_t p) const {
  return m_bMatchCase ? std::memcmp(pText + p, m_strWhat, m_nFind) == 0 : UpperMatchAt(pText, nLength, p, m_nFind);
}

BOOL CTextSearch::IsIn(const char* pText, size_t nLength) const {
  if (m_bWholeWord) {
    size_t nWhat = static_cast<size_t>(m_strWhat.GetLength());
    if (nLength != nWhat) return FALSE;
    return m_bMatchCase ? std::memcmp(pText, m_strWhat, nWhat) == 0 : UpperMatchAt(pText, nLength, 0, nWhat);
  }
  if (m_nFind == 0) return TRUE;
  if (nLength < m_nFind) return FALSE;
  // The anchor's places in the text where a match would fit.
  CTwoBytes places(pText + m_nAnchor, pText + (nLength - m_nFind) + m_nAnchor + 1, m_anchor);
  size_t known = 0;
  for (const char* p; (p = places.Take()) != nullptr;) {
    size_t at = static_cast<size_t>(p - pText) - m_nAnchor;
    if (MatchAt(pText, nLength, at) && mbcs::IsCharStart(pText, nLength, known, at)) return TRUE;
  }
  return FALSE;
}
