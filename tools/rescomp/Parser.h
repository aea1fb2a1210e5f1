// Reads a script's statements into resources. The statements of each kind live in
// their own files (Statements.h); this class gives them the shared grammar: numbers,
// styles, texts, names, blocks.
#pragma once

#include <cstdint>
#include <string>

#include "Expression.h"
#include "Preprocessor.h"
#include "ResourceSet.h"

namespace rescomp {

class Parser : public TokenSource {
 public:
  Parser(Preprocessor& source, ResourceSet& out) : source_(source), out_(out) {}

  // Every statement to the end of the script.
  void Run();

  const Token& Peek() override;
  Token Next() override;

  ResourceSet& Out() { return out_; }

  // Keywords compare without case, as in resource scripts.
  static bool IsKeyword(const Token& t, const char* keyword);
  bool AcceptKeyword(const char* keyword);
  bool Accept(const char* op);
  void Expect(const char* op);
  Token ExpectString();

  // "{" or BEGIN.
  void OpenBlock();
  // True, and consumed, when the next token is "}" or END; fails at the end of input.
  bool CloseBlock();
  // Memory options and LANGUAGE, VERSION, CHARACTERISTICS: accepted and dropped.
  void SkipOptions();

  Value Number();
  uint16_t Word(const char* what);
  int16_t Short(const char* what);
  uint32_t Dword(const char* what);
  // A list of `|`-joined terms ORed into `initial`; `NOT term` clears the term's bits.
  uint32_t Style(uint32_t initial);

  std::u16string Text(const Token& string);
  ResourceName Name();
  // A file named by a string token, relative to the folder of the script it is in.
  std::string FilePath(const Token& string);

 private:
  int64_t Resolve(const Token& identifier);
  int64_t Ranged(const char* what, int64_t low, int64_t high);

  Preprocessor& source_;
  ResourceSet& out_;
  Token peeked_;
  bool hasPeeked_ = false;
};

}  // namespace rescomp
