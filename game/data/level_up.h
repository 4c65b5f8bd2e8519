// Level-ups of hero souls by their level table, whose lists hold each attribute's absolute
// value at that level: a step adds the difference to the previous level's list.
#pragma once

#include <cstdint>
#include <vector>

#include "game/data/main_man_soul.h"

namespace game {

// Steps while the experience (2) reaches the next threshold (3), or once when forced (the
// experience is then raised to the threshold); stops at the end of the level table. Each step
// raises the level (1) and fills 6 and 8. Attributes 17, 19-26, 34 and 35 keep their bases.
// Returns the steps taken; 0 when the soul lacks attribute 1, 2 or 3.
int LevelUpSoul(CGDMainManSoul* soul, bool forced);
// As LevelUpSoul, but only attribute 19 keeps its base, each step fills 6, 8, 26, 28, 30 and
// 32, and unlocks the records that the unlock table names for the new level, appending their
// numbers to `unlockedNumbers`.
int LevelUpSoulFull(CGDMainManSoul* soul, bool forced, std::vector<std::int32_t>& unlockedNumbers);
// The level-ups that the experience gained in a battle has earned.
int ApplySoulLevelUps(CGDMainManSoul* soul);
// Forced steps up to `level`; 0 for no soul or a level at or beyond the level table's size, else 1.
int RaiseSoulToLevel(CGDMainManSoul* soul, int level);
// As RaiseSoulToLevel with LevelUpSoulFull steps; the heroes are set up with it.
int RaiseSoulToLevelFull(CGDMainManSoul* soul, int level);

}  // namespace game
