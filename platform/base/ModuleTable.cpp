/*
 * Answers questions about modules from two sources: built-in modules held in builtins_, and shared
 * objects, listed anew from the dynamic loader when needed. A name or handle is tried against the
 * built-ins first, under mutex_, so a built-in hides a shared object of the same name. The lock is
 * released before dlopen or dlclose runs, because a library's constructors and destructors may
 * call back into the table and the mutex is not recursive. A shared object's handle is its mapped
 * base, a built-in's the address of its record. Load counts its references in loaded_, and Free
 * gives them back.
 */
#include "base/ModuleTable.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/FileSystem.h"
#include "base/ResourceTable.h"
#include "base/mbstring.h"
#include "base/winbase.h"

namespace base {
namespace {

struct SharedObject {
  HMODULE base;
  std::string path;  // UTF-8; the executable's from /proc/self/exe
};

// The loader's objects, the executable first. Each one's handle is where its lowest
// segment is mapped, page aligned: what dladdr answers as the object's base.
std::vector<SharedObject> SharedObjects() {
  std::vector<SharedObject> objects;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* out = static_cast<std::vector<SharedObject>*>(data);
        uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        uintptr_t lowest = UINTPTR_MAX;
        for (int i = 0; i < info->dlpi_phnum; ++i)
          if (info->dlpi_phdr[i].p_type == PT_LOAD && info->dlpi_phdr[i].p_vaddr < lowest)
            lowest = info->dlpi_phdr[i].p_vaddr;
        // An object without a loadable segment has no base. Returning 0 lets the iteration go on;
        // any other value would end it.
        if (lowest == UINTPTR_MAX) return 0;
        std::string path = info->dlpi_name ? info->dlpi_name : "";
        if (out->empty())
          path = ExecutablePath();
        else if (path.empty())
          return 0;
        // The mask rounds down to a page: with 4096-byte pages a lowest address of 0x1234 adds
        // 0x1000 to the load address.
        out->push_back({reinterpret_cast<HMODULE>(info->dlpi_addr + (lowest & ~(page - 1))), path});
        return 0;
      },
      &objects);
  return objects;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool HasDirectory(LPCSTR name) {
  // Stepping by characters keeps a trail byte of 0x5C from passing for a backslash.
  for (const char* p = name; *p; p = CharNextA(p))
    if (IsSeparator(*p)) return true;
  return false;
}

// A module name compared without case, directory or ".dll".
std::string Key(const std::string& cp932) {
  size_t start = 0;
  for (const char* p = cp932.c_str(); *p; p = CharNextA(p))
    if (IsSeparator(*p)) start = static_cast<size_t>(p - cp932.c_str()) + 1;
  std::string key = cp932.substr(start);
  _mbsupr(reinterpret_cast<unsigned char*>(key.data()));
  // The key is in upper case by now, so one spelling is enough: "bin/Foo.dll" gives "FOO". A bare
  // ".dll" is kept whole, as its key would otherwise be empty.
  if (key.size() > 4 && key.compare(key.size() - 4, 4, ".DLL") == 0) key.resize(key.size() - 4);
  return key;
}

std::string RealPath(const std::string& native) {
  char* real = realpath(native.c_str(), nullptr);
  // A path that cannot be resolved is compared as it was written.
  if (!real) return native;
  std::string out = real;
  std::free(real);
  return out;
}

}  // namespace

ModuleTable& ModuleTable::Instance() {
  // Never deleted, so the table can still be used by static destructors at exit.
  static ModuleTable* table = new ModuleTable();
  return *table;
}

HMODULE ModuleTable::Executable() {
  static const HMODULE exe = SharedObjects().front().base;
  return exe;
}

