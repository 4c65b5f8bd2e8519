// The bounding volumes of a field's objects in the running game: built when a stage is set up,
// following their objects, gone with the scene; the leader walks up against them, and an
// obstacle hides what stands behind it from the cursor pick.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "../components/mcb_sample.h"
#include "game/flow/field_input.h"
#include "game/flow/field_interactions.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "game/flow/party.h"
#include "game/world/npc_actor.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_world.h"
#include "game/world/terrain_boundary.h"
#include "game/world/world_entry_flags.h"
#include "tools/formats/mcb_writer.h"
#include "walker_field_fixture.h"

namespace {

using game::FieldInteractions;
using game::FieldVolumes;

constexpr float kCrateHalf = 20.0f;

// A crate: one part, a closed box 40 units across and 40 high standing on its base node.
formats::McbModel VolumesCrate() {
  formats::McbModel model;
  model.name = "crate";
  model.actions = {{0, 0, 0, 0, 0}};
  model.rootMovement = {{0, 0, 0}};
  formats::McbRigidPart box;
  box.name = "box";
  box.materials = {mcb_sample::material("skin")};
  for (int i = 0; i < 8; ++i)
    box.vertices.push_back(mcb_sample::vertex((i & 1) ? kCrateHalf : -kCrateHalf, (i & 2) ? kCrateHalf : -kCrateHalf,
                                              (i & 4) ? 2 * kCrateHalf : 0.0f));
  const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                            {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& f : faces) box.faces.push_back({0, {f[0], f[1], f[2]}});
  box.frames = {mcb_sample::moved(0, 0, 0)};
  model.rigid = {box};
  return model;
}

// The NPC table: a plain object "c1" and a person "l2", both crates.
std::vector<std::uint8_t> VolumesNpcTable() {
  std::vector<std::uint8_t> table;
  for (const char* id : {"c1", "l2"}) {
    std::vector<std::uint8_t> entry(40, 0);
    std::memcpy(&entry[12], "crate", 5);
    std::memcpy(&entry[24], id, std::strlen(id));
    table.insert(table.end(), entry.begin(), entry.end());
  }
  return table;
}

// The first stage "a004": the leader starts at the origin facing +y, the plain crate stands
// 100 units ahead of him and the person 300; the stage "a005" is the ground alone.
class FieldVolumesTest : public flow_test::WalkerFieldTest {
 protected:
  void WriteData() override {
    formats::ResWriter writer = StoryWriter({{"A004", 0, 1, 0, 0}, {"A005", 0, 1, 0, 0}});
    writer.plain(22, 2, VolumesNpcTable());
    folder.write("resource/msoul.res", formats::addMissingStoryTables(writer).build());
    WriteWalker();
    folder.write("creature/Walk07.MCB", formats::mcbBinary(mcb_sample::walker()));  // leader kind 7
    folder.write("creature/crate.mcb", formats::mcbBinary(VolumesCrate()));
    formats::SbScene stage = flow_test::GroundStage();
    folder.write("scenes/a005.SB", formats::sbBinaryScene(stage));
    stage.dummies = {{"c1", {0, 100, 0}, {0, 1, 0}, std::nullopt}, {"l2", {0, 300, 0}, {0, 1, 0}, std::nullopt}};
    folder.write("scenes/a004.SB", formats::sbBinaryScene(stage));
  }

