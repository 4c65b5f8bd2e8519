// The village's well in the running game: a thing standing on the walking ground, which the
// leader cannot walk through and which hides what stands behind it from the cursor pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "demo_fixture.h"
#include "game/flow/field_interactions.h"
#include "game/flow/field_volumes.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "game/flow/party.h"
#include "game/world/npc_actor.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_world.h"
#include "game/world/terrain_boundary.h"
#include "platform/headless/headless.h"
#include "platform/window.h"

namespace {

using demo_testing::DemoData;

// The village's actor of that model, or -1.
int DemoVillageActor(const game::CGameMain& gameMain, const char* model) {
  const game::SceneWorld& world = *gameMain.currentScene->world;
  for (int i = 0; i < world.ActorCount(); ++i)
    if (world.Actor(i).ModelName() == model) return i;
  return -1;
}

std::array<float, 3> DemoWellLeaderPosition(const game::CGameMain& gameMain) {
  std::array<float, 3> position{};
  gameMain.party.GetLeaderPlacement(position.data(), nullptr);
  return position;
}

TEST_F(DemoData, TheLeaderTurnedEastAtTheEntranceWalksUpToTheWellAndStopsAgainstIt) {
  ASSERT_TRUE(session.started && written);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  const int well = DemoVillageActor(*gameMain, demo::kDemoWellModel);
  ASSERT_GE(well, 0);
  const std::array<float, 3> wellAt = gameMain->currentScene->world->Actor(well).Position();

  // The well is among the field's volumes, an obstacle of the terrain boundary.
  const auto& volumes = gameMain->interactions.volumes.Entries();
  const auto entry = std::find_if(volumes.begin(), volumes.end(), [&](const auto& e) { return e.actor == well; });
  ASSERT_NE(entry, volumes.end());
  const std::vector<const game::ObjBoundVolume*>& obstacles = gameMain->terrainBoundary->obstacles;
  EXPECT_NE(std::find(obstacles.begin(), obstacles.end(), &entry->bounds), obstacles.end());

  // The mouse turns the leader a quarter round to the right, to the east (500 of the 2000
  // pixels of a whole turn, the pointer wrapping at 501); he walks (W held) until the well stops
  // him: at its kerb, 30 units from its middle, less his own radius.
  const std::array<float, 3> start = DemoWellLeaderPosition(*gameMain);
  demo_testing::DemoInput("0 mouse_move 500 240\n0 mouse_move 501 240\n0 mouse_move 359 240\n");
  float facing[3] = {};
  gameMain->party.GetLeaderPlacement(nullptr, facing);
  ASSERT_NEAR(facing[0], 1.0f, 1e-3f);
  platform::headless::inject(QxAppGetWindow(), platform::msg::KeyDown, 'W', 0);
  QxAppPumpMessages();
  const float walk = wellAt[0] - start[0];
  const int steps = static_cast<int>(walk / gameMain->party.Speeds().walk) + 30;  // well past it
  for (int step = 0; step < steps && gameMain->mode == game::kModeField; ++step) game::GameModeStepCallback(1);
  platform::headless::inject(QxAppGetWindow(), platform::msg::KeyUp, 'W', 0);
  QxAppPumpMessages();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  const std::array<float, 3> stopped = DemoWellLeaderPosition(*gameMain);
  EXPECT_NEAR(stopped[0], wellAt[0] - 30.0f - gameMain->party.leaderRadius, 0.5f);
  EXPECT_NEAR(stopped[1], start[1], 0.5f);
  // Near him now, the well is what the cursor pick finds ahead of him at the screen's centre.
  EXPECT_EQ(gameMain->interactions.cursorKind, game::FieldInteractions::kPickNpc);
  EXPECT_EQ(gameMain->interactions.pickedIndex, well);
}

// The pick asks the terrain boundary whether an obstacle stands between the eye and what it hits.
// The leader stands south of the well facing away from it, the elder placed ahead of him, out of
// his reach and turned aside; the camera behind the leader has come in to the well's roof, so the
// line from the eye through the screen's centre runs down through the well's posts to the elder,
// and the mode step's pick finds nothing. The same placement a hundred units east, clear of the
// well, picks the elder. The way they face lies a little off the axes, so that the sight line
// crosses every slab of the well's boxes at a slant.
TEST_F(DemoData, TheWellBetweenTheCameraAndTheElderHidesHimFromThePick) {
  ASSERT_TRUE(session.started && written);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  game::SceneWorld& world = *gameMain->currentScene->world;
  const int well = DemoVillageActor(*gameMain, demo::kDemoWellModel);
  const int elder = DemoVillageActor(*gameMain, demo::kDemoNpcModel);
  ASSERT_GE(well, 0);
  ASSERT_GE(elder, 0);
  const std::array<float, 3> wellAt = world.Actor(well).Position();
  const float ahead[3] = {std::sin(0.1f), -std::cos(0.1f), 0.0f}, east[3] = {1.0f, 0.0f, 0.0f};
  constexpr float kLeaderFromWell = 45.0f, kElderFromLeader = 100.0f;
  const game::FollowCamera& camera = *gameMain->currentScene->followCamera;
  struct Placement {
    float east;
    int kind, picked;
  };
  const Placement placements[] = {{0.0f, game::FieldInteractions::kPickNone, -1},
                                  {100.0f, game::FieldInteractions::kPickNpc, elder}};
  for (const Placement& placement : placements) {
    const float leaderAt[3] = {wellAt[0] + placement.east + kLeaderFromWell * ahead[0],
                               wellAt[1] + kLeaderFromWell * ahead[1], 0.0f};
    const float elderAt[3] = {leaderAt[0] + kElderFromLeader * ahead[0], leaderAt[1] + kElderFromLeader * ahead[1],
                              0.0f};
    world.Actor(elder).SetPlacement(elderAt, east);
    gameMain->party.Place(game::kPartyStand, leaderAt, ahead, gameMain->party.Terrain());
    gameMain->ResetFollowCameraOnLeader();
    EXPECT_EQ(camera.EffectiveDistance() < camera.Distance(), placement.east == 0.0f)
        << placement.east << ": the camera comes in to the well only behind it";
    game::GameModeStepCallback(1);
    ASSERT_EQ(gameMain->mode, game::kModeField) << placement.east << ": the elder's talk started";
    EXPECT_EQ(gameMain->interactions.cursorKind, placement.kind) << placement.east;
    EXPECT_EQ(gameMain->interactions.pickedIndex, placement.picked) << placement.east;
  }
}

}  // namespace
