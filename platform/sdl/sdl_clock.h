// The clocks the backend reads: a precise monotonic one, and the time of day.
#pragma once

#include <cstdint>

// Microseconds on the performance counter, from an arbitrary start.
uint64_t NowMicros();

// The local time of day in hundredths of a second since midnight (below 8640000, a leap
// second aside).
uint64_t TimeOfDayHundredths();
