// The backend's clock: milliseconds of the monotonic clock.
#pragma once

#include <time.h>

#include "base/wintypes.h"

namespace backend {

inline DWORD X11MonotonicMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<DWORD>(static_cast<uint64_t>(ts.tv_sec) * 1000 +
                            static_cast<uint64_t>(ts.tv_nsec) / 1000000);
}

// Whether `deadline` has come at `now`, across the wrap of the 32-bit clock.
inline bool X11Expired(DWORD now, DWORD deadline) {
  return static_cast<int32_t>(now - deadline) >= 0;
}

}  // namespace backend
