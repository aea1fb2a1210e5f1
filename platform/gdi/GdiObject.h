// The base of everything kept in the handle table: drawing objects, device contexts,
// icons and cursors, image lists.
#pragma once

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

  // Device contexts that have the object selected; a selected object is not deleted.
  int selections = 0;

 private:
  friend class HandleTable;
  HANDLE handle_ = nullptr;
  bool stock_ = false;
};

}  // namespace gdi
