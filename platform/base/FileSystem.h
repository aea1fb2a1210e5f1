// The file system's edge: paths are CP932 with '/' or '\' inside the system, UTF-8
// with '/' outside it.
#pragma once

#include <string>

#include "base/wintypes.h"

namespace base {

// A CP932 path as the file system takes it.
std::string NativePath(LPCSTR path);
// A file system path as CP932.
std::string AnsiPath(const std::string& native);
// The executable's path, from /proc/self/exe (UTF-8).
std::string ExecutablePath();
// Sets the directory GetWindowsDirectory answers (CP932; null restores the default).
// The default is the program's own configuration directory,
// ${XDG_CONFIG_HOME:-$HOME/.config}/<executable file name>, which need not exist yet.
void SetWindowsDirectory(LPCSTR path);
std::string WindowsDirectory();
// A Win32 string result: copied with its terminator when it fits, and the length
// answered; otherwise the size needed with the terminator.
DWORD CopyOut(const std::string& s, LPSTR buffer, DWORD size);
// A write past the process's file-size limit fails with EFBIG, as a write error the
// program reports, instead of the signal ending the process. A handler the program
// set stays.
void IgnoreFileSizeSignal();

}  // namespace base
