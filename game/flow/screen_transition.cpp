#include "game/flow/screen_transition.h"

namespace game {

ScreenTransition::ScreenTransition() = default;
ScreenTransition::~ScreenTransition() = default;

void ScreenTransition::Grab() {}
int ScreenTransition::StartRandom() { return Start(0); }
int ScreenTransition::Start(int type) {
  if (type < 0 || type >= kTypeCount) return -2;
  return -1;
}
int ScreenTransition::Step() { return -3; }
void ScreenTransition::Draw() {}

}  // namespace game
