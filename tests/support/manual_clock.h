// Puts the performance counter under the test's control for the lifetime of the object:
// the counter starts at 0 and runs at the given frequency until the test moves it.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace testing_support {

class ManualClock {
 public:
  explicit ManualClock(std::int64_t countsPerSecond) : frequency(countsPerSecond) {
    platform::useManualClock(true);
    platform::setManualFrequency(countsPerSecond);
    platform::setManualClock(0);
  }
  ~ManualClock() {
    platform::setManualFrequency(0);
    platform::useManualClock(false);
  }
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  void advanceSeconds(double seconds) {
    platform::advanceManualClock(static_cast<std::int64_t>(seconds * static_cast<double>(frequency)));
  }
  void advance(std::int64_t counts) { platform::advanceManualClock(counts); }
  void set(std::int64_t count) { platform::setManualClock(count); }

  const std::int64_t frequency;
};

}  // namespace testing_support
