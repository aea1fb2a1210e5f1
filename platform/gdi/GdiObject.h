// The base of everything kept in the handle table: drawing objects, device contexts,
// icons and cursors, image lists.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/wintypes.h"

namespace gdi {

// The values of the object types that GetObjectType reports; the user objects kept
// here (icons and cursors, image lists) have none there.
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
  ImageList = 65,
};

class HandleTable;

class GdiObject {
 public:
  virtual ~GdiObject();
  virtual ObjectKind Kind() const = 0;

  HANDLE Handle() const { return handle_; }
  // Stock objects and the system colour brushes outlive every DeleteObject.
  bool IsStock() const { return stock_; }
  void MakeStock() { stock_ = true; }

  // How many device contexts have the object selected; a selected object is not
  // deleted. Stock objects are in the device contexts of every thread at once.
  int Selections() const { return selections_.load(); }
  void Selected() { selections_.fetch_add(1); }
  void Deselected();

 private:
  friend class HandleTable;
  std::atomic<int> selections_{0};
  HANDLE handle_ = nullptr;
  bool stock_ = false;
};

}  // namespace gdi
