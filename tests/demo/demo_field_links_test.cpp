// The field's links on the demo, through the game object: the village's stone plate and the post
// it raises, the follow camera's mouse in each cursor mode, the story's rain kept over a menu
// and a battle, and rain and lens flare going with the walking camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "demo_fixture.h"
#include "engine/core/pools.h"
#include "engine/scene/node.h"
#include "engine/scene/qx_scene.h"
#include "game/data/system_config.h"
#include "game/flow/event_runner.h"
#include "game/flow/field_interactions.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "game/interface/game_ui_controller.h"
#include "game/world/scene_animation_player.h"
#include "game/world/scene_environment.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_world.h"

namespace {

using namespace demo_testing;

constexpr int kRainCommand = 18, kFlareCommand = 20;

game::SceneWorld& DemoWorld(const game::CGameMain& gameMain) { return *gameMain.currentScene->world; }

// The settings of the device path, which let the stage's effects show (the software path, the
// tests' own, draws none).
void DemoOnTheDevicePath(game::CGameMain& gameMain) {
  gameMain.settings->softwareRendering = 0;
  gameMain.ApplyDisplaySettings();
}

// West of the entrance the stone plate lies across the way; stepping on it raises the post
// beside the way, which stops once it stands (the key half way through its frames), though its
// frames go on to sink it again. Walking up to the plate moves nothing.
TEST_F(DemoData, ThePlateRaisesItsPostOnceTheLeaderStepsOnItAndThePostStopsStanding) {
  ASSERT_TRUE(session.started && written);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  game::SceneWorld& world = DemoWorld(*gameMain);
  const int postIndex = DemoAnimatedIndex(world, kDemoPostName);
  ASSERT_GE(postIndex, 0);
  const game::AnimatedEntry& post = world.Animated()[static_cast<std::size_t>(postIndex)];
  const QxHandle postNode = world.Object(post.objectIndex).node;
  const float sunk = DemoNodeHeight(postNode);

  WalkUpToThePlate(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  ASSERT_GT(DemoLeaderX(*gameMain), kDemoPlateEastEdge);
  EXPECT_EQ(post.state, game::kAnimatedWaiting) << "before the plate";
  EXPECT_EQ(DemoNodeHeight(postNode), sunk);

  StepOntoThePlate(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_EQ(post.stopAtKey, 1);
  EXPECT_GT(DemoNodeHeight(postNode), sunk) << "rising";
  DemoSteps(60);
  EXPECT_EQ(post.state, game::kAnimatedWaiting) << "stopped at its key";
  EXPECT_NEAR(DemoNodeHeight(postNode) - sunk, 110.0f, 0.01f);
  DemoSteps(60);
  EXPECT_NEAR(DemoNodeHeight(postNode) - sunk, 110.0f, 0.01f) << "still standing";
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// Mouse look gives the mouse to the follow camera, and a pointer, shown or hidden, takes it
// away. The pointer the field shows over the centred aim is not one of them: aimed at the elder
// (the talking shape showing), the mouse still turns the view.
TEST_F(DemoData, TheCameraTurnsWithTheMouseInMouseLookOnlyAndStillWhenAimedAtTheElder) {
  ASSERT_TRUE(session.started && written);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  const game::FollowCamera& camera = *gameMain->currentScene->followCamera;
  // A move of 40 pixels to the right of where the camera last took the mouse.
  const auto turnsWithTheMouse = [&camera] {
    const float before = camera.Yaw();
    DemoInput("0 mouse_move " + std::to_string(camera.MouseReferenceX() + 40) + " " +
              std::to_string(camera.MouseReferenceY()) + "\n");
    return camera.Yaw() != before;
  };
  struct Mode {
    int kind, value;
    bool turns;
  };
  for (const Mode mode : {Mode{1, 3, false}, Mode{2, 0, false}, Mode{0, 0, true}}) {
    gameMain->SetCursorMode(mode.kind, mode.value);
    EXPECT_EQ(turnsWithTheMouse(), mode.turns) << "cursor mode " << mode.kind;
  }

  StandBehindTheElder(*gameMain);
  // The view raised (the mouse moved up) until the elder is in its middle.
  DemoInput("0 mouse_move " + std::to_string(camera.MouseReferenceX()) + " " +
            std::to_string(camera.MouseReferenceY() - 36) + "\n");
  DemoSteps(5);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  ASSERT_EQ(gameMain->interactions.cursorKind, game::FieldInteractions::kPickNpc);
  EXPECT_EQ(gameMain->input.cursorShown, 1);
  EXPECT_TRUE(turnsWithTheMouse()) << "aimed at the elder";
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// Rain that an event command switched on stays when the field comes back from the main window
// and from a battle, which both hide it meanwhile; switched off, it stays off. The settings have
// the last word: the software path shows no effects, the story's rain coming back with the
// device.
TEST_F(DemoData, RainACommandSwitchedOnSurvivesTheMenuAndABattle) {
  ASSERT_TRUE(session.started && written);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  DemoOnTheDevicePath(*gameMain);
  game::SceneEnvironment& environment = *DemoWorld(*gameMain).Environment();
  const auto raining = [&environment] {
    return environment.HasEffect(game::kEnvironmentRain) && environment.Rain().IsActive() &&
           !environment.Rain().IsStopping();
  };
  ASSERT_FALSE(raining()) << "the village has no rain of its own";
  gameMain->eventRunner->RunCommand(game::EventCommand{kRainCommand, 0, 1});
  EXPECT_TRUE(raining());

  gameMain->OpenMainMenu();
  ASSERT_EQ(gameMain->mode, game::kModeScreen);
  EXPECT_FALSE(environment.HasEffect(game::kEnvironmentRain)) << "hidden with the field";
  game::GameUICloseScreen();
  gameMain->OnFrame(1);
  StepBackToTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_TRUE(raining()) << "after the menu";

  gameMain->StartBattle(1, 1);
  ASSERT_EQ(gameMain->mode, game::kModeBattle);
  game::GameModeStepCallback(1);
  gameMain->Battle()->End();
  StepBackToTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_TRUE(raining()) << "after the battle";

  gameMain->settings->softwareRendering = 1;
  gameMain->ApplyDisplaySettings();
  EXPECT_FALSE(environment.HasEffect(game::kEnvironmentRain)) << "on the software path";
  gameMain->settings->softwareRendering = 0;
  gameMain->ApplyDisplaySettings();
  EXPECT_TRUE(raining()) << "back on the device";

  gameMain->eventRunner->RunCommand(game::EventCommand{kRainCommand, 0, 0});
  EXPECT_TRUE(environment.Rain().IsStopping());
  gameMain->OpenMainMenu();
  game::GameUICloseScreen();
  gameMain->OnFrame(1);
  StepBackToTheField(*gameMain);
  EXPECT_FALSE(environment.HasEffect(game::kEnvironmentRain)) << "switched off for good";
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// Walking, the rain's spawn centre keeps 80 units ahead of the camera's eye along its view and
// 60 above, and the lens flare's middle element keeps 20 units ahead of the eye, in the middle
// of the view. The leader walks towards the flare's light (north-east, level with the ground).
TEST_F(DemoData, RainAndTheLensFlareGoWithTheWalkingCamera) {
  ASSERT_TRUE(session.started && written);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  DemoOnTheDevicePath(*gameMain);
  const float start[3] = {0.0f, -600.0f, 0.0f}, northEast[3] = {std::sqrt(0.5f), std::sqrt(0.5f), 0.0f};
  gameMain->party.Place(game::kPartyStand, start, northEast, gameMain->party.Terrain());
  gameMain->eventRunner->RunCommand(game::EventCommand{kRainCommand, 0, 1});
  gameMain->eventRunner->RunCommand(game::EventCommand{kFlareCommand, 0, 1});
  game::SceneEnvironment& environment = *DemoWorld(*gameMain).Environment();
  ASSERT_TRUE(environment.Flare().IsEnabled());
  const game::FollowCamera& camera = *gameMain->currentScene->followCamera;
  const QxHandle middle = environment.Flare().Node(8);

  const std::array<float, 3> firstCentre = environment.Rain().SpawnCentre();
  Key(platform::msg::KeyDown, 'W');
  for (int step = 0; step < 40; ++step) {
    game::GameModeStepCallback(1);
    ASSERT_EQ(gameMain->mode, game::kModeField);
    float eye[3], back[3], flare[12];
    camera.GetEyeAndDirection(eye, back);
    const std::array<float, 3>& centre = environment.Rain().SpawnCentre();
    QxNodeGetMatrix(middle, flare, 1);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(centre[static_cast<std::size_t>(axis)], eye[axis] - 80.0f * back[axis] + (axis == 2 ? 60.0f : 0.0f),
                  0.01f)
          << "rain, step " << step << " axis " << axis;
      EXPECT_NEAR(flare[9 + axis], eye[axis] - 20.0f * back[axis], 0.01f) << "flare, step " << step << " axis " << axis;
    }
  }
  Key(platform::msg::KeyUp, 'W');
  EXPECT_GT(std::hypot(environment.Rain().SpawnCentre()[0] - firstCentre[0],
                       environment.Rain().SpawnCentre()[1] - firstCentre[1]),
            40.0f)
      << "the rain came along";
  EXPECT_NE(QxNodeLookup(middle)->visible, 0) << "the light ahead is in view";
  gameMain.reset();
  // The demo has no flare textures: each is told once, as the flare is made.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Error message: Error to load texture\\flare1!",
                                                   "Error message: Error to load texture\\light105!",
                                                   "Error message: Error to load texture\\light103!",
                                                   "Error message: Error to load texture\\flare0!"}));
}

}  // namespace
