#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/twod/qx_sprites.h"
#include "engine_session.h"
#include "game/flow/game_flow_fixture.h"
#include "game/flow/loading_thread.h"
#include "platform/clock.h"

using testing_support::EngineSession;

namespace {

class LoadingThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.started);
    sprite = game::BuildLoadingSprite();
    ASSERT_NE(sprite, 0u);
  }
  void TearDown() override { QxSpriteDestroy(sprite); }

  // Lets the thread run until it has shown `frames` frames (it rests 0 ms between two).
  static bool AwaitFrames(const game::LoadingAnimation& animation, int frames) {
    for (long spins = 0; spins < 50'000'000 && animation.FramesShown() < frames; ++spins) std::this_thread::yield();
    return animation.FramesShown() >= frames;
  }

  EngineSession engine;
  QxSpriteHandle sprite = 0;
};

TEST_F(LoadingThreadTest, TheSpriteWaitsHiddenAtItsPlaceAndShowsWhileTheAnimationRuns) {
  int x = 0, y = 0, depth = 0;
  QxSpriteGetDrawPosition(sprite, &x, &y, &depth);
  EXPECT_EQ(x, 201);
  EXPECT_EQ(y, 347);
  EXPECT_EQ(depth, 2);
  EXPECT_EQ(QxSpriteIsShown(sprite), 0);
  {
    game::LoadingAnimation animation(sprite, std::chrono::milliseconds(0));
    EXPECT_EQ(QxSpriteIsShown(sprite), 1);
    animation.Run(1);
    animation.Run(0);
    EXPECT_EQ(QxSpriteIsShown(sprite), 0);
    animation.Run(1);
    animation.Stop();
    EXPECT_EQ(QxSpriteIsShown(sprite), 0);
    EXPECT_FALSE(animation.ThreadRunning());
  }
}

TEST_F(LoadingThreadTest, TwoStartsLeaveOneThreadAndStoppingWhenIdleAnswersZero) {
  game::LoadingAnimation animation(sprite, std::chrono::milliseconds(0));
  EXPECT_EQ(animation.Terminate(), 0);
  animation.Run(0);
  EXPECT_FALSE(animation.ThreadRunning());
  animation.Run(1);
  animation.Run(1);  // the first thread is joined before the second starts
  EXPECT_TRUE(animation.ThreadRunning());
  EXPECT_EQ(animation.Terminate(), 1);
  EXPECT_EQ(animation.Terminate(), 0);
}

TEST_F(LoadingThreadTest, TheThreadPresentsOnlyWhenItsTicksFallDueAndNotAfterTheStop) {
  game::LoadingAnimation animation(sprite, std::chrono::milliseconds(0));
  animation.Run(1);
  for (int i = 0; i < 1000; ++i) std::this_thread::yield();
  EXPECT_EQ(animation.FramesShown(), 0);  // the manual clock stands: no tick is due
  platform::advanceManualClock(platform::performanceFrequency());
  ASSERT_TRUE(AwaitFrames(animation, 1));
  platform::advanceManualClock(platform::performanceFrequency());
  ASSERT_TRUE(AwaitFrames(animation, 2));
  animation.Run(0);
  const int shown = animation.FramesShown();
  platform::advanceManualClock(platform::performanceFrequency());
  for (int i = 0; i < 1000; ++i) std::this_thread::yield();
  EXPECT_EQ(animation.FramesShown(), shown);
}

// The game object's loading screen builds the sprite when the animation starts and frees it
// (its picture with it) when the animation ends, instead of keeping it until the engine stops.
using LoadingScreenSpriteTest = flow_test::GameFlowTest;

TEST_F(LoadingScreenSpriteTest, TheSpriteLivesOnlyWhileTheLoadingScreenIsOn) {
  for (int load = 0; load < 2; ++load) {
    game->SetLoading(1, 0);
    const QxSpriteHandle shown = game->loadingSprite;
    ASSERT_NE(shown, 0u) << "load " << load;
    EXPECT_EQ(QxSpriteIsShown(shown), 1);
    game->SetLoading(0, 0);
    EXPECT_EQ(game->loadingSprite, 0u);
    EXPECT_EQ(QxSpriteLookup(shown), nullptr) << "load " << load;
  }
}

}  // namespace
