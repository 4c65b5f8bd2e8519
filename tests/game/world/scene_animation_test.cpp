// Sampling key-framed animations and the animated objects' state machine on the headless
// engine.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/qx_scene.h"
#include "engine_session.h"
#include "game/components/geometry.h"
#include "game/world/scene_animation_player.h"
#include "platform/random.h"

namespace {

using namespace game;

// Moves from x = 0 at frame 0 to x = 4 at frame 4, with a position key at every listed frame.
SceneAnimation LineAnimation(std::uint8_t repeatKind, std::uint16_t count, std::vector<int> keyFrames = {0, 4}) {
  SceneAnimation animation;
  // Play now starts the animation on the first step, without waiting for a trigger.
  animation.playMode = kScenePlayNow;
  animation.repeatKind = repeatKind;
  // The once or bounce count; the tests show it spent down to zero as the animation runs.
  animation.onceBounceValue = count;
  animation.firstFrame = 0;
  animation.lastFrame = 4;
  animation.positions.first = 0;
  animation.positions.last = 4;
  // Each key's x equals its frame number, so the frame can be read back from the position.
  for (int frame : keyFrames) animation.positions.keys.push_back({frame, {float(frame), 0, 0}});
  return animation;
}

class AnimatedObjectTest : public ::testing::Test {
 protected:
  // The session member is built before this body runs, so the engine is up when the box is
  // created.
  AnimatedObjectTest() { node = QxBoxCreate(0, nullptr); }
  // The frames applied while playing, until the state machine leaves playing (at most 100).
  std::vector<int> PlayedFrames(AnimatedEntry& entry) {
    std::vector<int> frames;
    // The first step takes the entry out of waiting; after that, each frame is recorded before the
    // next step.
    StepAnimatedEntry(entry, node, centre);
    for (int i = 0; i < 100 && entry.state == kAnimatedPlaying; ++i) {
      frames.push_back(entry.frame);
      StepAnimatedEntry(entry, node, centre);
    }
    return frames;
  }
  testing_support::EngineSession session;
  QxNodeHandle node = 0;
  float centre[3] = {};
};

TEST_F(AnimatedObjectTest, BounceTwicePlaysForwardBackForwardThenStops) {
  ASSERT_TRUE(session.started);
  SceneAnimation animation = LineAnimation(kSceneRepeatBounce, 2);
  AnimatedEntry entry{0, 0, kAnimatedWaiting, 0, 0, &animation};
  EXPECT_EQ(PlayedFrames(entry), (std::vector<int>{1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4}));
  EXPECT_EQ(entry.state, kAnimatedBouncesUsed);
  // The bounce count in the animation itself is spent, not a copy held by the entry.
  EXPECT_EQ(animation.onceBounceValue, 0);
  EXPECT_FLOAT_EQ(centre[0], 4.0f);  // the box follows the last applied matrix
  float matrix[12];
  QxNodeGetMatrix(node, matrix, 1);
  // Element 9 of the 12-float matrix is the x translation, as in the sampled matrices below.
  EXPECT_FLOAT_EQ(matrix[9], 4.0f);
}

TEST_F(AnimatedObjectTest, OnceCountsPlays) {
  ASSERT_TRUE(session.started);
  struct Case {
    std::uint16_t once;
    int plays;
  };
  // A count of 0 still plays once, 1 plays once, and 3 plays three times.
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
    SceneAnimation animation = LineAnimation(kSceneRepeatOnce, c.once);
    AnimatedEntry entry{0, 0, kAnimatedWaiting, 0, 0, &animation};
    const std::vector<int> frames = PlayedFrames(entry);
    // Each play reaches frame 4 exactly once, so counting 4s counts the plays.
    EXPECT_EQ(std::count(frames.begin(), frames.end(), 4), c.plays) << "once " << c.once;
    EXPECT_EQ(entry.state, kAnimatedRepeatsUsed);
    // The count is spent for good: switching the object on again plays it once.
    SwitchAnimatedEntry(entry);
    std::vector<int> again;
    for (int i = 0; i < 100 && entry.state == kAnimatedPlaying; ++i) {
      again.push_back(entry.frame);
      StepAnimatedEntry(entry, node, centre);
    }
    EXPECT_EQ(std::count(again.begin(), again.end(), 4), 1);
  }
}

