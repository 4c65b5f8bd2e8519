// The record the game's mode machine fills to start a battle.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct BattleStartInfo {
  static constexpr std::size_t kMaxNameLength = 255;

  std::int32_t word0 = 0;
  std::int32_t scriptKey = 0;  // 0 for an ordinary battle
  std::array<std::int32_t, 2> words23{};
  std::vector<std::int32_t> enemyIds;  // one enemy per id, in order, five at a time
  std::vector<std::int32_t> secondList;
  std::string sceneName;  // the battle scene "<name>.sb" under "BattleScene"
  std::string secondName;
  std::int32_t lastWord = 0;
  // The file that holds the enemy list, as the player is told of it: the one named when the
  // list names an enemy the game's records lack.
  std::string enemyListFile;
};

}  // namespace game
