/*
 * Implements Win32 file, directory and environment calls over POSIX. A path argument goes through
 * NativePath, the system call runs on the UTF-8 form, and errno becomes the last error through
 * ErrorFromErrno or ErrorForPath. Text going back passes through the CP932 conversion and CopyOut,
 * which sets the convention for short buffers. An empty native path stands for a null or empty
 * argument, and the calls check for it before trusting errno. The one shared state is the Windows
 * directory, kept under its own mutex.
 */
#include "base/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "base/Error.h"
#include "base/mbstring.h"
#include "base/io.h"
#include "base/winbase.h"

namespace base {
namespace {

std::mutex g_windirMutex;
std::string g_windir;  // CP932; empty until first asked or set

std::string DefaultWindowsDirectory() {
  std::string exe = ExecutablePath();
  // With no slash, find_last_of gives npos and adding 1 wraps to 0, so the whole string is taken.
  std::string program = exe.substr(exe.find_last_of('/') + 1);
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  std::string dir;
  // Relative values are passed over. For /opt/app/tool with HOME=/home/u and no XDG_CONFIG_HOME,
  // the answer is /home/u/.config/tool.
  if (config && config[0] == '/')
    dir = config;
  else if (home && home[0] == '/')
    dir = std::string(home) + "/.config";
  else
    dir = exe.substr(0, exe.find_last_of('/'));
  return dir + "/" + program;
}

}  // namespace

std::string NativePath(LPCSTR path) {
  if (!path) return std::string();
  // After conversion a 0x5C byte is always a backslash, never a trail byte.
  std::string native = mbcs::Utf8FromAnsi(path);
  for (char& c : native)
    if (c == '\\') c = '/';
  return native;
}

std::string AnsiPath(const std::string& native) { return mbcs::AnsiFromUtf8(native); }

std::string ExecutablePath() {
  std::vector<char> buf(256);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return std::string();
    // readlink cuts a long path silently and adds no terminator, so a completely filled buffer may
    // be incomplete and is doubled for another try.
    if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
    buf.resize(buf.size() * 2);
  }
}

void SetWindowsDirectory(LPCSTR path) {
  std::lock_guard<std::mutex> lock(g_windirMutex);
  g_windir = path ? path : "";
  // Closing separators go, but a lone "/" stays. CharPrevA checks that the last byte is a
  // character of its own: in 0x95 0x5C the 0x5C is a trail byte, and removing it would break the
  // character.
  while (g_windir.size() > 1 && (g_windir.back() == '/' || g_windir.back() == '\\') &&
         CharPrevA(g_windir.c_str(), g_windir.c_str() + g_windir.size()) ==
             g_windir.c_str() + g_windir.size() - 1)
    g_windir.pop_back();
}

std::string WindowsDirectory() {
  std::lock_guard<std::mutex> lock(g_windirMutex);
  // Worked out once and kept, so later changes to the environment have no effect until the
  // directory is set again with null or empty text.
  if (g_windir.empty()) g_windir = AnsiPath(DefaultWindowsDirectory());
  return g_windir;
}

DWORD CopyOut(const std::string& s, LPSTR buffer, DWORD size) {
  // The strict comparison leaves room for the terminator. For a text of 5 bytes, a size of 6
  // copies it and answers 5; a size of 5 writes nothing and answers 6.
  if (buffer && s.size() < size) {
    std::memcpy(buffer, s.c_str(), s.size() + 1);
    return static_cast<DWORD>(s.size());
  }
  return static_cast<DWORD>(s.size() + 1);
}

void IgnoreFileSizeSignal() {
  struct sigaction current {};
  // A null new action only reads the current one. SA_SIGINFO is tested first because sa_handler is
  // meaningful only without it.
  if (sigaction(SIGXFSZ, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
      current.sa_handler == SIG_DFL)
    signal(SIGXFSZ, SIG_IGN);
}

}  // namespace base

using base::CopyOut;
using base::NativePath;

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
  return CopyOut(base::WindowsDirectory(), buffer, size);
}

UINT GetSystemDirectoryA(LPSTR buffer, UINT size) {
  return CopyOut(base::WindowsDirectory() + "/system32", buffer, size);
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  std::vector<char> buf(256);
  while (!getcwd(buf.data(), buf.size())) {
    // ERANGE only means the buffer is too small; other errors end the call.
    if (errno != ERANGE) {
      SetLastError(base::ErrorFromErrno(errno));
      return 0;
    }
    buf.resize(buf.size() * 2);
  }
  return CopyOut(base::AnsiPath(buf.data()), buffer, size);
}

