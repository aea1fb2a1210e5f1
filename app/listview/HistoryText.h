// A text of the history. The program works in the ANSI code page, and every text of the
// list is a byte string in it: those bytes are what the list box shows, what the sizes
// count and what sorting compares. A text that came as Unicode and that the code page
// cannot hold exactly (a character it lacks, or has only a near match for) also keeps
// that Unicode text, its original, so that nothing of it is lost on the way back out:
// comparing, copying, dragging and saving use the original then. A text the code page
// holds has no original and is its bytes alone, as it always was. Copies share the
// original.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "framework/String.h"

class CArchive;

class CHistoryText {
 public:
  CHistoryText() = default;
  // A text the code page holds.
  CHistoryText(const CString& text) : m_strText(text) {}
  CHistoryText(CString&& text) : m_strText(std::move(text)) {}
  CHistoryText(LPCTSTR lpszText) : m_strText(lpszText) {}

  // A Unicode text, converted; kept as the original when the conversion loses any of it.
  static CHistoryText FromUnicode(std::u16string text);
  // The two forms of one text that a clipboard or a drag offers. The Unicode form is
  // kept when the ANSI form is its lossy conversion; otherwise, and when the two are
  // not the same text, the ANSI form is the text.
  static CHistoryText FromForms(const CString& ansi, std::u16string unicode);
  // Whether ANSI bytes may be the lossy conversion of another text: they hold the
  // default character, or a character the conversion puts for other characters. When
  // not, the bytes are the whole text, and no Unicode form need be asked for.
  static BOOL MayStandForOther(const CString& ansi);

  const CString& GetAnsi() const { return m_strText; }
  int GetLength() const { return m_strText.GetLength(); }
  BOOL IsEmpty() const { return m_strText.IsEmpty(); }
  // NULL when the ANSI bytes are the whole text.
  const std::u16string* GetOriginal() const { return m_pOriginal.get(); }
  // The whole text in UTF-16: the original, or the bytes converted.
  std::u16string ToUnicode() const;
  // The bytes to search in: the ANSI bytes, with a zero byte for each character of the
  // original that they do not hold exactly. No search text holds a zero byte, so a
  // search finds only what is really there, never the stand-in of a lost character.
  CString SearchForm() const;
  // A hash of the whole text, its bytes and its original, worked out once; never 0.
  ULONGLONG Hash() const;

 private:
  CString m_strText;
  std::shared_ptr<const std::u16string> m_pOriginal;
  mutable ULONGLONG m_nHash = 0;  // 0 until worked out
};

// The string record of the bytes, or for a text with an original the wide-text record
// of the original; reading keeps the original of a wide record the code page cannot
// hold, and takes one it can hold as its bytes.
CArchive& operator<<(CArchive& ar, const CHistoryText& text);
CArchive& operator>>(CArchive& ar, CHistoryText& text);
