/*
 * Sets up and drives one scene NPC. Setup finds the dummy's entry in the msoul NPC table, loads or
 * shares a creature body, places it on the terrain and chooses its flags. Each Step updates the
 * body and then hands the tick to one of three behaviours: idling, random wandering, or walking
 * the dummy's position keys through a small path state machine (StepPath, StepPathMoving,
 * ApplyPathEnd). flags_ mixes world-entry flags with the on-ground, held and follows-keys bits,
 * and a held actor does not start new behaviour. The game flow can write the path progress back
 * through SetPathProgress.
 */
#include "game/world/npc_actor.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/qx_scene.h"
#include "game/components/mix_creature.h"
#include "game/data/msoul_resource.h"
#include "game/flow/game_services.h"
#include "game/world/scene_animation_player.h"
#include "game/world/scene_names.h"
#include "game/world/world_entry_flags.h"
#include "platform/debug_trace.h"
#include "platform/random.h"

namespace game {

namespace {

// HasArrived passes the square root to IsWithin, which squares it again, so arrival means a
// horizontal squared distance of at most 20, about 4.47 units.
constexpr float kNpcArrivalSquared = 20.0f;
// Each wander axis is offset by (16383 - rand) * 150 / 32767, truncated; for rand values from 0 to
// 32767 that runs from about +75 to -75.
constexpr float kNpcWanderReach = 150.0f;
// A body off the ground that is farther than this horizontally from its wander target is stopped.
constexpr float kNpcStrayDistance = 30.0f;
// A standing idle actor waits more than this many ticks before it may start a random action.
constexpr int kNpcIdleTicks = 60;
constexpr char kNpcModelDirectory[] = "creature";

// The field must lie inside the entry; each entry is kMsoulNpcBytes long.
std::string NpcTableField(std::span<const std::uint8_t> entry, std::size_t offset, std::size_t width) {
  return BoundedName(std::string_view(reinterpret_cast<const char*>(entry.data()) + offset, width), width);
}

}  // namespace

NpcActor::NpcActor() = default;
NpcActor::~NpcActor() = default;

void NpcActor::Setup(SceneDummy& dummy, const MsoulTable& npcTable, QxHandle terrain, int /*index*/,
                     std::span<const std::unique_ptr<NpcActor>> earlier) {
  dummy_ = &dummy;
  terrain_ = terrain;
  flags_ = 0;
  // A place refused as the scene was read: the actor stays out of the world, whatever the
  // distance culling and the proximity scan would make of it.
  if (dummy.refused) {
    flags_ = kWorldEntryDisabled;
    return;
  }

  // The count is limited by both the declared count and the bytes actually present; a negative
  // count gives no entries.
  const std::size_t entries = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, npcTable.count)),
                                                    npcTable.bytes.size() / kMsoulNpcBytes);
  std::span<const std::uint8_t> entry;
  // The loop stops at the first match, because entry is then non-empty; npcNumber is 1-based.
  for (std::size_t i = 0; i < entries && entry.empty(); ++i) {
    const auto candidate = npcTable.bytes.subspan(i * kMsoulNpcBytes, kMsoulNpcBytes);
    if (NamesMatchWithinIgnoringCase(NpcTableField(candidate, kNpcIdOffset, kNpcIdBytes), dummy.name, kNpcIdBytes)) {
      entry = candidate;
      dummy.npcNumber = static_cast<std::uint16_t>(i + 1);
    }
  }
  // The actor keeps no body and no present flag, and Step returns at once without a body.
  if (entry.empty()) {
    platform::debugTrace("NPC ID no found: " + dummy.name + " ");
    return;
  }

  modelName_ = NpcTableField(entry, kNpcModelNameOffset, kNpcModelNameBytes);
  // Only earlier actors whose body already holds a model can share it with this one.
  const auto sharing = std::find_if(earlier.begin(), earlier.end(), [&](const std::unique_ptr<NpcActor>& other) {
    return other && other->body_ && other->body_->Model() &&
           NamesMatchWithinIgnoringCase(other->modelName_, modelName_, kNpcModelNameBytes);
  });
  if (sharing != earlier.end()) {
    body_.reset((*sharing)->body_->CloneShared());
  } else if (IsContainedDataName(modelName_)) {
    body_ = std::make_unique<CGCBMixCreature>((modelName_ + ".mcb").c_str(), 1, kNpcModelDirectory);
  } else {
    platform::debugTrace("NPC model name refused: " + modelName_);
    body_ = std::make_unique<CGCBMixCreature>();
  }
  if (Hardware3DValue != 0) body_->EnableShadow(1);
  node_ = body_->BaseNode();

  position_ = dummy.position;
  facing_ = {dummy.direction[0], dummy.direction[1], 0.0f};
  // A dummy direction with no horizontal part falls back to facing +y, so the placement gets a
  // usable direction.
  if (facing_[0] == 0.0f && facing_[1] == 0.0f) facing_[1] = 1.0f;
  const float up[3] = {0.0f, 0.0f, 1.0f};
  if (node_) QxNodeMatrixFromPlacement(node_, position_.data(), facing_.data(), up);
  // action_ starts at -1, so this always starts the stand action.
  SetAction(kNpcActionStand, 1);

  // The actor counts as on the ground only when the snap reports kQxMoveDone; RefreshPosition then
  // reads back the snapped world position.
  if (terrain_ && node_ && QxNodeSnapToTerrain(node_, terrain_, 0.0f, 0) == kQxMoveDone) {
    flags_ |= kNpcOnGround;
    RefreshPosition();
  } else {
    flags_ &= ~kNpcOnGround;
  }

  keyIndex_ = 0;
  // Following keys needs the follow-key flag, an animation, and a play mode whose low four bits
  // are not random.
  if ((dummy.flags & kSceneDummyFollowKey) && dummy.animation && (dummy.animation->playMode & 0x0F) != kScenePlayRandom)
    flags_ |= kNpcFollowsKeys;
  else
    body_->SetActionListener(1, 1);
  if (dummy.flags & kSceneDummyHide) {
    flags_ |= kWorldEntryDisabled;
    body_->Show(0);
  }
  // A hidden dummy still marks the actor present, but disabled.
  flags_ |= kWorldEntryPresent;
}

