#include "gdi/GdiObject.h"

namespace gdi {

// Defined here so that the table's objects share one virtual table.
GdiObject::~GdiObject() = default;

void GdiObject::Deselected() {
  int n = selections_.load();
  while (n > 0 && !selections_.compare_exchange_weak(n, n - 1)) {
  }
}

}  // namespace gdi
