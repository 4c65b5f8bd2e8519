// Least form of the thrown weapon: it does not fly yet.
#include "game/battle/thrown_weapons.h"

namespace game {

int CXShot::Update(int) { return 1; }

void CXShot::MakeHitInfo(FighterMessage& message) const {
  message.type = FighterMessage::kHit;
  message.group = 7;
  message.Set(FighterMessage::kStrength, damage);
}

}  // namespace game
