/*
 * Cuts script text into tokens, one for each Next call, and counts lines for error reports.
 * SkipSpace runs first and notes where a line begins, which tells a directive's '#' from a stray
 * one. A directive comes back as a single token holding its whole logical line. NextDirective
 * walks the same text but yields directives alone, stepping over the rest without making tokens of
 * it. The scanning methods share the position, line count and line-start flag, so each must leave
 * them right for the next.
 */
#include "Lexer.h"

#include <cstring>

#include "CompileError.h"

namespace rescomp {
namespace {

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }

int DigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Larger than each base in use, so callers reject a non-digit with the same comparison that
  // rejects a digit too big for the base.
  return 99;
}

}  // namespace

Lexer::Lexer(const SourceFile* file, std::string text, int firstLine)
    : file_(file), text_(std::move(text)), line_(firstLine) {}

char Lexer::At(size_t offset) const {
  // The NUL past the end lets callers look ahead without checking bounds, and it ends identifier
  // and digit loops.
  return pos_ + offset < text_.size() ? text_[pos_ + offset] : '\0';
}

void Lexer::SkipSpace() {
  while (pos_ < text_.size()) {
    char c = At();
    if (c == '\n') {
      ++line_;
      ++pos_;
      // Stays set across the blanks and comments that follow, so an indented '#' still opens a
      // directive.
      lineStart_ = true;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++pos_;
    } else if (c == '\\' && (At(1) == '\n' || (At(1) == '\r' && At(2) == '\n'))) {
      // A continued line is counted but does not set lineStart_, as it belongs to the line before.
      pos_ += At(1) == '\n' ? 2 : 3;
      ++line_;
    } else if (c == '/' && At(1) == '/') {
      while (pos_ < text_.size() && At() != '\n') ++pos_;
    } else if (c == '/' && At(1) == '*') {
      Location start = Here();
      size_t end = text_.find("*/", pos_ + 2);
      if (end == std::string::npos) Fail(start, "comment not closed");
      for (size_t i = pos_; i < end; ++i)
        if (text_[i] == '\n') ++line_;
      pos_ = end + 2;
    } else {
      return;
    }
  }
}

Token Lexer::Next() {
  SkipSpace();
  Token t;
  t.where = Here();
  // The untouched token marks the end of the text, and further calls return it again.
  if (pos_ >= text_.size()) return t;
  char c = At();
  if (c == '#' && lineStart_) return Directive();
  lineStart_ = false;
  // Must come before the identifier test, which would take the L as a word. Stepping over it
  // leaves String on the opening quote.
  if (c == 'L' && At(1) == '"') {
    ++pos_;
    return String(true);
  }
  if (IsIdentStart(c)) return Word();
  if (IsDigit(c)) return Number();
  if (c == '"') return String(false);
  // Pairs are tried before single characters, or "<<" would come out as two "<" tokens.
  static const char* const pairs[] = {"&&", "||", "==", "!=", "<<", ">>", "<=", ">="};
  for (const char* op : pairs) {
    if (c == op[0] && At(1) == op[1]) {
      pos_ += 2;
      t.kind = TokenKind::Punct;
      t.text = op;
      return t;
    }
  }
  if (std::strchr("{}(),|&^+-*/%~!<>=", c)) {
    ++pos_;
    t.kind = TokenKind::Punct;
    t.text = std::string(1, c);
    return t;
  }
  Fail(t.where, std::string("unexpected character '") + c + "'");
}

bool Lexer::NextDirective(Token& directive) {
  for (;;) {
    SkipSpace();
    if (pos_ >= text_.size()) return false;
    if (At() == '#' && lineStart_) {
      directive = Directive();
      return true;
    }
    // Once something else has appeared on the line, a later '#' there is plain code.
    lineStart_ = false;
    if (At() == '"' || At() == '\'')
      SkipLiteral();
    else
      ++pos_;
  }
}

// A C string or character literal of code we do not read; it may hold comment marks.
void Lexer::SkipLiteral() {
  char quote = At();
  ++pos_;
  while (pos_ < text_.size() && At() != quote && At() != '\n') pos_ += At() == '\\' ? 2 : 1;
  // A scan stopped by a newline leaves it unread, so SkipSpace can count it.
  if (At() == quote) ++pos_;
}

// The rest of the logical line after '#', comments replaced by a space.
Token Lexer::Directive() {
  Token t;
  t.kind = TokenKind::Directive;
  // Taken before continuation lines are counted, so the directive is reported at its first line.
  t.where = Here();
  ++pos_;
  while (pos_ < text_.size() && At() != '\n') {
    char c = At();
    if (c == '\\' && (At(1) == '\n' || (At(1) == '\r' && At(2) == '\n'))) {
      pos_ += At(1) == '\n' ? 2 : 3;
      ++line_;
      // The space keeps the words on either side of the break apart.
      t.text += ' ';
    } else if (c == '/' && At(1) == '/') {
      while (pos_ < text_.size() && At() != '\n') ++pos_;
    } else if (c == '/' && At(1) == '*') {
      size_t end = text_.find("*/", pos_ + 2);
      if (end == std::string::npos) Fail(Here(), "comment not closed");
      for (size_t i = pos_; i < end; ++i)
        if (text_[i] == '\n') ++line_;
      pos_ = end + 2;
      t.text += ' ';
    } else if (c == '"') {
      size_t start = pos_;
      SkipLiteral();
      // Literals are copied whole with their quotes, so "//" inside a quoted path is not cut off
      // as a comment.
      t.text.append(text_, start, pos_ - start);
    } else if (c != '\r') {
      t.text += c;
      ++pos_;
    } else {
      ++pos_;
    }
  }
  // The closing newline is still unread; SkipSpace sets the flag again when it passes it.
  lineStart_ = false;
  return t;
}

