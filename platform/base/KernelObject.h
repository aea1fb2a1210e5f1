// What a kernel-object handle stands for: something a thread can wait on. Every call
// runs under the object manager's lock.
#pragma once

#include "base/wintypes.h"

namespace base {

class KernelObject {
 public:
  virtual ~KernelObject();
  // Whether a wait by thread `tid` would end now.
  virtual bool Signaled(DWORD tid) const = 0;
  // Takes the object for a wait that ends: an automatic-reset event resets, a mutex
  // becomes the thread's. True when the object was abandoned (a mutex whose owner ended).
  virtual bool Acquire(DWORD tid) = 0;
};

}  // namespace base
