// An NPC of a scene: a creature body placed at one of the scene's dummies, standing on the
// terrain, that idles, wanders at random or walks the dummy's key path. The game flow holds,
// moves and faces actors during talks and events.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/qx_core.h"
#include "game/world/scene_records.h"

namespace game {

class CGCBMixCreature;
struct MsoulTable;

// Entries of the msoul resource's NPC table (kMsoulNpcBytes each): the model name (12
// characters) at byte 12 and the actor id (8 characters) at byte 24.
constexpr std::size_t kNpcModelNameOffset = 12;
constexpr std::size_t kNpcModelNameBytes = 12;
constexpr std::size_t kNpcIdOffset = 24;
constexpr std::size_t kNpcIdBytes = 8;

// Actor flags besides the world entry flags.
constexpr std::uint32_t kNpcOnGround = 0x0002;
constexpr std::uint32_t kNpcHeld = 0x0004;
constexpr std::uint32_t kNpcFollowsKeys = 0x0008;

// Body actions.
constexpr int kNpcActionStand = 0;
constexpr int kNpcActionWalk = 1;

// Path states.
constexpr std::uint8_t kNpcPathStart = 0;
constexpr std::uint8_t kNpcPathDelay = 1;
constexpr std::uint8_t kNpcPathMoving = 2;
constexpr std::uint8_t kNpcPathFinished = 3;
constexpr std::uint8_t kNpcPathNextKey = 4;
constexpr std::uint8_t kNpcPathStopped = 5;

class NpcActor {
 public:
  NpcActor();
  ~NpcActor();
  NpcActor(const NpcActor&) = delete;
  NpcActor& operator=(const NpcActor&) = delete;

  // Finds the dummy's id in the NPC table (case-blind, 8 characters) and stores its 1-based
  // entry number in the dummy; an id the table lacks leaves the actor inactive, a dummy refused
  // for its place disabled. The body shares the model of an earlier actor with the same model
  // name, else loads "creature\<model>.mcb"; it stands at the dummy, facing its direction, on
  // the terrain.
  void Setup(SceneDummy& dummy, const MsoulTable& npcTable, QxHandle terrain, int index,
             std::span<const std::unique_ptr<NpcActor>> earlier);

  // Starts the action on the body from its first frame unless it is the current one.
  void SetAction(int action, int mode);
  // Walks (action 1, looping) toward the point, facing it.
  void WalkTo(const float* point);
  // Turns the body about the vertical toward the point and puts it on the ground.
  void FaceToward(const float* point);
  // Places the body at the point on the ground; the terrain snap's result.
  int MoveTo(const float* point);
  // Within 20 (squared: 20) of the walk target, horizontally, seen from the body's place.
  bool HasArrived();
  bool IsWithin(float radius);
  void SetHeld() { flags_ |= kNpcHeld; }
  void ClearHeld() { flags_ &= ~kNpcHeld; }
  bool IsHeld() const { return (flags_ & kNpcHeld) != 0; }

  // One update of an active actor.
  void Step(int ticks);
  // Shows or hides the body.
  void ShowBody(bool on);

  // ---- Put back by the game flow after a talk or a menu ----
  // Places the body at the position facing the horizontal direction, on the ground.
  void SetPlacement(const float* position, const float* direction);
  // The walk along the path as it stood: state, direction, frame counter and key.
  void SetPathProgress(std::uint8_t state, std::uint8_t direction, int frameCounter, int keyIndex);

  std::uint32_t& Flags() { return flags_; }
  std::uint32_t Flags() const { return flags_; }
  SceneDummy* Dummy() const { return dummy_; }
  CGCBMixCreature* Body() const { return body_.get(); }
  QxHandle Node() const { return node_; }
  const std::string& ModelName() const { return modelName_; }
  const std::array<float, 3>& Position() const { return position_; }
  const std::array<float, 3>& Facing() const { return facing_; }
  const std::array<float, 3>& Target() const { return target_; }
  int Action() const { return action_; }
  std::uint8_t PathState() const { return pathState_; }
  std::uint8_t Direction() const { return direction_; }
  int FrameCounter() const { return frameCounter_; }
  int KeyIndex() const { return keyIndex_; }
  bool BodyMoving() const { return moving_; }

 private:
  int ActionCount() const;
  // A random action for the actions after the first two: r in 0..count-2 (0 with two or
  // fewer actions).
  int RandomOtherAction() const;
  void RefreshPosition();
  void PlaceOnGround();
  void StepIdle(int ticks, bool ended);
  void StepWander(int ticks, bool ended);
  void StepPath(int ticks, bool ended);
  // The moving state of a path: the key path followed exactly, or walking key to key.
  void StepPathMoving(int ticks);
  void MoveCounter(int ticks) { frameCounter_ += direction_ == 0 ? ticks : -ticks; }
  // The repeat rules at an end of the path: result 1 at its last key, negative at its first
  // (or without keys).
  void ApplyPathEnd(int result, int ticks);

  std::string modelName_;
  SceneDummy* dummy_ = nullptr;
  std::unique_ptr<CGCBMixCreature> body_;
  QxHandle terrain_ = 0;
  std::array<float, 3> position_{};
  std::array<float, 3> facing_{};
  std::array<float, 3> target_{};
  int keyIndex_ = 0;
  QxHandle node_ = 0;
  std::uint32_t flags_ = 0;
  std::uint8_t pathState_ = kNpcPathStart;
  std::uint8_t direction_ = 0;
  int frameCounter_ = 0;
  int action_ = -1;
  bool moving_ = false;
  int sampledFrame_ = 0;  // the frame the last position sampling looked at
};

}  // namespace game
