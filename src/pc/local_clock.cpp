// Seconds since local midnight: the real-time clock, turned into local time (time zone and
// daylight saving as they stand now) at every call.
#include "pc/local_clock.h"

#include <chrono>
#include <ctime>

namespace pc {

double SecondsSinceLocalMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  const double whole = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  const double seconds = whole + static_cast<double>(now.tv_nsec) * 1e-9;
  return seconds >= 86400.0 ? seconds - 86400.0 : seconds;  // a leap second counts as 0
}

double Monotonic() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace pc
