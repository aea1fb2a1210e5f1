/*
 * Finds the desktop's default program for web pages and enters its start command in the registry
 * tree. A static object hands AddDesktopClasses to the registry during static initialization. When
 * that function runs, the MIME lists lead to a desktop file id, the id to a file, and the file's
 * Exec line to a command. If one of these steps yields nothing, the tree is left as it was.
 */
#include "shell/DesktopClasses.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/mbstring.h"
#include "shell/CommandLine.h"

namespace shell {
namespace {

// A variable that is set but empty counts as unset and gives the fallback.
std::string Env(const char* name, const std::string& fallback) {
  const char* v = getenv(name);
  return v && *v ? v : fallback;
}

std::string Home() { return Env("HOME", "/"); }

std::vector<std::string> SplitList(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep))
    if (!part.empty()) out.push_back(part);
  return out;
}

std::vector<std::string> DataDirs() {
  // The user's own directory goes first because the searches stop at the first match, so a file
  // there hides the system's file of the same id.
  std::vector<std::string> dirs{Env("XDG_DATA_HOME", Home() + "/.local/share")};
  for (const std::string& d : SplitList(Env("XDG_DATA_DIRS", "/usr/local/share:/usr/share"), ':'))
    dirs.push_back(d);
  return dirs;
}

// The MIME defaults lists, most important first.
std::vector<std::string> DefaultsLists() {
  std::vector<std::string> lists{Env("XDG_CONFIG_HOME", Home() + "/.config") + "/mimeapps.list"};
  for (const std::string& d : SplitList(Env("XDG_CONFIG_DIRS", "/etc/xdg"), ':'))
    lists.push_back(d + "/mimeapps.list");
  for (const std::string& d : DataDirs()) {
    lists.push_back(d + "/applications/mimeapps.list");
    lists.push_back(d + "/applications/defaults.list");
  }
  return lists;
}

// The value of `key` in `section` of a desktop-style file, without localised keys.
bool ReadKey(const std::string& file, const std::string& section, const std::string& key, std::string& value) {
  std::ifstream in(file);
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      // The whole line is compared, so any other heading ends the section, and a file may hold the
      // same key under several headings without mixing them up.
      inSection = line == "[" + section + "]";
      continue;
    }
    if (!inSection) continue;
    // The first equals sign splits the line, so the value may hold more of them, as in an Exec
    // line with --mode=new.
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string k = line.substr(0, eq);
    while (!k.empty() && k.back() == ' ') k.pop_back();
    if (k != key) continue;
    value = line.substr(eq + 1);
    while (!value.empty() && value[0] == ' ') value.erase(0, 1);
    return true;
  }
  return false;
}

// A desktop file id's file: "a-b.desktop" may also stand in the folder a as b.desktop.
std::string FindDesktopFile(const std::string& id) {
  // An id is a bare file name; slashes come in only through the dash search below.
  if (id.find('/') != std::string::npos || id.empty()) return std::string();
  for (const std::string& d : DataDirs()) {
    std::string path = d + "/applications/" + id;
    if (access(path.c_str(), R_OK) == 0) return path;
    std::string nested = id;
    // Each candidate turns one dash into a slash, from left to right: "a-b-c.desktop" is tried as
    // a/b-c.desktop and then as a-b/c.desktop. A plain match in the same directory has gone first.
    for (size_t dash = nested.find('-'); dash != std::string::npos; dash = nested.find('-', dash + 1)) {
      std::string candidate = nested;
      candidate[dash] = '/';
      path = d + "/applications/" + candidate;
      if (access(path.c_str(), R_OK) == 0) return path;
    }
  }
  return std::string();
}

std::string DefaultDesktopFile(const std::string& mime) {
  for (const std::string& list : DefaultsLists()) {
    std::string ids;
    if (!ReadKey(list, "Default Applications", mime, ids)) continue;
    // A list may name programs that are not installed, so an id without a readable file gives way
    // to the next id, and then to the next list.
    for (const std::string& id : SplitList(ids, ';')) {
      std::string file = FindDesktopFile(id);
      if (!file.empty()) return file;
    }
  }
  return std::string();
}

