// Events, mutexes, waits and handles; critical sections; interlocked operations.
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <mutex>

#include "base/EventObject.h"
#include "base/MutexObject.h"
#include "base/ObjectManager.h"
#include "base/winbase.h"

using base::EventObject;
using base::MutexObject;
using base::ObjectManager;

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
  bool created;
  // When the name already exists the maker does not run, so manualReset and initialState have no
  // effect on the existing event.
  return ObjectManager::Instance().Create<EventObject>(
      name, [&] { return std::make_shared<EventObject>(manualReset, initialState); }, created);
}

BOOL SetEvent(HANDLE event) {
  // Modify ends the waits the change allows before it returns, so nothing further is needed to
  // wake threads.
  return ObjectManager::Instance().Modify<EventObject>(event, [](EventObject& e) {
    e.Set(true);
  });
}

BOOL ResetEvent(HANDLE event) {
  return ObjectManager::Instance().Modify<EventObject>(event, [](EventObject& e) {
    e.Set(false);
  });
}

// Ends the waits in progress that the event allows (all for a manual-reset event, one
// for an automatic one) and leaves it reset.
BOOL PulseEvent(HANDLE event) { return ObjectManager::Instance().Pulse(event) ? TRUE : FALSE; }

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name) {
  // Asked for before Create, whose maker runs under the manager's lock.
  if (initialOwner) ObjectManager::Instance().CurrentThread();  // see Wait
  bool created;
  return ObjectManager::Instance().Create<MutexObject>(
      name,
      [&] {
        auto mutex = std::make_shared<MutexObject>();
        // Acquired inside the maker, so no other thread can find the mutex by name before it is
        // owned. If the mutex already existed, the caller does not become its owner.
        if (initialOwner) mutex->Acquire(GetCurrentThreadId());
        return mutex;
      },
      created);
}

BOOL ReleaseMutex(HANDLE mutex) {
  // Tells the two failures apart: for a bad handle the lambda does not run and Modify has set the
  // error, while a thread that is not the owner gets ERROR_NOT_OWNER below.
  bool owner = true;
  if (!ObjectManager::Instance().Modify<MutexObject>(mutex, [&](MutexObject& m) {
        owner = m.Release(GetCurrentThreadId());
      }))
    return FALSE;
  if (!owner) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return ObjectManager::Instance().Wait(&handle, 1, false, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                             DWORD milliseconds) {
  return ObjectManager::Instance().Wait(handles, count, waitAll, milliseconds);
}

BOOL CloseHandle(HANDLE handle) { return ObjectManager::Instance().Close(handle) ? TRUE : FALSE; }

// Within this process only: both process handles must be GetCurrentProcess().
BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, LPHANDLE target,
                     DWORD, BOOL, DWORD options) {
  // The value itself is compared, so another handle to this same process is refused.
  if (sourceProcess != GetCurrentProcess() || targetProcess != GetCurrentProcess()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ObjectManager& manager = ObjectManager::Instance();
  // The copy is made before the source is closed, so the object always has a handle. With a null
  // target and DUPLICATE_CLOSE_SOURCE the call only closes.
  if (target) {
    HANDLE copy = manager.Duplicate(source);
    if (!copy) return FALSE;
    *target = copy;
  }
  if ((options & DUPLICATE_CLOSE_SOURCE) && !manager.Close(source)) return FALSE;
  return TRUE;
}

namespace {

// Null for a null section and for one already deleted; callers then do nothing.
std::recursive_mutex* LockOf(LPCRITICAL_SECTION cs) {
  return cs ? static_cast<std::recursive_mutex*>(cs->impl) : nullptr;
}

// The thread id in the shape of a handle, to be compared only; it cannot be waited on or closed.
HANDLE CurrentThreadTag() {
  return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(GetCurrentThreadId()));
}

// OwningThread is read by threads that do not hold the lock, so it is atomic.
void Entered(LPCRITICAL_SECTION cs) {
  // Called with the lock held, which guards RecursionCount. Only the outermost entry records the
  // owner.
  if (cs->RecursionCount++ == 0) __atomic_store_n(&cs->OwningThread, CurrentThreadTag(), __ATOMIC_RELAXED);
}

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION cs) {
  if (!cs) return;
  // Owned by the section until DeleteCriticalSection; initializing a section twice would lose the
  // first lock.
  cs->impl = new std::recursive_mutex();
  cs->LockCount = -1;
  cs->RecursionCount = 0;
  cs->OwningThread = nullptr;
  cs->SpinCount = 0;
}

void DeleteCriticalSection(LPCRITICAL_SECTION cs) {
  // No thread may hold or be waiting for the lock at this point. Deleting null does nothing.
  delete LockOf(cs);
  if (cs) cs->impl = nullptr;
}

void EnterCriticalSection(LPCRITICAL_SECTION cs) {
  std::recursive_mutex* lock = LockOf(cs);
  if (!lock) return;
  lock->lock();
  Entered(cs);
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
  std::recursive_mutex* lock = LockOf(cs);
  // Succeeds as well for the thread that already holds the lock, and each success needs its own
  // leave.
  if (!lock || !lock->try_lock()) return FALSE;
  Entered(cs);
  return TRUE;
}

// Leaving a section the thread does not hold is ignored.
void LeaveCriticalSection(LPCRITICAL_SECTION cs) {
  std::recursive_mutex* lock = LockOf(cs);
  // Relaxed order is enough: a thread finds its own tag here only if it stored it itself, and any
  // other value means it is not the owner.
  if (!lock || __atomic_load_n(&cs->OwningThread, __ATOMIC_RELAXED) != CurrentThreadTag()) return;
  // The owner is cleared before the unlock; done after it, the store could wipe out the next
  // owner's tag. After two entries the first leave brings the count to 1 and keeps the owner, the
  // second clears it.
  if (--cs->RecursionCount == 0) __atomic_store_n(&cs->OwningThread, HANDLE(), __ATOMIC_RELAXED);
  lock->unlock();
}

// Answers the new value, unlike InterlockedExchangeAdd, which answers the one before the addition.
LONG InterlockedIncrement(LONG volatile* value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }

LONG InterlockedDecrement(LONG volatile* value) { return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST); }

LONG InterlockedExchange(LONG volatile* target, LONG value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

LONG InterlockedExchangeAdd(LONG volatile* target, LONG value) {
  return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}

LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand) {
  // On a mismatch the builtin stores the current value in comparand, and on a match the two are
  // equal, so comparand is the old value either way. With 5 in target and 3 as comparand, target
  // stays 5 and the answer is 5.
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  if (milliseconds == INFINITE) {
    // pause returns after a signal handler has run, hence the loop.
    for (;;) pause();
  }
  // 1500 becomes 1 second and 500000000 nanoseconds; the remainder keeps the nanoseconds below one
  // second, as nanosleep demands.
  timespec rest{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  // An interrupted nanosleep writes the time left into rest, so the next round sleeps only that
  // long.
  while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {}
}
