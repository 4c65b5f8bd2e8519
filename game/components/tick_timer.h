// Fixed-rate timers on the performance counter that pace the game.
//
// CTickTimer answers how many ticks of a fixed rate have fallen due since the last poll;
// CIntervalTimer answers whether an interval, given in game ticks of 1/30 s, has passed.
#pragma once

#include <cstdint>

namespace game {

class CTickTimer {
 public:
  static constexpr double kDefaultRate = 30.0;

  CTickTimer();

  // Stores the rate only when it is positive; in every case recomputes the tick length and
  // schedules the next tick one tick after the start (the start is not re-read).
  void SetRate(double ticksPerSecond);
  // The number of ticks due now (every tick missed since the last poll at once), 0 when none.
  // The schedule keeps its phase: it advances by whole counter units per tick.
  int Poll();
  // Takes the current counter as the start; the due time is left as it is, so a caller that
  // wants the schedule to restart from now calls SetRate afterwards.
  void Reset();

  double Rate() const { return rate_; }

 private:
  std::int64_t now_ = 0;
  double rate_ = kDefaultRate;
  double tickLength_ = 0.0;  // counter units per tick
  std::int64_t start_ = 0;
  std::int64_t due_ = 0;
  std::int64_t frequency_ = 1;
};

class CIntervalTimer {
 public:
  static constexpr int kRepeat = 1;
  static constexpr int kOneShot = 2;

  // Disarmed: Poll returns 0 until Arm.
  CIntervalTimer();

  // Ignored unless periodTicks > 0. The interval starts at the next Poll.
  void Arm(float periodTicks, int mode);
  // 1 when the interval has passed, else 0; overshoot (may be null) receives how far past
  // the period the poll came, in seconds. A repeat timer's next interval starts at the poll
  // after the one that fired.
  int Poll(double* overshoot);
  // Disarms the timer until the next Arm; the paused flag stays as it is.
  void Stop();
  void Pause();
  void Resume();
  // Seconds since the current interval started.
  double Elapsed();
  // Takes the current counter as the start of the interval.
  void Restart();

  bool IsPaused() const { return paused_ != 0; }
  bool IsFinished() const { return finished_ != 0; }

 private:
  std::int64_t frequency_ = 1;
  std::int64_t start_ = 0;
  std::int64_t now_ = 0;
  float periodTicks_ = 0.0f;
  double periodSeconds_ = 0.0;
  int started_ = 1;
  int mode_ = 0;
  int finished_ = 1;
  double pausedTotal_ = 0.0;
  double pauseStart_ = 0.0;
  int paused_ = 0;
};

}  // namespace game
