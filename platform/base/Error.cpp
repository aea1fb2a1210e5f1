/*
 * Keeps a last error code for each thread and translates errno values into Win32 codes. For
 * ENOENT, ErrorForPath also looks at the disk, because errno does not tell a missing file from a
 * missing directory. The translators only return a code; storing it with SetLastError is left to
 * the caller.
 */
#include "base/Error.h"

#include <sys/stat.h>

#include <cerrno>

#include "base/winbase.h"

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

}  // namespace

void SetLastError(DWORD error) { t_lastError = error; }

DWORD GetLastError() { return t_lastError; }

namespace base {

DWORD ErrorFromErrno(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EBUSY: return ERROR_SHARING_VIOLATION;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    default: return ERROR_GEN_FAILURE;
  }
}

DWORD ErrorForPath(int err, const std::string& nativePath) {
  if (err != ENOENT) return ErrorFromErrno(err);
  std::string::size_type slash = nativePath.find_last_of('/');
  // A bare name lies in the current directory and "/x" in the root, so there is no directory to
  // check.
  if (slash == std::string::npos || slash == 0) return ERROR_FILE_NOT_FOUND;
  struct stat st;
  std::string dir = nativePath.substr(0, slash);
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ERROR_FILE_NOT_FOUND
                                                            : ERROR_PATH_NOT_FOUND;
}

}  // namespace base
