#include "game/components/tick_timer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/clock.h"

namespace game {

namespace {
// One game tick in seconds as the single-precision value of 1/30 that interval periods
// were always scaled by.
constexpr double kGameTickSeconds = static_cast<double>(1.0f / 30.0f);
}  // namespace

CTickTimer::CTickTimer() {
  frequency_ = platform::performanceFrequency();
  now_ = platform::performanceCounter();
  start_ = now_;
  tickLength_ = static_cast<double>(frequency_) / rate_;
  due_ = start_ + static_cast<std::int64_t>(tickLength_);
}

void CTickTimer::SetRate(double ticksPerSecond) {
  if (ticksPerSecond > 0.0) rate_ = ticksPerSecond;
  tickLength_ = static_cast<double>(frequency_) / rate_;
  due_ = start_ + static_cast<std::int64_t>(tickLength_);
}

int CTickTimer::Poll() {
  now_ = platform::performanceCounter();
  if (now_ < due_) return 0;
  // A rate above the counter frequency would make a tick shorter than one counter unit;
  // one unit is the shortest step, so the count stays finite.
  const std::int64_t step = std::max<std::int64_t>(1, static_cast<std::int64_t>(tickLength_));
  const std::int64_t count = (now_ - due_) / step + 1;
  due_ += count * step;
  return static_cast<int>(std::min<std::int64_t>(count, INT_MAX));
}

void CTickTimer::Reset() {
  now_ = platform::performanceCounter();
  frequency_ = platform::performanceFrequency();
  start_ = now_;
  tickLength_ = static_cast<double>(frequency_) / rate_;
}

// The clock is read here too so that Elapsed, Pause and Resume are in seconds even before
// the first interval starts.
CIntervalTimer::CIntervalTimer() { Restart(); }

void CIntervalTimer::Arm(float periodTicks, int mode) {
  if (!(periodTicks > 0.0f)) return;
  periodTicks_ = periodTicks;
  periodSeconds_ = static_cast<double>(periodTicks) * kGameTickSeconds;
  mode_ = mode;
  finished_ = 0;
  started_ = 0;
}

int CIntervalTimer::Poll(double* overshoot) {
  if (finished_ == 1 || paused_ == 1) return 0;
  if (started_ == 0) {
    Restart();
    started_ = 1;
  }
  const double elapsed = Elapsed();
  if (!(periodSeconds_ <= elapsed - pausedTotal_)) return 0;
  if (overshoot) *overshoot = std::fabs(elapsed - periodSeconds_ - pausedTotal_);
  started_ = 0;
  if (mode_ == kOneShot) finished_ = 1;
  pausedTotal_ = 0.0;
  return 1;
}

void CIntervalTimer::Stop() {
  periodTicks_ = 0.0f;
  periodSeconds_ = 0.0;
  started_ = 1;
  finished_ = 1;
  pausedTotal_ = 0.0;
}

void CIntervalTimer::Pause() {
  pauseStart_ = Elapsed();
  paused_ = 1;
}

void CIntervalTimer::Resume() {
  pausedTotal_ += Elapsed() - pauseStart_;
  paused_ = 0;
}

double CIntervalTimer::Elapsed() {
  now_ = platform::performanceCounter();
  const long double units = static_cast<long double>(now_ - start_);
  return static_cast<double>(units / static_cast<long double>(frequency_));
}

void CIntervalTimer::Restart() {
  frequency_ = platform::performanceFrequency();
  start_ = platform::performanceCounter();
  now_ = start_;
}

}  // namespace game
