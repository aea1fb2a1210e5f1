/*
 * These tests drive events, mutexes, critical sections and the interlocked functions from several
 * threads and check who is released, who times out and which error is left. Most checks use a
 * timeout of 0, which asks for an object's state without blocking, though a successful wait still
 * takes an automatic event or a mutex. Where threads must really be blocked, Waiters starts them
 * and WaitersReach holds the test back until they are counted as waiting; only then is the event
 * set or pulsed. The threads are joined before their results are read.
 */
#include <gtest/gtest.h>

#include <time.h>

#include <thread>
#include <vector>

#include "base/ObjectManager.h"
#include "base/winbase.h"

namespace {

const DWORD kObject0 = WAIT_OBJECT_0;
const DWORD kTimeout = WAIT_TIMEOUT;

// The monotonic clock is used because a change of the wall clock would spoil the measured
// intervals.
double NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Polls, with a deadline, until `n` threads are blocked in a wait.
bool WaitersReach(size_t n) {
  // After five seconds the answer is false, so a thread that fails to block ends the test instead
  // of hanging it.
  double deadline = NowMs() + 5000;
  while (base::ObjectManager::Instance().WaitsInProgress() < n)
    if (NowMs() > deadline) return false;
  return true;
}

// Starts n threads on one event and counts those it frees. The threads write to released through
// this, so the object has to stay where it is until Join has returned.
struct Waiters {
  explicit Waiters(HANDLE event, int n) {
    for (int i = 0; i < n; ++i)
      threads.emplace_back([this, event] {
        // The limit of 300 ms lets the waits that are not freed end by themselves; with INFINITE,
        // Join would hang on an automatic event that frees one thread out of three.
        if (WaitForSingleObject(event, 300) == WAIT_OBJECT_0) InterlockedIncrement(&released);
      });
  }
  // The count is final once the last thread is joined, so it is read after the loop.
  int Join() {
    for (auto& t : threads) t.join();
    return released;
  }
  std::vector<std::thread> threads;
  LONG released = 0;
};

}  // namespace

TEST(BaseSync, AutomaticResetReleasesOneWaitManualResetAll) {
  // Created set: the first wait succeeds and clears the event, so the second times out.
  HANDLE automatic = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), kObject0);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), kTimeout);
  SetEvent(automatic);
  ResetEvent(automatic);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), kTimeout);

  HANDLE manual = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(manual, 0), kTimeout);
  SetEvent(manual);
  EXPECT_EQ(WaitForSingleObject(manual, 0), kObject0);
  EXPECT_EQ(WaitForSingleObject(manual, 0), kObject0);
  ResetEvent(manual);
  EXPECT_EQ(WaitForSingleObject(manual, 0), kTimeout);

  // Three threads blocked on each: one SetEvent frees one of the automatic waiters,
  // all of the manual ones. Those not freed give up after a while.
  Waiters onAutomatic(automatic, 3);
  ASSERT_TRUE(WaitersReach(3));
  SetEvent(automatic);
  EXPECT_EQ(onAutomatic.Join(), 1);
  Waiters onManual(manual, 3);
  ASSERT_TRUE(WaitersReach(3));
  SetEvent(manual);
  EXPECT_EQ(onManual.Join(), 3);
  CloseHandle(automatic);
  CloseHandle(manual);
}

TEST(BaseSync, PulseReleasesTheWaitsInProgressAndResets) {
  // The same steps run for both kinds of event; a pulse frees three waits on a manual event and
  // one on an automatic one.
  for (BOOL manualReset : {TRUE, FALSE}) {
    HANDLE event = CreateEventA(nullptr, manualReset, FALSE, nullptr);
    EXPECT_TRUE(PulseEvent(event));  // nobody waits: nothing happens
    EXPECT_EQ(WaitForSingleObject(event, 0), kTimeout);
    Waiters waiters(event, 3);
    ASSERT_TRUE(WaitersReach(3));
    EXPECT_TRUE(PulseEvent(event));
    // Checked before the join: the pulse must leave the event clear even while waits it did not
    // free may still be in progress.
    EXPECT_EQ(WaitForSingleObject(event, 0), kTimeout);
    EXPECT_EQ(waiters.Join(), manualReset ? 3 : 1);
    CloseHandle(event);
  }
}

