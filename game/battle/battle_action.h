// An entry of the battle's action table as the player hero reads it: 24 fields of 32 bits,
// the last a reference to a link record of the table. The table's content and its file belong
// to the battle; fields 3 and 23 are carried and not read here.
#pragma once

#include <cstdint>

namespace game {

// A link record: its fourth, fifth and sixth fields are a window and a jump frame.
struct BattleLinkRecord {
  std::int32_t kept[3] = {};
  std::int32_t windowStart = 0;
  std::int32_t windowEnd = 0;
  std::int32_t jumpFrame = 0;
};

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
  const BattleLinkRecord* link = nullptr;
};

}  // namespace game
