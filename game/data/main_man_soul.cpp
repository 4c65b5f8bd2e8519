/*
 * Hero-only soul operations: acquiring or dropping abilities against the attribute-23 budget,
 * tracking learning progress per ability, and keeping the unlocked record numbers. Ability
 * definitions come from the global game database and are copied into the soul's list. Their
 * permanent effects are put on and taken back through that stored copy, whose applied fields
 * remember what was added. Reset runs the common soul's reset first, then empties the hero
 * containers.
 */
#include "game/data/main_man_soul.h"

#include <algorithm>

#include "game/data/game_database.h"

namespace game {

int CGDMainManSoul::AcquireAbility(int abilityId, bool remove) {
  const auto held = std::find_if(abilities.begin(), abilities.end(),
                                 [abilityId](const GDAbilityDef& ability) { return ability.Id() == abilityId; });
  // A held ability is never acquired twice; asking again without remove answers 0 and changes
  // nothing.
  if (held != abilities.end()) {
    if (!remove) return 0;
    // Effects are taken back before erase, because the applied fields they need live in the stored
    // copy.
    TakeOffPermanentEffects(*held);
    abilities.erase(held);
    return 1;
  }
  const GDAbilityDef* definition = g_gameDataBase.FindAbilityDef(abilityId);
  if (!definition) return 0;
  constexpr int kAbilityCost = 23;
  const AttributeEntry* cost = FindAttribute(kAbilityCost);
  // The budget is the cost attribute's total plus the definition's permanent user effects on 23;
  // e.g. total 5 with an effect of -8 gives -3, so the ability is refused. Without attribute 23
  // the budget starts at 0.
  long long remaining = cost ? cost->Total() : 0;
  for (const EffectRecord& effect : definition->effects)
    if (effect.IsPermanentUserAttribute() && effect.id == kAbilityCost)
      remaining += EffectAmount(effect, cost ? *cost : AttributeEntry{});
  if (remaining < 0) return 0;
  abilities.push_back(*definition);
  // Effects go on the copy in the list, so a later TakeOffPermanentEffects reads the same applied
  // fields.
  PutOnPermanentEffects(abilities.back());
  return 1;
}

int CGDMainManSoul::AdvanceProgress(int abilityId, int amount) {
  const auto found = std::find_if(progress.begin(), progress.end(),
                                  [abilityId](const AbilityProgress& entry) { return entry.abilityId == abilityId; });
  if (found != progress.end()) {
    if (found->progress >= found->maximum) return 3;
    // The sum is taken in 64 bits; e.g. progress 8, maximum 10 and amount 5 is capped at 10 and
    // answers 1.
    const long long advanced = static_cast<long long>(found->progress) + amount;
    if (advanced >= found->maximum) {
      found->progress = found->maximum;
      return 1;
    }
    found->progress = static_cast<std::int32_t>(advanced);
    return 0;
  }
  const GDAbilityDef* definition = g_gameDataBase.FindAbilityDef(abilityId);
  const std::int32_t maximum = definition ? definition->LearningMaximum() : -1;
  const bool reached = amount >= maximum;
  progress.push_back(AbilityProgress{abilityId, reached ? maximum : amount, maximum});
  return reached ? 1 : 2;
}

const AbilityProgress* CGDMainManSoul::FindProgress(int abilityId) const {
  const auto found = std::find_if(progress.begin(), progress.end(),
                                  [abilityId](const AbilityProgress& entry) { return entry.abilityId == abilityId; });
  return found == progress.end() ? nullptr : &*found;
}

bool CGDMainManSoul::IsRecordUnlocked(int number) const {
  return std::find(unlocked.begin(), unlocked.end(), number) != unlocked.end();
}

int CGDMainManSoul::UnlockRecord(int number) {
  if (IsRecordUnlocked(number)) return 0;
  unlocked.push_back(number);
  return 1;
}

void CGDMainManSoul::Reset() {
  CGDManSoul::Reset();
  unlockTable.clear();
  unlocked.clear();
  progress.clear();
  abilities.clear();
  levelTable.clear();
}

}  // namespace game
