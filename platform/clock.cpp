#include "platform/clock.h"

#include <atomic>
#include <chrono>

namespace platform {
namespace {
// 100-nanosecond units, a typical counter rate of the original platform; it fits the
// 32-bit frequency the engine keeps.
constexpr std::int64_t kFrequency = 10'000'000;
std::atomic<bool> manualOn{false};
std::atomic<std::int64_t> manualCount{0};
std::atomic<std::int64_t> manualFrequency{0};
}  // namespace

std::int64_t performanceFrequency() {
  const std::int64_t manual = manualFrequency.load();
  return manualOn.load() && manual > 0 ? manual : kFrequency;
}

std::int64_t performanceCounter() {
  if (manualOn.load()) return manualCount.load();
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

void useManualClock(bool on) { manualOn.store(on); }
void setManualClock(std::int64_t count) { manualCount.store(count); }
void advanceManualClock(std::int64_t counts) { manualCount.fetch_add(counts); }
void setManualFrequency(std::int64_t countsPerSecond) { manualFrequency.store(countsPerSecond); }

}  // namespace platform
