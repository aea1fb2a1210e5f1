// The process's modules: shared objects found through the dynamic loader, libraries
// loaded by LoadLibrary, and the built-in modules registered by name.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/wintypes.h"

namespace base {

class ModuleTable {
 public:
  static ModuleTable& Instance();

  // A shared object's handle is the address it is mapped at, as dladdr tells it.
  HMODULE Executable();
  HMODULE FromAddress(const void* addr);
  HMODULE RegisterBuiltin(const char* name, std::map<std::string, FARPROC> exports);
  // GetModuleHandle: a module already present, without taking a reference.
  HMODULE Find(LPCSTR name);
  HMODULE Load(LPCSTR name);
  BOOL Free(HMODULE module);
  FARPROC Proc(HMODULE module, LPCSTR name);
  // The module's path in CP932; false for an unknown module.
  bool FileName(HMODULE module, std::string& path);

 private:
  struct Builtin {
    std::string name;
    std::map<std::string, FARPROC> exports;
    int refs = 0;
  };
  struct Loaded {
    void* handle;
    int refs;
  };

  ModuleTable() = default;
  Builtin* BuiltinOf(HMODULE module);
  Builtin* BuiltinNamed(const std::string& key);

  std::mutex mutex_;
  std::map<HMODULE, std::unique_ptr<Builtin>> builtins_;
  std::map<HMODULE, Loaded> loaded_;  // references taken by LoadLibrary
};

}  // namespace base
