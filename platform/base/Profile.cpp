// GetPrivateProfileString and its kin. Each call reads the file afresh, so changes
// made by other programs are seen at once.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "base/Error.h"
#include "base/FileSystem.h"
#include "base/ProfileFile.h"
#include "base/winbase.h"

using base::ProfileFile;

namespace {

std::mutex g_mutex;

bool HasDirectory(LPCSTR path) {
  for (const char* p = path; *p; p = CharNextA(p))
    if (*p == '/' || *p == '\\') return true;
  return false;
}

// A file name without a directory lies in the Windows directory, as on Windows; no
// file name at all means WIN.INI there.
std::string ProfilePath(LPCSTR file, bool& inWindowsDirectory) {
  if (!file || !*file) file = "win.ini";
  inWindowsDirectory = !HasDirectory(file);
  if (inWindowsDirectory) return base::NativePath((base::WindowsDirectory() + "/" + file).c_str());
  return base::NativePath(file);
}

std::string Unquoted(const std::string& value) {
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
    return value.substr(1, value.size() - 2);
  return value;
}

// Cut to size - 1 bytes when it does not fit.
DWORD CopyString(const std::string& s, LPSTR out, DWORD size) {
  DWORD n = s.size() < size ? static_cast<DWORD>(s.size()) : size - 1;
  std::memcpy(out, s.data(), n);
  out[n] = 0;
  return n;
}

// Strings each with its terminator, then one more. A list that does not fit is cut,
// its last string ending with two terminators, and the answer is size - 2.
DWORD CopyList(const std::vector<std::string>& items, LPSTR out, DWORD size) {
  std::string all;
  for (const std::string& item : items) {
    all += item;
    all += '\0';
  }
  if (all.size() + 1 <= size) {
    std::memcpy(out, all.data(), all.size());
    out[all.size()] = 0;
    if (items.empty() && size > 1) out[1] = 0;
    return static_cast<DWORD>(all.size());
  }
  if (size < 2) {
    out[0] = 0;
    return 0;
  }
  std::memcpy(out, all.data(), size - 2);
  out[size - 2] = 0;
  out[size - 1] = 0;
  return size - 2;
}

// A line break would end the line early and make the rest a section or key of its own.
bool HoldsLineBreak(LPCSTR s) { return s != nullptr && std::strpbrk(s, "\r\n") != nullptr; }

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out,
                               DWORD size, LPCSTR file) {
  if (!out || size == 0) return 0;
  bool inWindir;
  std::string path = ProfilePath(file, inWindir);
  ProfileFile profile;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    profile.Load(path);
  }
  if (!section) return CopyList(profile.Sections(), out, size);
  if (!key) return CopyList(profile.Keys(section), out, size);
  if (const std::string* value = profile.Value(section, key))
    return CopyString(Unquoted(*value), out, size);
  // Windows strips trailing blanks from the default.
  std::string fallback = defaultValue ? defaultValue : "";
  fallback.erase(fallback.find_last_not_of(' ') + 1);
  return CopyString(fallback, out, size);
}

// Decimal with an optional sign, read up to the first other character; a key that is
// missing or empty gives the default.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file) {
  char buf[64];
  if (!section || !key || GetPrivateProfileStringA(section, key, "", buf, sizeof buf, file) == 0)
    return static_cast<UINT>(defaultValue);
  const char* p = buf;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  UINT value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + static_cast<UINT>(*p - '0');
  return negative ? 0u - value : value;
}

DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR out, DWORD size, LPCSTR file) {
  if (!out || size == 0) return 0;
  if (!section) {
    out[0] = 0;
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  bool inWindir;
  std::string path = ProfilePath(file, inWindir);
  ProfileFile profile;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    profile.Load(path);
  }
  return CopyList(profile.Entries(section), out, size);
}

// A null value deletes the key, a null key the whole section. The file is made at
// the first write (and the Windows directory with it when the file lies there).
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  if (!section) {
    if (!key && !value) return TRUE;  // flushing: every write is on disk already
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (HoldsLineBreak(section) || HoldsLineBreak(key) || HoldsLineBreak(value)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  bool inWindir;
  std::string path = ProfilePath(file, inWindir);
  std::lock_guard<std::mutex> lock(g_mutex);
  ProfileFile profile;
  int err = profile.Load(path);
  if (err != 0 && err != ENOENT) {
    SetLastError(base::ErrorForPath(err, path));
    return FALSE;
  }
  if (!key || !value) {
    bool changed = key ? profile.Remove(section, key) : profile.RemoveSection(section);
    return !changed || profile.Save(path) ? TRUE : FALSE;
  }
  profile.Set(section, key, value);
  if (err == ENOENT && inWindir) {
    std::string dir = path.substr(0, path.find_last_of('/'));
    for (size_t at = 1; at <= dir.size(); ++at)
      if (at == dir.size() || dir[at] == '/') mkdir(dir.substr(0, at).c_str(), 0777);
  }
  return profile.Save(path) ? TRUE : FALSE;
}
