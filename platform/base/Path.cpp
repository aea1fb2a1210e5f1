// Splitting and building paths; '/' and '\' both separate, and a double-byte character
// is never taken apart (its trail byte may be 0x5C).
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

}  // namespace

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
  if (!path) path = "";
  const char* p = path;
  if (((p[0] | 0x20) >= 'a' && (p[0] | 0x20) <= 'z') && p[1] == ':') {
    Put(drive, p, 2, _MAX_DRIVE);
    p += 2;
  } else {
    Put(drive, p, 0, _MAX_DRIVE);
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
  Put(dir, p, static_cast<size_t>(name - p), _MAX_DIR);
  if (!lastDot || lastDot < name) lastDot = end;
  Put(fname, name, static_cast<size_t>(lastDot - name), _MAX_FNAME);
  Put(ext, lastDot, static_cast<size_t>(end - lastDot), _MAX_EXT);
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
