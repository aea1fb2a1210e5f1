/*
 * Turns the preprocessed tokens into resources. Run takes one statement at a time: it reads the
 * name, finds the type keyword in kStatements and calls that entry's function, which reads the
 * rest of the statement through this same Parser. All reading shares one token of lookahead,
 * peeked_, so a choice can rest on the next token only. Numbers are read by an Expression that
 * pulls its tokens back through Peek and Next.
 */
#include "Parser.h"

#include "BinaryFile.h"
#include "BuiltinSymbols.h"
#include "CompileError.h"
#include "Statements.h"
#include "Text.h"

namespace rescomp {
namespace {

// Upper case of the ASCII letters, passing over the second bytes of CP932's double-byte
// characters.
std::string UpperCp932(std::string s) {
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // A second byte can equal an ASCII letter: in 0x83 0x61 the 0x61 is no 'a', and making it 0x41
    // would give another character.
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC))
      ++i;
    else if (c >= 'a' && c <= 'z')
      s[i] = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

using Statement = void (*)(Parser&, const ResourceName&, const Location&);

void Dialog(Parser& p, const ResourceName& n, const Location& w) { ParseDialog(p, n, w, false); }
void DialogEx(Parser& p, const ResourceName& n, const Location& w) { ParseDialog(p, n, w, true); }

// Keywords stand here in upper case because IsKeyword raises only the token's text before
// comparing.
const struct {
  const char* keyword;
  Statement parse;
} kStatements[] = {
    {"MENU", ParseMenu},       {"ACCELERATORS", ParseAccelerators}, {"DIALOG", Dialog},
    {"DIALOGEX", DialogEx},    {"TOOLBAR", ParseToolbar},           {"BITMAP", ParseBitmap},
    {"ICON", ParseIcon},       {"CURSOR", ParseCursor},             {"RCDATA", ParseRcData},
};

}  // namespace

void Parser::Run() {
  for (;;) {
    const Token& t = Peek();
    if (t.kind == TokenKind::End) return;
    // STRINGTABLE and LANGUAGE carry no name, so they are tested before Name() could take them for
    // one.
    if (AcceptKeyword("STRINGTABLE")) {
      ParseStringTable(*this);
      continue;
    }
    if (AcceptKeyword("LANGUAGE")) {
      Number();
      Expect(",");
      Number();
      continue;
    }
    // A copy, since t refers to peeked_, which changes as soon as Name reads on.
    Token first = t;
    ResourceName name = Name();
    Token keyword = Next();
    if (keyword.kind != TokenKind::Identifier) {
      // A misspelt statement without a name ends up here: in "STRINGTABEL {" the word was taken as
      // the name and "{" as the type, so the first word is the one to report.
      if (first.kind == TokenKind::Identifier) Fail(first.where, "unknown keyword '" + first.text + "'");
      Fail(keyword.where, "expected a resource type after the resource's name");
    }
    Statement parse = nullptr;
    for (const auto& s : kStatements)
      if (IsKeyword(keyword, s.keyword)) parse = s.parse;
    if (!parse) Fail(keyword.where, "unknown keyword '" + keyword.text + "'");
    parse(*this, name, first.where);
  }
}

// The reference shows whatever peeked_ holds, so copy what is needed before reading further.
const Token& Parser::Peek() {
  if (!hasPeeked_) {
    peeked_ = source_.Next();
    hasPeeked_ = true;
  }
  return peeked_;
}

Token Parser::Next() {
  Peek();
  hasPeeked_ = false;
  return peeked_;
}

bool Parser::IsKeyword(const Token& t, const char* keyword) {
  return t.kind == TokenKind::Identifier && AsciiUpper(t.text) == keyword;
}

bool Parser::AcceptKeyword(const char* keyword) {
  if (!IsKeyword(Peek(), keyword)) return false;
  Next();
  return true;
}

bool Parser::Accept(const char* op) {
  if (!Peek().IsPunct(op)) return false;
  Next();
  return true;
}

void Parser::Expect(const char* op) {
  Token t = Next();
  if (!t.IsPunct(op)) Fail(t.where, std::string("expected '") + op + "'" + (t.kind == TokenKind::End ? " at the end" : ", found '" + t.text + "'"));
}

Token Parser::ExpectString() {
  Token t = Next();
  if (t.kind != TokenKind::String) Fail(t.where, t.kind == TokenKind::End ? "expected a string at the end" : "expected a string, found '" + t.text + "'");
  return t;
}

void Parser::OpenBlock() {
  if (AcceptKeyword("BEGIN")) return;
  Expect("{");
}

bool Parser::CloseBlock() {
  const Token& t = Peek();
  if (t.kind == TokenKind::End) Fail(t.where, "block not closed at the end of the file");
  if (t.IsPunct("}") || IsKeyword(t, "END")) {
    Next();
    return true;
  }
  return false;
}

