// The backend's clocks: SDL's performance counter and the system's time of day.
#include "platform/sdl/sdl_clock.h"

#include <SDL.h>

#include <chrono>
#include <ctime>

uint64_t NowMicros() {
  constexpr uint64_t kMicrosPerSecond = 1000000;
  static const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t ticks = SDL_GetPerformanceCounter();
  // Split so that the product cannot overflow however long the machine has run.
  return ticks / frequency * kMicrosPerSecond + ticks % frequency * kMicrosPerSecond / frequency;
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
  return (local.tm_hour * kSecondsPerHour + local.tm_min * kSecondsPerMinute + local.tm_sec) *
             kHundredthsPerSecond +
         static_cast<uint64_t>(hundredths);
}