HMODULE ModuleTable::FromAddress(const void* addr) {
  Dl_info info;
  if (!addr || !dladdr(addr, &info)) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

// The caller holds mutex_. Built-ins are never erased, so the pointer and the handle made from it
// outlive the lock.
ModuleTable::Builtin* ModuleTable::BuiltinOf(HMODULE module) {
  auto it = builtins_.find(module);
  return it == builtins_.end() ? nullptr : it->second.get();
}

// The caller holds mutex_ and passes a `key` already made by Key; a raw name would not match.
ModuleTable::Builtin* ModuleTable::BuiltinNamed(const std::string& key) {
  for (auto& [handle, builtin] : builtins_)
    if (Key(builtin->name) == key) return builtin.get();
  return nullptr;
}

HMODULE ModuleTable::RegisterBuiltin(const char* name, std::map<std::string, FARPROC> exports) {
  if (!name || !*name) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  if (Builtin* existing = BuiltinNamed(Key(name))) {
    // Registering again merges: new exports are added, those of the same name replaced, the rest
    // kept. A null pointer takes an export away, as Proc treats it as missing.
    for (auto& e : exports) existing->exports[e.first] = e.second;
    return reinterpret_cast<HMODULE>(existing);
  }
  auto builtin = std::make_unique<Builtin>();
  builtin->name = name;
  builtin->exports = std::move(exports);
  auto handle = reinterpret_cast<HMODULE>(builtin.get());
  // Moving the unique_ptr leaves the record where it is, so the handle taken above stays right.
  builtins_[handle] = std::move(builtin);
  return handle;
}

HMODULE ModuleTable::Find(LPCSTR name) {
  if (!name) return Executable();
  std::string key = Key(name);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Builtin* builtin = BuiltinNamed(key)) return reinterpret_cast<HMODULE>(builtin);
  }
  bool byPath = HasDirectory(name);
  std::string wanted = byPath ? RealPath(NativePath(name)) : std::string();
  for (const SharedObject& object : SharedObjects()) {
    // With a directory the two must be the same file once links are resolved; without one only the
    // keys count, so "libfoo.so" finds "/usr/lib/libfoo.so".
    if (byPath ? RealPath(object.path) == wanted : Key(AnsiPath(object.path)) == key)
      return object.base;
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

HMODULE ModuleTable::Load(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Builtin* builtin = BuiltinNamed(Key(name))) {
      ++builtin->refs;
      return reinterpret_cast<HMODULE>(builtin);
    }
  }
  // RTLD_NOW makes a library with unresolved functions fail here and not at a later call.
  void* handle = dlopen(NativePath(name).c_str(), RTLD_NOW | RTLD_LOCAL);
  link_map* map = nullptr;
  if (!handle || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) {
    if (handle) dlclose(handle);
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // The dynamic section lies inside the mapped object, so its address leads to the base that
  // serves as the handle. The pointer from dlopen is a different value, kept only for dlclose.
  HMODULE module = FromAddress(map->l_ld);
  std::lock_guard<std::mutex> lock(mutex_);
  // dlopen gives the same handle for an object already open, so one entry serves repeated loads.
  // Two loads leave refs at 2, and each Free then makes one dlclose.
  auto [it, added] = loaded_.try_emplace(module, Loaded{handle, 0});
  ++it->second.refs;
  return module;
}

BOOL ModuleTable::Free(HMODULE module) {
  void* handle = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Builtin* builtin = BuiltinOf(module)) {
      // The count stops at zero and the module stays registered, so its handle remains valid.
      if (builtin->refs > 0) --builtin->refs;
      return TRUE;
    }
    auto it = loaded_.find(module);
    if (it != loaded_.end()) {
      handle = it->second.handle;
      if (--it->second.refs == 0) loaded_.erase(it);
    }
  }
  if (handle) {
    dlclose(handle);
    // Its resources lived in its data, which is gone if the loader unmapped it.
    if (FromAddress(module) != module) ResourceTable::Instance().DropModule(module);
    return TRUE;
  }
  // A module present without a Load, such as the executable or a library linked at startup, gives
  // TRUE with nothing released.
  for (const SharedObject& object : SharedObjects())
    if (object.base == module) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

FARPROC ModuleTable::Proc(HMODULE module, LPCSTR name) {
  if (!module) module = Executable();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Builtin* builtin = BuiltinOf(module)) {
      // Built-in exports are found by name only. An ordinal must not reach find, which would read
      // it as a pointer to text.
      auto it = IS_INTRESOURCE(name) ? builtin->exports.end() : builtin->exports.find(name);
      // A null entry is an export taken away.
      if (it != builtin->exports.end() && it->second) return it->second;
      SetLastError(ERROR_PROC_NOT_FOUND);
      return nullptr;
    }
  }
  std::vector<SharedObject> objects = SharedObjects();
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i].base != module) continue;
    void* symbol = nullptr;
    if (!IS_INTRESOURCE(name)) {
      // The executable, first in the list, is opened by null. RTLD_NOLOAD keeps a library that has
      // gone meanwhile from being loaded again, and the dlclose below returns just this reference.
      void* handle = i == 0 ? dlopen(nullptr, RTLD_LAZY)
                            : dlopen(objects[i].path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
      if (handle) {
        symbol = dlsym(handle, name);
        dlclose(handle);
      }
    }
    // dlsym also searches the object's dependencies; only the object's own exports count.
    if (symbol && FromAddress(symbol) == module) return reinterpret_cast<FARPROC>(symbol);
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

// A built-in module lives where Windows keeps its kind: programs in the Windows
// directory, libraries in the system directory.
bool ModuleTable::FileName(HMODULE module, std::string& path) {
  if (!module) module = Executable();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Builtin* builtin = BuiltinOf(module)) {
      if (HasDirectory(builtin->name.c_str())) {
        path = builtin->name;
      } else {
        std::string key = Key(builtin->name);
        // Key removes ".dll" but leaves ".EXE", so "tool.exe" goes directly under the Windows
        // directory and "foo.dll" under system32.
        bool program = key.size() > 4 && key.compare(key.size() - 4, 4, ".EXE") == 0;
        path = WindowsDirectory() + (program ? "/" : "/system32/") + builtin->name;
      }
      return true;
    }
  }
  for (const SharedObject& object : SharedObjects()) {
    if (object.base == module) {
      path = AnsiPath(object.path);
      return true;
    }
  }
  return false;
}

}  // namespace base
