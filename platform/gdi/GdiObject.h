// Every drawing object (and device context, icon and cursor) lives in one table of
// handles with a type tag, so that a stale or foreign handle is recognised and
// answered with the failure result instead of being followed.
#pragma once

#include <cstdint>
#include <memory>

#include "base/wintypes.h"

namespace gdi {

// The values of the object types that GetObjectType reports; Icon has none there.
enum class ObjectKind : uint8_t {
  Pen = 1,
  Brush = 2,
  Dc = 3,
  Palette = 5,
  Font = 6,
  Bitmap = 7,
  Region = 8,
  MemDc = 10,
  ExtPen = 11,
  Icon = 64,
};

class GdiObject {
 public:
  virtual ~GdiObject() = default;
  virtual ObjectKind Kind() const = 0;

  HANDLE Handle() const { return handle_; }
  // Stock objects and the system colour brushes outlive every DeleteObject.
  bool IsStock() const { return stock_; }
  void MakeStock() { stock_ = true; }

  // Device contexts that have the object selected; a selected object is not deleted.
  int selections = 0;

 private:
  friend class HandleTable;
  HANDLE handle_ = nullptr;
  bool stock_ = false;
};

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
};

// Typed handle from the table's answer.
template <class H>
H HandleAs(HANDLE h) {
  return static_cast<H>(h);
}

}  // namespace gdi
