// Using items: their timed effects on the user's side and on the targets, and the hit roll
// that decides whether a target is reached in battle.
#include "game/data/man_soul.h"
#include "platform/random.h"

namespace game {

int CGDManSoul::ApplyEffectTo(CGDManSoul& soul, const EffectRecord& effect) {
  // A removal effect removes the status and answers -1, whatever RemoveStatus returned.
  if (effect.valueKind == kValueRemove) {
    soul.RemoveStatus(effect.kind, effect.id);
    return -1;
  }
  return soul.AddStatus(effect);
}

// Group effects reach each soul of the group; without a group they reach this soul.
void CGDManSoul::ApplyUserSide(const GDItemDef& item, std::span<CGDManSoul* const> users) {
  for (const EffectRecord& effect : item.effects) {
    // Effects with a negative counter are not used here.
    if (effect.counter < 0 || !(effect.flags & kEffectOnUser)) continue;
    // A group effect with an empty user span falls back to this soul.
    if ((effect.flags & kEffectOnGroup) && !users.empty()) {
      for (CGDManSoul* user : users)
        if (user) ApplyEffectTo(*user, effect);
    } else {
      ApplyEffectTo(*this, effect);
    }
  }
}

void CGDManSoul::ApplyItemEffects(const GDItemDef& item, CGDManSoul* target, std::span<CGDManSoul* const> users,
                                  std::span<CGDManSoul* const> targets) {
  ApplyUserSide(item, users);
  for (const EffectRecord& effect : item.effects) {
    if (effect.counter < 0 || !(effect.flags & kEffectOnTarget)) continue;
    // Group target effects reach each non-null soul of `targets`; with an empty span they go to
    // `target` like single effects.
    if ((effect.flags & kEffectOnGroup) && !targets.empty()) {
      for (CGDManSoul* each : targets)
        if (each) ApplyEffectTo(*each, effect);
    } else if (target) {
      ApplyEffectTo(*target, effect);
    }
  }
}

void CGDManSoul::ApplyUserEffects(const GDItemDef& item, std::span<CGDManSoul* const> users) {
  ApplyUserSide(item, users);
}

void CGDManSoul::UseItemOnGroups(const GDItemDef& item, std::span<CGDManSoul* const> targets,
                                 std::span<CGDManSoul* const> users, bool force, std::vector<int>* outcomes) {
  ApplyUserEffects(item, users);
  ApplyTargetEffects(item, targets, force, outcomes);
}

void CGDManSoul::ApplyTargetEffects(const GDItemDef& item, std::span<CGDManSoul* const> targets, bool force,
                                    std::vector<int>* outcomes) {
  for (const EffectRecord& effect : item.effects) {
    if (!(effect.flags & kEffectOnTarget)) continue;
    // Non-group effects reach only the first target; an empty span reaches none.
    const auto reached = (effect.flags & kEffectOnGroup) ? targets : targets.first(targets.empty() ? 0 : 1);
    for (CGDManSoul* target : reached) {
      if (!target) continue;
      // Each target gets its own roll unless `force` is set; a miss records 1 and skips the
      // effect.
      if (!force && !RollHitAgainst(*target)) {
        if (outcomes) outcomes->push_back(1);
        continue;
      }
      const int result = ApplyEffectTo(*target, effect);
      // Removal effects record nothing; AddStatus answers 1, 2 and -1 all record 1.
      if (effect.valueKind != kValueRemove && outcomes) outcomes->push_back(result == 0 ? 0 : 1);
    }
  }
}

// Piecewise linear: from -50 to -1 the chance rises from 0 to 0.294, from 0 to 50 from 0.3 to 1.0;
// e.g. difference 10 gives 0.44 and -25 gives 0.15.
double CGDManSoul::HitChance(long long difference) {
  if (difference < -50) return 0.0;
  if (difference < 0) return (difference + 50) * 0.006;
  if (difference <= 50) return difference * 0.014 + 0.3;
  return 1.0;
}

bool CGDManSoul::RollHitAgainst(const CGDManSoul& other) const {
  // Both values come through GetAttribute, so negative totals count as 0.
  const long long difference = static_cast<long long>(GetAttribute(16)) - other.GetAttribute(15);
  return platform::rand() / static_cast<double>(platform::kRandMax) <= HitChance(difference);
}

}  // namespace game
