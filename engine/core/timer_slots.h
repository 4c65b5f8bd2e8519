// The eight timer slots. Internal to the engine.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/qx_core.h"

struct QxTimerSlot {
  std::int32_t enabled = 0;
  std::int32_t restart = 0;
  std::int32_t catchUp = 0;
  float rate = 30.0f;
  double restartTime = 0.0;
  double period = 0.0;   // counter units
  double nextDue = 0.0;  // counter value
  QxTimerCallback callback = nullptr;
};

std::array<QxTimerSlot, 8>& QxTimerSlots();
// QxTimerSet without the ready test (start-up and shutdown arm the slots themselves).
void QxTimerReset(int slot, float rate, QxTimerCallback callback, int catchUp);
void QxTimerMarkAllRestart();
// The counter frequency read by the start-up probe, at its full 64-bit width (a frequency
// cut to 32 bits would give wrong periods on counters faster than 2^31 per second).
std::int64_t QxCounterFrequency();
