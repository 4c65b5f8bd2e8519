// Nine named one-shot timers for scenes that start an event by themselves after a delay. A
// timer's name is "AUTO" followed by an event number; when it runs out, the game object starts
// event kind 6 with the current scene's first event number plus that number.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/components/tick_timer.h"

namespace game {

class CAutoTimerSet {
 public:
  static constexpr int kSlotCount = 9;

  // Arms the lowest free slot one-shot for `ticks` (1/30 s) under the name "AUTO" + text,
  // when a text is given and a slot is free. The started count rises in every case.
  void AddTimer(std::optional<std::string_view> text, int ticks);
  // Fires every slot whose timer ran out, lowest slot first, and frees it.
  void Update();
  // Slots 0..8; other indices are ignored.
  void PauseTimer(int index);
  void ResumeTimer(int index);

  int LastTicks() const { return lastTicks_; }
  int StartedCount() const { return startedCount_; }
  bool IsUsed(int index) const { return slots_.at(static_cast<std::size_t>(index)).used; }
  const std::string& Name(int index) const { return slots_.at(static_cast<std::size_t>(index)).name; }

 private:
  struct Slot {
    CIntervalTimer timer;
    std::string name;
    bool used = false;
  };
  Slot* SlotAt(int index);

  int lastTicks_ = 0;
  int startedCount_ = 0;  // started and not yet fired
  std::array<Slot, kSlotCount> slots_;
};

}  // namespace game
