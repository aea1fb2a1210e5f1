/*
 * Makes one token stream out of a stack of open files. Raw reads from the top frame, drops it at
 * its end and carries out directives on the way; Next replaces macros in what Raw returns,
 * queueing their bodies in expanded_ to be looked at again. Conditionals belong to a frame, so an
 * #if must close in its own file, while defines_ and once_ span all files. Tokens point to the
 * SourceFile objects in sources_, so their locations outlast the frame but not the Preprocessor.
 */
#include "Preprocessor.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "BinaryFile.h"
#include "CompileError.h"
#include "Expression.h"

namespace rescomp {
namespace {

constexpr size_t kMaxIncludeDepth = 32;
// A name is not hidden inside its own body, so "#define A A" would expand without end; this limit
// turns it into an error.
constexpr int kMaxExpansionDepth = 64;

bool Exists(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return static_cast<bool>(in);
}

std::string Folder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  // "res/app.rc" gives "res", "app.rc" gives "." and "/app.rc" gives "/".
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

std::string Canonical(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string out = real;
  std::free(real);
  return out;
}

bool IsHeader(const std::string& path) {
  static const char* const kinds[] = {".h", ".hh", ".hpp", ".hxx", ".c", ".cc", ".cpp", ".cxx"};
  size_t dot = path.find_last_of('.');
  // A dot before a slash belongs to a folder: "v1.2/menu" has no extension.
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
  std::string ext = path.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const char* k : kinds)
    if (ext == k) return true;
  return false;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Splits "name rest" at the end of the leading identifier.
std::string Keyword(const std::string& text, std::string& rest) {
  std::string t = Trim(text);
  size_t n = 0;
  while (n < t.size() && (std::isalnum(static_cast<unsigned char>(t[n])) || t[n] == '_')) ++n;
  // The rest keeps its leading space: "F(x)" leaves "(x)" but "F (x)" leaves " (x)", and
  // DefineMacro tells the two kinds of macro apart by that.
  rest = t.substr(n);
  return t.substr(0, n);
}

}  // namespace

Preprocessor::Preprocessor(const std::string& script) {
  defines_["RC_INVOKED"] = Define{false, "1"};
  // The empty location marks the main script: with no including file, Push reads it in full
  // whatever its extension.
  Push(script, Location{});
}

void Preprocessor::Push(const std::string& path, const Location& from) {
  std::vector<uint8_t> bytes;
  if (!ReadBinary(path, bytes)) Fail(from, "cannot open '" + path + "'");
  // Editors may start UTF-8 files with a byte order mark.
  size_t start = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
  std::string text(bytes.begin() + static_cast<ptrdiff_t>(start), bytes.end());
  if (frames_.size() >= kMaxIncludeDepth) Fail(from, "includes nested too deeply");
  // Held by pointer, so the addresses kept by lexers and tokens stay valid when sources_ grows.
  sources_.push_back(std::make_unique<SourceFile>(SourceFile{path, Folder(path), from.file && IsHeader(path)}));
  const SourceFile* file = sources_.back().get();
  files_.push_back(Canonical(path));
  frames_.push_back(Frame{std::make_unique<Lexer>(file, std::move(text)), file, {}});
}

void Preprocessor::NoteFile(const std::string& path) { files_.push_back(Canonical(path)); }

bool Preprocessor::Active() const {
  // The innermost conditional is enough, because Handle does not make one active inside an
  // inactive one.
  const auto& c = frames_.back().conditionals;
  return c.empty() || c.back().active;
}

Token Preprocessor::Raw() {
  for (;;) {
    if (frames_.empty()) {
      Token end;
      end.where = last_;
      return end;
    }
    Frame& frame = frames_.back();
    bool skipping = !Active();
    Token t;
    if (frame.file->directivesOnly || skipping) {
      // Skipped text is not split into tokens here, only searched for the directives that may end
      // the skipping.
      if (!frame.lexer->NextDirective(t)) t = Token{};
    } else {
      t = frame.lexer->Next();
    }
    if (t.kind == TokenKind::End) {
      if (!frame.conditionals.empty()) Fail(frame.conditionals.back().where, "#if without #endif");
      last_ = t.where;
      frames_.pop_back();
      continue;
    }
    if (t.kind == TokenKind::Directive) {
      // An #include pushes onto frames_ and may move its elements, so frame must not be used after
      // this call.
      Handle(t, skipping);
      continue;
    }
    last_ = t.where;
    return t;
  }
}

Token Preprocessor::Next() {
  for (;;) {
    Token t;
    if (expanded_.empty()) {
      t = Raw();
    } else {
      t = expanded_.front();
      expanded_.pop_front();
    }
    if (t.kind != TokenKind::Identifier) return t;
    auto it = defines_.find(t.text);
    if (it == defines_.end()) return t;
    if (it->second.takesArguments) Fail(t.where, "macro '" + t.text + "' takes arguments; only plain #defines can be used here");
    if (t.depth >= kMaxExpansionDepth) Fail(t.where, "macro '" + t.text + "' expands into itself");
    std::vector<Token> body = Tokenize(it->second.body, t.where);
    // Pushed back to front so that the body comes out in order, ahead of what was queued. Its
    // tokens are looked up again, one level deeper; an empty body simply makes the name vanish.
    for (auto b = body.rbegin(); b != body.rend(); ++b) {
      b->depth = t.depth + 1;
      expanded_.push_front(*b);
    }
  }
}

std::vector<Token> Preprocessor::Tokenize(const std::string& text, const Location& where) {
  Lexer lexer(where.file, text, where.line);
  std::vector<Token> tokens;
  for (Token t = lexer.Next(); t.kind != TokenKind::End; t = lexer.Next()) {
    if (t.kind == TokenKind::Directive) Fail(where, "unexpected '#'");
    // Errors in a macro's body are reported where the macro is used.
    t.where = where;
    tokens.push_back(t);
  }
  return tokens;
}

void Preprocessor::Handle(const Token& directive, bool skipping) {
  std::string rest;
  std::string name = Keyword(directive.text, rest);
  const Location& where = directive.where;
  auto& conditionals = frames_.back().conditionals;
  if (name == "if" || name == "ifdef" || name == "ifndef") {
    if (skipping) {
      // Marked as decided so that no #elif or #else of this block turns active. It is pushed only
      // to match its #endif, and its condition is not evaluated.
      conditionals.push_back(Conditional{false, true, false, where});
      return;
    }
    bool value;
    if (name == "if") {
      value = Condition(rest, where);
    } else {
      std::string macro = Trim(rest);
      if (macro.empty()) Fail(where, "#" + name + " needs a name");
      value = IsDefined(macro) == (name == "ifdef");
    }
    conditionals.push_back(Conditional{value, value, false, where});
    return;
  }
  if (name == "elif" || name == "else" || name == "endif") {
    if (conditionals.empty()) Fail(where, "#" + name + " without #if");
    Conditional& c = conditionals.back();
    if (name == "endif") {
      conditionals.pop_back();
      return;
    }
    if (c.sawElse) Fail(where, "#" + name + " after #else");
    c.sawElse = name == "else";
    bool outerActive = conditionals.size() < 2 || conditionals[conditionals.size() - 2].active;
    // Once a branch was taken, later conditions are not evaluated. For "#if 0, #elif 1, #else" the
    // states are inactive, then active and decided, then inactive.
    if (c.decided || !outerActive) {
      c.active = false;
    } else {
      c.active = name == "else" || Condition(rest, where);
      c.decided = c.active;
    }
    return;
  }
  // The conditionals above had to be followed even in skipped text; the directives below count
  // only in active text.
  if (skipping) return;
  if (name == "include") {
    Include(rest, where);
  } else if (name == "define") {
    DefineMacro(rest, where);
  } else if (name == "undef") {
    defines_.erase(Trim(rest));
  } else if (name == "pragma") {
    if (Trim(rest) == "once") once_.insert(Canonical(frames_.back().file->path));
  } else if (name == "error") {
    Fail(where, "#error" + rest);
  } else if (!name.empty()) {
    // A '#' alone on its line has no name and is accepted.
    Fail(where, "unknown directive '#" + name + "'");
  }
}

// "name" is looked for beside the including file. <name> is a system header, whose
// symbols are built in, and is skipped.
void Preprocessor::Include(const std::string& rest, const Location& where) {
  std::string target = Trim(rest);
  bool quoted = target.size() >= 2 && target[0] == '"' && target.find('"', 1) == target.size() - 1;
  bool angled = target.size() >= 2 && target[0] == '<' && target.find('>') == target.size() - 1;
  if (!quoted && !angled)
    Fail(where, "#include needs \"file\" or <file>");
  if (angled) return;
  std::string name = target.substr(1, target.size() - 2);
  std::string path = JoinPath(where.file->folder, name);
  if (!Exists(path)) Fail(where, "cannot open include file '" + name + "'");
  if (once_.count(Canonical(path))) return;
  Push(path, where);
}

void Preprocessor::DefineMacro(const std::string& rest, const Location& where) {
  std::string after;
  std::string name = Keyword(rest, after);
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) Fail(where, "#define needs a name");
  Define d;
  // Such a macro may be defined, as headers do, and tested with defined; Next fails only when a
  // script uses it.
  d.takesArguments = !after.empty() && after[0] == '(';
  d.body = Trim(after);
  defines_[name] = d;
}