BOOL SetCurrentDirectoryA(LPCSTR path) {
  std::string native = NativePath(path);
  if (native.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (chdir(native.c_str()) != 0) {
    // ENOENT for a directory is the path not found, not the file not found.
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : base::ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

// With a closing separator, as Windows answers it.
DWORD GetTempPathA(DWORD size, LPSTR buffer) {
  const char* tmp = std::getenv("TMPDIR");
  // A relative or empty TMPDIR is ignored, so dir is never empty when back() is called.
  std::string dir = tmp && tmp[0] == '/' ? tmp : "/tmp";
  if (dir.back() != '/') dir += '/';
  return CopyOut(base::AnsiPath(dir), buffer, size);
}

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
  const char* value = name ? std::getenv(mbcs::Utf8FromAnsi(name).c_str()) : nullptr;
  if (!value) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  // A variable set to empty text also answers 0 when there is a buffer, but leaves the last error
  // unchanged.
  return CopyOut(mbcs::AnsiFromUtf8(value), buffer, size);
}

int _access(const char* path, int mode) {
  std::string native = NativePath(path);
  // Only bits 2 (write) and 4 (read) are accepted; mode 0 asks whether the path exists.
  if (native.empty() || (mode & ~6)) {
    errno = EINVAL;
    return -1;
  }
  int want = (mode & 2 ? W_OK : 0) | (mode & 4 ? R_OK : 0);
  return access(native.c_str(), want ? want : F_OK) == 0 ? 0 : -1;
}

DWORD GetFileAttributesA(LPCSTR path) {
  std::string native = NativePath(path);
  struct stat st;
  if (native.empty() || stat(native.c_str(), &st) != 0) {
    SetLastError(native.empty() ? ERROR_INVALID_PARAMETER : base::ErrorForPath(errno, native));
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  // Looks at the owner's write bit, not at whether this process may write.
  if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  std::string::size_type slash = native.find_last_of('/');
  std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
  // Names such as ".profile" count as hidden; "." is excluded by the length test and ".." by name.
  if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
  return attributes;
}

BOOL DeleteFileA(LPCSTR path) {
  std::string native = NativePath(path);
  struct stat st;
  // Directories are answered here, so the error does not depend on what unlink reports for them.
  // If stat fails, unlink below supplies the errno.
  if (!native.empty() && stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (native.empty() || unlink(native.c_str()) != 0) {
    SetLastError(native.empty() ? ERROR_INVALID_PARAMETER : base::ErrorForPath(errno, native));
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
  std::string src = NativePath(from);
  std::string dst = NativePath(to);
  if (src.empty() || dst.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct stat st;
  // rename would replace the target silently, so existence is checked beforehand. lstat also
  // notices a symbolic link whose target is gone.
  if (!(flags & MOVEFILE_REPLACE_EXISTING) && lstat(dst.c_str(), &st) == 0) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (std::rename(src.c_str(), dst.c_str()) != 0) {
    // Saved at once, because the access call below can overwrite errno.
    int err = errno;
    // A missing source is the file not found; with the source there, the target's
    // directory is missing.
    bool sourceThere = access(src.c_str(), F_OK) == 0;
    SetLastError(base::ErrorForPath(err, sourceThere ? dst : src));
    return FALSE;
  }
  return TRUE;
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) {
  std::string native = NativePath(path);
  if (native.empty() || mkdir(native.c_str(), 0777) != 0) {
    // errno is read only when mkdir ran; ENOENT then means that a parent directory is missing.
    SetLastError(native.empty()       ? ERROR_INVALID_PARAMETER
                 : errno == ENOENT ? ERROR_PATH_NOT_FOUND
                                   : base::ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

// Joins a relative path to the current directory and resolves "." and ".." by name,
// as Windows does, without looking at the disk.
DWORD GetFullPathNameA(LPCSTR path, DWORD size, LPSTR buffer, LPSTR* filePart) {
  std::string native = NativePath(path);
  if (native.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (native[0] != '/') {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) {
      SetLastError(base::ErrorFromErrno(errno));
      return 0;
    }
    native = std::string(cwd) + "/" + native;
  }
  std::vector<std::string> parts;
  size_t at = 0;
  // The last part has no slash after it, so `at` may equal the size once; the empty part that
  // gives after a closing slash is skipped.
  while (at <= native.size()) {
    size_t slash = native.find('/', at);
    if (slash == std::string::npos) slash = native.size();
    std::string part = native.substr(at, slash - at);
    if (part == "..") {
      // At the root ".." has nothing to remove and is dropped. With /a/b current, "..\c\.\d"
      // becomes /a/c/d.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = slash + 1;
  }
  std::string full;
  for (const std::string& p : parts) full += "/" + p;
  // A closing slash in the input is kept, and a path with no parts left becomes "/".
  bool closed = native.back() == '/' || full.empty();
  if (closed) full += "/";
  std::string ansi = base::AnsiPath(full);
  DWORD n = CopyOut(ansi, buffer, size);
  // The length without terminator comes back only when the text was copied, so buffer is not null
  // here. If it did not fit, *filePart is left untouched. Searching CP932 text for '/' is sound
  // because trail bytes start at 0x40.
  if (filePart && n == ansi.size())
    *filePart = closed ? nullptr : buffer + ansi.find_last_of('/') + 1;
  return n;
}
