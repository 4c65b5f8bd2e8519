// Scene 14's waypoint mover on a stage of the test's own, through the whole game object: the
// figure waits while the player walks the field with his back to it, then comes after him; a
// menu open meanwhile pauses its wait.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../components/mcb_sample.h"
#include "game/data/msoul_resource.h"
#include "game/flow/event_runner.h"
#include "game/flow/game_main.h"
#include "game/flow/game_mode.h"
#include "game/flow/scene_behaviours.h"
#include "game/interface/game_ui_controller.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_world.h"
#include "game_flow_fixture.h"
#include "manual_clock.h"
#include "tools/formats/cutscene_writer.h"
#include "tools/formats/mcb_writer.h"
#include "tools/formats/scene_writer.h"
#include "tools/formats/story_tables_writer.h"
#include "game/world/world_test_scenes.h"

namespace {

constexpr int kMoverSceneFirstEvent = 100;
constexpr int kMoverFigureEntry = 251;  // the figure's entry of the NPC table
constexpr float kMoverTick = 1.0f / 30.0f;
constexpr float kMoverRouteX = -434.0f, kMoverHomeY = -1037.0f;

// The figure: the sample walker, standing still in its stand (action 0) and going 2 units a
// frame in its walk (action 1, frames 10-20).
formats::McbModel MoverFigure() {
  formats::McbModel model = mcb_sample::walker();
  for (std::size_t frame = 0; frame < model.rootMovement.size(); ++frame) {
    const float walked = frame >= 10 && frame <= 20 ? static_cast<float>(frame) - 10.0f : 0.0f;
    model.rootMovement[frame] = {0.0f, -2.0f * walked, 0.0f};
  }
  return model;
}

// The scene table's first stage (a new game's) and scene 14, whose dummy "runner" is the NPC
// table's entry 251. It stands 100 units south of the first point of the route the mover walks
// (which turns it that way), facing north; the party comes in at entry point 2, 50 units north
// of it, facing north too, its back to the figure.
class SceneMoverTest : public flow_test::GameFlowTest {
 protected:
  void WriteData() override {
    std::vector<formats::StoryScene> scenes = {{"A004", 0, 1, 10, 0}};
    for (int n = 2; n < game::SceneSpecials::kMoverScene; ++n) scenes.push_back({"S0" + std::to_string(n), 0, 1, 0, 0});
    scenes.push_back({"M014", 0, 1, kMoverSceneFirstEvent, 0});
    formats::StoryTables story;
    story.events.resize(kMoverSceneFirstEvent + 1100);  // up to the catch's event
    std::vector<std::uint8_t> npcs(static_cast<std::size_t>(kMoverFigureEntry) * 40, 0);
    const std::size_t figure = static_cast<std::size_t>(kMoverFigureEntry - 1) * 40;
    std::memcpy(&npcs[figure + 12], "walker", 6);
    std::memcpy(&npcs[figure + 24], "runner", 6);
    formats::ResWriter writer;
    formats::addStoryTables(writer, story, scenes).plain(game::kMsoulNpcTable, kMoverFigureEntry, npcs);
    folder.write("resource/msoul.res", formats::addMissingStoryTables(writer).build());

    formats::SbScene first;
    first.objects.push_back(world_test::Ground());
    folder.write("scenes/a004.SB", formats::sbBinaryScene(first));
    formats::SbScene mover = first;
    mover.points.push_back({2, {kMoverRouteX, kMoverHomeY + 50, 0}, {0, 1, 0}});
    mover.dummies.push_back({"runner", {kMoverRouteX, kMoverHomeY, 0}, {0, 1, 0}, std::nullopt});
    folder.write("scenes/M014.SB", formats::sbBinaryScene(mover));
    folder.write("creature/Walk01.MCB", formats::mcbBinary(mcb_sample::walker()));
    folder.write("creature/Walk02.MCB", formats::mcbBinary(mcb_sample::walker()));
    folder.write("creature/walker.mcb", formats::mcbBinary(MoverFigure()));
    formats::SpScene opening;
    opening.finalFrame = 10;
    folder.write("scripts/start.spb", formats::spbFile(opening));
  }
  void SetUp() override {
    GameFlowTest::SetUp();
    game->NewGame(0);  // the first hero, for whom the figure runs
    StepIntoTheField();
    ASSERT_TRUE(game->ChangeStage("M014.SB", 2));
    StepIntoTheField();
    ASSERT_EQ(game->currentScene->sceneName, "M014.SB");
  }
  // Steps (each a tick of the clock) until the field; at most 100.
  void StepIntoTheField() {
    for (int step = 0; step < 100 && game->mode != game::kModeField; ++step) {
      if (game->mode == game::kModeCutScene) game->EndCutScene();
      Step();
    }
    ASSERT_EQ(game->mode, game::kModeField);
  }
  void Step() {
    clock.advanceSeconds(kMoverTick);
    game::GameModeStepCallback(1);
  }
  // Steps through `seconds` of play.
  void Play(float seconds) {
    for (int step = 0; step < static_cast<int>(std::lround(seconds / kMoverTick)); ++step) Step();
  }
  const game::WaypointActorMover& Mover() const { return game->specials->mover; }
  float FigureY() const {
    const game::SceneWorld& world = *game->currentScene->world;
    for (int i = 0; i < world.ActorCount(); ++i)
      if (world.Actor(i).Dummy() && world.Actor(i).Dummy()->npcNumber == kMoverFigureEntry) {
        float at[3];
        QxNodeGetWorldFrame(world.Actor(i).Node(), at, nullptr, nullptr);
        return at[1];
      }
    return 0.0f;
  }

