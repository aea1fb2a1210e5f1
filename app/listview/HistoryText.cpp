#include "HistoryText.h"

#include <bitset>
#include <cstring>
#include <utility>

#include "base/StringBlock.h"
#include "base/mbstring.h"
#include "base/winbase.h"
#include "framework/Archive.h"

namespace {

// A zero byte as the default character: where a conversion puts it, nothing matched.
const char kNoMatch[] = "";

LPCWSTR Units(const std::u16string& text) { return reinterpret_cast<LPCWSTR>(text.data()); }

CString Convert(const std::u16string& text, DWORD dwFlags, LPCSTR lpszDefault) {
  CString out;
  int nUnits = static_cast<int>(text.size());
  if (nUnits == 0) return out;
  int nBytes = WideCharToMultiByte(CP_ACP, dwFlags, Units(text), nUnits, nullptr, 0, lpszDefault, nullptr);
  if (nBytes <= 0) return out;
  int nDone = WideCharToMultiByte(CP_ACP, dwFlags, Units(text), nUnits, out.GetBuffer(nBytes), nBytes,
                                  lpszDefault, nullptr);
  out.ReleaseBuffer(nDone > 0 ? nDone : 0);
  return out;
}

// The code page's ordinary conversion: near matches, and '?' for the rest.
CString AnsiOf(const std::u16string& text) { return Convert(text, 0, nullptr); }

// Whether the code page loses any of the text: a character it lacks, or one it has only
// a near match for.
BOOL IsLossy(const std::u16string& text) {
  BOOL bUsedDefault = FALSE;
  if (!text.empty())
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, Units(text), static_cast<int>(text.size()), nullptr, 0,
                        nullptr, &bUsedDefault);
  return bUsedDefault;
}

BOOL SameBytes(const CString& a, const CString& b) {
  return a.GetLength() == b.GetLength() &&
         std::memcmp(static_cast<LPCTSTR>(a), static_cast<LPCTSTR>(b), static_cast<size_t>(a.GetLength())) == 0;
}

// The characters (a byte, or lead * 256 + trail) that a conversion from Unicode gives
// for other characters, learnt from the conversion itself: every character is converted
// once with near matches and once without, and where only the first finds one, what it
// put is a stand-in. The default character, for what has no match at all, is one too.
struct StandIns {
  StandIns() {
    for (unsigned b = 0; b < 256; ++b) lead[b] = _ismbblead(b) != 0;
    std::u16string all;
    for (char32_t u = 1; u < 0x10000; ++u)
      if (u < 0xD800 || u >= 0xE000) all.push_back(static_cast<char16_t>(u));
    CString fit = AnsiOf(all);
    CString exact = Convert(all, WC_NO_BEST_FIT_CHARS, kNoMatch);
    const unsigned char* f = reinterpret_cast<const unsigned char*>(static_cast<LPCTSTR>(fit));
    const unsigned char* fEnd = f + fit.GetLength();
    const unsigned char* e = reinterpret_cast<const unsigned char*>(static_cast<LPCTSTR>(exact));
    const unsigned char* eEnd = e + exact.GetLength();
    // Each character gives one character in either form.
    while (f < fEnd && e < eEnd) {
      BOOL bMatched = *e != 0;
      unsigned code = Next(f, fEnd);
      Next(e, eEnd);
      if (!bMatched) marks.set(code);
    }
  }
  unsigned Next(const unsigned char*& p, const unsigned char* end) const {
    unsigned code = *p++;
    if (lead[code] && p < end) code = code << 8 | *p++;
    return code;
  }

  bool lead[256];
  std::bitset<0x10000> marks;
};

}  // namespace

ULONGLONG CHistoryText::Hash() const {
  if (m_nHash == 0) {
    ULONGLONG nHash = base::StringBlockHash(m_strText.GetBlock());
    if (m_pOriginal != nullptr)
      nHash = base::HashBytes(m_pOriginal->data(), m_pOriginal->size() * sizeof(char16_t), nHash);
    m_nHash = nHash != 0 ? nHash : 1;
  }
  return m_nHash;
}

CHistoryText CHistoryText::FromUnicode(std::u16string text) {
  CHistoryText result(AnsiOf(text));
  if (IsLossy(text)) result.m_pOriginal = std::make_shared<const std::u16string>(std::move(text));
  return result;
}

CHistoryText CHistoryText::FromForms(const CString& ansi, std::u16string unicode) {
  CHistoryText result(ansi);
  if (IsLossy(unicode) && SameBytes(AnsiOf(unicode), ansi))
    result.m_pOriginal = std::make_shared<const std::u16string>(std::move(unicode));
  return result;
}

BOOL CHistoryText::MayStandForOther(const CString& ansi) {
  static const StandIns table;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(static_cast<LPCTSTR>(ansi));
  const unsigned char* end = p + ansi.GetLength();
  while (p < end)
    if (table.marks[table.Next(p, end)]) return TRUE;
  return FALSE;
}

std::u16string CHistoryText::ToUnicode() const {
  if (m_pOriginal != nullptr) return *m_pOriginal;
  std::u16string text;
  int nBytes = m_strText.GetLength();
  if (nBytes == 0) return text;
  int nUnits = MultiByteToWideChar(CP_ACP, 0, m_strText, nBytes, nullptr, 0);
  if (nUnits <= 0) return text;
  text.resize(static_cast<size_t>(nUnits));
  MultiByteToWideChar(CP_ACP, 0, m_strText, nBytes, reinterpret_cast<LPWSTR>(text.data()), nUnits);
  return text;
}

CString CHistoryText::SearchForm() const {
  return m_pOriginal != nullptr ? Convert(*m_pOriginal, WC_NO_BEST_FIT_CHARS, kNoMatch) : m_strText;
}

CArchive& operator<<(CArchive& ar, const CHistoryText& text) {
  if (const std::u16string* pOriginal = text.GetOriginal())
    ar.WriteWideStringRecord(*pOriginal);
  else
    ar << text.GetAnsi();
  return ar;
}

CArchive& operator>>(CArchive& ar, CHistoryText& text) {
  CString ansi;
  std::u16string wide;
  if (ar.ReadStringRecord(ansi, wide))
    text = CHistoryText::FromForms(ansi, std::move(wide));
  else
    text = CHistoryText(std::move(ansi));
  return ar;
}
