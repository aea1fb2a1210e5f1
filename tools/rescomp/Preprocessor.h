// The script's preprocessor: includes, object-like #defines (expanded as tokens are
// read), conditionals. A header included from a script contributes only its
// directives, so the C++ code can include the same header for its ids.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Lexer.h"
#include "Token.h"

namespace rescomp {

class Preprocessor {
 public:
  explicit Preprocessor(const std::string& script);

  Token Next();
  // Every file read so far, for the build's dependencies.
  const std::vector<std::string>& Files() const { return files_; }
  // A file a statement reads.
  void NoteFile(const std::string& path);
  bool IsDefined(const std::string& name) const { return defines_.count(name) != 0; }

 private:
  struct Define {
    bool takesArguments = false;
    std::string body;
  };
  struct Conditional {
    bool active;      // this branch's lines count
    bool decided;     // some branch was taken, or the whole block is skipped
    bool sawElse = false;
    Location where;
  };
  struct Frame {
    std::unique_ptr<Lexer> lexer;
    const SourceFile* file;
    std::vector<Conditional> conditionals;
  };

  Token Raw();
  void Push(const std::string& path, const Location& from);
  void Handle(const Token& directive, bool skipping);
  void Include(const std::string& rest, const Location& where);
  void DefineMacro(const std::string& rest, const Location& where);
  bool Condition(const std::string& expression, const Location& where);
  std::vector<Token> Tokenize(const std::string& text, const Location& where);
  bool Active() const;

  std::vector<std::unique_ptr<SourceFile>> sources_;
  std::vector<Frame> frames_;
  std::deque<Token> expanded_;
  std::map<std::string, Define> defines_;
  std::set<std::string> once_;
  std::vector<std::string> files_;
  Location last_;
};

}  // namespace rescomp
