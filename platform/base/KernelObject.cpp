#include "base/KernelObject.h"

namespace base {

KernelObject::~KernelObject() = default;

}  // namespace base
