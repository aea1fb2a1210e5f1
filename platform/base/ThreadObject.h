/*
 * Keeps a thread's id, suspend count, priority and exit code in plain fields without a lock, so
 * callers must serialise access.
 */
#pragma once

#include "base/KernelObject.h"
#include "base/winbase.h"

namespace base {

// A thread, signaled once it has ended.
class ThreadObject : public KernelObject {
 public:
  explicit ThreadObject(DWORD id = 0, DWORD suspendCount = 0)
      : id_(id), suspendCount_(suspendCount) {}

  bool Signaled(DWORD tid) const override;
  bool Acquire(DWORD tid) override;

  DWORD Id() const { return id_; }
  void SetId(DWORD id) { id_ = id; }
  bool Finished() const { return finished_; }
  // Gives 259 (STILL_ACTIVE) until Finish runs, so a thread that ends with exit code 259 still
  // looks as if it were running.
  DWORD ExitCode() const { return finished_ ? exitCode_ : STILL_ACTIVE; }
  void Finish(DWORD exitCode);
  int Priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }
  DWORD SuspendCount() const { return suspendCount_; }
  // Answers the count before.
  DWORD Resume();

 private:
  DWORD id_;
  DWORD suspendCount_;
  bool finished_ = false;
  DWORD exitCode_ = 0;
  int priority_ = THREAD_PRIORITY_NORMAL;
};

}  // namespace base
