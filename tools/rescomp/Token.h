// Tokens of a resource script and where each came from.
#pragma once

#include <cstdint>
#include <string>

namespace rescomp {

struct SourceFile {
  std::string path;    // as opened, for messages
  std::string folder;  // relative file names in the script are taken from here
  bool directivesOnly;  // a C or C++ header: only its preprocessor lines count
};

struct Location {
  const SourceFile* file = nullptr;
  int line = 0;
};

enum class TokenKind { End, Identifier, Number, String, Punct, Directive };

struct Token {
  TokenKind kind = TokenKind::End;
  // Identifier name, operator, string contents (UTF-8, escapes resolved) or the
  // directive's line after '#'.
  std::string text;
  int64_t value = 0;
  bool isLong = false;  // a number with an L suffix
  bool wide = false;    // an L"..." string
  int depth = 0;        // how many macro expansions produced it
  Location where;

  bool Is(TokenKind k, const char* t) const { return kind == k && text == t; }
  bool IsPunct(const char* op) const { return Is(TokenKind::Punct, op); }
};

}  // namespace rescomp
