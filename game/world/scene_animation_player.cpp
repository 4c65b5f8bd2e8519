/*
 * Samples a scene animation's position, scale, rotation and visibility key lists at a frame, and
 * drives each animated object's per-update state machine. Key spans come from a linear scan of the
 * key frames, and vectors and opacity are interpolated linearly within the span. StepAnimatedEntry
 * moves an entry through waiting or delayed counts to playing. While playing, ApplyAnimatedFrame
 * reads the node's matrix, lets SampleTransform overwrite what its keys cover and writes the
 * matrix back. The transform result then decides whether the entry steps on, reverses, restarts or
 * is used up.
 */
#include "game/world/scene_animation_player.h"

#include <algorithm>
#include <cstddef>

#include "game/components/geometry.h"
#include "platform/random.h"

namespace game {

namespace {

// The key at or before the sampled frame (the first key when none is) and the fraction of the
// way to the next key; fraction 0 and no next key at or beyond the last key.
struct KeySpan {
  std::size_t index = 0;
  bool hasNext = false;
  float fraction = 0.0f;
};

template <typename Key>
KeySpan FindKeySpan(const std::vector<Key>& keys, int sampled) {
  KeySpan span;
  // Keys at frames 0, 10 and 20 sampled at 15 give index 1 and fraction 5 / 10 = 0.5. A frame
  // before the first key gives index 0 and fraction 0.
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    if (keys[i + 1].frame > sampled) {
      span.index = i;
      span.hasNext = true;
      const int length = keys[i + 1].frame - keys[i].frame;
      if (sampled > keys[i].frame && length > 0)
        span.fraction = static_cast<float>(sampled - keys[i].frame) / static_cast<float>(length);
      return span;
    }
  }
  span.index = keys.empty() ? 0 : keys.size() - 1;
  return span;
}

void LerpKeyVector(const std::vector<SceneVectorKey>& keys, const KeySpan& span, float* out) {
  const auto& a = keys[span.index].value;
  const auto& b = span.hasNext ? keys[span.index + 1].value : a;
  for (int i = 0; i < 3; ++i) out[i] = a[i] + (b[i] - a[i]) * span.fraction;
}

// A vector key list sampled as the transform wants it: false before its first frame.
bool SampleTransformVector(const SceneKeyList<SceneVectorKey>& list, int sampled, float* out) {
  if (list.keys.empty() || sampled < list.first) return false;
  // From the list's last frame on, the last key's value holds.
  if (sampled >= list.last) {
    const auto& last = list.keys.back().value;
    std::copy(last.begin(), last.end(), out);
    return true;
  }
  LerpKeyVector(list.keys, FindKeySpan(list.keys, sampled), out);
  return true;
}

void RotationKeyMatrix(const float* quaternion, float* out) {
  const float q[4] = {quaternion[0], quaternion[1], quaternion[2], -quaternion[3]};
  QuatToMat33(out, q);
}

template <typename Key>
int KeyExactlyAt(const std::vector<Key>& keys, int sampled) {
  int found = 0;
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i].frame == sampled) found = static_cast<int>(i);
  return found;
}

}  // namespace

bool SampleVisibility(const SceneAnimation& animation, int frame, float* out) {
  const auto& list = animation.visibility;
  if (list.keys.empty()) return false;
  const int sampled = frame + animation.firstFrame;
  float value = list.keys.back().value;
  if (sampled <= list.first) {
    value = list.keys.front().value;
  } else if (sampled < list.last) {
    const auto span = FindKeySpan(list.keys, sampled);
    const float a = list.keys[span.index].value;
    const float b = span.hasNext ? list.keys[span.index + 1].value : a;
    value = a + (b - a) * span.fraction;
  }
  *out = std::clamp(value, 0.0f, 1.0f);
  return true;
}

int SamplePosition(const SceneAnimation& animation, int frame, int* previousFrame, float* out) {
  const auto& list = animation.positions;
  const int sampled = frame + animation.firstFrame;
  const int previous = *previousFrame;
  *previousFrame = sampled;
  if (list.keys.empty()) {
    std::fill(out, out + 3, 0.0f);
    return kSamplePositionNoKeys;
  }
  if (sampled <= list.first) {
    std::copy(list.keys.front().value.begin(), list.keys.front().value.end(), out);
    return kSamplePositionBeforeFirst;
  }
  if (sampled >= list.last) {
    std::copy(list.keys.back().value.begin(), list.keys.back().value.end(), out);
    return kSamplePositionAfterLast;
  }
  const auto span = FindKeySpan(list.keys, sampled);
  LerpKeyVector(list.keys, span, out);
  if (span.hasNext && list.keys[span.index + 1].frame == sampled + 1) return kSamplePositionKeyNext;
  // A previous frame of 3 with the span's key at frame 10 gives jumped, since 3 < 9.
  if (previous < list.keys[span.index].frame - 1) return kSamplePositionJumped;
  return kSamplePositionBetween;
}

