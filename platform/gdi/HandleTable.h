// Every drawing object (and device context, icon and cursor) lives in one table of
// handles with a type tag, so that a stale or foreign handle is recognised and
// answered with the failure result instead of being followed.
#pragma once

#include <memory>

#include "base/wintypes.h"
#include "gdi/GdiObject.h"

namespace gdi {

class HandleTable {
 public:
  // Takes ownership and answers the new handle. Handle values are never reused.
  static HANDLE Add(std::unique_ptr<GdiObject> object);
  static GdiObject* Find(const void* handle);
  template <class T>
  static T* Find(const void* handle) {
    GdiObject* o = Find(handle);
    return o && T::Is(*o) ? static_cast<T*>(o) : nullptr;
  }
  // Destroys the object; false for an unknown handle.
  static bool Remove(const void* handle);
  // How many objects of the kind are alive, stock ones included.
  static size_t Count(ObjectKind kind);
};

// Typed handle from the table's answer.
template <class H>
H HandleAs(HANDLE h) {
  return static_cast<H>(h);
}

}  // namespace gdi