int NpcActor::ActionCount() const {
  const McbModelData* model = body_ ? body_->Model() : nullptr;
  return model ? static_cast<int>(model->Tables().actions.size()) : 0;
}

int NpcActor::RandomOtherAction() const {
  const int count = ActionCount();
  // Callers treat 0 as standing and otherwise start action r + 1, so only actions 1..count-1 are
  // reached.
  return count <= 1 ? 0 : platform::rand() * (count - 1) / 32768;
}

void NpcActor::SetAction(int action, int mode) {
  // Asking again for the current action does not restart it.
  if (action == action_) return;
  action_ = action;
  if (body_) body_->StartAction(action, mode, CGCBMixCreature::kStartNow);
}

void NpcActor::WalkTo(const float* point) {
  moving_ = true;
  SetAction(kNpcActionWalk, 1);
  // The target is what HasArrived and IsWithin measure against.
  std::copy(point, point + 3, target_.begin());
  FaceToward(point);
}

void NpcActor::PlaceOnGround() {
  flags_ |= kNpcOnGround;
  if (node_ && terrain_) QxNodeSnapToTerrain(node_, terrain_, 0.0f, 0);
}

void NpcActor::FaceToward(const float* point) {
  const float dx = point[0] - position_[0];
  const float dy = point[1] - position_[1];
  facing_ = {dx, dy, 0.0f};
  const float length = std::hypot(dx, dy);
  // A zero-length direction leaves the node's matrix unchanged, although facing_ has already
  // become zero.
  if (length == 0.0f || !node_) return;
  // Rotation from the unit horizontal direction with the vertical kept upright, and the stored
  // position as translation; a point due +x gives rows (0, 1, 0) and (-1, 0, 0).
  const float matrix[12] = {-dy / length, dx / length,  0.0f, -dx / length, -dy / length, 0.0f,
                            0.0f,         0.0f,         1.0f, position_[0], position_[1], position_[2]};
  QxNodeSetMatrix(node_, matrix, 0);
  PlaceOnGround();
}

int NpcActor::MoveTo(const float* point) {
  facing_ = {point[0] - position_[0], point[1] - position_[1], 0.0f};
  std::copy(point, point + 3, position_.begin());
  moving_ = true;
  if (!node_) return kQxMoveFailed;
  float matrix[12];
  // The current rotation is kept, and only the translation in floats 9..11 is replaced.
  QxNodeGetMatrix(node_, matrix, 1);
  std::copy(point, point + 3, matrix + 9);
  QxNodeSetMatrix(node_, matrix, 0);
  flags_ |= kNpcOnGround;
  return QxNodeSnapToTerrain(node_, terrain_, 0.0f, 0);
}

void NpcActor::SetPlacement(const float* position, const float* direction) {
  std::copy(position, position + 3, position_.begin());
  if (node_) {
    float matrix[12];
    QxNodeGetMatrix(node_, matrix, 1);
    std::copy(position, position + 3, matrix + 9);
    QxNodeSetMatrix(node_, matrix, 0);
  }
  // Only the horizontal part of the direction is used, and the point ahead is kept at the same
  // height.
  const float ahead[3] = {position[0] + direction[0], position[1] + direction[1], position[2]};
  FaceToward(ahead);
  PlaceOnGround();
  RefreshPosition();
}

