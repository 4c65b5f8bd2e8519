// What one fighter sends another: a hit, a cure, a threat and the like, with its values by key.
#pragma once

#include <map>

namespace game {

struct FighterMessage {
  // Message types.
  static constexpr int kHit = 1;
  static constexpr int kCure = 2;
  static constexpr int kThreat = 3;
  static constexpr int kParalyse = 4;
  static constexpr int kDisarm = 5;
  static constexpr int kRelease = 6;
  static constexpr int kHeavyHit = 7;
  static constexpr int kDirectHit = 8;
  // Value keys: the strength (attack power, level or amount) and two hit selectors.
  static constexpr int kStrength = 1;
  static constexpr int kSelector = 2;
  static constexpr int kSecondSelector = 4;

  // Inserts the value; a key already present keeps its first value.
  void Set(int key, int value) { values.emplace(key, value); }
  // The value of the key, 0 when absent.
  int Get(int key) const {
    const auto found = values.find(key);
    return found == values.end() ? 0 : found->second;
  }

  int type = 0;
  int group = 0;  // 7 the hits, 1 cures, releases and threats, 3 paralyse and disarm
  std::map<int, int> values;
};

}  // namespace game
