// An entry of the battle's action table as the player hero reads it: 24 fields of 32 bits,
// the last a reference to a link record of the table (one of its six-word transitions). The
// table's content and its file belong to the battle; fields 3 and 23 are carried and not read
// here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace game {

// The 24 words of one action of the battle's action table; word 0 is its action id.
using BattleActionWords = std::array<std::int32_t, 24>;
// Six words: the action playing, the follow-up it allows, four carried along.
using BattleActionTransition = std::array<std::int32_t, 6>;

// The words of a link record that the hero reads: a window and the frame to jump to.
constexpr std::size_t kBattleLinkWindowStart = 3;
constexpr std::size_t kBattleLinkWindowEnd = 4;
constexpr std::size_t kBattleLinkJumpFrame = 5;

struct BattleAction {
  static constexpr int kMaxKeyFrames = 8;

  std::int32_t id = 0;
  std::int32_t actionFlag = 0;  // 0: no action; a started action loops when 0
  std::int32_t field3 = 0;
  // 1 chain inside the hit window, 2 start at once, 3 after the current action, 4 inside a
  // linked window; 0 in a queue: nothing queued.
  std::int32_t kind = 0;
  std::int32_t modelAction = 0;
  std::int32_t startFrame = 0;  // also the loop-back frame
  std::int32_t endFrame = 0;
  std::int32_t travelStart = 0;  // also where a queued kind-1 action starts
  std::int32_t travelEnd = 0;    // a kind-1 action may start from here; travel and root motion end
  std::int32_t rootMotion = 0;
  std::int32_t travel = 0;
  float sidewaysDistance = 0.0f;
  float forwardDistance = 0.0f;
  std::int32_t keyFrames[kMaxKeyFrames] = {};
  std::int32_t keyFrameCount = 0;
  std::int32_t field23 = 0;
  const BattleActionTransition* link = nullptr;
};

}  // namespace game
