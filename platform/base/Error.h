// Win32 error codes from the C library's errno, for the calls that touch the file system.
#pragma once

#include <string>

#include "base/wintypes.h"

namespace base {

DWORD ErrorFromErrno(int err);
// As ErrorFromErrno, but a missing file whose directory is missing too is
// ERROR_PATH_NOT_FOUND, as Windows reports it.
DWORD ErrorForPath(int err, const std::string& nativePath);

}  // namespace base
