#include "TextIndex.h"

#include <cstring>

namespace {

// Slots stay at most three quarters used, so that a text not in the list is told after
// a few slots, mostly in one cache line.
size_t SlotsFor(size_t nTexts) { return nTexts + nTexts / 3 + 8; }

}  // namespace

ULONGLONG CTextIndex::Key(const CHistoryText& text) { return text.Hash(); }

size_t CTextIndex::Home(ULONGLONG nKey) const {
  return static_cast<size_t>((static_cast<unsigned __int128>(nKey) * m_slots.size()) >> 64);
}

void CTextIndex::Put(ULONGLONG nKey) {
  size_t i = Home(nKey);
  while (m_slots[i] != 0)
    if (++i == m_slots.size()) i = 0;
  m_slots[i] = nKey;
  ++m_nUsed;
}

void CTextIndex::Rebuild(size_t nSlots) {
  std::vector<ULONGLONG> old;
  old.swap(m_slots);
  m_slots.assign(nSlots, 0);
  m_nUsed = 0;
  for (ULONGLONG nKey : old)
    if (nKey != 0) Put(nKey);
}

void CTextIndex::Reserve(size_t nTexts) {
  size_t nSlots = SlotsFor(nTexts);
  if (nSlots > m_slots.size()) Rebuild(nSlots);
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
  if (SlotsFor(m_nUsed + 1) > m_slots.size()) Rebuild(SlotsFor(2 * m_nUsed + 8));
  Put(Key(text));
  m_nTotalLength += static_cast<ULONGLONG>(text.GetLength());
}

void CTextIndex::AddAll(const std::vector<ULONGLONG>& hashes, ULONGLONG nTotalLength) {
  Reserve(m_nUsed + hashes.size());
  const size_t nAhead = 16;
  for (size_t i = 0; i < hashes.size(); ++i) {
    if (i + nAhead < hashes.size()) __builtin_prefetch(&m_slots[Home(hashes[i + nAhead])], 1);
    Put(hashes[i]);
  }
  m_nTotalLength += nTotalLength;
}

void CTextIndex::Remove(const CHistoryText& text) {
  if (m_slots.empty()) return;
  ULONGLONG nKey = Key(text);
  size_t i = Home(nKey);
  while (m_slots[i] != nKey) {
    if (m_slots[i] == 0) return;
    if (++i == m_slots.size()) i = 0;
  }
  // The hashes after it that it kept from their own slots move back, so that no free
  // slot stands between a hash and the slot it maps to.
  for (size_t j = i;;) {
    if (++j == m_slots.size()) j = 0;
    if (m_slots[j] == 0) break;
    size_t k = Home(m_slots[j]);
    bool bMayMove = i <= j ? (k <= i || k > j) : (k <= i && k > j);
    if (bMayMove) {
      m_slots[i] = m_slots[j];
      i = j;
    }
  }
  m_slots[i] = 0;
  --m_nUsed;
  m_nTotalLength -= static_cast<ULONGLONG>(text.GetLength());
}

void CTextIndex::Clear() {
  std::vector<ULONGLONG>().swap(m_slots);
  m_nUsed = 0;
  m_nTotalLength = 0;
}

BOOL CTextIndex::MayContain(const CHistoryText& text) const {
  if (m_nUsed == 0) return FALSE;
  ULONGLONG nKey = Key(text);
  for (size_t i = Home(nKey); m_slots[i] != 0;) {
    if (m_slots[i] == nKey) return TRUE;
    if (++i == m_slots.size()) i = 0;
  }
  return FALSE;
}
