// The framework's synchronisation objects between real threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/CriticalSection.h"
#include "framework/Event.h"
#include "framework/SingleLock.h"

namespace {

// Tests events, critical sections and scoped locks by what a wait or a second thread can observe.
// Waits with a timeout of 0 serve as polls that tell whether an object is signalled. The locking
// tests need real threads, because a critical section lets its owning thread enter again.
TEST(FrameworkSync, EventsKeepOrTakeTheirSignalAsMade) {
  struct Case {
    const char* name;
    BOOL initially;
    BOOL manual;
    bool setFirst;
    bool firstWait, secondWait;
  } cases[] = {
      {"automatic, set", FALSE, FALSE, true, true, false},
      {"automatic, not set", FALSE, FALSE, false, false, false},
      {"automatic, initially signalled", TRUE, FALSE, false, true, false},
      {"manual, set", FALSE, TRUE, true, true, true},
      {"manual, initially signalled", TRUE, TRUE, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CEvent ev(c.initially, c.manual);
    ASSERT_NE(static_cast<HANDLE>(ev), nullptr);
    if (c.setFirst) {
      EXPECT_TRUE(ev.SetEvent());
    }
    EXPECT_EQ(ev.Lock(0) != FALSE, c.firstWait);
    // An automatic event gives its signal to the first successful wait, so the second fails; a
    // manual one stays set until ResetEvent.
    EXPECT_EQ(ev.Lock(0) != FALSE, c.secondWait);
    EXPECT_TRUE(ev.ResetEvent());
    EXPECT_FALSE(ev.Lock(0));
  }
}

TEST(FrameworkSync, ASetEventReleasesTheThreadWaitingForIt) {
  CEvent ev;
  std::atomic<bool> released{false};
  std::thread waiter([&] {
    released = ev.Lock() != FALSE;
  });
  // It doesn't matter whether the waiter is already waiting, since the signal stays until a wait
  // takes it.
  ev.SetEvent();
  waiter.join();
  EXPECT_TRUE(released.load());
  // The waiter took the signal.
  EXPECT_FALSE(ev.Lock(0));
}

TEST(FrameworkSync, ACriticalSectionLetsOneThreadInAtATime) {
  CCriticalSection lock;
  long counter = 0;
  auto add = [&] {
    for (int i = 0; i < 20000; ++i) {
      CSingleLock hold(&lock, TRUE);
      ASSERT_TRUE(hold.IsLocked());
      // Held twice over by the same thread.
      lock.Lock();
      long seen = counter;
      counter = seen + 1;
      // Undoes only the inner entry; the outer one ends with hold's destructor at the end of each
      // round.
      lock.Unlock();
    }
  };
  std::thread other(add);
  add();
  other.join();
  // Two threads with 20000 rounds each; overlapping read-and-write steps would lose some.
  EXPECT_EQ(counter, 40000);
}

TEST(FrameworkSync, ASingleLockReleasesWhatItHoldsWhenItGoes) {
  CCriticalSection lock;
  auto otherThreadGetsIn = [&] {
    BOOL in = FALSE;
    std::thread t([&] {
      in = ::TryEnterCriticalSection(lock);
      if (in) lock.Unlock();
    });
    t.join();
    return in != FALSE;
  };
  {
    CSingleLock hold(&lock);
    EXPECT_FALSE(hold.IsLocked());
    EXPECT_TRUE(otherThreadGetsIn());
    EXPECT_TRUE(hold.Lock());
    EXPECT_FALSE(otherThreadGetsIn());
    EXPECT_TRUE(hold.Unlock());
    EXPECT_TRUE(otherThreadGetsIn());
    // Left locked on purpose, so that only the destructor can release it.
    hold.Lock();
    EXPECT_FALSE(otherThreadGetsIn());
  }
  EXPECT_TRUE(otherThreadGetsIn());
}

}  // namespace
