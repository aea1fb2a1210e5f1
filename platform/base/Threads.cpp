// Threads: creation, suspension, priority, exit codes and ids.
#include <pthread.h>
#include <unistd.h>

#include <climits>
#include <memory>

#include "base/ObjectManager.h"
#include "base/winbase.h"

using base::ObjectManager;
using base::ThreadObject;

namespace {

// Carries the start routine and its parameter through the single pointer pthread_create passes on.
// Run owns it once the thread exists; until then CreateThread does.
struct StartInfo {
  std::shared_ptr<ThreadObject> thread;
  LPTHREAD_START_ROUTINE start;
  LPVOID param;
};

void* Run(void* p) {
  std::unique_ptr<StartInfo> info(static_cast<StartInfo*>(p));
  ObjectManager& manager = ObjectManager::Instance();
  manager.AdoptCurrentThread(info->thread);
  // The id has to be read on the new thread, because gettid names the thread that calls it.
  manager.ThreadStarted(*info->thread, GetCurrentThreadId());
  manager.SetCurrentExitCode(info->start(info->param));
  return nullptr;
}

// Accepts -15, -2 to 2 and 15; a value in the gaps, such as 3, is refused.
bool ValidPriority(int priority) {
  return priority == THREAD_PRIORITY_IDLE || priority == THREAD_PRIORITY_TIME_CRITICAL ||
         (priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST);
}

}  // namespace

// The thread runs detached: closing its handle does not end it.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID param, DWORD flags, LPDWORD threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  ObjectManager& manager = ObjectManager::Instance();
  // The id starts as 0 because it is not known until the new thread runs.
  auto thread = std::make_shared<ThreadObject>(0, (flags & CREATE_SUSPENDED) ? 1 : 0);
  HANDLE handle = manager.Add(thread);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  if (stackSize) {
    // pthread_attr_setstacksize may refuse a size below the minimum or off a page boundary, so the
    // request is raised, then rounded up: with 4096-byte pages and a 16384-byte minimum, 20000
    // becomes 20480.
    SIZE_T page = static_cast<SIZE_T>(sysconf(_SC_PAGESIZE));
    SIZE_T minimum = static_cast<SIZE_T>(PTHREAD_STACK_MIN);
    SIZE_T size = stackSize < minimum ? minimum : stackSize;
    pthread_attr_setstacksize(&attr, (size + page - 1) / page * page);
  }
  auto* info = new StartInfo{thread, start, param};
  pthread_t id;
  int err = pthread_create(&id, &attr, Run, info);
  pthread_attr_destroy(&attr);
  if (err != 0) {
    // Run never started, so nobody else will free info, and the handle added above has to be given
    // back.
    delete info;
    manager.Close(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // The id comes from the new thread, so that thread must have reported in before Id() is read.
  manager.WaitUntilStarted(*thread);
  if (threadId) *threadId = thread->Id();
  return handle;
}

DWORD ResumeThread(HANDLE thread) { return ObjectManager::Instance().Resume(thread); }

// Recorded only: every thread runs at the normal priority of the process.
BOOL SetThreadPriority(HANDLE thread, int priority) {
  if (!ValidPriority(priority)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return ObjectManager::Instance().Modify<ThreadObject>(thread, [&](ThreadObject& t) {
    t.SetPriority(priority);
  });
}

int GetThreadPriority(HANDLE thread) {
  // This is what the caller gets when Inspect does not run the lambda.
  int priority = THREAD_PRIORITY_ERROR_RETURN;
  ObjectManager::Instance().Inspect<ThreadObject>(thread,
                                                  [&](ThreadObject& t) { priority = t.Priority(); });
  return priority;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  if (!exitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return ObjectManager::Instance().Inspect<ThreadObject>(
      thread, [&](ThreadObject& t) { *exitCode = t.ExitCode(); });
}

// Unwinds the thread's stack, as the C library's thread exit does, so its objects'
// destructors run.
void ExitThread(DWORD exitCode) {
  ObjectManager& manager = ObjectManager::Instance();
  manager.CurrentThread();
  // The code must be recorded first, because pthread_exit does not return.
  manager.SetCurrentExitCode(exitCode);
  pthread_exit(nullptr);
}

HANDLE GetCurrentThread() { return ObjectManager::CurrentThreadHandle(); }

HANDLE GetCurrentProcess() { return ObjectManager::CurrentProcessHandle(); }

DWORD GetCurrentThreadId() {
  // Each thread keeps its own copy, so the system call is made once per thread.
  thread_local DWORD id = static_cast<DWORD>(gettid());
  return id;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }
