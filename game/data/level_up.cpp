/*
 * Raises a soul's level from its per-level attribute lists. Each step adds to every listed
 * attribute the difference between the list at the current level's index and the list before it,
 * then adds one to the level. Unforced runs keep stepping while experience reaches the next-level
 * amount; a forced run takes one step, first lifting experience to that amount. The plain and full
 * rules differ in which attributes they skip and refill. The full rule also unlocks the records
 * that the unlock table names for the new level.
 */
#include "game/data/level_up.h"

#include <algorithm>
#include <initializer_list>

namespace game {

namespace {

struct LevelUpRule {
  std::initializer_list<int> keptBases;  // attributes a step leaves alone
  std::initializer_list<int> filled;     // attributes filled to their maximums after a step
};
const LevelUpRule kPlainLevelUp{{17, 19, 20, 21, 22, 23, 24, 25, 26, 34, 35}, {6, 8}};
const LevelUpRule kFullLevelUp{{19}, {6, 8, 26, 28, 30, 32}};

bool Contains(std::initializer_list<int> ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

std::int32_t ValueIn(const std::vector<LevelEntry>& list, std::int32_t attributeId) {
  for (const LevelEntry& entry : list)
    if (entry.attributeId == attributeId) return entry.value;
  return 0;
}

void UnlockForLevel(CGDMainManSoul& soul, std::int32_t level, std::vector<std::int32_t>& unlockedNumbers) {
  for (const std::int32_t entry : soul.unlockTable) {
    // An entry's high 16 bits give the level and its low 8 bits the number, so 0x00050003 unlocks
    // number 3 at level 5.
    if (static_cast<std::uint32_t>(entry) >> 16 != static_cast<std::uint32_t>(level)) continue;
    const std::int32_t number = entry & 0xFF;
    soul.UnlockRecord(number);
    unlockedNumbers.push_back(number);
  }
}

int StepLevels(CGDMainManSoul* soul, bool forced, const LevelUpRule& rule, std::vector<std::int32_t>* unlockedNumbers) {
  if (!soul) return 0;
  AttributeEntry* next = soul->FindAttribute(3);
  AttributeEntry* experience = soul->FindAttribute(2);
  AttributeEntry* level = soul->FindAttribute(1);
  if (!next || !experience || !level) return 0;
  const auto& table = soul->levelTable;
  const auto reachesNext = [&] {
    return static_cast<std::uint32_t>(experience->Total()) >= static_cast<std::uint32_t>(next->Total());
  };
  // A genuine step raises the level by one, so no run takes more steps than there are lists;
  // the bound keeps a table whose lists lower the level from looping for ever.
  int steps = 0;
  while ((forced || reachesNext()) && static_cast<std::size_t>(steps) < table.size()) {
    const std::uint32_t current = static_cast<std::uint32_t>(level->Total());
    if (current >= table.size()) break;
    static const std::vector<LevelEntry> kNoList;
    // Level 0 has no previous list, so its values are added whole. At level 3, a value of 10 in
    // list 2 and 14 in list 3 adds 4 to the base.
    const std::vector<LevelEntry>& previous = current > 0 ? table[current - 1] : kNoList;
    if (!reachesNext()) {
      // Setting the base to the threshold and dropping the bonus makes experience equal to it, so
      // a forced step leaves the soul as if it had earned the level.
      experience->base = next->Total();
      experience->bonus = 0;
    }
    for (const LevelEntry& entry : table[current]) {
      if (Contains(rule.keptBases, entry.attributeId)) continue;
      if (AttributeEntry* attribute = soul->FindAttribute(entry.attributeId))
        attribute->base = WrapAdd(attribute->base, WrapSub(entry.value, ValueIn(previous, entry.attributeId)));
    }
    level->base = WrapAdd(level->base, 1);
    for (const int id : rule.filled) soul->FillToMaximum(id);
    if (unlockedNumbers) UnlockForLevel(*soul, level->Total(), *unlockedNumbers);
    ++steps;
    if (forced) break;
  }
  return steps;
}

}  // namespace

int LevelUpSoul(CGDMainManSoul* soul, bool forced) { return StepLevels(soul, forced, kPlainLevelUp, nullptr); }

int LevelUpSoulFull(CGDMainManSoul* soul, bool forced, std::vector<std::int32_t>& unlockedNumbers) {
  return StepLevels(soul, forced, kFullLevelUp, &unlockedNumbers);
}

int ApplySoulLevelUps(CGDMainManSoul* soul) { return LevelUpSoul(soul, false); }

namespace {
// The forced steps from the soul's level up to `level`; false when the level is out of the table.
bool RaiseWith(CGDMainManSoul* soul, int level, bool full) {
  // The level is cast to unsigned first, so a negative level becomes huge and is refused.
  if (!soul || static_cast<std::size_t>(static_cast<unsigned>(level)) >= soul->levelTable.size()) return false;
  const AttributeEntry* current = soul->FindAttribute(1);
  // This is computed in 64 bits; a target at or below the current level gives no steps, yet true
  // is still returned.
  const long long missing = static_cast<long long>(level) - (current ? current->Total() : 0);
  std::vector<std::int32_t> unlockedNumbers;
  for (long long step = 0; step < missing; ++step) {
    const int taken = full ? LevelUpSoulFull(soul, true, unlockedNumbers) : LevelUpSoul(soul, true);
    if (taken == 0) break;
  }
  return true;
}
}  // namespace

int RaiseSoulToLevel(CGDMainManSoul* soul, int level) { return RaiseWith(soul, level, false) ? 1 : 0; }

int RaiseSoulToLevelFull(CGDMainManSoul* soul, int level) { return RaiseWith(soul, level, true) ? 1 : 0; }

}  // namespace game
