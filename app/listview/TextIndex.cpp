#include "TextIndex.h"

#include <cstring>
#include <functional>
#include <string_view>

size_t CTextIndex::Hash(const CHistoryText& text) {
  const CString& bytes = text.GetAnsi();
  size_t nHash = std::hash<std::string_view>()(
      std::string_view(static_cast<LPCTSTR>(bytes), static_cast<size_t>(bytes.GetLength())));
  if (const std::u16string* pOriginal = text.GetOriginal())
    nHash ^= std::hash<std::u16string>()(*pOriginal) + 0x9E3779B97F4A7C15ull + (nHash << 6) + (nHash >> 2);
  return nHash;
}

BOOL CTextIndex::SameText(const CString& a, const CString& b) {
  return a.GetLength() == b.GetLength() &&
         std::memcmp(static_cast<LPCTSTR>(a), static_cast<LPCTSTR>(b), static_cast<size_t>(a.GetLength())) == 0;
}

BOOL CTextIndex::SameText(const CHistoryText& a, const CHistoryText& b) {
  if (!SameText(a.GetAnsi(), b.GetAnsi())) return FALSE;
  const std::u16string* pA = a.GetOriginal();
  const std::u16string* pB = b.GetOriginal();
  if (pA == nullptr || pB == nullptr) return pA == pB;
  return pA == pB || *pA == *pB;
}

void CTextIndex::Add(const CHistoryText& text) {
  ++m_counts[Hash(text)];
  m_nTotalLength += static_cast<ULONGLONG>(text.GetLength());
}

void CTextIndex::Remove(const CHistoryText& text) {
  auto it = m_counts.find(Hash(text));
  if (it == m_counts.end()) return;
  if (--it->second == 0) m_counts.erase(it);
  m_nTotalLength -= static_cast<ULONGLONG>(text.GetLength());
}

void CTextIndex::Clear() {
  m_counts.clear();
  m_nTotalLength = 0;
}

BOOL CTextIndex::MayContain(const CHistoryText& text) const { return m_counts.count(Hash(text)) != 0; }