void Parser::SkipOptions() {
  static const char* const memory[] = {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE",
                                       "PURE", "IMPURE", "SHARED", "NONSHARED"};
  for (;;) {
    bool skipped = false;
    // The short circuit takes at most one word per pass; the outer loop runs again until a pass
    // takes nothing, so options may come in any order and repeat.
    for (const char* m : memory) skipped = skipped || AcceptKeyword(m);
    if (AcceptKeyword("LANGUAGE")) {
      Number();
      Expect(",");
      Number();
      skipped = true;
    } else if (AcceptKeyword("VERSION") || AcceptKeyword("CHARACTERISTICS")) {
      Number();
      skipped = true;
    }
    if (!skipped) return;
  }
}

// Names the script defines were replaced by the preprocessor before they got here, so a name still
// left is a built-in symbol or an error.
int64_t Parser::Resolve(const Token& identifier) {
  int64_t value;
  if (BuiltinSymbol(identifier.text, value)) return value;
  Fail(identifier.where, "undefined symbol '" + identifier.text + "'");
}

Value Parser::Number() {
  Expression e(*this, [this](const Token& t) { return Resolve(t); });
  return e.Parse();
}

int64_t Parser::Ranged(const char* what, int64_t low, int64_t high) {
  // Taken before Number consumes the tokens, so the error points at the start of the expression.
  Location where = Peek().where;
  int64_t v = Number().number;
  if (v < low || v > high) Fail(where, std::string(what) + " " + std::to_string(v) + " is out of range");
  return v;
}

// Both signed and unsigned spellings fit: -1 and 65535 both give 0xFFFF.
uint16_t Parser::Word(const char* what) { return static_cast<uint16_t>(Ranged(what, -32768, 65535)); }

int16_t Parser::Short(const char* what) { return static_cast<int16_t>(Ranged(what, -32768, 32767)); }

uint32_t Parser::Dword(const char* what) {
  return static_cast<uint32_t>(Ranged(what, -2147483648LL, 4294967295LL));
}

// Terms apply from left to right, so order counts: from 0x5, "NOT 0x1 | 0x8" gives 0x4 and then
// 0xC. Each term is parsed above the precedence of '|', which leaves the '|' to this loop;
// otherwise a NOT after it would be missed.
uint32_t Parser::Style(uint32_t initial) {
  Expression e(*this, [this](const Token& t) { return Resolve(t); });
  uint32_t style = initial;
  do {
    if (AcceptKeyword("NOT"))
      style &= ~static_cast<uint32_t>(e.Unary().number);
    else
      style |= static_cast<uint32_t>(e.Parse(Expression::kOrPrecedence + 1).number);
  } while (Accept("|"));
  return style;
}

std::u16string Parser::Text(const Token& string) {
  std::u16string text;
  char32_t bad;
  TextError e = ResourceText(string.text, text, bad);
  if (e != TextError::None) Fail(string.where, Describe(e, bad));
  return text;
}

ResourceName Parser::Name() {
  const Token& t = Peek();
  ResourceName name;
  int64_t ignored;
  // An identifier still undefined here is itself the name; a built-in symbol starts a number. With
  // "#define MAIN 101", MAIN arrives as 101 and takes the numeric path.
  if (t.kind == TokenKind::String || (t.kind == TokenKind::Identifier && !BuiltinSymbol(t.text, ignored))) {
    Token s = Next();
    name.isNumber = false;
    if (s.kind == TokenKind::String) {
      char32_t bad;
      TextError e = ResourceCp932(s.text, name.text, bad);
      if (e != TextError::None) Fail(s.where, Describe(e, bad));
      if (name.text.empty()) Fail(s.where, "a resource name cannot be empty");
    } else {
      name.text = s.text;
    }
    // ResourceSet compares names byte by byte, so "Main" and "MAIN" must become equal here to
    // count as the same resource.
    name.text = UpperCp932(name.text);
    return name;
  }
  Location where = t.where;
  int64_t v = Number().number;
  if (v < 1 || v > 65535) Fail(where, "resource id " + std::to_string(v) + " is out of range (1 to 65535)");
  name.number = static_cast<uint16_t>(v);
  return name;
}

// Scripts may separate folders with backslashes.
std::string Parser::FilePath(const Token& string) {
  std::string name = string.text;
  for (char& c : name)
    if (c == '\\') c = '/';
  if (name.empty()) Fail(string.where, "empty file name");
  std::string path = JoinPath(string.where.file->folder, name);
  // Noted here so that every statement that names a file this way makes it a build dependency.
  source_.NoteFile(path);
  return path;
}

}  // namespace rescomp
