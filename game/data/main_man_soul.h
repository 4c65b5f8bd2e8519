// A hero's soul: the common soul plus the unlock table and the unlocked records, the ability
// progress, the acquired abilities and the level table that drives level-ups.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "game/data/man_soul.h"

namespace game {

// How far the hero has come in learning an ability.
struct AbilityProgress {
  std::int32_t abilityId = 0;
  std::int32_t progress = 0;
  std::int32_t maximum = 0;
};

// An entry of a level list: the absolute value of an attribute at that level.
struct LevelEntry {
  std::int32_t attributeId = 0;
  std::int32_t value = 0;
  std::int32_t spare = 0;
};

class CGDMainManSoul : public CGDManSoul {
 public:
  // Held: with `remove` set its effects are taken back and it is dropped (1), else 0. Not
  // held: the definition must exist and attribute 23 with the definition's permanent effects
  // on it must stay >= 0; then a copy is kept and its effects apply (1). Else 0.
  int AcquireAbility(int abilityId, bool remove);
  // Progress on an ability: 3 when it was complete already, 1 when it reaches the maximum
  // (capped), 0 when below; a new entry takes the definition's learning maximum (-1 without
  // one) and answers 2 while below it.
  int AdvanceProgress(int abilityId, int amount);
  // The progress entry of the ability, or null.
  const AbilityProgress* FindProgress(int abilityId) const;
  // Record numbers count from 1 (the first of the soul's own records).
  bool IsRecordUnlocked(int number) const;
  // 0 when the number is unlocked already, else it is added and 1.
  int UnlockRecord(int number);
  using SoulFunction = int (*)(CGDMainManSoul& soul, void* data);
  // The function's answer for this soul and the data; 0 for no function.
  int CallWith(SoulFunction function, void* data) { return function ? function(*this, data) : 0; }

  void Reset() override;

  // The unlock table read from the file: the record number in the low byte, the level at
  // which it unlocks in the upper 16 bits.
  std::vector<std::int32_t> unlockTable;
  std::vector<std::int32_t> unlocked;
  std::vector<AbilityProgress> progress;
  std::list<GDAbilityDef> abilities;
  std::vector<std::vector<LevelEntry>> levelTable;  // one list per level
};

}  // namespace game
