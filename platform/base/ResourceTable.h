// The resources of each module, as registered by the code that owns them.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "base/wintypes.h"

namespace base {

class ResourceTable {
 public:
  static ResourceTable& Instance();

  void Add(HMODULE module, LPCSTR type, LPCSTR name, const void* data, DWORD size);
  bool Remove(HMODULE module, LPCSTR type, LPCSTR name);
  // Null with the Win32 error when the module has no such resource.
  HRSRC Find(HMODULE module, LPCSTR type, LPCSTR name);
  // False for a handle Find did not give.
  bool Data(HRSRC res, const void*& data, DWORD& size);
  // Forgets a module's resources (its data went away with it).
  void DropModule(HMODULE module);

 private:
  // An integer id, or a name in upper case.
  struct Id {
    WORD number = 0;
    std::string name;
    static Id From(LPCSTR s);
    bool operator<(const Id& o) const {
      return number != o.number ? number < o.number : name < o.name;
    }
  };
  struct Resource {
    const void* data;
    DWORD size;
  };
  using Key = std::pair<Id, Id>;  // type, name

  ResourceTable() = default;

  std::mutex mutex_;
  std::map<HMODULE, std::map<Key, std::unique_ptr<Resource>>> modules_;
  std::set<const Resource*> valid_;
};

}  // namespace base
