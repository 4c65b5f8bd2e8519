// The traps of the trap battle: throwers at fixed points that fire at the hero at a rate that
// rises over time.
// Least form: the calls the battle system makes; the traps are built later.
#pragma once

#include <array>
#include <vector>

namespace game {

class CBattleSys;

class CXPTrapManager {
 public:
  // The battle, the trap level, the period and the throw points (three floats each).
  CXPTrapManager(CBattleSys* battle, int level, int period, const float* points, int count);
  void Update(int ticks);

  CBattleSys* battle = nullptr;
  int level = 0;
  int period = 0;
  std::vector<std::array<float, 3>> points;
};

}  // namespace game
