// A countdown in ticks with a running flag, shared by the traps and the thrown weapons.
#pragma once

namespace game {

class CXPCountDownTimer {
 public:
  CXPCountDownTimer(int remaining = 0, int running = 0) : remaining_(remaining), running_(running) {}

  // Mode 1 sets the remaining ticks, mode 2 adds to them; other modes do nothing.
  void Set(int value, int mode) {
    if (mode == 1) remaining_ = value;
    else if (mode == 2) remaining_ += value;
  }
  void Start() { running_ = 1; }
  void Clear() {
    running_ = 0;
    remaining_ = 0;
  }
  // Counts down; a count that reaches or passes the end leaves 0 and stops the timer. The
  // running flag.
  int Tick(int ticks) {
    if (ticks < remaining_) remaining_ -= ticks;
    else Clear();
    return running_;
  }
  bool IsDone() const { return remaining_ == 0; }
  int Remaining() const { return remaining_; }
  int Running() const { return running_; }

 private:
  int remaining_;
  int running_;
};

}  // namespace game