void NpcActor::SetPathProgress(std::uint8_t state, std::uint8_t direction, int frameCounter, int keyIndex) {
  pathState_ = state;
  direction_ = direction;
  frameCounter_ = frameCounter;
  keyIndex_ = keyIndex;
}

void NpcActor::RefreshPosition() {
  if (node_) QxNodeGetWorldFrame(node_, position_.data(), nullptr, nullptr);
}

bool NpcActor::IsWithin(float radius) {
  RefreshPosition();
  const float dx = target_[0] - position_[0];
  const float dy = target_[1] - position_[1];
  return dx * dx + dy * dy <= radius * radius;
}

bool NpcActor::HasArrived() { return IsWithin(std::sqrt(kNpcArrivalSquared)); }

void NpcActor::ShowBody(bool on) {
  if (body_) body_->Show(on ? 1 : 0);
}

void NpcActor::Step(int ticks) {
  if (!body_) return;
  body_->Update(ticks);
  // The action's end is read before UpdateFrame advances the body's frame.
  const bool ended = body_->IsActionDone() != 0;
  body_->UpdateFrame(ticks);
  // A walk that the ground or an obstacle refused stops the body.
  if (moving_ && ticks > 0 && !(flags_ & kNpcFollowsKeys) && action_ == kNpcActionWalk &&
      body_->LastWalkResult() != kQxMoveDone)
    moving_ = false;

  const SceneAnimation* animation = dummy_ ? dummy_->animation.get() : nullptr;
  // With no animation or no frames, the random play mode wanders and every other mode idles; keyed
  // paths run only while the actor is not held.
  if (!animation || animation->lastFrame == 0) {
    if (animation && (animation->playMode & 0x0F) == kScenePlayRandom)
      StepWander(ticks, ended);
    else
      StepIdle(ticks, ended);
  } else if (!IsHeld()) {
    StepPath(ticks, ended);
  }
}

void NpcActor::StepIdle(int ticks, bool ended) {
  if (action_ == kNpcActionStand) {
    if (IsHeld()) return;
    frameCounter_ += ticks;
    if (frameCounter_ > kNpcIdleTicks) {
      // r runs over 0..count-1, and only r > 1 starts an action, so stand and walk are never
      // picked here.
      const int r = platform::rand() * ActionCount() / 32768;
      if (r > 1) SetAction(r, 0);
      frameCounter_ = 0;
    }
  } else if ((action_ == 2 || action_ == 3) && ended) {
    SetAction(kNpcActionStand, 1);
  }
}

void NpcActor::StepWander(int ticks, bool ended) {
  const SceneAnimation& animation = *dummy_->animation;
  if (action_ == kNpcActionStand) {
    if (IsHeld()) return;
    frameCounter_ += ticks;
    // The animation's randomValue serves as the wait in ticks before the next wander.
    if (frameCounter_ >= animation.randomValue) {
      float target[3] = {position_[0], position_[1], position_[2]};
      target[0] += std::trunc((16383.0f - static_cast<float>(platform::rand())) * kNpcWanderReach / 32767.0f);
      target[1] += std::trunc((16383.0f - static_cast<float>(platform::rand())) * kNpcWanderReach / 32767.0f);
      WalkTo(target);
      frameCounter_ = 0;
    }
  } else if (action_ == kNpcActionWalk) {
    // On the ground, a walk ends when the body has stopped or has arrived; on arrival a random
    // other action may follow.
    if (flags_ & kNpcOnGround) {
      if (!moving_) {
        SetAction(kNpcActionStand, 1);
      } else if (HasArrived()) {
        const int r = RandomOtherAction();
        if (r != 0) SetAction(r + 1, 0);
        else SetAction(kNpcActionStand, 1);
      }
    } else if (!IsWithin(kNpcStrayDistance)) {
      if (node_) QxNodeWalkForward(node_, -1.0f, 1, 0.0f, 0, 0);
      SetAction(kNpcActionStand, 1);
    }
  } else if ((action_ == 2 || action_ == 3) && ended) {
    SetAction(kNpcActionStand, 1);
  }
}

