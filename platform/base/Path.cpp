// Splitting and building paths; '/' and '\' both separate, and a double-byte character
// is never taken apart (its trail byte may be 0x5C).
#include <cerrno>
#include <cstring>
#include <string>

#include "base/mbstring.h"
#include "base/winbase.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The longest prefix of s[0..n) that fits in `max` bytes with its terminator and ends
// on a character boundary.
size_t FitChars(const char* s, size_t n, size_t max) {
  if (n < max) return n;
  size_t fit = 0;
  while (fit < n) {
    size_t next = fit + mbcs::CharLength(s + fit, s + n);
    if (next > max - 1) break;
    fit = next;
  }
  return fit;
}

void Put(char* out, const char* s, size_t n, size_t max) {
  if (!out) return;
  n = FitChars(s, n, max);
  std::memcpy(out, s, n);
  out[n] = 0;
}

// The four parts of a path as spans of it.
struct PathParts {
  const char* at[4];
  size_t length[4];
};

PathParts SplitPath(const char* path) {
  const char* p = path;
  PathParts parts{};
  parts.at[0] = p;
  if (((p[0] | 0x20) >= 'a' && (p[0] | 0x20) <= 'z') && p[1] == ':') {
    parts.length[0] = 2;
    p += 2;
  }
  const char* lastSep = nullptr;
  const char* lastDot = nullptr;
  const char* q = p;
  for (; *q; q = CharNextA(q)) {
    if (IsSeparator(*q))
      lastSep = q;
    else if (*q == '.')
      lastDot = q;
  }
  const char* end = q;
  const char* name = lastSep ? lastSep + 1 : p;
  if (!lastDot || lastDot < name) lastDot = end;
  parts.at[1] = p;
  parts.length[1] = static_cast<size_t>(name - p);
  parts.at[2] = name;
  parts.length[2] = static_cast<size_t>(lastDot - name);
  parts.at[3] = lastDot;
  parts.length[3] = static_cast<size_t>(end - lastDot);
  return parts;
}

}  // namespace

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
  PathParts parts = SplitPath(path ? path : "");
  char* out[4] = {drive, dir, fname, ext};
  const size_t max[4] = {_MAX_DRIVE, _MAX_DIR, _MAX_FNAME, _MAX_EXT};
  for (int i = 0; i < 4; ++i) Put(out[i], parts.at[i], parts.length[i], max[i]);
}

errno_t _splitpath_s(const char* path, char* drive, size_t driveSize, char* dir, size_t dirSize,
                     char* fname, size_t fnameSize, char* ext, size_t extSize) {
  char* out[4] = {drive, dir, fname, ext};
  const size_t size[4] = {driveSize, dirSize, fnameSize, extSize};
  bool valid = path != nullptr;
  for (int i = 0; i < 4; ++i) valid = valid && (out[i] == nullptr) == (size[i] == 0);
  if (!valid) {
    for (int i = 0; i < 4; ++i)
      if (out[i] && size[i]) out[i][0] = 0;
    return EINVAL;
  }
  PathParts parts = SplitPath(path);
  for (int i = 0; i < 4; ++i) {
    if (out[i] && parts.length[i] >= size[i]) {
      for (int k = 0; k < 4; ++k)
        if (out[k]) out[k][0] = 0;
      return ERANGE;
    }
  }
  for (int i = 0; i < 4; ++i) Put(out[i], parts.at[i], parts.length[i], size[i]);
  return 0;
}

// A directory without a closing separator gets the separator it already uses ('/'
// when it has none).
void _makepath(char* path, const char* drive, const char* dir, const char* fname,
               const char* ext) {
  if (!path) return;
  std::string out;
  if (drive && *drive) {
    out += drive[0];
    out += ':';
  }
  if (dir && *dir) {
    size_t len = std::strlen(dir);
    out.append(dir, len);
    const char* last = CharPrevA(dir, dir + len);
    if (dir + len - last != 1 || !IsSeparator(*last)) {
      char sep = '/';
      for (const char* c = dir; *c; c = CharNextA(c))
        if (IsSeparator(*c)) sep = *c;
      out += sep;
    }
  }
  if (fname) out += fname;
  if (ext && *ext) {
    if (*ext != '.') out += '.';
    out += ext;
  }
  Put(path, out.data(), out.size(), _MAX_PATH);
}
