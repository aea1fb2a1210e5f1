// Clocks: the window system's tick count follows the backend; the calendar is the
// system's.
#include <ctime>

#include "backend/Backend.h"
#include "base/winbase.h"

namespace {

// 100-nanosecond intervals from 1601 to 1970.
constexpr ULONGLONG kUnixEpochAsFileTime = 116444736000000000ull;

// tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 becomes 2024 and 1.
// Weekdays start at Sunday as 0 on both sides and go over unchanged.
void FromTm(const std::tm& tm, long nanoseconds, LPSYSTEMTIME out) {
  out->wYear = static_cast<WORD>(tm.tm_year + 1900);
  out->wMonth = static_cast<WORD>(tm.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  out->wDay = static_cast<WORD>(tm.tm_mday);
  out->wHour = static_cast<WORD>(tm.tm_hour);
  out->wMinute = static_cast<WORD>(tm.tm_min);
  out->wSecond = static_cast<WORD>(tm.tm_sec);
  // Division truncates, so 999999999 nanoseconds give 999 and never an out-of-range 1000.
  out->wMilliseconds = static_cast<WORD>(nanoseconds / 1000000);
}

}  // namespace

DWORD GetTickCount() { return backend::Current().Now(); }

void GetLocalTime(LPSYSTEMTIME time) {
  if (!time) return;
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm tm;
  localtime_r(&now.tv_sec, &tm);
  FromTm(tm, now.tv_nsec, time);
}

void GetSystemTime(LPSYSTEMTIME time) {
  if (!time) return;
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm tm;
  gmtime_r(&now.tv_sec, &tm);
  FromTm(tm, now.tv_nsec, time);
}

void GetSystemTimeAsFileTime(LPFILETIME time) {
  if (!time) return;
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  // Seconds and nanoseconds are both brought to 100-nanosecond units: one and a half seconds after
  // the start of 1970 adds 15000000 to the epoch constant.
  ULONGLONG t = kUnixEpochAsFileTime + static_cast<ULONGLONG>(now.tv_sec) * 10000000ull +
                static_cast<ULONGLONG>(now.tv_nsec) / 100;
  time->dwLowDateTime = static_cast<DWORD>(t);
  time->dwHighDateTime = static_cast<DWORD>(t >> 32);
}
