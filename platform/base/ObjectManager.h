// The process's kernel-object handles, the names of named objects, and the waits on
// them. One lock guards all of it, so a wait for several objects takes them at once.
#pragma once

#include <condition_variable>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/KernelObject.h"
#include "base/ThreadObject.h"

namespace base {

class ObjectManager {
 public:
  static ObjectManager& Instance();

  // The pseudo handles GetCurrentThread and GetCurrentProcess answer.
  static HANDLE CurrentThreadHandle() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2)); }
  static HANDLE CurrentProcessHandle() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }

  HANDLE Add(std::shared_ptr<KernelObject> object);
  // A named object is shared by all who create it by that name: the second creator
  // gets a new handle to the first object and ERROR_ALREADY_EXISTS. `make` is called
  // under the lock; `created` tells whether it was.
  template <class T, class Make>
  HANDLE Create(LPCSTR name, Make make, bool& created);
  bool Close(HANDLE handle);
  HANDLE Duplicate(HANDLE handle);

  // Runs `change` on the object behind `handle` when it is a T, under the lock, then
  // ends the waits the change allows. False, with ERROR_INVALID_HANDLE, for a handle
  // that is not a T's.
  template <class T, class Change>
  bool Modify(HANDLE handle, Change change);
  template <class T, class Read>
  bool Inspect(HANDLE handle, Read read);

  // Signals an event just long enough to end the waits in progress that it allows.
  bool Pulse(HANDLE event);

  DWORD Wait(const HANDLE* handles, DWORD count, bool all, DWORD milliseconds);
  // How many threads are blocked in a wait now (what a test polls for before it
  // pulses an event).
  size_t WaitsInProgress();

  // The calling thread's object, made on first use for threads the platform did not
  // start.
  std::shared_ptr<ThreadObject> CurrentThread();
  // A thread made by CreateThread takes its object as its own.
  void AdoptCurrentThread(std::shared_ptr<ThreadObject> thread);
  // What the calling thread's object reports when the thread ends.
  void SetCurrentExitCode(DWORD exitCode);
  // A thread made by CreateThread reports its id and waits while it is suspended.
  void ThreadStarted(ThreadObject& thread, DWORD id);
  void WaitUntilStarted(ThreadObject& thread);
  DWORD Resume(HANDLE thread);
  // The thread ended: it is signaled, and the mutexes it held are abandoned.
  void ThreadFinished(ThreadObject& thread, DWORD exitCode);

 private:
  struct Waiter {
    std::vector<std::shared_ptr<KernelObject>> objects;
    bool all = false;
    DWORD tid = 0;
    bool done = false;
    DWORD result = WAIT_FAILED;
    std::condition_variable cv;
  };

  ObjectManager() = default;
  std::shared_ptr<KernelObject> Lookup(HANDLE handle);
  HANDLE AddLocked(std::shared_ptr<KernelObject> object);
  bool TrySatisfy(Waiter& waiter);
  void WakeLocked();

  std::mutex mutex_;
  std::condition_variable threadStates_;  // thread starts and resumes
  std::map<uintptr_t, std::shared_ptr<KernelObject>> handles_;
  uintptr_t next_ = 0x100;
  std::map<std::string, std::weak_ptr<KernelObject>> names_;
  std::list<Waiter*> waiters_;
};

template <class T, class Make>
HANDLE ObjectManager::Create(LPCSTR name, Make make, bool& created) {
  std::lock_guard<std::mutex> lock(mutex_);
  created = false;
  if (name && *name) {
    auto it = names_.find(name);
    if (it != names_.end()) {
      if (std::shared_ptr<KernelObject> existing = it->second.lock()) {
        if (!dynamic_cast<T*>(existing.get())) {
          SetLastError(ERROR_INVALID_HANDLE);
          return nullptr;
        }
        SetLastError(ERROR_ALREADY_EXISTS);
        return AddLocked(existing);
      }
    }
  }
  std::shared_ptr<KernelObject> object = make();
  if (name && *name) names_[name] = object;
  created = true;
  SetLastError(ERROR_SUCCESS);
  return AddLocked(object);
}

template <class T, class Change>
bool ObjectManager::Modify(HANDLE handle, Change change) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto* object = dynamic_cast<T*>(Lookup(handle).get());
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  change(*object);
  WakeLocked();
  return true;
}

template <class T, class Read>
bool ObjectManager::Inspect(HANDLE handle, Read read) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto* object = dynamic_cast<T*>(Lookup(handle).get());
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  read(*object);
  return true;
}

}  // namespace base
