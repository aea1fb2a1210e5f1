/*
 * Keeps a count per text hash and a running sum of lengths, so Add and Remove must be matched by
 * the same texts going in and out of the list.
 */
#include "TextIndex.h"

#include <cstring>
#include <functional>
#include <string_view>

size_t CTextIndex::Hash(const CString& text) {
  return std::hash<std::string_view>()(
      std::string_view(static_cast<LPCTSTR>(text), static_cast<size_t>(text.GetLength())));
}

BOOL CTextIndex::SameText(const CString& a, const CString& b) {
  return a.GetLength() == b.GetLength() &&
         std::memcmp(static_cast<LPCTSTR>(a), static_cast<LPCTSTR>(b), static_cast<size_t>(a.GetLength())) == 0;
}

void CTextIndex::Add(const CString& text) {
  ++m_counts[Hash(text)];
  m_nTotalLength += static_cast<ULONGLONG>(text.GetLength());
}

void CTextIndex::Remove(const CString& text) {
  auto it = m_counts.find(Hash(text));
  // A hash that was not counted leaves the total alone too.
  if (it == m_counts.end()) return;
  // MayContain tests for the key alone, so a count of zero must not stay behind.
  if (--it->second == 0) m_counts.erase(it);
  m_nTotalLength -= static_cast<ULONGLONG>(text.GetLength());
}

void CTextIndex::Clear() {
  m_counts.clear();
  m_nTotalLength = 0;
}

BOOL CTextIndex::MayContain(const CString& text) const { return m_counts.count(Hash(text)) != 0; }
