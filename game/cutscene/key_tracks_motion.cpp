/*
 * Moves and turns a scene actor along key tracks. When a stretch toward a new key starts, Aim or
 * Advance works out the change from the actor's present state. Gradual stretches split that change
 * over the frames left. Jump stretches keep it whole and apply it in one step on the key's frame.
 * Angles are in degrees, with world z as up and as the sign of a yaw.
 */
#include <algorithm>
#include <cmath>

#include "engine/math/qx_math.h"
#include "game/components/vector_math.h"
#include "game/cutscene/key_tracks.h"
#include "game/cutscene/scene_actor.h"

namespace game {
namespace {

constexpr float kMotionDegreesPerRadian = 57.29578f;

// Rolls the actor so that its up direction stands as upright as its forward direction allows.
void LevelAfterTurn(SVisual& visual) {
  float d1[3], d2[3];
  visual.GetPlacement(nullptr, d1, d2);
  const float worldUp[3] = {0.0f, 0.0f, 1.0f};
  float a[3], r[3], c[3];
  // r is the up vector nearest to upright that stays square to forward, and alpha is how far the
  // actual up has rolled from it; c and beta then pick the sign of the roll that undoes alpha.
  QxVectorCrossNormalized(a, worldUp, d1);
  QxVectorCrossNormalized(r, d1, a);
  double alpha = 0.0;
  AngleBetweenVectors(r, d2, &alpha);
  if (alpha == 0.0) return;
  QxVectorCrossNormalized(c, d2, r);
  double beta = 0.0;
  AngleBetweenVectors(c, d1, &beta);
  const float alphaDegrees = static_cast<float>(alpha) * kMotionDegreesPerRadian;
  const float betaDegrees = static_cast<float>(beta) * kMotionDegreesPerRadian;
  visual.Rotate(2, betaDegrees < 90.0f ? -alphaDegrees : alphaDegrees, 1);
}

}  // namespace

// Gives the full 3D angle between the normalized vectors, 0 to 180 degrees, signed by the z of
// their cross product: present (1,0,0) to wanted (0,1,0) gives +90, and to (0,-1,0) gives -90.
float SignedFacingAngle(const float* present, const float* wanted) {
  float a[3] = {present[0], present[1], present[2]};
  float b[3] = {wanted[0], wanted[1], wanted[2]};
  QxVectorNormalize(a);
  QxVectorNormalize(b);
  // Rounding can push the dot just past plus or minus 1, where acos is undefined.
  const float dot = std::clamp(QxVectorDot(a, b), -1.0f, 1.0f);
  float angle = std::acos(dot) * kMotionDegreesPerRadian;
  float cross[3];
  QxVectorCrossNormalized(cross, a, b);
  if (cross[2] < 0.0f) angle = -angle;
  return angle;
}

// ---- Facing ----

int SKMRotate::KeyJump(const SKey& key) const { return static_cast<const SKeyRotate&>(key).jump; }

// Takes the whole yaw to the key's forward, or one frame's share of it: 90 degrees over 3 frames
// gives 30 per Move.
void SKMRotate::Aim(const SKey& key, std::int64_t frames, bool divide) {
  auto* visual = ActorAs<SVisual>();
  if (!visual) return;
  float present[3];
  visual->GetPlacement(nullptr, present, nullptr);
  step_ = SignedFacingAngle(present, static_cast<const SKeyRotate&>(key).forward);
  if (divide) step_ /= static_cast<float>(frames);
}

void SKMRotate::Move() {
  if (auto* visual = ActorAs<SVisual>()) visual->Rotate(2, step_, 1);
}

// ---- Matrix turn ----

int SKMCRotate::KeyJump(const SKey& key) const { return static_cast<const SKeyCRotate&>(key).jump; }

// The key's forward is read by setting its matrix on the node and then restoring the saved one, so
// Aim leaves the actor unchanged; both forwards are taken as unit length.
void SKMCRotate::Aim(const SKey& key, std::int64_t frames, bool divide) {
  auto* visual = ActorAs<SVisual>();
  if (!visual) return;
  float present[3], up[3], saved[12], wanted[3];
  visual->GetPlacement(nullptr, present, up);
  visual->GetMatrix(saved, 1);
  visual->SetMatrix(static_cast<const SKeyCRotate&>(key).matrix, 0);
  visual->GetPlacement(nullptr, wanted, nullptr);
  visual->SetMatrix(saved, 0);
  const float dot = QxVectorDot(present, wanted);
  angle_ = dot >= 1.0f ? 0.0f : std::acos(std::max(dot, -1.0f)) * kMotionDegreesPerRadian;
  float axis[3];
  QxVectorCrossNormalized(axis, present, wanted);
  // Opposite directions have no cross product: turn half round about the actor's up axis.
  if (axis[0] == 0.0f && axis[1] == 0.0f && axis[2] == 0.0f) std::copy(up, up + 3, axis);
  const float turn = divide ? angle_ / static_cast<float>(frames) : angle_;
  QxQuaternionFromAxisAngle(turn, axis, quaternion_);
}

// The turn is applied with the actor at the origin and its position written back afterwards, so
// each step changes only orientation; the roll is levelled after every step.
void SKMCRotate::Move() {
  auto* visual = ActorAs<SVisual>();
  if (!visual || angle_ == 0.0f) return;
  float position[3], direction[3], up[3];
  visual->GetPlacement(position, direction, up);
  const float origin[3] = {0.0f, 0.0f, 0.0f};
  visual->SetPlacement(origin, direction, up);
  visual->SetQuaternion(quaternion_, 2);
  LevelAfterTurn(*visual);
  visual->SetPosition(position[0], position[1], position[2]);
}

// ---- Position ----

int SKMTranslate::Reset() {
  // With remaining_ at firstFrame_ + 1 and jump on, Apply lands the actor on the first key's end
  // position on frame firstFrame_, counting from 0.
  current_ = -1;
  previous_ = nullptr;
  target_ = FirstKey();
  nextFrame_ = firstFrame_;
  jump_ = 1;
  autoRotate_ = 0;
  turnFrames_ = 0;
  remaining_ = firstFrame_ + 1;
  auto* visual = ActorAs<SVisual>();
  if (!visual) return 0;
  float present[3];
  visual->GetPlacement(present, nullptr, nullptr);
  const float* end = static_cast<const SKeyTranslate&>(*target_).endPosition;
  for (int i = 0; i < 3; ++i) step_[i] = end[i] - present[i];
  return 0;
}

int SKMTranslate::Advance() {
  ++current_;
  // No new key is taken while a stretch still has frames to apply.
  if (current_ > lastFrame_ - 1) return 0;
  if (remaining_ > 0) return 0;
  SKey* next = FindNextKey(current_);
  if (!next) return 0;
  previous_ = target_;
  target_ = next;
  nextFrame_ = next->frame;
  remaining_ = next->frame - current_;
  const auto* from = static_cast<const SKeyTranslate*>(previous_);
  // Jump, auto-rotate and turn length come from the key the stretch leaves, not from the one it
  // heads for.
  jump_ = from ? from->jump : 1;
  autoRotate_ = from ? from->autoRotate : 0;
  auto* visual = ActorAs<SVisual>();
  if (!visual) return 0;
  float present[3], facing[3];
  visual->GetPlacement(present, facing, nullptr);
  const float* end = static_cast<const SKeyTranslate&>(*next).endPosition;
  float travel[3];
  for (int i = 0; i < 3; ++i) travel[i] = end[i] - present[i];
  // From (0,0,0) to (10,0,0) over 5 frames, a gradual stretch moves 2 per frame.
  for (int i = 0; i < 3; ++i) step_[i] = jump_ == 0 ? travel[i] / static_cast<float>(remaining_) : travel[i];
  turnFrames_ = 0;
  if (autoRotate_ == 1) {
    // A rotateFrames below 1 makes the turn last as long as the move.
    turnFrames_ = from && from->rotateFrames >= 1 ? from->rotateFrames : remaining_;
    const float angle = SignedFacingAngle(facing, travel);
    turnStep_ = jump_ == 0 ? angle / static_cast<float>(turnFrames_) : angle;
  }
  return 0;
}

void SKMTranslate::Turn(float degrees) {
  if (auto* visual = ActorAs<SVisual>()) visual->Rotate(2, degrees, 1);
}

int SKMTranslate::Apply() {
  auto* visual = ActorAs<SVisual>();
  if (!visual) return 0;
  if (jump_ != 0) {
    if (remaining_ > 1) {
      --remaining_;
    } else if (remaining_ == 1) {
      visual->Translate(step_[0], step_[1], step_[2], 2);
      if (autoRotate_) Turn(turnStep_);
      remaining_ = 0;
    }
    return 0;
  }
  if (remaining_ > 0) {
    visual->Translate(step_[0], step_[1], step_[2], 2);
    --remaining_;
  }
  // The turn counts down apart from the move, so it may end first, or it may outlast the move
  // until the next key clears turnFrames_.
  if (autoRotate_ == 1 && turnFrames_ > 0) {
    Turn(turnStep_);
    --turnFrames_;
  }
  return 0;
}

}  // namespace game