// defined(X) and defined X answer 1 or 0; other names left after expansion are 0.
bool Preprocessor::Condition(const std::string& expression, const Location& where) {
  // Operands of defined are settled before any expansion: with "#define X 1", expanding first
  // would turn defined(X) into defined(1).
  std::vector<Token> raw = Tokenize(expression, where);
  std::vector<Token> tokens;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (!raw[i].Is(TokenKind::Identifier, "defined")) {
      tokens.push_back(raw[i]);
      continue;
    }
    bool paren = i + 1 < raw.size() && raw[i + 1].IsPunct("(");
    size_t at = i + (paren ? 2 : 1);
    if (at >= raw.size() || raw[at].kind != TokenKind::Identifier || (paren && (at + 1 >= raw.size() || !raw[at + 1].IsPunct(")"))))
      Fail(where, "defined needs a name");
    Token value;
    value.kind = TokenKind::Number;
    value.value = IsDefined(raw[at].text) ? 1 : 0;
    value.where = where;
    tokens.push_back(value);
    // Moves to the operand's last token; the loop steps past it. For "defined ( X )" at 0, at is 2
    // and i becomes 3.
    i = at + (paren ? 1 : 0);
  }
  std::vector<Token> expanded;
  std::deque<Token> work(tokens.begin(), tokens.end());
  while (!work.empty()) {
    Token t = work.front();
    work.pop_front();
    auto it = t.kind == TokenKind::Identifier ? defines_.find(t.text) : defines_.end();
    if (it == defines_.end() || it->second.takesArguments) {
      expanded.push_back(t);
      continue;
    }
    if (t.depth >= kMaxExpansionDepth) Fail(where, "macro '" + t.text + "' expands into itself");
    std::vector<Token> body = Tokenize(it->second.body, where);
    for (auto b = body.rbegin(); b != body.rend(); ++b) {
      b->depth = t.depth + 1;
      work.push_front(*b);
    }
  }
  TokenList list(expanded, where);
  Expression e(list, [](const Token&) -> int64_t { return 0; });
  int64_t v = e.Parse().number;
  // The expression must use up the whole line; "#if 1 2" would otherwise pass as 1.
  if (list.Peek().kind != TokenKind::End) Fail(where, "unexpected '" + list.Peek().text + "' in #if");
  return v != 0;
}

}  // namespace rescomp
