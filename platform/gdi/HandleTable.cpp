/*
 * Keeps GDI objects in one process-wide map from handle value to owning pointer, guarded by a
 * single mutex. Add numbers and stores an object, Find lends a raw pointer to it, and Remove ends
 * its life. The mutex covers the map and not the use of a found object, so a pointer from Find is
 * good only until that handle is removed.
 */
#include "gdi/HandleTable.h"

#include <mutex>
#include <unordered_map>

namespace gdi {

namespace {

struct Table {
  std::mutex mutex;
  std::unordered_map<uintptr_t, std::unique_ptr<GdiObject>> objects;
  // Well above the small integers that stand for system colours as brushes.
  uintptr_t next = 0x10000;
};

Table& TheTable() {
  static Table* table = new Table;  // never destroyed: handles may be used during exit
  return *table;
}

}  // namespace

HANDLE HandleTable::Add(std::unique_ptr<GdiObject> object) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.next += 0x10;
  HANDLE h = reinterpret_cast<HANDLE>(t.next);
  object->handle_ = h;
  t.objects.emplace(t.next, std::move(object));
  return h;
}

GdiObject* HandleTable::Find(const void* handle) {
  if (!handle) return nullptr;
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  return it == t.objects.end() ? nullptr : it->second.get();
}

bool HandleTable::Remove(const void* handle) {
  // Declared outside the locked block so that the destructor runs after the mutex is released; one
  // that called back into the table would otherwise deadlock.
  std::unique_ptr<GdiObject> doomed;
  Table& t = TheTable();
  {
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == t.objects.end()) return false;
    doomed = std::move(it->second);
    t.objects.erase(it);
  }
  return true;
}

size_t HandleTable::Count(ObjectKind kind) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  size_t n = 0;
  for (const auto& entry : t.objects) n += entry.second->Kind() == kind;
  return n;
}

}  // namespace gdi
