// The performance counter: a 64-bit count and its frequency.
#pragma once

#include <cstdint>

namespace platform {

// Counts per second; constant for the process.
std::int64_t performanceFrequency();
// The current count; monotonic unless a test sets the manual clock backwards.
std::int64_t performanceCounter();

// Tests drive time by hand: while the manual clock is on, performanceCounter() returns the
// value last set and only changes through setManualClock/advanceManualClock.
void useManualClock(bool on);
void setManualClock(std::int64_t count);
void advanceManualClock(std::int64_t counts);
// While the manual clock is on, performanceFrequency() answers this rate (0: the real one).
void setManualFrequency(std::int64_t countsPerSecond);

}  // namespace platform
