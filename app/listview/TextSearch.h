// One text looked for in many, as the find command does: in each a match that starts on
// a character, or with FR_WHOLEWORD the whole text; without FR_MATCHCASE, letters (the
// single-byte ones and the full-width ones) match either case. What is looked for is
// prepared once: a search looks through each text for the byte of it that texts hold
// least often, so that a search of the whole history costs little more than reading
// its texts.
#pragma once

#include <cstddef>

#include "framework/String.h"

class CTextSearch {
 public:
  CTextSearch(const CString& strWhat, BOOL bMatchCase, BOOL bWholeWord);

  BOOL IsIn(const char* pText, size_t nLength) const;

 private:
  // Whether the text from byte p, upper-cased, starts with the first nWhat bytes of
  // what is looked for.
  BOOL UpperMatchAt(const char* pText, size_t nLength, size_t p, size_t nWhat) const;
  BOOL MatchAt(const char* pText, size_t nLength, size_t p) const;

  CString m_strWhat;  // upper-cased unless case matters
  size_t m_nFind;     // its bytes up to the first zero byte, where a search for it ends
  BOOL m_bMatchCase;
  BOOL m_bWholeWord;
  // The byte of what is looked for that a match is sought by: its place, and the bytes
  // a text can have there (two for a letter of either case).
  size_t m_nAnchor = 0;
  unsigned char m_anchor[2] = {0, 0};
};
