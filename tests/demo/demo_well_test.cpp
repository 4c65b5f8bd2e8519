// The village's well in the running game: a thing standing on the walking ground, which the
// leader cannot walk through and which hides what stands behind it from the cursor pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "demo_fixture.h"
#include "game/flow/field_interactions.h"
#include "game/flow/field_volumes.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "game/world/npc_actor.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_world.h"
#include "game/world/terrain_boundary.h"
#include "platform/headless/headless.h"
#include "platform/window.h"

namespace {

using demo_testing::DemoData;

// The well's actor in the village, or -1.
int DemoWellActor(const game::CGameMain& gameMain) {
  const game::SceneWorld& world = *gameMain.currentScene->world;
  for (int i = 0; i < world.ActorCount(); ++i)
    if (world.Actor(i).ModelName() == demo::kDemoWellModel) return i;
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
  const int well = DemoWellActor(*gameMain);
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

// The pick asks the terrain boundary whether an obstacle stands on its sight line: one through
// the well is blocked, one passing north of it is not.
TEST_F(DemoData, ASightLineThroughTheWellIsBlockedForThePick) {
  ASSERT_TRUE(session.started && written);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  const int well = DemoWellActor(*gameMain);
  ASSERT_GE(well, 0);
  const std::array<float, 3> at = gameMain->currentScene->world->Actor(well).Position();
  const game::TerrainBoundary& boundary = *gameMain->terrainBoundary;
  // Lines a little out of level and off the axes: the slab tests pass over an axis a segment
  // runs square to.
  const auto blocked = [&](float y, float z) {
    return boundary.SegmentBlocked({at[0] - 200, at[1] + y - 5, at[2] + z - 2}, {at[0] + 200, at[1] + y + 5, at[2] + z + 2});
  };
  EXPECT_TRUE(blocked(0, 20));     // through its kerb
  EXPECT_TRUE(blocked(0, 60));     // between its posts, under the beam: through its posts' box
  EXPECT_FALSE(blocked(60, 20));   // north of it
  EXPECT_FALSE(blocked(0, 120));   // over its roof
}

}  // namespace
