/*
 * These tests check the tick count against the headless backend's clock and the calendar functions
 * against the C library. The tick count stands still until the test advances it, while the
 * calendar follows real time. Comparisons of two real readings are therefore retried when a
 * boundary falls between them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "backend/headless/HeadlessBackend.h"
#include "base/winbase.h"

TEST(BaseTime, TickCountFollowsTheBackendClock) {
  backend::HeadlessBackend* headless = backend::Headless();
  ASSERT_NE(headless, nullptr);
  DWORD start = GetTickCount();
  EXPECT_EQ(GetTickCount(), start);  // the headless clock moves only when told
  headless->AdvanceClock(1234);
  EXPECT_EQ(GetTickCount(), start + 1234);
}

TEST(BaseTime, SystemTimeAndFileTimeAgreeWithTheCalendar) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    time_t before = time(nullptr);
    SYSTEMTIME st;
    GetSystemTime(&st);
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    time_t after = time(nullptr);
    // Equal seconds before and after mean that both readings fell within that second.
    if (before != after) continue;  // a second boundary fell in between
    std::tm tm;
    gmtime_r(&before, &tm);
    EXPECT_EQ(st.wYear, tm.tm_year + 1900);
    EXPECT_EQ(st.wMonth, tm.tm_mon + 1);
    EXPECT_EQ(st.wDay, tm.tm_mday);
    EXPECT_EQ(st.wDayOfWeek, tm.tm_wday);
    EXPECT_EQ(st.wHour, tm.tm_hour);
    EXPECT_EQ(st.wMinute, tm.tm_min);
    EXPECT_EQ(st.wSecond, tm.tm_sec);
    EXPECT_LT(st.wMilliseconds, 1000);
    ULONGLONG t = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // 100-nanosecond units since 1601.
    EXPECT_EQ(static_cast<time_t>((t - 116444736000000000ull) / 10000000ull), before);
    return;
  }
  FAIL() << "the clock kept crossing seconds";
}

TEST(BaseTime, LocalTimeUsesTheTimeZone) {
  const char* tz = std::getenv("TZ");
  std::string saved = tz ? tz : "";
  // In POSIX notation the minus sign means east of Greenwich, so this is UTC+9: 20:00 UTC gives
  // (20 + 9) % 24 = 5.
  setenv("TZ", "JST-9", 1);
  tzset();
  for (int attempt = 0; attempt < 3; ++attempt) {
    SYSTEMTIME utc, local;
    GetSystemTime(&utc);
    GetLocalTime(&local);
    // The offset is whole hours, so differing minutes mean that a minute ended between the two
    // readings.
    if (utc.wMinute != local.wMinute) continue;
    EXPECT_EQ(local.wHour, (utc.wHour + 9) % 24);
    break;
  }
  if (tz)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}
