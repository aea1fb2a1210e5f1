/*
 * These tests start threads through CreateThread and check their exit codes, ids, priorities and
 * the life of their handles. Most use WaitThenAnswer, which blocks on the event in Shared, so the
 * test decides how long the thread stays alive and can examine it while it runs. A thread's
 * results are read after a wait on its handle has succeeded. Since Shared lives on the test's
 * stack, the thread has to be finished before the test returns.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "base/winbase.h"

namespace {

struct Shared {
  HANDLE go = nullptr;
  DWORD seenId = 0;
  LONG ran = 0;
};

// The id is stored before the wait and ran is raised after it, so ran tells whether the thread got
// past the event.
DWORD WINAPI WaitThenAnswer(LPVOID p) {
  auto* s = static_cast<Shared*>(p);
  s->seenId = GetCurrentThreadId();
  WaitForSingleObject(s->go, INFINITE);
  InterlockedIncrement(&s->ran);
  return 42;
}

// Its destructor leaves a mark outside the thread, which shows whether the stack was unwound.
struct Flag {
  bool* set;
  ~Flag() { *set = true; }
};

DWORD WINAPI ExitEarly(LPVOID p) {
  Flag flag{static_cast<bool*>(p)};
  // Must not return, since no return statement follows; flag's destructor has to run on the way
  // out.
  ExitThread(7);
}

}  // namespace

TEST(BaseThread, RunsAndReportsItsExitCode) {
  Shared s;
  s.go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  DWORD id = 0;
  HANDLE t = CreateThread(nullptr, 0, WaitThenAnswer, &s, 0, &id);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, GetCurrentThreadId());
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(WaitForSingleObject(t, 20), static_cast<DWORD>(WAIT_TIMEOUT));
  SetEvent(s.go);
  EXPECT_EQ(WaitForSingleObject(t, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(s.seenId, id);
  EXPECT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(WaitForSingleObject(t, 0), static_cast<DWORD>(WAIT_OBJECT_0));  // stays signaled
  EXPECT_TRUE(CloseHandle(t));
  CloseHandle(s.go);
}

TEST(BaseThread, CreateSuspendedWaitsForResume) {
  Shared s;
  // The event starts set, so nothing but the suspension can hold the thread back.
  s.go = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  DWORD id = 0;
  HANDLE t = CreateThread(nullptr, 64 * 1024, WaitThenAnswer, &s, CREATE_SUSPENDED, &id);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(WaitForSingleObject(t, 30), static_cast<DWORD>(WAIT_TIMEOUT));
  // Exchanging 0 for 0 changes nothing and serves as an atomic read of ran.
  EXPECT_EQ(InterlockedCompareExchange(&s.ran, 0, 0), 0);
  // The result is the suspend count before the call: 1 for the suspended thread, 0 later when
  // there is nothing to resume, and -1 for a bad handle.
  EXPECT_EQ(ResumeThread(t), 1u);
  EXPECT_EQ(WaitForSingleObject(t, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(s.ran, 1);
  EXPECT_EQ(ResumeThread(t), 0u);
  EXPECT_EQ(ResumeThread(nullptr), static_cast<DWORD>(-1));
  CloseHandle(t);
  CloseHandle(s.go);
}

TEST(BaseThread, ExitThreadUnwindsWithItsCode) {
  bool destroyed = false;
  HANDLE t = CreateThread(nullptr, 0, ExitEarly, &destroyed, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(t, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD code = 0;
  GetExitCodeThread(t, &code);
  EXPECT_EQ(code, 7u);
  EXPECT_TRUE(destroyed);
  CloseHandle(t);
}

TEST(BaseThread, KeepsRunningAfterItsHandleIsClosed) {
  Shared s;
  s.go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE t = CreateThread(nullptr, 0, WaitThenAnswer, &s, 0, nullptr);
  // The second handle is the means to wait for the thread after the first is closed; without that
  // wait, s could go away under the running thread.
  HANDLE copy = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), t, GetCurrentProcess(), &copy, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  EXPECT_TRUE(CloseHandle(t));
  SetLastError(0);
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SetEvent(s.go);
  EXPECT_EQ(WaitForSingleObject(copy, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(s.ran, 1);
  CloseHandle(copy);
  CloseHandle(s.go);
}

TEST(BaseThread, PriorityIsRecorded) {
  Shared s;
  s.go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE t = CreateThread(nullptr, 0, WaitThenAnswer, &s, 0, nullptr);
  EXPECT_EQ(GetThreadPriority(t), THREAD_PRIORITY_NORMAL);
  EXPECT_TRUE(SetThreadPriority(t, THREAD_PRIORITY_HIGHEST));
  EXPECT_EQ(GetThreadPriority(t), THREAD_PRIORITY_HIGHEST);
  EXPECT_TRUE(SetThreadPriority(t, THREAD_PRIORITY_IDLE));
  EXPECT_EQ(GetThreadPriority(t), THREAD_PRIORITY_IDLE);
  SetLastError(0);
  EXPECT_FALSE(SetThreadPriority(t, 5));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL));
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_BELOW_NORMAL);
  // The priority belongs to the thread that runs the tests, so it is put back before later tests
  // see it.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
  SetEvent(s.go);
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  EXPECT_EQ(GetThreadPriority(t), THREAD_PRIORITY_ERROR_RETURN);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  DWORD code;
  // A valid handle is not enough: the kind of object is checked as well.
  EXPECT_FALSE(GetExitCodeThread(s.go, &code));  // an event is no thread
  CloseHandle(s.go);
}

TEST(BaseThread, IdsAreUniqueAmongLiveThreads) {
  Shared s[8];
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::vector<HANDLE> threads;
  std::set<DWORD> ids = {GetCurrentThreadId()};
  for (Shared& one : s) {
    one.go = go;
    DWORD id;
    threads.push_back(CreateThread(nullptr, 0, WaitThenAnswer, &one, 0, &id));
    ids.insert(id);
  }
  // Eight new threads and the current one make nine. They are still blocked on go here, so no id
  // can have been freed and reused.
  EXPECT_EQ(ids.size(), 9u);
  EXPECT_EQ(GetCurrentThreadId(), GetCurrentThreadId());
  EXPECT_NE(GetCurrentProcessId(), 0u);
  SetEvent(go);
  EXPECT_EQ(WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, INFINITE),
            static_cast<DWORD>(WAIT_OBJECT_0));
  for (HANDLE t : threads) CloseHandle(t);
  CloseHandle(go);
}

// A thread the platform did not start gets a real handle from its pseudo handle, and
// that handle signals when the thread ends.
TEST(BaseThread, ForeignThreadHandleSignalsAtItsEnd) {
  // Written by the worker before it sets ready and read after the wait on ready, so the event
  // orders the two accesses.
  HANDLE mine = nullptr;
  HANDLE ready = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE finish = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  std::thread worker([&] {
    // GetCurrentThread gives a pseudo handle that means whichever thread uses it; duplicating it
    // inside the worker ties the result to the worker.
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mine, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    SetEvent(ready);
    WaitForSingleObject(finish, INFINITE);
  });
  ASSERT_EQ(WaitForSingleObject(ready, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(mine, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  SetEvent(finish);
  // Waited for before the join, so the signal has to come from the thread's end and not from
  // anything join does.
  EXPECT_EQ(WaitForSingleObject(mine, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  worker.join();
  CloseHandle(mine);
  CloseHandle(ready);
  CloseHandle(finish);
}
