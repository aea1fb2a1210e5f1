/*
 * Reports the signal, and clears it on Acquire unless reset is manual.
 */
#include "base/EventObject.h"

namespace base {

bool EventObject::Signaled(DWORD) const { return signaled_; }

bool EventObject::Acquire(DWORD) {
  if (!manualReset_) signaled_ = false;
  return false;
}

}  // namespace base
