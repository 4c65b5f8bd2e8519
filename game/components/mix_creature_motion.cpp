// The mixed creature's movement: root movement walking the base node frame by frame, and the
// walks and turns its owners ask for, all over the engine's terrain and collision tests.
#include "game/components/mix_creature.h"

namespace game {

namespace {
// Walks follow the ground under the node without tilting it to the ground's faces.
constexpr int kMixFollowGround = 1;
constexpr float kMixGroundHeight = 0.0f;
constexpr int kMixTilt = 0;
}  // namespace

int CGCBMixCreature::SetActionListener(int enable, int collide) {
  rootMotion_ = enable;
  collide_ = collide;
  return enable;
}

int CGCBMixCreature::StepRootMotion(int backward) {
  int start = 0, end = -1;
  if (wholeModelCycle_) {
    end = frameCount() - 1;
  } else if (playMode_ == 0 || playMode_ == 1) {
    start = range_.first;
    end = range_.last;
  } else if (playMode_ == 2) {
    start = currentFrame_ < range_.loopFirst ? range_.first : range_.loopFirst;
    end = range_.loopLast;
  }
  if (start > end || start < 0 || end >= frameCount()) return -1;
  // At the end of the range the step is the one from its start (likewise backward).
  int from = currentFrame_, to = 0;
  if (!backward) {
    if (from >= end || from < start) from = start;
    to = from < end ? from + 1 : from;
  } else {
    if (from <= start || from > end) from = end;
    to = from > start ? from - 1 : from;
  }
  const float* root = tables().rootMovement.data();
  const float dx = root[to * 3] - root[from * 3];
  const float dy = root[to * 3 + 1] - root[from * 3 + 1];
  const int result = QxNodeWalkForward(baseNode_, -dy, kMixFollowGround, kMixGroundHeight, kMixTilt, collide_);
  QxNodeWalkSideways(baseNode_, -dx, kMixFollowGround, kMixGroundHeight, kMixTilt, collide_);
  return result;
}

void CGCBMixCreature::ApplyRootMotion() {
  if (!IsValidFrame(currentFrame_)) return;
  float forward[3], up[3];
  QxNodeGetWorldFrame(baseNode_, nullptr, forward, up);
  QxNodeMatrixFromPlacement(baseNode_, &tables().rootMovement[static_cast<std::size_t>(currentFrame_) * 3], forward, up);
}

int CGCBMixCreature::WalkForward(int, float distance, int follow) {
  shadowDirty_ = true;
  return QxNodeWalkForward(baseNode_, distance, follow, kMixGroundHeight, kMixTilt, 1);
}

int CGCBMixCreature::MoveBy(float dx, float dy, float dz, int walk) {
  shadowDirty_ = true;
  if (!walk) {
    QxNodeTranslate(baseNode_, dx, dy, dz, 2);
    return 0;
  }
  int failed = 0;
  if (QxNodeWalkForward(baseNode_, dy, kMixFollowGround, kMixGroundHeight, kMixTilt, 1) != kQxMoveDone) failed |= 1;
  if (QxNodeWalkSideways(baseNode_, dx, kMixFollowGround, kMixGroundHeight, kMixTilt, 1) != kQxMoveDone) failed |= 2;
  QxNodeTranslate(baseNode_, 0.0f, 0.0f, dz, 2);
  return failed;
}

int CGCBMixCreature::TurnBy(float degrees, int keepOnTerrain) {
  shadowDirty_ = true;
  if (degrees > 0.0f) return QxNodeTurnChecked(baseNode_, degrees, keepOnTerrain, 1);
  return QxNodeTurnBackChecked(baseNode_, -degrees, keepOnTerrain, 1);
}

}  // namespace game
