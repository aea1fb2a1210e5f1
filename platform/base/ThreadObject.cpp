/*
 * Ending a thread latches its signal for good, since a wait takes nothing and no method clears the
 * flag.
 */
#include "base/ThreadObject.h"

namespace base {

bool ThreadObject::Signaled(DWORD) const { return finished_; }

bool ThreadObject::Acquire(DWORD) { return false; }

void ThreadObject::Finish(DWORD exitCode) {
  finished_ = true;
  exitCode_ = exitCode;
}

DWORD ThreadObject::Resume() {
  DWORD before = suspendCount_;
  if (suspendCount_ > 0) --suspendCount_;
  return before;
}

}  // namespace base
