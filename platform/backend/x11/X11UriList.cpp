/*
 * Writes paths as a uri-list and reads such a list back with the percent escapes undone. A line
 * that does not qualify is dropped by itself, and the rest are still read.
 */
#include "backend/x11/X11UriList.h"

#include <unistd.h>

#include <cctype>
#include <cstring>

namespace backend {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool LocalHost(const std::string& host) {
  if (host.empty() || host == "localhost") return true;
  // One byte is held back, so the name stays zero-terminated even when it is cut off.
  char name[256] = {};
  return gethostname(name, sizeof name - 1) == 0 && host == name;
}

}  // namespace

std::string FileUriList(const std::vector<std::string>& paths) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const std::string& path : paths) {
    out += "file://";
    // Unsigned, so that bytes above 127 still give table indices from 0 to 15: 0xC3 becomes %C3.
    for (unsigned char c : path) {
      if (std::isalnum(c) || std::strchr("-._~/", c)) {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
    out += "\r\n";
  }
  return out;
}

std::vector<std::string> PathsFromUriList(const std::string& list) {
  std::vector<std::string> paths;
  size_t at = 0;
  while (at < list.size()) {
    size_t end = list.find('\n', at);
    if (end == std::string::npos) end = list.size();
    std::string line = list.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string scheme = "file://";
    if (line.compare(0, scheme.size(), scheme) != 0) continue;
    // The host ends at the first slash after the scheme, and the path begins with that slash: a
    // rest of localhost/a%20b gives the path "/a b".
    size_t slash = line.find('/', scheme.size());
    if (slash == std::string::npos || !LocalHost(line.substr(scheme.size(), slash - scheme.size())))
      continue;
    std::string path;
    bool ok = true;
    for (size_t i = slash; i < line.size(); ++i) {
      if (line[i] != '%') {
        path += line[i];
        continue;
      }
      // Both digits must lie within the line: %4 at its end, or %zz anywhere, drops the whole
      // path, not just the escape.
      int hi = i + 2 < line.size() ? HexValue(line[i + 1]) : -1;
      int lo = hi >= 0 ? HexValue(line[i + 2]) : -1;
      if (lo < 0) {
        ok = false;
        break;
      }
      path += static_cast<char>(hi << 4 | lo);
      i += 2;
    }
    // A zero byte names no file.
    if (ok && path.find('\0') == std::string::npos) paths.push_back(path);
  }
  return paths;
}

}  // namespace backend