  const std::vector<FieldVolumes::Entry>& Volumes() const { return game->interactions.volumes.Entries(); }
  game::NpcActor& Crate() const { return game->currentScene->world->Actor(0); }
  std::array<float, 3> LeaderPosition() const {
    std::array<float, 3> position{};
    game->party.GetLeaderPlacement(position.data(), nullptr);
    return position;
  }
  // The leader put at (x, y) facing +y, the volumes refreshed as a field step does.
  void PlaceLeader(float x, float y) {
    const float at[3] = {x, y, 0}, ahead[3] = {0, 1, 0};
    game->party.Place(game::kPartyStand, at, ahead, game->party.Terrain());
    game->interactions.ProximityScan();
  }
  // Field steps of one tick with the forward key held.
  void WalkForward(int steps) {
    game->fieldInput.movementBits = 1;
    game->party.SetMoveState(game::kPartyForward);
    ModeSteps(steps);
  }
};

TEST_F(FieldVolumesTest, TheStagesObjectsGetVolumesAtItsSetUpAndThePlainOnesStopSegments) {
  ASSERT_EQ(Volumes().size(), 2u);
  const FieldVolumes::Entry& crate = Volumes()[0];
  EXPECT_EQ(crate.group, FieldVolumes::Group::kPlainObject);
  EXPECT_EQ(Volumes()[1].group, FieldVolumes::Group::kPerson);
  EXPECT_NEAR(crate.bounds.CentreX(), 0.0f, 1e-3f);
  EXPECT_NEAR(crate.bounds.CentreY(), 100.0f, 1e-3f);
  EXPECT_NEAR(crate.bounds.Radius(), kCrateHalf, 1e-3f);
  EXPECT_NEAR(crate.bounds.Height(), 2 * kCrateHalf, 1e-3f);
  ASSERT_EQ(crate.bounds.Boxes().size(), 1u);

  // Only the plain crate is an obstacle: the terrain boundary stops segments through it.
  const game::TerrainBoundary& boundary = *game->terrainBoundary;
  ASSERT_EQ(boundary.obstacles.size(), 1u);
  EXPECT_EQ(boundary.obstacles[0], &crate.bounds);
  EXPECT_TRUE(boundary.SegmentBlocked({-1, 50, 20}, {1, 150, 20}));
  EXPECT_FALSE(boundary.SegmentBlocked({-1, 250, 20}, {1, 350, 20}));  // through the person
  float stop = 0.0f;
  ASSERT_TRUE(boundary.ClipSegment({0.5f, 0, 20}, {0.5f, 200, 20}, &stop));
  EXPECT_NEAR(stop, (100 + kCrateHalf) / 200.0f, 1e-3f);  // where it comes out, seen from the end
}

TEST_F(FieldVolumesTest, TheLeaderWalkingAtAnObjectStopsAgainstItAndPassesWhereItWasOnceItMoved) {
  WalkForward(30);  // far enough for 130 units
  const float against = 100 - kCrateHalf - game->party.leaderRadius;
  EXPECT_NEAR(LeaderPosition()[1], against, 1e-2f);
  EXPECT_NEAR(LeaderPosition()[0], 0.0f, 1e-3f);
  WalkForward(5);
  EXPECT_NEAR(LeaderPosition()[1], against, 1e-2f);

  // The crate moved aside: its volume and box follow it at the next field step.
  const float aside[3] = {150, 100, 0};
  Crate().MoveTo(aside);
  ModeSteps(1);
  const FieldVolumes::Entry& crate = Volumes()[0];
  EXPECT_NEAR(crate.bounds.CentreX(), 150.0f, 1e-3f);
  EXPECT_NEAR(crate.bounds.Boxes()[0].centre[0], 150.0f, 1e-3f);
  WalkForward(10);
  EXPECT_GT(LeaderPosition()[1], 100.0f);
}

// Seen from behind the crate, the person stands beyond it: the crate, out of the leader's object
// range, is no candidate of the pick itself, but it hides the person until its switch takes it
// away.
TEST_F(FieldVolumesTest, AnObstacleBetweenTheEyeAndAPersonHidesItFromThePick) {
  PlaceLeader(0, 450);
  const float eye[3] = {0, -100, 20}, along[3] = {0.001f, 1, 0};
  EXPECT_EQ(game->interactions.PickAlongRay(eye, along), FieldInteractions::kPickNone);
  const float beside[3] = {60, -100, 20};  // past the crate's side to the person's
  const float towardsPerson[3] = {-60, 400, 0};
  EXPECT_EQ(game->interactions.PickAlongRay(beside, towardsPerson), FieldInteractions::kPickPerson);

  game->interactions.SetSceneSwitch(Crate().Dummy()->npcNumber, false);
  EXPECT_TRUE(game->terrainBoundary->obstacles.empty());
  EXPECT_EQ(game->interactions.PickAlongRay(eye, along), FieldInteractions::kPickPerson);
  EXPECT_EQ(game->interactions.pickedIndex, 1);
}

// Leader kind 7 has no body leading and so no volume: nearness is measured from where he stands,
// within the kind's object range of 200. He still walks up against the crate 100 ahead; the
// person 300 ahead is neither picked nor clicked until he comes within range.
TEST_F(FieldVolumesTest, WithNoLeaderBodyOnlyObjectsWithinTheObjectRangeOfHisPlaceArePickedAndClicked) {
  ASSERT_EQ(game::ChangeLeaderKind(*game, 7), 1);
  ASSERT_EQ(game->party.CurrentLeader(), nullptr);
  ASSERT_EQ(game->distanceLimits[0], 200.0f);
  WalkForward(30);
  EXPECT_NEAR(LeaderPosition()[1], 100 - kCrateHalf - game->party.leaderRadius, 1e-2f);

  const float eye[3] = {60, -100, 20}, towardsPerson[3] = {-60, 400, 0};  // past the crate's side
  PlaceLeader(0, 0);  // the person's volume 280 away
  EXPECT_TRUE(Volumes()[0].near);
  EXPECT_FALSE(Volumes()[1].near);
  EXPECT_EQ(game->interactions.PickAlongRay(eye, towardsPerson), FieldInteractions::kPickNone);
  game::FieldLeftPress(320, 240);
  EXPECT_EQ(game->mode, game::kModeField);

  PlaceLeader(0, 150);  // 130 away
  EXPECT_EQ(game->interactions.PickAlongRay(eye, towardsPerson), FieldInteractions::kPickPerson);
  EXPECT_EQ(game->interactions.pickedIndex, 1);
  game::FieldLeftPress(320, 240);
  EXPECT_EQ(game->mode, game::kModeApproachNpc);  // the person's talk begins
}

// The volumes and the boundary go with the scene, before its world does; the next stage's
// set-up builds its own.
TEST_F(FieldVolumesTest, TheVolumesAndTheBoundaryGoWithTheSceneAndComeBackWithItsNextLoad) {
  ASSERT_FALSE(game->terrainBoundary->Pieces().empty());
  game->ChangeStage("a005.SB", -1);
  ASSERT_EQ(game->currentScene->sceneName, "a005.SB");
  EXPECT_TRUE(Volumes().empty());
  EXPECT_TRUE(game->terrainBoundary->obstacles.empty());
  WalkForward(30);
  EXPECT_GT(LeaderPosition()[1], 100.0f);  // nothing where the crate stood

  game->ChangeStage("a004.SB", -1);
  EXPECT_EQ(Volumes().size(), 2u);
  EXPECT_EQ(game->terrainBoundary->obstacles.size(), 1u);

  game->currentScene->UnloadScene(1);
  EXPECT_TRUE(Volumes().empty());
  EXPECT_TRUE(game->interactions.candidates.persons.empty());
  EXPECT_TRUE(game->terrainBoundary->obstacles.empty());
  EXPECT_TRUE(game->terrainBoundary->Pieces().empty());
  ModeSteps(2);  // the field steps on without a world
  EXPECT_TRUE(Volumes().empty());
}

}  // namespace
