#include "shell/CommandLine.h"

#include "base/winbase.h"

namespace shell {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> SplitCommandLine(const char* p) {
  std::vector<std::string> args;
  if (!p) return args;
  while (IsBlank(*p)) ++p;
  if (!*p) return args;

  // The program name: quotes only group, and a backslash is an ordinary character (a
  // path separator).
  std::string name;
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') name += *p++;
    if (*p == '"') ++p;
  } else {
    while (*p && !IsBlank(*p)) name += *p++;
  }
  args.push_back(name);

  for (;;) {
    while (IsBlank(*p)) ++p;
    if (!*p) break;
    std::string arg;
    bool quoted = false;
    while (*p && (quoted || !IsBlank(*p))) {
      if (*p == '\\') {
        size_t n = 0;
        while (*p == '\\') ++n, ++p;
        if (*p == '"') {
          arg.append(n / 2, '\\');
          if (n % 2) {
            arg += '"';
            ++p;
          }
        } else {
          arg.append(n, '\\');
        }
      } else if (*p == '"') {
        ++p;
        if (quoted && *p == '"') {
          arg += '"';
          ++p;
        } else {
          quoted = !quoted;
        }
      } else if (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1]) {
        // A trail byte may be 0x5C; it is half of a character, not a backslash.
        arg.append(p, 2);
        p += 2;
      } else {
        arg += *p++;
      }
    }
    args.push_back(arg);
  }
  return args;
}

std::string QuoteArgument(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string out = "\"";
  size_t slashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    // Backslashes count double only before a quote.
    out.append(c == '"' ? slashes * 2 + 1 : slashes, '\\');
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, '\\');
  return out + "\"";
}

}  // namespace shell
