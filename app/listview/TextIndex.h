// Which texts a list holds, by a hash of each full text (its bytes and its original):
// tells at once that a text is not in the list, so that looking for an equal text walks
// the list only when one may be there. It also keeps the bytes of all the texts together.
#pragma once

#include <cstddef>
#include <vector>

#include "framework/String.h"

#include "HistoryText.h"

class CTextIndex {
 public:
  void Add(const CHistoryText& text);
  // Many texts at once, by their hashes (CHistoryText::Hash) and their bytes together:
  // the slots are worked out ahead, so that filling a large table waits on memory once
  // for many texts rather than once for each.
  void AddAll(const std::vector<ULONGLONG>& hashes, ULONGLONG nTotalLength);
  void Remove(const CHistoryText& text);
  void Clear();
  // Room for nTexts texts in all, so that adding that many moves nothing.
  void Reserve(size_t nTexts);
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
  // The hashes of the texts, one slot each, in a table of open addressing: a hash
  // stands in the first free slot from the one it maps to. 0, which no hash is, marks a
  // free slot.
  static ULONGLONG Key(const CHistoryText& text);
  size_t Home(ULONGLONG nKey) const;
  void Put(ULONGLONG nKey);
  void Rebuild(size_t nSlots);

  std::vector<ULONGLONG> m_slots;
  size_t m_nUsed = 0;
  ULONGLONG m_nTotalLength = 0;
};