// The string escapes of a desktop file's values.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash at the very end has nothing to escape and stays as it is.
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    char c = s[++i];
    switch (c) {
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      default: out += '\\'; out += c; break;  // kept for the argument quoting below
    }
  }
  return out;
}

}  // namespace

// Works in three passes: the string escapes are undone, the text is split at blanks outside
// quotes, and the field codes are replaced while the arguments are quoted anew. The escapes have
// to go first, since the quoting was written beneath them. For example, viewer --new %u becomes
// "viewer" --new "%1".
std::string CommandFromExec(const std::string& execLine) {
  std::string exec = Unescape(execLine);
  std::vector<std::string> args;
  std::string arg;
  bool inArg = false, quoted = false;
  for (size_t i = 0; i < exec.size(); ++i) {
    char c = exec[i];
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else if (c == '\\' && i + 1 < exec.size() && std::string("\"`$\\").find(exec[i + 1]) != std::string::npos) {
        // Inside quotes a backslash escapes only the quote, backquote, dollar sign and backslash;
        // before another character it stays in the argument.
        arg += exec[++i];
      } else {
        arg += c;
      }
    } else if (c == ' ' || c == '\t') {
      if (inArg) args.push_back(arg);
      arg.clear();
      inArg = false;
    } else if (c == '"') {
      // Setting inArg here lets an empty pair of quotes count as an argument.
      quoted = inArg = true;
    } else {
      arg += c;
      inArg = true;
    }
  }
  if (quoted) return std::string();
  if (inArg) args.push_back(arg);

  // Field codes: the document's place becomes %1; the others give nothing here.
  std::vector<std::string> out;
  for (const std::string& a : args) {
    std::string r;
    // An argument that is nothing but an ignored code, such as %i, disappears whole. In a longer
    // one only the code goes: --icon=%i leaves --icon=.
    bool dropped = false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i] != '%' || i + 1 == a.size()) {
        r += a[i];
        continue;
      }
      char code = a[++i];
      if (code == '%') r += '%';
      else if (code == 'u' || code == 'U' || code == 'f' || code == 'F') r += "%1";
      else dropped = a.size() == 2;  // %i, %c, %k and the deprecated ones
    }
    if (!dropped) out.push_back(r);
  }
  if (out.empty()) return std::string();
  std::string line;
  for (size_t i = 0; i < out.size(); ++i) {
    if (i) line += ' ';
    // The program and the document's place in quotes, as a class's command reads.
    line += i == 0 || out[i] == "%1" ? "\"" + out[i] + "\"" : QuoteArgument(out[i]);
  }
  return line;
}

void AddDesktopClasses(base::RegistryTree& tree) {
  std::string file = DefaultDesktopFile("text/html");
  if (file.empty()) file = DefaultDesktopFile("x-scheme-handler/http");
  std::string exec;
  if (file.empty() || !ReadKey(file, "Desktop Entry", "Exec", exec)) return;
  std::string command = CommandFromExec(exec);
  if (command.empty()) return;
  tree[base::RegistryPath("hkey_classes_root", ".htm")].values[""] = "htmlfile";
  // The conversion to ANSI comes last, so the splitting and quoting above work on UTF-8, where no
  // byte of a longer character can pass for a quote or a backslash.
  tree[base::RegistryPath("hkey_classes_root", "htmlfile\\shell\\open\\command")].values[""] =
      mbcs::AnsiFromUtf8(command);
}

namespace {

struct Registration {
  // No other code names this object: its constructor alone connects the desktop's classes to the
  // registry.
  Registration() { base::SetRegistrySource(AddDesktopClasses); }
} registration;

}  // namespace
}  // namespace shell
