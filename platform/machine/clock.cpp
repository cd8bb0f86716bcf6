// The clocks: the standard library's steady clock and the system's local time of day.
#include "platform/machine/clock.h"

#include <chrono>
#include <ctime>

uint64_t NowMicros() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t TimeOfDayHundredths() {
  using namespace std::chrono;
  constexpr uint64_t kHundredthsPerSecond = 100;
  constexpr uint64_t kSecondsPerMinute = 60, kSecondsPerHour = 3600;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto hundredths = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
  // The fields of a time of day are never negative.
  const auto field = [](int value) { return static_cast<uint64_t>(value); };
  return (field(local.tm_hour) * kSecondsPerHour + field(local.tm_min) * kSecondsPerMinute + field(local.tm_sec)) *
             kHundredthsPerSecond +
         static_cast<uint64_t>(hundredths);
}
