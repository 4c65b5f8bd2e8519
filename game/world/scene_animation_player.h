// Key-framed animation of scene objects: sampling an animation's key lists at a frame, and
// the per-update state machine of an animated object (waiting, delayed, playing, used up).
#pragma once

#include <cstdint>

#include "engine/scene/qx_scene.h"
#include "game/world/scene_records.h"

namespace game {

// Frames are counted from the animation's first frame: frame f samples f + firstFrame.

// The opacity at the frame, clamped to 0..1; false when there are no visibility keys.
bool SampleVisibility(const SceneAnimation& animation, int frame, float* out);

// Result codes of SamplePosition.
constexpr int kSamplePositionNoKeys = -2;
constexpr int kSamplePositionBeforeFirst = -1;
constexpr int kSamplePositionBetween = 0;
constexpr int kSamplePositionAfterLast = 1;
constexpr int kSamplePositionKeyNext = 2;  // the next key lies exactly one frame ahead
constexpr int kSamplePositionJumped = 3;   // the previous call sampled more than a frame before the key
// The position at the frame (0 without keys); previousFrame holds the frame the last call of
// the same caller sampled and is updated.
int SamplePosition(const SceneAnimation& animation, int frame, int* previousFrame, float* out);

// Result codes of SampleTransform besides a key index.
constexpr int kSampleTransformAfterLast = -2;
constexpr int kSampleTransformBeforeFirst = -1;
// Fills the 3x4 matrix (rotation rows, then translation) from the position, scale and
// rotation keys; what no key list covers is left as it was. Returns the index of the key lying
// exactly at the frame (position keys, then rotation keys, the later winning; 0 when none).
int SampleTransform(const SceneAnimation& animation, int frame, float* matrix);

// States of an animated object.
constexpr std::uint8_t kAnimatedWaiting = 0;
constexpr std::uint8_t kAnimatedDelayed = 1;
constexpr std::uint8_t kAnimatedPlaying = 2;
constexpr std::uint8_t kAnimatedBouncesUsed = 3;
constexpr std::uint8_t kAnimatedRepeatsUsed = 5;

constexpr std::uint8_t kSceneRepeatOnce = 0;
constexpr std::uint8_t kSceneRepeatBounce = 1;

struct AnimatedEntry {
  std::uint16_t objectIndex = 0;
  std::uint16_t frame = 0;
  std::uint8_t state = kAnimatedWaiting;
  std::uint8_t direction = 0;  // 0 forward, 1 backward
  std::uint8_t stopAtKey = 0;
  SceneAnimation* animation = nullptr;  // shared with the scene: its once and bounce counts are used up for good
};

// Applies the entry's current frame to the node (opacity and matrix) and returns the
// transform result; the matrix's translation goes to boxCentre (3 floats) when given.
int ApplyAnimatedFrame(const AnimatedEntry& entry, QxNodeHandle node, float* boxCentre);
// One update of the entry's state machine.
void StepAnimatedEntry(AnimatedEntry& entry, QxNodeHandle node, float* boxCentre);
// Starts a waiting or used-up entry (state playing, stop flag cleared); from frame 0 the frame
// becomes 1 and the animation is returned when it carries items, else (and when it was already
// running) null.
const SceneAnimation* SwitchAnimatedEntry(AnimatedEntry& entry);

}  // namespace game