TEST_F(AnimatedObjectTest, StopAtKeyReturnsToWaiting) {
  ASSERT_TRUE(session.started);
  SceneAnimation animation = LineAnimation(kSceneRepeatOnce, 0, {0, 2, 4});
  // With no play mode, stepping leaves the entry waiting until SwitchAnimatedEntry starts it.
  animation.playMode = kScenePlayNone;
  AnimatedEntry entry{0, 0, kAnimatedWaiting, 0, 0, &animation};
  StepAnimatedEntry(entry, node, centre);
  EXPECT_EQ(entry.state, kAnimatedWaiting);  // waits for a trigger
  SwitchAnimatedEntry(entry);
  // Asks the entry to stop at the next key frame it reaches.
  entry.stopAtKey = 1;
  StepAnimatedEntry(entry, node, centre);  // frame 1
  EXPECT_EQ(entry.state, kAnimatedPlaying);
  StepAnimatedEntry(entry, node, centre);  // frame 2 holds a key
  EXPECT_EQ(entry.state, kAnimatedWaiting);
  // Stopping at the key on frame 2 still leaves the frame counter moved on to 3.
  EXPECT_EQ(entry.frame, 3);
}

TEST_F(AnimatedObjectTest, RandomStartWaitsForItsCountAndAnEvenChance) {
  ASSERT_TRUE(session.started);
  SceneAnimation animation = LineAnimation(kSceneRepeatOnce, 0);
  animation.playMode = kScenePlayRandom;
  animation.randomValue = 5;
  AnimatedEntry entry{0, 0, kAnimatedWaiting, 0, 0, &animation};
  platform::srand(3);
  // With a random value of 5, the first four steps only count and cannot start play.
  for (int i = 0; i < 4; ++i) StepAnimatedEntry(entry, node, centre);
  EXPECT_EQ(entry.state, kAnimatedWaiting);
  int updates = 4;
  // After the count, each step starts play only on a random chance, so the loop is capped at 100
  // steps and the seed above fixes the outcome.
  while (entry.state == kAnimatedWaiting && updates < 100) {
    StepAnimatedEntry(entry, node, centre);
    ++updates;
  }
  EXPECT_EQ(entry.state, kAnimatedPlaying);
  EXPECT_EQ(entry.frame, 1);
}

TEST(SceneAnimationSwitch, FromFrameZeroReturnsTheAnimationOnlyWithItems) {
  SceneAnimation plain = LineAnimation(kSceneRepeatOnce, 0);
  SceneAnimation withItems = LineAnimation(kSceneRepeatOnce, 0);
  withItems.links = 0x02;
  AnimatedEntry a{0, 0, kAnimatedWaiting, 0, 1, &plain};
  AnimatedEntry b{0, 0, kAnimatedWaiting, 0, 1, &withItems};
  // From frame 0, only an animation with links set is handed back to the caller.
  EXPECT_EQ(SwitchAnimatedEntry(a), nullptr);
  EXPECT_EQ(SwitchAnimatedEntry(b), &withItems);
  EXPECT_EQ(b.frame, 1);
  EXPECT_EQ(b.stopAtKey, 0);
  // An entry at frame 3 is set playing and keeps its frame, and nothing is returned.
  AnimatedEntry running{0, 3, kAnimatedWaiting, 0, 1, &withItems};
  EXPECT_EQ(SwitchAnimatedEntry(running), nullptr);
  EXPECT_EQ(running.state, kAnimatedPlaying);
  EXPECT_EQ(running.frame, 3);
}