Token Lexer::Word() {
  Token t;
  t.kind = TokenKind::Identifier;
  t.where = Here();
  size_t start = pos_;
  while (IsIdentChar(At())) ++pos_;
  t.text = text_.substr(start, pos_ - start);
  return t;
}

// C rules: 0x hex, a leading 0 octal, else decimal; U and L suffixes.
Token Lexer::Number() {
  Token t;
  t.kind = TokenKind::Number;
  t.where = Here();
  // Takes letters as well, so 12ab is one bad number and not a number followed by a word.
  size_t start = pos_;
  while (IsIdentChar(At())) ++pos_;
  std::string word = text_.substr(start, pos_ - start);
  t.text = word;
  size_t end = word.size();
  while (end > 0 && std::strchr("uUlL", word[end - 1])) {
    if (word[end - 1] == 'l' || word[end - 1] == 'L') t.isLong = true;
    --end;
  }
  std::string digits = word.substr(0, end);
  int base = 10;
  size_t first = 0;
  // A bare "0x" is too short for this branch and fails below, because x is no octal digit.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    first = 2;
  } else if (digits.size() > 1 && digits[0] == '0') {
    base = 8;
    first = 1;
  }
  // A lone "0" stays decimal, and a prefix needs at least one digit after it.
  bool ok = end > first || (base == 10 && end > 0);
  uint64_t value = 0;
  for (size_t i = first; ok && i < end; ++i) {
    int d = DigitValue(digits[i]);
    // Checked before multiplying: a value up to UINT64_MAX >> 4, times 16 plus 15, still fits in
    // 64 bits.
    if (d >= base || value > (UINT64_MAX >> 4)) ok = false;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
  // Literals are limited to 32 bits but held in 64, so 0xFFFFFFFF stays the positive 4294967295.
  if (!ok || value > 0xFFFFFFFFull) Fail(t.where, "bad number '" + word + "'");
  t.value = static_cast<int64_t>(value);
  return t;
}

// Inside quotes "" stands for one quote, as resource scripts write it.
Token Lexer::String(bool wide) {
  Token t;
  t.kind = TokenKind::String;
  t.wide = wide;
  t.where = Here();
  ++pos_;
  for (;;) {
    // A string cannot run over a line end, so a missing quote is reported on the line where the
    // string starts.
    if (pos_ >= text_.size() || At() == '\n') Fail(t.where, "string not closed");
    char c = At();
    if (c == '"') {
      if (At(1) != '"') break;
      t.text += '"';
      pos_ += 2;
    } else if (c == '\\') {
      Escape(t.text);
    } else {
      t.text += c;
      ++pos_;
    }
  }
  ++pos_;
  return t;
}

void Lexer::Escape(std::string& out) {
  char c = At(1);
  // Passes the backslash and the character after it, so the numeric cases below start at the next
  // digit.
  pos_ += 2;
  switch (c) {
    case 'n': out += '\n'; return;
    case 't': out += '\t'; return;
    case 'r': out += '\r'; return;
    // A menu item's "\a" sets the rest of its text flush right, which menus mark
    // with a backspace.
    case 'a': out += '\b'; return;
    case 'b': out += '\b'; return;
    case 'f': out += '\f'; return;
    case 'v': out += '\v'; return;
    case '\\': out += '\\'; return;
    case '"': out += '"'; return;
    case '\'': out += '\''; return;
    case '?': out += '?'; return;
    default: break;
  }
  unsigned value = 0;
  int digits = 0;
  if (c == 'x') {
    // At most two hex digits are taken: "\x412" is 'A' followed by the character '2'.
    while (digits < 2 && DigitValue(At()) < 16) {
      value = value * 16 + static_cast<unsigned>(DigitValue(At()));
      ++pos_;
      ++digits;
    }
  } else if (c >= '0' && c <= '7') {
    // This digit is already consumed and counts as the first of up to three: "\101" goes 1, 8, 65,
    // which is 'A'.
    value = static_cast<unsigned>(c - '0');
    digits = 1;
    while (digits < 3 && At() >= '0' && At() <= '7') {
      value = value * 8 + static_cast<unsigned>(At() - '0');
      ++pos_;
      ++digits;
    }
  }
  // The text is UTF-8; a numeric escape names an ASCII character only.
  if (digits == 0 || value > 0x7F)
    Fail(Here(), std::string("unknown escape '\\") + (c ? std::string(1, c) : std::string()) + "' in string");
  out += static_cast<char>(value);
}

}  // namespace rescomp
