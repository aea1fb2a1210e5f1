// Splits one file's text into tokens. A '#' first on a line starts a directive,
// handed out whole as one token.
#pragma once

#include <string>

#include "Token.h"

namespace rescomp {

class Lexer {
 public:
  Lexer(const SourceFile* file, std::string text, int firstLine = 1);

  Token Next();
  // Passes over everything but directives (a header's C++ code, a branch not taken);
  // false at the end of the file.
  bool NextDirective(Token& directive);

 private:
  char At(size_t offset = 0) const;
  Location Here() const { return {file_, line_}; }
  void SkipSpace();
  Token Directive();
  Token Word();
  Token Number();
  Token String(bool wide);
  void Escape(std::string& out);
  void SkipLiteral();

  const SourceFile* file_;
  std::string text_;
  size_t pos_ = 0;
  int line_;
  bool lineStart_ = true;
};

}  // namespace rescomp
