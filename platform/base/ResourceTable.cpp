/*
 * Keeps each module's resources by type and name and hands them out as HRSRC handles, which are
 * the addresses of the stored records. Add and Remove maintain the records, Find turns a type and
 * name into a handle, and Data turns the handle into bytes. The set valid_ must match the records
 * in modules_ at all times, so each change updates both under mutex_.
 */
#include "base/ResourceTable.h"

#include <cstdlib>

#include "base/ModuleTable.h"
#include "base/mbstring.h"
#include "base/winbase.h"

namespace base {

ResourceTable& ResourceTable::Instance() {
  static ResourceTable* table = new ResourceTable();
  return *table;
}

// "#10" and the integer 10 give the same Id. Other names are put in upper case, so lookups ignore
// case. A null counts as the integer 0, which is why callers reject null first.
ResourceTable::Id ResourceTable::Id::From(LPCSTR s) {
  Id id;
  if (IS_INTRESOURCE(s)) {
    id.number = LOWORD(reinterpret_cast<ULONG_PTR>(s));
  } else if (s[0] == '#') {
    id.number = static_cast<WORD>(std::strtoul(s + 1, nullptr, 10));
  } else {
    id.name = s;
    _mbsupr(reinterpret_cast<unsigned char*>(id.name.data()));
  }
  return id;
}

void ResourceTable::Add(HMODULE module, LPCSTR type, LPCSTR name, const void* data, DWORD size) {
  if (!type || !name) return;
  // A null module stands for the executable. It is resolved before mutex_ is taken, so the two
  // tables' work does not nest.
  if (!module) module = ModuleTable::Instance().Executable();
  std::lock_guard<std::mutex> lock(mutex_);
  auto& slot = modules_[module][Key(Id::From(type), Id::From(name))];
  if (!slot) {
    slot = std::make_unique<Resource>();
    valid_.insert(slot.get());
  }
  // Adding the same type and name again updates the record in place, so handles already given out
  // stay good and now lead to the new data. Only the pointer is kept, so the bytes must outlive
  // the entry.
  slot->data = data;
  slot->size = size;
}

bool ResourceTable::Remove(HMODULE module, LPCSTR type, LPCSTR name) {
  if (!type || !name) return false;
  if (!module) module = ModuleTable::Instance().Executable();
  std::lock_guard<std::mutex> lock(mutex_);
  auto m = modules_.find(module);
  if (m == modules_.end()) return false;
  auto it = m->second.find(Key(Id::From(type), Id::From(name)));
  if (it == m->second.end()) return false;
  // Must come before the map's erase, which frees the record and ends the use of it.
  valid_.erase(it->second.get());
  m->second.erase(it);
  return true;
}

HRSRC ResourceTable::Find(HMODULE module, LPCSTR type, LPCSTR name) {
  if (!type || !name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!module) module = ModuleTable::Instance().Executable();
  std::lock_guard<std::mutex> lock(mutex_);
  auto m = modules_.find(module);
  if (m == modules_.end()) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  Id typeId = Id::From(type);
  auto it = m->second.find(Key(typeId, Id::From(name)));
  if (it != m->second.end()) return reinterpret_cast<HRSRC>(it->second.get());
  auto sameType = m->second.lower_bound(Key(typeId, Id{}));
  // lower_bound may land on an entry of another type, so the types are compared both ways: neither
  // less than the other means equal. This decides whether the name or the type is reported as
  // missing.
  bool typeKnown = sameType != m->second.end() && !(typeId < sameType->first.first) &&
                   !(sameType->first.first < typeId);
  SetLastError(typeKnown ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

bool ResourceTable::Data(HRSRC res, const void*& data, DWORD& size) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto* r = reinterpret_cast<const Resource*>(res);
  // Checks the address against valid_ before reading through it; on false, data and size are left
  // unchanged.
  if (!valid_.count(r)) return false;
  data = r->data;
  size = r->size;
  return true;
}

// The records leave valid_ first, while their addresses can still be read from the map. Unlike the
// calls above, a null module is not turned into the executable here.
void ResourceTable::DropModule(HMODULE module) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto m = modules_.find(module);
  if (m == modules_.end()) return;
  for (auto& entry : m->second) valid_.erase(entry.second.get());
  modules_.erase(m);
}

}  // namespace base