  testing_support::ManualClock clock{30000};
};

TEST_F(SceneMoverTest, TheFigureWaitsFiveSecondsOfTheFieldThenComesAfterThePlayerAndIsCaught) {
  ASSERT_EQ(game->specials->behaviour, game::SceneSpecials::Behaviour::kMover);
  Play(1.0f);
  EXPECT_TRUE(Mover().IsArmed()) << "waiting, while the player walks the field";
  Play(3.8f);
  EXPECT_FALSE(Mover().IsRunning());
  // It comes after him (and, should its own turn home show it his back, waits and comes again)
  // until it reaches him: the catch's event runs and it is lifted away.
  const float home = FigureY();
  float nearest = home;
  for (int step = 0; step < 900 && !Mover().WasCaught(); ++step) {
    ASSERT_EQ(game->mode, game::kModeField) << step;
    Step();
    if (Mover().IsRunning()) nearest = std::max(nearest, FigureY());
  }
  EXPECT_GT(nearest, home + 20.0f) << "it came towards the player";
  ASSERT_TRUE(Mover().WasCaught());
  EXPECT_EQ(game->eventRunner->RunCountOf(kMoverSceneFirstEvent + 1049 - 1), 1);
}

// A change of the leader's kind gives him a new body: the figure watches that one, waiting while
// his back is turned to it as before.
TEST_F(SceneMoverTest, AfterAChangeOfKindTheFigureWatchesTheNewBody) {
  const QxHandle before = game->party.leaderNode;
  game->eventRunner->RunCommand(game::EventCommand{11, 0, 2});
  ASSERT_EQ(game->party.LeaderKind(), 2);
  ASSERT_NE(game->party.leaderNode, before);
  ASSERT_EQ(game->mode, game::kModeField);
  Play(1.0f);
  EXPECT_TRUE(Mover().IsArmed());
}

// The figure that has reached the end of its way in one visit has not in the next: the scene
// left and entered again, the figure is not offered as arrived before it has moved.
TEST_F(SceneMoverTest, ItsArrivalIsForgottenWithTheScene) {
  game->specials->moverState = game::SceneSpecials::kMoverArrivedState;  // as its step reports it
  ASSERT_TRUE(game->specials->MoverArrived());
  ASSERT_TRUE(game->ChangeStage("a004.SB", -1));
  ASSERT_TRUE(game->ChangeStage("M014.SB", 2));
  ASSERT_EQ(game->specials->behaviour, game::SceneSpecials::Behaviour::kMover);
  EXPECT_FALSE(game->specials->MoverArrived());
}

// A menu's pause ends with the scene as well: one that closes over another scene (a game loaded
// from it) leaves no wait paused for the next visit.
TEST_F(SceneMoverTest, ItsWaitStandsStillWhileTheMainWindowIsOpen) {
  Play(2.0f);
  ASSERT_TRUE(Mover().IsArmed());
  game->OpenMainMenu();
  ASSERT_EQ(game->mode, game::kModeScreen);
  EXPECT_TRUE(Mover().IsPaused());
  clock.advanceSeconds(10.0);
  game::GameUICloseScreen();
  game->OnFrame(1);
  StepIntoTheField();
  EXPECT_FALSE(Mover().IsRunning()) << "the time the menu was open is not counted";
  Play(2.7f);
  EXPECT_FALSE(Mover().IsRunning());
  Play(0.5f);
  EXPECT_TRUE(Mover().IsRunning());

  game->OpenMainMenu();
  game->LeaveSceneSpecials(game::SceneSpecials::kMoverScene);
  EXPECT_FALSE(Mover().IsPaused());
}

}  // namespace
