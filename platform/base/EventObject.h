/*
 * Holds a signal flag that lasts until Set clears it or, without manual reset, until an Acquire
 * consumes it.
 */
#pragma once

#include "base/KernelObject.h"

namespace base {

class EventObject : public KernelObject {
 public:
  EventObject(bool manualReset, bool signaled) : manualReset_(manualReset), signaled_(signaled) {}

  bool Signaled(DWORD tid) const override;
  bool Acquire(DWORD tid) override;
  void Set(bool signaled) { signaled_ = signaled; }

 private:
  bool manualReset_;
  bool signaled_;
};

}  // namespace base
