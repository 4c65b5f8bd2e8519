/*
 * Runs the shared per-frame rule of the value tracks and the key kinds built on it. Advance opens
 * a stretch toward the next key and calls the kind's Aim to get its step. Apply then calls Move on
 * every frame of a gradual stretch, or only once, on the key's frame, for a jump stretch.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/qx_math.h"
#include "game/components/vector_math.h"
#include "game/cutscene/actor_track.h"
#include "game/cutscene/camera_actors.h"
#include "game/cutscene/key_tracks.h"
#include "game/cutscene/scene_player.h"
#include "game/cutscene/screen_actors.h"

namespace game {

// ---- The value rule ----

int SKeyValueTrack::Advance() {
  ++current_;
  // No key is taken after lastFrame_ - stopOffset or before nextFrame_ - waitOffset.
  if (current_ > lastFrame_ - rule_.stopOffset) return 0;
  if (current_ < nextFrame_ - rule_.waitOffset) return 0;
  SKey* next = FindNextKey(current_);
  if (!next) return 0;
  previous_ = target_;
  target_ = next;
  nextFrame_ = next->frame;
  remaining_ = next->frame - current_;
  // By the rule, the jump flag comes from the new key or from the key the stretch leaves, and is 1
  // when there is none.
  jump_ = rule_.jumpFromTarget ? KeyJump(*next) : (previous_ ? KeyJump(*previous_) : 1);
  Aim(*next, remaining_, jump_ == 0);
  return 0;
}

int SKeyValueTrack::Apply() {
  if (jump_ == 0) {
    if (remaining_ > 0) {
      Move();
      --remaining_;
    }
  } else if (remaining_ > 1) {
    // A 3-frame jump stretch counts 3 to 2, then 2 to 1, then moves once, so the whole change
    // lands on the key's frame.
    --remaining_;
  } else if (remaining_ == 1) {
    Move();
    remaining_ = 0;
  }
  return 0;
}

int SKeyValueTrack::Reset() {
  current_ = -1;
  previous_ = nullptr;
  target_ = FirstKey();
  nextFrame_ = firstFrame_;
  jump_ = 1;
  remaining_ = firstFrame_ + 1;
  // Aims at the first key with the whole difference; it expects at least one key, because the
  // result of FirstKey is dereferenced.
  Aim(*target_, remaining_, false);
  return 0;
}

// ---- Opacity ----

int SKMOpaque::KeyJump(const SKey& key) const { return static_cast<const SKeyOpaque&>(key).jump; }

void SKMOpaque::Aim(const SKey& key, std::int64_t frames, bool divide) {
  const auto* visual = ActorAs<SVisual>();
  if (!visual) return;
  // From alpha 1 to 0 over 4 frames, the step is -0.25 per Move.
  step_ = static_cast<const SKeyOpaque&>(key).opacity - visual->GetAlpha();
  if (divide) step_ /= static_cast<float>(frames);
}

void SKMOpaque::Move() {
  if (auto* visual = ActorAs<SVisual>()) visual->SetAlpha(visual->GetAlpha() + step_);
}

// ---- Field of view ----

int SKMFOV::KeyJump(const SKey& key) const { return static_cast<const SKeyFOV&>(key).jump; }

void SKMFOV::Aim(const SKey& key, std::int64_t frames, bool divide) {
  const auto* camera = ActorAs<SCamera>();
  if (!camera) return;
  step_ = static_cast<const SKeyFOV&>(key).fieldOfView - camera->GetFieldOfView();
  if (divide) step_ /= static_cast<float>(frames);
}

void SKMFOV::Move() {
  if (auto* camera = ActorAs<SCamera>()) camera->SetFieldOfView(camera->GetFieldOfView() + step_);
}

// ---- Emissive colour ----

int SKMAdjustMaterialColor::KeyJump(const SKey& key) const {
  return static_cast<const SKeyAdjustMaterialColor&>(key).jump;
}

void SKMAdjustMaterialColor::Aim(const SKey& key, std::int64_t frames, bool divide) {
  const auto* board = ActorAs<SBoard>();
  if (!board) return;
  // colour_ is read once per stretch and kept as the running colour, so Move writes back its own
  // sum rather than rereading the board.
  board->GetMaterialColour(3, colour_);
  const auto& k = static_cast<const SKeyAdjustMaterialColor&>(key);
  for (int i = 0; i < 3; ++i) step_[i] = (k.colour[i] - colour_[i]) / (divide ? static_cast<float>(frames) : 1.0f);
}

void SKMAdjustMaterialColor::Move() {
  auto* board = ActorAs<SBoard>();
  if (!board) return;
  for (int i = 0; i < 3; ++i) colour_[i] += step_[i];
  board->SetMaterialColour(3, colour_);
}

// ---- Target offset ----

int SKMTargetOffset::KeyJump(const SKey& key) const { return static_cast<const SKeyTargetOffset&>(key).jump; }

void SKMTargetOffset::Aim(const SKey& key, std::int64_t frames, bool divide) {
  const auto* camera = ActorAs<STCamera>();
  if (!camera) return;
  const auto& k = static_cast<const SKeyTargetOffset&>(key);
  for (int i = 0; i < 3; ++i)
    step_[i] = (k.offset[i] - camera->TargetOffset()[i]) / (divide ? static_cast<float>(frames) : 1.0f);
}

void SKMTargetOffset::Move() {
  auto* camera = ActorAs<STCamera>();
  if (!camera || !target_) return;
  // The last step of a stretch lands on the key's offset itself.
  if (jump_ != 0 || remaining_ == 1) {
    const float* offset = static_cast<const SKeyTargetOffset&>(*target_).offset;
    camera->SetTargetOffset(offset[0], offset[1], offset[2]);
    return;
  }
  const float* present = camera->TargetOffset();
  camera->SetTargetOffset(present[0] + step_[0], present[1] + step_[1], present[2] + step_[2]);
}

// ---- Lock on a target ----

int SKMLockTarget::KeyJump(const SKey& key) const { return static_cast<const SKeyLockTarget&>(key).jump; }

SVisual* SKMLockTarget::Lookup(const SKey& key) const {
  const auto& k = static_cast<const SKeyLockTarget&>(key);
  if (!track_ || !track_->Player()) return nullptr;
  return dynamic_cast<SVisual*>(track_->Player()->FindActor(k.targetType, k.targetName));
}

void SKMLockTarget::Aim(const SKey& key, std::int64_t, bool) {
  found_ = Lookup(key);
  // Aim runs after Advance has set jump_, so a missing target forces a jump stretch.
  if (!found_) jump_ = 1;
}

// A gradual stretch hands the camera its whole frame count once, capped at INT32_MAX so it fits an
// int; a jump stretch locks in one frame, on the frame before the key's frame.
int SKMLockTarget::Apply() {
  auto* camera = ActorAs<STCamera>();
  if (!camera) return 0;
  if (jump_ == 0) {
    if (remaining_ > 0) {
      camera->LockTarget(found_, static_cast<int>(std::min<std::int64_t>(remaining_, INT32_MAX)));
      remaining_ = 0;
    }
  } else if (target_ && target_->frame == current_ + 1) {
    camera->LockTarget(found_, 1);
  }
  return 0;
}

int SKMLockTarget::Reset() {
  // The base Reset already aims through Aim; jump_ and remaining_ are then set so that the base
  // countdown does nothing.
  SKeyValueTrack::Reset();
  found_ = Lookup(*FirstKey());
  jump_ = 1;
  remaining_ = 0;
  return 0;
}

}  // namespace game
