// Camera actors: a camera node with a field of view, and the target camera that turns
// smoothly toward another actor.
#pragma once

#include "game/cutscene/actor_types.h"
#include "game/cutscene/scene_actor.h"

namespace game {

class SCamera : public SVisual {
 public:
  static constexpr float kAspect = 1.33f;

  explicit SCamera(QxNodeHandle node = 0) : node_(node) {}
  int GetType() const override { return kActorCamera; }
  QxNodeHandle GetNode() const override { return node_; }
  void SetFieldOfView(float degrees);
  float GetFieldOfView() const;

 private:
  QxNodeHandle node_ = 0;
  float aspect_ = kAspect;
};

class STCamera : public SCamera {
 public:
  explicit STCamera(QxNodeHandle node) : SCamera(node) {}
  int GetType() const override { return kActorTargetCamera; }
  // Unlocked, no target, at the origin, the initial target offset.
  void Rewind() override;
  // One smoothing step while locked; 0.
  int Update(int ticks) override;

  // None unlocks; else locks on the target with a smoothing count of n and steps once.
  void LockTarget(SVisual* target, int n);
  void SetTargetOffset(float x, float y, float z);
  const float* TargetOffset() const { return offset_; }
  SVisual* Target() const { return target_; }
  int IsLocked() const { return locked_; }
  int SmoothingCount() const { return count_; }

 private:
  void SmoothingStep();

  SVisual* target_ = nullptr;
  int locked_ = 0;
  int count_ = 1;
  float initialOffset_[3] = {};
  float offset_[3] = {};
};

}  // namespace game