void NpcActor::StepPath(int ticks, bool ended) {
  const SceneAnimation& animation = *dummy_->animation;
  const auto& keys = animation.positions.keys;
  switch (pathState_) {
    case kNpcPathStart:
      if ((animation.playMode & 0x0F) == kScenePlayNow) {
        pathState_ = kNpcPathNextKey;
        // Play-now starts walking at once, with the counter at the first key's frame plus the
        // ticks, or at 1 when there are no keys.
        frameCounter_ = keys.empty() ? 1 : keys.front().frame + ticks;
        SetAction(kNpcActionWalk, 1);
      } else if ((animation.playMode & 0x0F) == kScenePlayRandom) {
        // In random mode a standing actor tries a random action and goes to the delay when it gets
        // none; otherwise the delay follows once the action ends.
        if (action_ == kNpcActionStand) {
          const int r = RandomOtherAction();
          if (r == 0) pathState_ = kNpcPathDelay;
          else SetAction(r + 1, 0);
        } else if (ended) {
          pathState_ = kNpcPathDelay;
          SetAction(kNpcActionStand, 1);
        }
        frameCounter_ += ticks;
      }
      return;
    case kNpcPathDelay:
      // The delay counts one per call, not per tick.
      if (++frameCounter_ >= animation.randomValue) {
        pathState_ = kNpcPathNextKey;
        frameCounter_ = 1;
        SetAction(kNpcActionWalk, 1);
      }
      return;
    case kNpcPathNextKey:
      // Direction 0 moves forward through the keys, any other value backward; the clamp makes an
      // end key repeat instead of leaving the range.
      keyIndex_ += direction_ == 0 ? 1 : -1;
      if (!keys.empty()) {
        keyIndex_ = std::clamp(keyIndex_, 0, static_cast<int>(keys.size()) - 1);
        WalkTo(keys[static_cast<std::size_t>(keyIndex_)].value.data());
        pathState_ = kNpcPathMoving;
      }
      // Called in the same tick so the walk starts at once; without keys the state stays at
      // NextKey.
      StepPathMoving(ticks);
      return;
    case kNpcPathMoving:
      StepPathMoving(ticks);
      return;
    case kNpcPathFinished:
      if ((animation.playMode & 0x0F) == kScenePlayRandom) pathState_ = kNpcPathStart;
      frameCounter_ = 0;
      return;
    default:
      return;
  }
}

void NpcActor::StepPathMoving(int ticks) {
  const SceneAnimation& animation = *dummy_->animation;
  const auto& keys = animation.positions.keys;
  int result = 0;
  if (flags_ & kNpcFollowsKeys) {
    float opacity = 1.0f;
    // When following keys exactly, the body's transparency follows the animation's visibility
    // track where it yields a value.
    if (SampleVisibility(animation, frameCounter_, &opacity)) body_->SetTransparency(opacity);
    float point[3];
    result = SamplePosition(animation, frameCounter_, &sampledFrame_, point);
    MoveTo(point);
    // Results at or above KeyNext move on to the next key.
    if (result >= kSamplePositionKeyNext) {
      pathState_ = kNpcPathNextKey;
      MoveCounter(ticks);
      return;
    }
    if (result == kSamplePositionBetween) {
      MoveCounter(ticks);
      return;
    }
  } else {
    if (keys.empty()) return;
    if (!moving_) {
      // The body stopped, for example when its walk was refused. StepPath's switch has no case for
      // the stopped state, so the path rests until SetPathProgress changes it.
      pathState_ = kNpcPathStopped;
      SetAction(kNpcActionStand, 1);
      keyIndex_ = 0;
      direction_ = 0;
      return;
    }
    if (!HasArrived()) {
      MoveCounter(ticks);
      return;
    }
    // 1 at the last key, -1 at the first, 0 in between; only the ends reach ApplyPathEnd.
    result = keyIndex_ >= static_cast<int>(keys.size()) - 1 ? 1 : keyIndex_ <= 0 ? -1 : 0;
    pathState_ = kNpcPathNextKey;
    if (result == 0) {
      MoveCounter(ticks);
      return;
    }
  }
  ApplyPathEnd(result, ticks);
}

void NpcActor::ApplyPathEnd(int result, int ticks) {
  SceneAnimation& animation = *dummy_->animation;
  // With bounce, the direction flips at every end. A count of 2 bounces at the first two ends,
  // spending the count to 0, and the path finishes at the third end.
  if (animation.repeatKind == kSceneRepeatBounce) {
    // The count is tested before it is spent, as for the world's animated objects.
    if (animation.onceBounceValue == 0) {
      pathState_ = kNpcPathFinished;
      SetAction(kNpcActionStand, 1);
    } else {
      --animation.onceBounceValue;
    }
    direction_ ^= 1;
    MoveCounter(ticks);
  } else if (result == 1 && animation.repeatKind == kSceneRepeatOnce) {
    if (animation.onceBounceValue > 0) --animation.onceBounceValue;
    if (animation.onceBounceValue == 0) {
      pathState_ = kNpcPathFinished;
      direction_ ^= 1;
      SetAction(kNpcActionStand, 1);
    }
    // The counter restarts at 0 here instead of advancing.
    frameCounter_ = 0;
  } else {
    MoveCounter(ticks);
  }
}

}  // namespace game
