// Entering a scene through the game object: an area starts once each time the leader comes into
// it, however he got there. An event that puts the party down again where it stands, in the scene
// it stands in, enters no area anew; a scene left takes its talking NPC with it.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "demo_fixture.h"
#include "game/flow/event_runner.h"
#include "game/flow/field_interactions.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "game/world/scene_animation_player.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_world.h"

namespace {

using namespace demo_testing;

constexpr int kWalkInSceneChangeCommand = 15;
constexpr std::int16_t kWalkInVillageSceneEntry = 0;  // the village's entry of the scene table
constexpr float kWalkInPostRise = 110.0f;

// The leader on the plate, which has raised the post; the event's scene change to the village
// at entry 0 sets him down where he stands, and he walks on across the plate: the post stays
// standing, as it does when he walks on without the event.
TEST_F(DemoData, ThePartySetDownAgainOnThePlateInItsOwnSceneDoesNotStartThePlateAgain) {
  ASSERT_TRUE(session.started && written);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  game::SceneWorld& world = *gameMain->currentScene->world;
  const game::AnimatedEntry& post = world.Animated()[static_cast<std::size_t>(DemoAnimatedIndex(world, kDemoPostName))];
  const QxHandle postNode = world.Object(post.objectIndex).node;
  const float sunk = DemoNodeHeight(postNode);
  WalkUpToThePlate(*gameMain);
  StepOntoThePlate(*gameMain);
  DemoSteps(60);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  ASSERT_NEAR(DemoNodeHeight(postNode) - sunk, kWalkInPostRise, 0.01f) << "the plate did not raise the post";
  const int plate = gameMain->interactions.currentArea;
  ASSERT_GE(plate, 0);

  std::array<float, 3> before{}, after{};
  gameMain->party.GetLeaderPlacement(before.data(), nullptr);
  EXPECT_EQ(gameMain->eventRunner->RunCommand(game::EventCommand{kWalkInSceneChangeCommand, 0, kWalkInVillageSceneEntry}),
            1);
  for (int step = 0; step < 60 && gameMain->mode != game::kModeField; ++step) game::GameModeStepCallback(1);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  gameMain->party.GetLeaderPlacement(after.data(), nullptr);
  EXPECT_NEAR(after[0], before[0], 0.01f);
  EXPECT_NEAR(after[1], before[1], 0.01f);
  DemoSteps(60);
  // The scene prepared again puts the post at the key it stopped at.
  const float standing = DemoNodeHeight(postNode);
  ASSERT_NEAR(standing - sunk, kWalkInPostRise, 5.0f);

  HoldKeyWhile('W', [&gameMain] { return DemoLeaderX(*gameMain) > kDemoPlateEastEdge - 50.0f; });
  DemoSteps(60);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_LT(DemoLeaderX(*gameMain), kDemoPlateEastEdge - 40.0f) << "he did not walk on";
  EXPECT_EQ(gameMain->interactions.currentArea, plate);
  EXPECT_EQ(post.state, game::kAnimatedWaiting) << "the plate started again";
  EXPECT_EQ(DemoNodeHeight(postNode), standing) << "the plate started again";
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// The elder talking when the scene changes: the NPC the game keeps as talking went with the
// village's actors, and nothing of it is left to be put back when the talk ends.
TEST_F(DemoData, TheNpcTalkingGoesWithTheSceneHeStoodIn) {
  ASSERT_TRUE(session.started && written);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  WalkUpToTheElder(*gameMain);
  ASSERT_NE(gameMain->talkingNpc, nullptr);
  ASSERT_EQ(gameMain->SwitchScene("a013.SB", 1), 1);
  EXPECT_EQ(gameMain->talkingNpc, nullptr);
  EXPECT_EQ(gameMain->talkingNpcObject, 0);
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

}  // namespace
