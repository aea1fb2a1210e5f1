/*
 * Checks how the backend's blocking wait ends: by a wake-up from another thread, by one sent
 * beforehand, or by its timeout. The tests that wait first pump briefly, so that leftover events
 * don't cut the measured time short. The last one checks the clock itself.
 */
#include <gtest/gtest.h>
#include <time.h>

#include <thread>

#include "X11TestSupport.h"
#include "backend/x11/X11Time.h"

namespace x11test {
namespace {

TEST(X11Wait, WakeFromAnotherThreadEndsAnEndlessWait) {
  PumpFor(20);
  DWORD start = Be().Now();
  std::thread waker([] {
    struct timespec ts{0, 100 * 1000000};
    nanosleep(&ts, nullptr);
    Be().Wake();
  });
  Be().Wait(INFINITE, "test");
  DWORD elapsed = Be().Now() - start;
  waker.join();
  // A little under the 100 ms slept, since the clock counts whole milliseconds.
  EXPECT_GE(elapsed, 90u);
  EXPECT_LT(elapsed, 1000u);
}

TEST(X11Wait, WakeBeforeWaitEndsTheNextWait) {
  PumpFor(20);
  Be().Wake();
  DWORD start = Be().Now();
  Be().Wait(5000, "test");
  EXPECT_LT(Be().Now() - start, 100u);
  // Only once: the wake-up was used up.
  start = Be().Now();
  Be().Wait(100, "test");
  EXPECT_GE(Be().Now() - start, 95u);
}

TEST(X11Wait, TimeoutPassesWithoutSpinning) {
  PumpFor(20);
  Event ev;
  while (Be().NextEvent(ev)) {
  }
  // Processor time tells a sleeping wait from a busy loop, which would use close to 200 ms here.
  double cpu = ProcessCpuMs();
  DWORD start = Be().Now();
  Be().Wait(200, "test");
  DWORD elapsed = Be().Now() - start;
  double used = ProcessCpuMs() - cpu;
  EXPECT_GE(elapsed, 195u);
  EXPECT_LT(elapsed, 400u);
  EXPECT_LT(used, 20.0) << "the process used the processor while waiting";
  EXPECT_FALSE(Be().NextEvent(ev));
}

TEST(X11Wait, ClockIsMonotonicMilliseconds) {
  DWORD a = Be().Now();
  struct timespec ts{0, 30 * 1000000};
  nanosleep(&ts, nullptr);
  DWORD b = Be().Now();
  EXPECT_GE(b - a, 29u);
  EXPECT_LT(b - a, 200u);
}

}  // namespace
}  // namespace x11test