int SampleTransform(const SceneAnimation& animation, int frame, float* matrix) {
  const int sampled = frame + animation.firstFrame;
  SampleTransformVector(animation.positions, sampled, matrix + 9);

  float scale[3] = {matrix[0], matrix[4], matrix[8]};
  const bool scaled = SampleTransformVector(animation.scales, sampled, scale);
  const auto& rotations = animation.rotations;
  if (rotations.keys.size() >= 2 && sampled >= rotations.first && sampled <= rotations.last) {
    const auto span = FindKeySpan(rotations.keys, sampled);
    float rotation[9];
    RotationKeyMatrix(rotations.keys[0].quaternion.data(), rotation);
    // Rotation keys compose: the matrices of keys 0 through the span's key are multiplied in
    // order. Then a slerped part of the next key, taken by the span fraction, is multiplied in.
    for (std::size_t i = 1; i <= span.index; ++i) {
      float key[9];
      RotationKeyMatrix(rotations.keys[i].quaternion.data(), key);
      Mat33Multiply(rotation, rotation, key);
    }
    if (span.hasNext) {
      float partial[4], key[9];
      QuatSlerp(nullptr, rotations.keys[span.index + 1].quaternion.data(), span.fraction, partial);
      RotationKeyMatrix(partial, key);
      Mat33Multiply(rotation, rotation, key);
    }
    // Each rotation row is multiplied by the sampled scale for that row, or left unscaled when
    // there are no scale keys.
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column)
        matrix[row * 3 + column] = rotation[row * 3 + column] * (scaled ? scale[row] : 1.0f);
  } else if (scaled) {
    // Without rotation coverage only the diagonal is set, leaving the other rotation entries as
    // read from the node.
    matrix[0] = scale[0];
    matrix[4] = scale[1];
    matrix[8] = scale[2];
  }

  if (sampled >= animation.lastFrame) return kSampleTransformAfterLast;
  if (sampled <= animation.firstFrame) return kSampleTransformBeforeFirst;
  const int rotationKey = KeyExactlyAt(rotations.keys, sampled);
  // A rotation key exactly at the frame takes precedence. The position key index is returned only
  // when the rotation result is 0.
  return rotationKey != 0 ? rotationKey : KeyExactlyAt(animation.positions.keys, sampled);
}

int ApplyAnimatedFrame(const AnimatedEntry& entry, QxNodeHandle node, float* boxCentre) {
  float opacity = 1.0f;
  if (SampleVisibility(*entry.animation, entry.frame, &opacity)) QxNodeSetAlpha(node, opacity);
  float matrix[12];
  QxNodeGetMatrix(node, matrix, 1);
  const int result = SampleTransform(*entry.animation, entry.frame, matrix);
  QxNodeSetMatrix(node, matrix, 0);
  if (boxCentre) std::copy(matrix + 9, matrix + 12, boxCentre);
  return result;
}

namespace {

void StepAnimatedFrame(AnimatedEntry& entry) {
  // Backward stepping stops at frame 0.
  entry.frame = static_cast<std::uint16_t>(entry.direction == 0 ? entry.frame + 1 : std::max(0, entry.frame - 1));
}

void StartAnimatedEntry(AnimatedEntry& entry) {
  entry.state = kAnimatedPlaying;
  entry.frame = 1;
}

}  // namespace

void StepAnimatedEntry(AnimatedEntry& entry, QxNodeHandle node, float* boxCentre) {
  SceneAnimation& animation = *entry.animation;
  switch (entry.state) {
    case kAnimatedWaiting: {
      const std::uint8_t mode = animation.playMode & 0x0F;
      if (mode == kScenePlayNow) {
        StartAnimatedEntry(entry);
      } else if (mode == kScenePlayRandom) {
        ++entry.frame;
        // Random play waits until the frame count reaches randomValue. It then starts on the first
        // update whose random value exceeds 16383.
        if (entry.frame >= animation.randomValue && platform::rand() > 16383) StartAnimatedEntry(entry);
      }
      return;
    }
    case kAnimatedDelayed:
      if (++entry.frame >= animation.randomValue) StartAnimatedEntry(entry);
      return;
    case kAnimatedPlaying:
      break;
    default:
      return;
  }

  const int result = ApplyAnimatedFrame(entry, node, boxCentre);
  // A negative result means the frame is before the first or after the last frame.
  if (result < 0 && animation.repeatKind == kSceneRepeatBounce) {
    // The count is tested before it is spent: a bounce value of n plays n + 1 passes.
    if (animation.onceBounceValue == 0) entry.state = kAnimatedBouncesUsed;
    else --animation.onceBounceValue;
    entry.direction ^= 1;
    StepAnimatedFrame(entry);
  } else if (result == kSampleTransformAfterLast && animation.repeatKind == kSceneRepeatOnce) {
    // Once counts work as follows. A value of 2 restarts from frame 0 once and is used up after
    // the second pass; 0 and 1 both end after one pass.
    if (animation.onceBounceValue > 0) --animation.onceBounceValue;
    if (animation.onceBounceValue != 0) entry.frame = 0;
    else entry.state = kAnimatedRepeatsUsed;
  } else {
    StepAnimatedFrame(entry);
    // A positive result is a key index lying exactly at this frame, where an entry with stopAtKey
    // set pauses.
    if (result > 0 && entry.stopAtKey) entry.state = kAnimatedWaiting;
  }
}

const SceneAnimation* SwitchAnimatedEntry(AnimatedEntry& entry) {
  entry.state = kAnimatedPlaying;
  entry.stopAtKey = 0;
  // An entry already past frame 0 keeps its frame and returns null.
  if (entry.frame != 0) return nullptr;
  entry.frame = 1;
  return entry.animation && (entry.animation->links & kSceneLinkItemMask) != 0 ? entry.animation : nullptr;
}

}  // namespace game
