// A thrown weapon: a weapon model flying in a straight line until it hits the ground, hits
// the hero or runs out of time. The battle system keeps every shot, resolves hits and removes
// finished shots.
// Least form: the calls the battle system makes; the flight is built later.
#pragma once

#include <string>

#include "engine/scene/qx_scene.h"
#include "game/battle/fighter_message.h"
#include "game/components/society.h"

namespace game {

class CBattleSys;

class CXShot : public CGCBase {
 public:
  explicit CXShot(const std::string& modelName) : model(modelName) {}

  int Update(int ticks) override;
  int HasHit() const { return hit; }
  int IsFinished() const { return finished; }
  // The hit message the hero receives.
  void MakeHitInfo(FighterMessage& message) const;
  void SetFrameDivisor(int value) { divisor = value; }

  std::string model;
  QxNodeHandle targetNode = 0;  // set by the battle system when the shot is added
  int damage = 0;               // set by the thrower
  int hit = 0;
  int finished = 0;
  int divisor = 1;
};

}  // namespace game