TEST(SceneAnimationSampling, RotationBetweenKeysIsSlerped) {
  SceneAnimation animation;
  animation.firstFrame = 0;
  animation.lastFrame = 10;
  animation.rotations.first = 0;
  animation.rotations.last = 10;
  float quarter[4];
  QuatFromAxisAngle(static_cast<float>(M_PI / 2), 0, 0, 1, quarter);
  // The first key is the identity quaternion, written x, y, z, w.
  animation.rotations.keys = {{0, {0, 0, 0, 1}}, {10, {quarter[0], quarter[1], quarter[2], quarter[3]}}};
  const auto sample = [&](int frame) {
    // Identity rotation with translation 7 8 9, so the test can check that sampling leaves the
    // translation as it was.
    std::vector<float> m = {1, 0, 0, 0, 1, 0, 0, 0, 1, 7, 8, 9};
    EXPECT_GE(SampleTransform(animation, frame, m.data()), kSampleTransformAfterLast);
    return m;
  };
  const std::vector<float> half = sample(5), full = sample(10);
  // At frame 5, halfway, the turn is 45 degrees, whose cosine and sine are both sqrt(0.5). The
  // absolute value sets aside which sign the matrix layout gives the sine.
  EXPECT_NEAR(std::fabs(half[0]), std::sqrt(0.5f), 1e-5f);  // 45 degrees about z
  EXPECT_NEAR(std::fabs(half[1]), std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(half[8], 1.0f, 1e-5f);
  // Two half turns make the whole one; the translation is left as it was.
  float twice[9];
  Mat33Multiply(twice, half.data(), half.data());
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(twice[i], full[i], 1e-5f) << i;
  EXPECT_EQ(half[9], 7.0f);
  EXPECT_NEAR(std::fabs(full[1]), 1.0f, 1e-5f);
}

TEST(SceneAnimationSampling, ResultCodes) {
  SceneAnimation animation = LineAnimation(kSceneRepeatOnce, 0, {0, 2, 4});
  // Opacity runs from 0 at frame 0 to 2 at frame 4: frame 1 gives 0.5, and frame 3 gives 1.5,
  // which is clamped to 1.
  animation.visibility = {0, 4, {{0, 0.0f}, {4, 2.0f}}};
  float m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(SampleTransform(animation, 0, m), kSampleTransformBeforeFirst);
  // Frame 1 lies between keys 0 and 2, giving x = 1.
  EXPECT_EQ(SampleTransform(animation, 1, m), 0);
  EXPECT_FLOAT_EQ(m[9], 1.0f);
  EXPECT_EQ(SampleTransform(animation, 2, m), 1);  // the key lying exactly there
  EXPECT_EQ(SampleTransform(animation, 4, m), kSampleTransformAfterLast);
  float opacity = 0.0f;
  ASSERT_TRUE(SampleVisibility(animation, 1, &opacity));
  EXPECT_FLOAT_EQ(opacity, 0.5f);
  ASSERT_TRUE(SampleVisibility(animation, 3, &opacity));
  EXPECT_FLOAT_EQ(opacity, 1.0f);  // clamped

  // previous carries the last key passed from one SamplePosition call to the next.
  int previous = 0;
  float p[3];
  EXPECT_EQ(SamplePosition(animation, 0, &previous, p), kSamplePositionBeforeFirst);
  EXPECT_EQ(SamplePosition(animation, 1, &previous, p), kSamplePositionKeyNext);
  EXPECT_EQ(SamplePosition(animation, 4, &previous, p), kSamplePositionAfterLast);
  SceneAnimation longer = LineAnimation(kSceneRepeatOnce, 0, {0, 2, 8});
  longer.positions.last = longer.lastFrame = 8;
  previous = 0;
  // With previous at 0, frame 4 passes key 2 in one call, which reports a jump. Between keys 2 and
  // 8, x equals the frame, so x is 4.
  EXPECT_EQ(SamplePosition(longer, 4, &previous, p), kSamplePositionJumped);  // from frame 0 past key 2
  EXPECT_FLOAT_EQ(p[0], 4.0f);
  EXPECT_EQ(SamplePosition(longer, 5, &previous, p), kSamplePositionBetween);
  SceneAnimation none;
  // With no position or visibility keys, both samplers report nothing to give.
  EXPECT_EQ(SamplePosition(none, 3, &previous, p), kSamplePositionNoKeys);
  EXPECT_FALSE(SampleVisibility(none, 3, &opacity));
}

}  // namespace
