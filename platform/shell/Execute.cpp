// ShellExecute hands documents and links to the desktop's opener (xdg-open, or the
// program PLATFORM_OPEN_COMMAND names); WinExec runs a command line. Neither goes
// through a shell: every argument reaches the program exactly as given.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/FileSystem.h"
#include "base/mbstring.h"
#include "base/winbase.h"
#include "shell/CommandLine.h"
#include "shell/Spawn.h"
#include "shell/shellapi.h"

namespace shell {
namespace {

// The opener usually returns at once; one that has not after this long is showing the
// document (a browser started in the foreground), which is success.
const int kOpenWaitMs = 1500;

HINSTANCE Result(UINT code) { return reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(code)); }

HINSTANCE Fail(UINT code, DWORD error) {
  SetLastError(error);
  return Result(code);
}

bool IsVerb(LPCSTR operation, const char* verb) { return lstrcmpiA(operation, verb) == 0; }

// "scheme:" of two or more characters; a single letter is a drive.
bool IsUrl(const char* s) {
  const char* p = s;
  if (!((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'))) return false;
  while ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') ||
         *p == '+' || *p == '-' || *p == '.')
    ++p;
  return *p == ':' && p - s >= 2;
}

// The opener takes its argument as an option when it starts with '-', and control
// characters have no place in a name or link.
bool IsSafeTarget(const char* s) {
  if (*s == '-') return false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p)
    if (*p < 0x20 || *p == 0x7F) return false;
  return true;
}

// A link opens a page, a message or a file transfer, never something the opener
// would run or show from this machine ("file:", "javascript:", a desktop entry...).
bool IsOpenableScheme(const char* url) {
  static const char* const kSchemes[] = {"http:", "https:", "mailto:", "ftp:"};
  const char* colon = strchr(url, ':');
  std::string scheme(url, colon + 1);
  for (const char* known : kSchemes)
    if (lstrcmpiA(scheme.c_str(), known) == 0) return true;
  return false;
}

std::string OpenCommand() {
  const char* cmd = getenv("PLATFORM_OPEN_COMMAND");
  return cmd && *cmd ? cmd : "xdg-open";
}

// The opener's exit codes: 1 bad arguments, 2 no such file, 3 no program for it,
// 4 the program failed.
HINSTANCE FromOpenerExit(int code) {
  switch (code) {
    case 0: return Result(42);
    case 1: return Fail(SE_ERR_ASSOCINCOMPLETE, ERROR_INVALID_PARAMETER);
    case 2: return Fail(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
    case 3: return Fail(SE_ERR_NOASSOC, ERROR_FILE_NOT_FOUND);
    default: return Fail(SE_ERR_ACCESSDENIED, ERROR_ACCESS_DENIED);
  }
}

}  // namespace
}  // namespace shell

using namespace shell;

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR, LPCSTR directory, INT) {
  if (!file || !*file) return Fail(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
  if (operation && *operation && !IsVerb(operation, "open") && !IsVerb(operation, "explore"))
    return Fail(SE_ERR_NOASSOC, ERROR_FILE_NOT_FOUND);
  if (!IsSafeTarget(file)) return Fail(SE_ERR_ACCESSDENIED, ERROR_ACCESS_DENIED);

  std::string dir = directory && *directory ? base::NativePath(directory) : std::string();
  std::string target;
  if (IsUrl(file)) {
    if (!IsOpenableScheme(file)) return Fail(SE_ERR_ACCESSDENIED, ERROR_ACCESS_DENIED);
    target = mbcs::Utf8FromAnsi(file);
  } else {
    target = base::NativePath(file);
    std::string where = target[0] == '/' || dir.empty() ? target : dir + "/" + target;
    struct stat st;
    if (stat(where.c_str(), &st) != 0) {
      size_t slash = where.rfind('/');
      std::string parent = slash == std::string::npos ? "." : where.substr(0, slash ? slash : 1);
      bool parentExists = stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
      return parentExists ? Fail(SE_ERR_FNF, ERROR_FILE_NOT_FOUND)
                          : Fail(SE_ERR_PNF, ERROR_PATH_NOT_FOUND);
    }
  }

  SpawnResult r = Spawn({OpenCommand(), target}, dir, kOpenWaitMs);
  switch (r.outcome) {
    case SpawnResult::Started: return r.exited ? FromOpenerExit(r.exitCode) : Result(42);
    case SpawnResult::PathNotFound: return Fail(SE_ERR_PNF, ERROR_PATH_NOT_FOUND);
    case SpawnResult::NoResources: return Fail(SE_ERR_OOM, ERROR_NOT_ENOUGH_MEMORY);
    case SpawnResult::NotFound:
    case SpawnResult::NotExecutable: break;
  }
  // Without its opener the desktop has no program for anything.
  return Fail(SE_ERR_NOASSOC, ERROR_FILE_NOT_FOUND);
}

UINT WinExec(LPCSTR cmdLine, UINT) {
  std::vector<std::string> args = SplitCommandLine(cmdLine);
  if (args.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return ERROR_FILE_NOT_FOUND;
  }
  for (size_t i = 0; i < args.size(); ++i)
    args[i] = i == 0 ? base::NativePath(args[i].c_str()) : mbcs::Utf8FromAnsi(args[i]);
  SpawnResult r = Spawn(args, std::string(), 0);
  switch (r.outcome) {
    case SpawnResult::Started: return 33;
    case SpawnResult::NotFound: SetLastError(ERROR_FILE_NOT_FOUND); return ERROR_FILE_NOT_FOUND;
    case SpawnResult::PathNotFound: SetLastError(ERROR_PATH_NOT_FOUND); return ERROR_PATH_NOT_FOUND;
    case SpawnResult::NotExecutable: SetLastError(ERROR_BAD_FORMAT); return ERROR_BAD_FORMAT;
    case SpawnResult::NoResources: break;
  }
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return 0;
}