TEST(BaseSync, TimeoutsAreHonoured) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  double start = NowMs();
  EXPECT_EQ(WaitForSingleObject(event, 40), kTimeout);
  // One millisecond of slack is allowed below the requested 40; there is no upper bound, since a
  // busy machine may wake the thread late.
  EXPECT_GE(NowMs() - start, 39.0);
  HANDLE two[2] = {event, CreateEventA(nullptr, FALSE, FALSE, nullptr)};
  start = NowMs();
  EXPECT_EQ(WaitForMultipleObjects(2, two, FALSE, 30), kTimeout);
  EXPECT_GE(NowMs() - start, 29.0);
  start = NowMs();
  Sleep(25);
  EXPECT_GE(NowMs() - start, 24.0);
  CloseHandle(two[0]);
  CloseHandle(two[1]);
}

TEST(BaseSync, WaitForAnyAndForAll) {
  HANDLE e[3] = {CreateEventA(nullptr, TRUE, FALSE, nullptr), CreateEventA(nullptr, FALSE, FALSE, nullptr),
                 CreateEventA(nullptr, FALSE, FALSE, nullptr)};
  // Set in descending order, so that the next result shows the index deciding and not the order of
  // setting. The first wait takes e[1], the second e[2], and the third finds nothing.
  SetEvent(e[2]);
  SetEvent(e[1]);
  EXPECT_EQ(WaitForMultipleObjects(3, e, FALSE, 0), kObject0 + 1);  // the lowest index wins
  EXPECT_EQ(WaitForMultipleObjects(3, e, FALSE, 0), kObject0 + 2);
  EXPECT_EQ(WaitForMultipleObjects(3, e, FALSE, 0), kTimeout);

  // Waiting for all takes nothing until it can take everything.
  SetEvent(e[1]);
  // e[0] is still clear, so the wait fails. The next line proves that e[1] was not consumed on the
  // way.
  EXPECT_EQ(WaitForMultipleObjects(2, e, TRUE, 10), kTimeout);
  EXPECT_EQ(WaitForSingleObject(e[1], 0), kObject0);

  SetEvent(e[1]);
  // Sets the missing event once the main thread is blocked, so the wait has to be completed by a
  // wake-up and not by the check at its start.
  std::thread late([&] {
    WaitersReach(1);
    SetEvent(e[0]);
  });
  EXPECT_EQ(WaitForMultipleObjects(2, e, TRUE, 5000), kObject0);
  late.join();
  EXPECT_EQ(WaitForSingleObject(e[1], 0), kTimeout);  // consumed by the wait
  EXPECT_EQ(WaitForSingleObject(e[0], 0), kObject0);  // manual: still set
  for (HANDLE h : e) CloseHandle(h);
}

TEST(BaseSync, MutexOwnershipIsRecursiveAndPerThread) {
  // The creator starts as owner with a count of 1, and the next wait makes it 2. That is why one
  // release still keeps the other thread out and a third release fails.
  HANDLE m = CreateMutexA(nullptr, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(m, 0), kObject0);  // again, recursively
  DWORD other = 0;
  std::thread([&] { other = WaitForSingleObject(m, 0); }).join();
  EXPECT_EQ(other, kTimeout);
  EXPECT_TRUE(ReleaseMutex(m));
  std::thread([&] { other = WaitForSingleObject(m, 0); }).join();
  EXPECT_EQ(other, kTimeout);
  EXPECT_TRUE(ReleaseMutex(m));
  SetLastError(0);
  EXPECT_FALSE(ReleaseMutex(m));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));

  // Taken by a thread that ends without releasing it: the next taker is told.
  DWORD taken = WAIT_FAILED;
  std::thread([&] { taken = WaitForSingleObject(m, 0); }).join();
  EXPECT_EQ(taken, kObject0);
  // The abandoned result also grants ownership: the release after it succeeds, and the wait that
  // follows reports an ordinary success.
  EXPECT_EQ(WaitForSingleObject(m, 0), static_cast<DWORD>(WAIT_ABANDONED_0));
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_EQ(WaitForSingleObject(m, 0), kObject0);
  EXPECT_TRUE(ReleaseMutex(m));
  CloseHandle(m);
}

TEST(BaseSync, NamedObjectsAreShared) {
  HANDLE a = CreateEventA(nullptr, TRUE, FALSE, "QuilletTestEvent");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE b = CreateEventA(nullptr, FALSE, TRUE, "QuilletTestEvent");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  ASSERT_NE(b, nullptr);
  // The two handles differ but lead to one object, as setting a and waiting on b shows below.
  EXPECT_NE(a, b);
  EXPECT_EQ(WaitForSingleObject(b, 0), kTimeout);  // the first creator's state
  SetEvent(a);
  EXPECT_EQ(WaitForSingleObject(b, 0), kObject0);
  // Events and mutexes share one set of names, so a name held by an event cannot be used for a
  // mutex.
  EXPECT_EQ(CreateMutexA(nullptr, FALSE, "QuilletTestEvent"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(a);
  CloseHandle(b);
  // The name is free again because both handles were closed; one left open would keep the old
  // event alive.
  HANDLE c = CreateEventA(nullptr, TRUE, FALSE, "QuilletTestEvent");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));  // the old one is gone
  CloseHandle(c);
}

