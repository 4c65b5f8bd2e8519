/*
 * Eight timer slots driven by the performance counter. `QxTimerSet` or `QxTimerReset` arms a slot
 * with a rate in calls per second. `QxTimerRunSlots` then calls each enabled slot's callback with
 * the number of periods to act on. A restart mark makes the next run re-anchor that slot's
 * schedule at the current counter value.
 */
#include <array>

#include "engine/core/world.h"
#include "engine/core/timer_slots.h"
#include "platform/clock.h"

namespace {
std::array<QxTimerSlot, 8> slots;
}

std::array<QxTimerSlot, 8>& QxTimerSlots() { return slots; }

// Raw counter ticks as a double; `QxTimeSince` divides the difference by the counter frequency to
// give seconds.
double QxTimeNow() { return static_cast<double>(platform::performanceCounter()); }

double QxTimeSince(double t) { return (QxTimeNow() - t) / static_cast<double>(QxCounterFrequency()); }

void QxTimerReset(int slot, float rate, QxTimerCallback callback, int catchUp) {
  QxTimerSlot& s = slots[static_cast<std::size_t>(slot)];
  s.callback = callback;
  s.rate = rate;
  s.catchUp = catchUp;
  s.restart = 1;
  s.enabled = 1;
  // The period is in counter ticks: a counter at 1,000,000 per second with rate 30 gives about
  // 33333.3 ticks.
  s.period = static_cast<double>(QxCounterFrequency()) / rate;
}

void QxTimerSet(int slot, float rate, QxTimerCallback callback, int catchUp) {
  // A slot outside 0..7, or a call before the engine is ready, is ignored.
  if (!g_qx.ready || slot < 0 || slot > 7) return;
  QxTimerReset(slot, rate, callback, catchUp);
}

void QxTimerMarkAllRestart() {
  for (auto& slot : slots) slot.restart = 1;
}

void QxTimerRunSlots() {
  const double now = QxTimeNow();
  for (auto& slot : slots) {
    // Disabled slots and slots without a callback are passed over and keep their schedule.
    if (!slot.enabled || !slot.callback) continue;
    // A restarting slot calls back once with 1 and puts its next due time one period ahead.
    if (slot.restart) {
      slot.restart = 0;
      slot.restartTime = now;
      slot.nextDue = now + slot.period;
      slot.callback(1);
    } else if (slot.catchUp) {
      if (now < slot.nextDue) {
        if (now < slot.restartTime) slot.restart = 1;  // the counter went backwards
        continue;
      }
      const double elapsed = (now - slot.nextDue) / slot.period;
      // Whole periods since the due time, plus the one that fell due; a count too large
      // for an int shows up as 0 or less and restarts the slot.
      const int periods = elapsed < 2147483646.0 ? static_cast<int>(elapsed) + 1 : 0;
      slot.nextDue += static_cast<double>(periods) * slot.period;
      // More than 3 periods are reported as 3, so the game never runs more than three steps at
      // once. More than 500 also re-anchors the slot on its next run instead of chasing the
      // backlog.
      if (periods > 3) {
        if (periods > 500) slot.restart = 1;
        slot.callback(3);
      } else if (periods >= 1) {
        slot.callback(periods);
      } else {
        slot.restart = 1;
        slot.callback(1);
      }
    } else {
      // A slot without catch-up calls back with 1 on every run, however much time has passed.
      slot.callback(1);
    }
  }
}
