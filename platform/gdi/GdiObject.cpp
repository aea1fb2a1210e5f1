#include "gdi/GdiObject.h"

namespace gdi {

// Defined here so that the table's objects share one virtual table.
GdiObject::~GdiObject() = default;

}  // namespace gdi