TEST(BaseSync, InvalidHandlesFailWithoutHarm) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  HANDLE closed = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  CloseHandle(closed);
  // The last entry was a valid handle once. No object is created between its closing and the loop,
  // so its value cannot have been given out again.
  HANDLE bogus[] = {nullptr, INVALID_HANDLE_VALUE, reinterpret_cast<HANDLE>(0x12345), closed};
  for (HANDLE h : bogus) {
    SetLastError(0);
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(SetEvent(h));
    EXPECT_FALSE(ResetEvent(h));
    EXPECT_FALSE(PulseEvent(h));
    EXPECT_FALSE(ReleaseMutex(h));
    // One bad handle makes the whole wait fail, even when the other is valid.
    HANDLE pair[2] = {event, h};
    EXPECT_EQ(WaitForMultipleObjects(2, pair, FALSE, 0), WAIT_FAILED);
  }
  EXPECT_FALSE(CloseHandle(closed));
  EXPECT_FALSE(SetEvent(mutex));  // the wrong kind of object
  EXPECT_FALSE(ReleaseMutex(event));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  HANDLE twice[2] = {event, event};
  SetLastError(0);
  EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(WaitForMultipleObjects(0, twice, FALSE, 0), WAIT_FAILED);
  // The array holds two handles, so this call relies on the count being refused before the array
  // is read.
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, twice, FALSE, 0), WAIT_FAILED);
  EXPECT_FALSE(DuplicateHandle(GetCurrentProcess(), closed, GetCurrentProcess(), &closed, 0, FALSE, 0));
  CloseHandle(event);
  CloseHandle(mutex);
}

TEST(BaseSync, CriticalSectionsAreRecursiveAndExclusive) {
  CRITICAL_SECTION cs;
  InitializeCriticalSection(&cs);
  EnterCriticalSection(&cs);
  EXPECT_TRUE(TryEnterCriticalSection(&cs));
  EXPECT_EQ(cs.RecursionCount, 2);
  // The field holds the thread's id cast to a handle, not a handle that could be waited on.
  EXPECT_EQ(cs.OwningThread, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(GetCurrentThreadId())));
  BOOL other = TRUE;
  std::thread([&] {
    other = TryEnterCriticalSection(&cs);
    LeaveCriticalSection(&cs);  // not the owner: ignored
  }).join();
  EXPECT_FALSE(other);
  EXPECT_EQ(cs.RecursionCount, 2);
  LeaveCriticalSection(&cs);
  LeaveCriticalSection(&cs);
  EXPECT_EQ(cs.OwningThread, nullptr);
  std::thread([&] {
    other = TryEnterCriticalSection(&cs);
    LeaveCriticalSection(&cs);
  }).join();
  EXPECT_TRUE(other);

  // A plain variable on purpose: without exclusion, increments would be lost and the total would
  // fall short of 4 * 20000 = 80000.
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        EnterCriticalSection(&cs);
        ++counter;
        LeaveCriticalSection(&cs);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 80000);
  DeleteCriticalSection(&cs);
  EXPECT_EQ(cs.impl, nullptr);
  EnterCriticalSection(&cs);  // deleted: nothing to take, and no crash
}

// Each pass adds 1 + 2 - 1 = 2, so four threads of 20000 passes reach 160000. Exchange and
// compare-exchange return the value before the call, increment and decrement the value after it.
TEST(BaseSync, InterlockedOperations) {
  LONG volatile value = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        InterlockedIncrement(&value);
        InterlockedExchangeAdd(&value, 2);
        InterlockedDecrement(&value);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(value, 160000);
  EXPECT_EQ(InterlockedExchange(&value, 5), 160000);
  EXPECT_EQ(InterlockedCompareExchange(&value, 9, 4), 5);  // no match: unchanged
  EXPECT_EQ(value, 5);
  EXPECT_EQ(InterlockedCompareExchange(&value, 9, 5), 5);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(InterlockedIncrement(&value), 10);
  EXPECT_EQ(InterlockedDecrement(&value), 9);
}
