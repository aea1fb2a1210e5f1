#pragma once

#include "base/KernelObject.h"

namespace base {

// Owned by one thread at a time, recursively.
class MutexObject : public KernelObject {
 public:
  bool Signaled(DWORD tid) const override;
  bool Acquire(DWORD tid) override;
  // False when `tid` does not own it.
  bool Release(DWORD tid);
  // The owner ended without releasing it: the next thread to take it is told.
  void AbandonIfOwnedBy(DWORD tid);

 private:
  DWORD owner_ = 0;
  unsigned count_ = 0;
  bool abandoned_ = false;
};

}  // namespace base
