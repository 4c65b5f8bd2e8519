/*
 * Keeps nine slots of named one-shot timers. AddTimer arms the first free slot, and Update fires
 * each expired slot by passing the number after "AUTO" to TriggerSceneEvent, then frees the slot
 * for reuse.
 */
#include "game/data/auto_timer_set.h"

#include <cstdint>

#include "game/data/ascii_text.h"
#include "game/flow/game_services.h"

namespace game {

void CAutoTimerSet::AddTimer(std::optional<std::string_view> text, int ticks) {
  lastTicks_ = ticks;
  ++startedCount_;
  if (!text) return;
  for (Slot& slot : slots_) {
    if (slot.used) continue;
    // AddTimer("12", 90) names the slot "AUTO12"; once its 90 ticks pass, Update triggers event
    // 12.
    slot.name = "AUTO" + std::string(*text);
    slot.used = true;
    slot.timer.Arm(static_cast<float>(ticks), CIntervalTimer::kOneShot);
    return;
  }
}

void CAutoTimerSet::Update() {
  for (Slot& slot : slots_) {
    // Slots are named with upper-case "AUTO", which this case-blind check accepts.
    if (!slot.timer.Poll(nullptr) || !EqualIgnoringAsciiCase(std::string_view(slot.name).substr(0, 4), "Auto"))
      continue;
    const std::int32_t n = LeadingDecimal(std::string_view(slot.name).substr(4));
    TriggerSceneEvent(n);
    --startedCount_;
    slot.name.clear();
    slot.used = false;
  }
}

CAutoTimerSet::Slot* CAutoTimerSet::SlotAt(int index) {
  return index >= 0 && index < kSlotCount ? &slots_[static_cast<std::size_t>(index)] : nullptr;
}

void CAutoTimerSet::PauseTimer(int index) {
  if (Slot* slot = SlotAt(index)) slot->timer.Pause();
}

void CAutoTimerSet::ResumeTimer(int index) {
  if (Slot* slot = SlotAt(index)) slot->timer.Resume();
}

}  // namespace game
