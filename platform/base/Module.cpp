// Module handles, names and exports.
#include "base/Module.h"

#include <cstring>

#include "base/ModuleTable.h"
#include "base/winbase.h"

using base::ModuleTable;

namespace base {

HMODULE ModuleFromAddress(const void* addr) { return ModuleTable::Instance().FromAddress(addr); }

HMODULE RegisterBuiltinModule(const char* name, std::map<std::string, FARPROC> exports) {
  return ModuleTable::Instance().RegisterBuiltin(name, std::move(exports));
}

}  // namespace base

// A path that does not fit is cut to size - 1 bytes and terminated; the answer is then
// `size`, with ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, LPSTR path, DWORD size) {
  std::string name;
  if (!ModuleTable::Instance().FileName(module, name)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  // This test must precede the copying below, where size - 1 would wrap around for a size of 0.
  if (!path || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // Strictly less, to leave room for the terminator. A 10-byte name with size 11 is copied whole
  // and answers 10; with size 10 it is cut to 9 bytes and also answers 10.
  if (name.size() < size) {
    std::memcpy(path, name.c_str(), name.size() + 1);
    // The length alone cannot tell a full copy from a cut one, so the last error is set on success
    // too.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(name.size());
  }
  std::memcpy(path, name.data(), size - 1);
  path[size - 1] = 0;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}

HMODULE GetModuleHandleA(LPCSTR name) { return ModuleTable::Instance().Find(name); }

HMODULE LoadLibraryA(LPCSTR name) { return ModuleTable::Instance().Load(name); }

BOOL FreeLibrary(HMODULE module) { return ModuleTable::Instance().Free(module); }

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  return ModuleTable::Instance().Proc(module, name);
}
