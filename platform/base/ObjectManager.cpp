/*
 * Maps handles to shared objects and lets threads wait on them. One mutex guards the handle table,
 * the objects' states and the list of blocked waits. A wait first tries to end at once, then
 * queues itself; whoever changes an object's state calls WakeLocked, which takes the objects on
 * the waiter's behalf, so the woken thread finds its result already stored. Thread start and
 * resume use a separate condition variable under the same mutex.
 */
#include "base/ObjectManager.h"

#include <set>

#include "base/EventObject.h"
#include "base/MutexObject.h"

namespace base {
namespace {

// Ends with its thread: the thread's object is then signaled. Threads the platform
// did not start get theirs on first use.
struct ThreadState {
  std::shared_ptr<ThreadObject> object;
  DWORD exitCode = 0;
  ~ThreadState() {
    if (object) ObjectManager::Instance().ThreadFinished(*object, exitCode);
  }
};

thread_local ThreadState t_thread;

}  // namespace

ObjectManager& ObjectManager::Instance() {
  // Never destroyed: threads may still end after static destruction has begun.
  static ObjectManager* manager = new ObjectManager();
  return *manager;
}

std::shared_ptr<ThreadObject> ObjectManager::CurrentThread() {
  // The state is thread-local, so no lock is needed to create or read it.
  if (!t_thread.object) t_thread.object = std::make_shared<ThreadObject>(GetCurrentThreadId());
  return t_thread.object;
}

void ObjectManager::SetCurrentExitCode(DWORD exitCode) { t_thread.exitCode = exitCode; }

// The adopted object replaces the one CurrentThread would create, so it is the one signaled when
// this thread ends.
void ObjectManager::AdoptCurrentThread(std::shared_ptr<ThreadObject> thread) {
  t_thread.object = std::move(thread);
}

// The caller holds mutex_. The current-thread pseudo-handle is not in the table and means
// whichever thread is calling.
std::shared_ptr<KernelObject> ObjectManager::Lookup(HANDLE handle) {
  if (handle == CurrentThreadHandle()) return CurrentThread();
  auto it = handles_.find(reinterpret_cast<uintptr_t>(handle));
  return it == handles_.end() ? nullptr : it->second;
}

HANDLE ObjectManager::AddLocked(std::shared_ptr<KernelObject> object) {
  uintptr_t value = next_;
  next_ += 4;
  handles_[value] = std::move(object);
  return reinterpret_cast<HANDLE>(value);
}

HANDLE ObjectManager::Add(std::shared_ptr<KernelObject> object) {
  std::lock_guard<std::mutex> lock(mutex_);
  return AddLocked(std::move(object));
}

bool ObjectManager::Close(HANDLE handle) {
  if (handle == CurrentThreadHandle() || handle == CurrentProcessHandle()) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  // Drops only the table's reference; a duplicate handle or a blocked wait keeps the object alive.
  if (handles_.erase(reinterpret_cast<uintptr_t>(handle)) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  return true;
}

HANDLE ObjectManager::Duplicate(HANDLE handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::shared_ptr<KernelObject> object = Lookup(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Duplicating the current-thread pseudo-handle gives a real handle that other threads can use
  // for this thread.
  return AddLocked(object);
}

bool ObjectManager::TrySatisfy(Waiter& w) {
  if (w.all) {
    // Every object is tested before any is taken, so a wait for all that cannot end yet changes
    // nothing.
    for (auto& object : w.objects)
      if (!object->Signaled(w.tid)) return false;
    bool abandoned = false;
    // `|=` makes Acquire run for every object; a short-circuiting `||` would skip those after the
    // first abandoned one.
    for (auto& object : w.objects) abandoned |= object->Acquire(w.tid);
    w.result = abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0;
    return true;
  }
  for (size_t i = 0; i < w.objects.size(); ++i) {
    if (w.objects[i]->Signaled(w.tid)) {
      bool abandoned = w.objects[i]->Acquire(w.tid);
      // The lowest signaled index wins. An abandoned mutex at index 2 gives WAIT_ABANDONED_0 + 2.
      w.result = static_cast<DWORD>((abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i);
      return true;
    }
  }
  return false;
}

// Waits end in the order they began; taking an object only ever makes fewer waits
// possible, so one pass finds all that can end.
void ObjectManager::WakeLocked() {
  for (auto it = waiters_.begin(); it != waiters_.end();) {
    Waiter* w = *it;
    if (TrySatisfy(*w)) {
      // The Waiter is on the waiting thread's stack. It stays valid here because that thread
      // cannot return before mutex_ is released.
      w->done = true;
      w->cv.notify_one();
      it = waiters_.erase(it);
    } else {
      ++it;
    }
  }
}

bool ObjectManager::Pulse(HANDLE handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The cast also gives null for an unknown handle. The raw pointer stays valid because the table
  // holds a reference and the lock is kept.
  auto* event = dynamic_cast<EventObject*>(Lookup(handle).get());
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  // Set, wake and reset happen under one lock, so only waits already queued can end by the pulse.
  event->Set(true);
  WakeLocked();
  event->Set(false);
  return true;
}

DWORD ObjectManager::Wait(const HANDLE* handles, DWORD count, bool all, DWORD milliseconds) {
  if (!handles || count == 0 || count > MAXIMUM_WAIT_OBJECTS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  // The thread's object notices its end, which abandons the mutexes it holds.
  CurrentThread();
  Waiter w;
  w.all = all;
  w.tid = GetCurrentThreadId();
  std::unique_lock<std::mutex> lock(mutex_);
  std::set<KernelObject*> seen;
  for (DWORD i = 0; i < count; ++i) {
    std::shared_ptr<KernelObject> object = Lookup(handles[i]);
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    // Compares objects, not handles, so two handles to one object are refused as well.
    if (all && !seen.insert(object.get()).second) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return WAIT_FAILED;
    }
    w.objects.push_back(std::move(object));
  }
  if (TrySatisfy(w)) return w.result;
  if (milliseconds == 0) return WAIT_TIMEOUT;
  // The list holds a pointer to a local, so it must be out of the list before returning:
  // WakeLocked removes it on success, the timeout branch otherwise.
  waiters_.push_back(&w);
  auto done = [&] { return w.done; };
  if (milliseconds == INFINITE) {
    w.cv.wait(lock, done);
  } else if (!w.cv.wait_for(lock, std::chrono::milliseconds(milliseconds), done)) {
    waiters_.remove(&w);
    return WAIT_TIMEOUT;
  }
  return w.result;
}

size_t ObjectManager::WaitsInProgress() {
  std::lock_guard<std::mutex> lock(mutex_);
  return waiters_.size();
}

void ObjectManager::ThreadStarted(ThreadObject& thread, DWORD id) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The id is published before blocking, so WaitUntilStarted returns even for a thread that starts
  // suspended.
  thread.SetId(id);
  threadStates_.notify_all();
  threadStates_.wait(lock, [&] { return thread.SuspendCount() == 0; });
}

void ObjectManager::WaitUntilStarted(ThreadObject& thread) {
  std::unique_lock<std::mutex> lock(mutex_);
  threadStates_.wait(lock, [&] { return thread.Id() != 0; });
}

DWORD ObjectManager::Resume(HANDLE handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto* thread = dynamic_cast<ThreadObject*>(Lookup(handle).get());
  if (!thread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  DWORD before = thread->Resume();
  // Waiters on this condition variable test different things, so all are woken to check their own.
  threadStates_.notify_all();
  return before;
}

void ObjectManager::ThreadFinished(ThreadObject& thread, DWORD exitCode) {
  std::lock_guard<std::mutex> lock(mutex_);
  thread.Finish(exitCode);
  // Mutexes are abandoned before WakeLocked, so a waiter that takes one learns of it. Several
  // handles to one mutex do no harm: the first visit clears the owner.
  for (auto& entry : handles_)
    if (auto* mutex = dynamic_cast<MutexObject*>(entry.second.get()))
      mutex->AbandonIfOwnedBy(thread.Id());
  WakeLocked();
}

}  // namespace base
