/*
 * A camera's field of view passes to the engine with a fixed aspect. The target camera, while
 * locked, moves its direction a fraction of the way toward the target point plus offset on each
 * step.
 */
#include "game/cutscene/camera_actors.h"

#include "engine/core/qx_core.h"
#include "engine/math/qx_math.h"

namespace game {

void SCamera::SetFieldOfView(float degrees) { QxCameraSetFieldOfView(GetNode(), aspect_, degrees); }

float SCamera::GetFieldOfView() const { return QxCameraGetFieldOfView(GetNode()); }

void STCamera::Rewind() {
  locked_ = 0;
  target_ = nullptr;
  SetPosition(0.0f, 0.0f, 0.0f);
  for (int i = 0; i < 3; ++i) offset_[i] = initialOffset_[i];
}

int STCamera::Update(int) {
  // The tick count is not used; each Update makes exactly one step.
  if (locked_) SmoothingStep();
  return 0;
}

void STCamera::LockTarget(SVisual* target, int n) {
  if (!target) {
    locked_ = 0;
    target_ = nullptr;
    return;
  }
  locked_ = 1;
  target_ = target;
  count_ = n;
  SmoothingStep();
}

void STCamera::SetTargetOffset(float x, float y, float z) {
  offset_[0] = x;
  offset_[1] = y;
  offset_[2] = z;
}

void STCamera::SmoothingStep() {
  if (!target_) return;
  float aim[3], position[3], direction[3];
  target_->GetPlacement(aim, nullptr, nullptr);
  GetPlacement(position, direction, nullptr);
  float wanted[3];
  // The wanted direction runs from the camera to the target's position shifted by the offset,
  // normalised.
  for (int i = 0; i < 3; ++i) wanted[i] = aim[i] + offset_[i] - position[i];
  QxVectorNormalize(wanted);
  // A count of 0 or less counts as 1, a full snap to the wanted direction. The blended direction
  // is not renormalised before it is set.
  const float divisor = count_ > 0 ? static_cast<float>(count_) : 1.0f;
  for (int i = 0; i < 3; ++i) direction[i] += (wanted[i] - direction[i]) / divisor;
  SetPlacement(position, direction, nullptr);
  // With count 4, successive steps cover 1/4, 1/3, 1/2 and then all of the remaining turn. The
  // count stops at 1, so every later step snaps fully.
  if (count_ > 1) --count_;
}

}  // namespace game
