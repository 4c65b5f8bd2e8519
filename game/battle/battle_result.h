// What a won battle gave the hero, as the victory sequence computes it and the result window
// shows it.
#pragma once

#include <array>
#include <map>
#include <string>

namespace game {

struct BattleResult {
  int level = 0;     // before the experience was added
  int newLevel = 0;  // 0 without a level-up, else the level reached
  int experience = 0;
  int toNext = 0;  // experience that was still needed for the next level
  int money = 0;
  // Filled only with a level-up.
  int hp = 0;
  int mp = 0;
  int hundred = 0;
  int attack = 0;
  std::array<int, 6> attributes{};  // the six defence values
  std::map<std::string, int> items;  // the items that dropped, by name
};

}  // namespace game
