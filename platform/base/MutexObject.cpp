/*
 * Tracks a mutex as an owner thread id, 0 when free, and a recursion count. Acquire checks nothing
 * itself, so Signaled must have held for that thread.
 */
#include "base/MutexObject.h"

namespace base {

bool MutexObject::Signaled(DWORD tid) const { return owner_ == 0 || owner_ == tid; }

bool MutexObject::Acquire(DWORD tid) {
  owner_ = tid;
  ++count_;
  bool abandoned = abandoned_;
  abandoned_ = false;
  return abandoned;
}

bool MutexObject::Release(DWORD tid) {
  if (owner_ != tid || count_ == 0) return false;
  if (--count_ == 0) owner_ = 0;
  return true;
}

void MutexObject::AbandonIfOwnedBy(DWORD tid) {
  if (owner_ != tid || owner_ == 0) return;
  owner_ = 0;
  count_ = 0;
  abandoned_ = true;
}

}  // namespace base
