// Which texts a list holds, by a hash of each full text (its bytes and its original):
// tells at once that a text is not in the list, so that looking for an equal text walks
// the list only when one may be there. It also keeps the bytes of all the texts together.
#pragma once

#include <cstddef>
#include <unordered_map>

#include "framework/String.h"

#include "HistoryText.h"

class CTextIndex {
 public:
  void Add(const CHistoryText& text);
  void Remove(const CHistoryText& text);
  void Clear();
  // FALSE: no text of the list equals it. TRUE: one may (texts can share a hash).
  BOOL MayContain(const CHistoryText& text) const;
  // The ANSI bytes, which is what the sizes of the history count.
  ULONGLONG TotalLength() const { return m_nTotalLength; }

  // Equal bytes over the whole length, zero bytes included.
  static BOOL SameText(const CString& a, const CString& b);
  // Equal bytes, and the same original or none: texts whose bytes agree only because
  // the code page lost what told them apart are different texts.
  static BOOL SameText(const CHistoryText& a, const CHistoryText& b);

 private:
  static size_t Hash(const CHistoryText& text);

  // Hash of a full text → how many texts of the list have it.
  std::unordered_map<size_t, int> m_counts;
  ULONGLONG m_nTotalLength = 0;
};
