// The field's part of the stage set-up in a whole game object: a new game and stage changes over
// written scenes place the leader, show the banner, read the encounters and keep one party.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "../components/mcb_sample.h"
#include "engine_session.h"
#include "game/components/pelthorn.h"
#include "game/components/society_ext.h"
#include "game/data/game_database.h"
#include "game/flow/field_input.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_object.h"
#include "game/flow/message_board.h"
#include "game/interface/gm_board.h"
#include "game/world/npc_actor.h"
#include "game/world/obj_bound_volume.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_world.h"
#include "game/world/world_entry_flags.h"
#include "game/world/world_test_scenes.h"
#include "temp_folder.h"
#include "tools/formats/mcb_writer.h"
#include "tools/formats/res_writer.h"
#include "tools/formats/scene_writer.h"
#include "tools/formats/story_tables_writer.h"

namespace {

// The NPC table's one entry: the guard, a plain object (its id's letter is no talker's).
std::vector<std::uint8_t> StageSetupGuardNpcTable() {
  std::vector<std::uint8_t> entry(40, 0);
  std::memcpy(&entry[12], "nobody", 6);
  std::memcpy(&entry[24], "guard", 5);
  return entry;
}

// Three scenes of area 1 on a flat ground with entry point 2: "a004" (the first hero's first
// stage, without a display name) with an exit to "a013" just ahead of its start, "a013" (named
// in Big5) with the guard standing 20 units ahead of its entry point, and "a020" (a name of 12
// bytes with no terminator) with a "$FB" area; the first two meet encounters.
class StageSetupTest : public ::testing::Test {
 protected:
  static constexpr const char* kHarbourName = "\xb4\xe4\xa4\x66";
  static constexpr const char* kFullWidthName = "ABCDEFGHIJKL";

  void SetUp() override {
    ASSERT_TRUE(session.started);
    const std::vector<formats::StoryScene> scenes = {
        {"A004", 0, 1, 10, 0}, {"A013", 0, 1, 20, 0, kHarbourName}, {"A020", 0, 1, 30, 0, kFullWidthName}};
    formats::StorySceneEncounters first;
    first.enemyIds = {7, 8, 0, 9};
    first.battleStages = {3, 0};
    first.stepThreshold = 40;
    first.rate = 12;
    first.countFactor = 3;
    formats::StorySceneEncounters second;
    second.enemyIds = {5};
    formats::StoryTables story;
    story.events.resize(64);
    formats::ResWriter writer;
    formats::addStoryTables(writer, story, scenes, {first, second}).plain(22, 1, StageSetupGuardNpcTable());
    folder.write("resource/msoul.res", formats::addMissingStoryTables(writer).build());
    folder.write("creature/nobody.mcb", formats::mcbBinary(mcb_sample::walker()));
    formats::RiZiriContent content;
    content.startSets = {{100, {}}, {200, {}}};
    folder.write("resource/RiZiri.res", formats::writeRiZiri(content));
    for (int kind = 1; kind <= 9; ++kind) {
      char name[32];
      std::snprintf(name, sizeof name, "creature/Walk%02d.MCB", kind);
      folder.write(name, formats::mcbBinary(mcb_sample::walker()));
    }
    formats::SbScene stage;
    stage.objects.push_back(world_test::Ground());
    stage.points.push_back({2, {150, 30, 25}, {1, 0, 0}});
    stage.start = formats::SbVector{-40, 10, 25};
    stage.dummies.push_back({"guard", {170, 30, 0}, {0, 1, 0}, std::nullopt});
    folder.write("scenes/a013.SB", formats::sbBinaryScene(stage));
    stage.dummies.clear();
    formats::SbPortal exit;  // a few steps ahead of the start
    exit.name = "a013";
    exit.target = 2;
    exit.region.corners = {-48, 38, -32, 38, -32, 22, -48, 22};
    exit.region.zMin = -50;
    exit.region.zMax = 50;
    stage.portals.push_back(exit);
    folder.write("scenes/a004.SB", formats::sbBinaryScene(stage));
    stage.portals.clear();
    formats::SbTrigger encounterArea;
    encounterArea.name = "$FB_00000000";
    encounterArea.region.corners = {-100, 100, 100, 100, 100, -100, -100, -100};
    encounterArea.region.zMin = -50;
    encounterArea.region.zMax = 50;
    stage.triggers.push_back(encounterArea);
    folder.write("scenes/a020.SB", formats::sbBinaryScene(stage));
    game.emplace(1, arguments);
    ASSERT_FALSE(game->DataRefused());
  }
  void TearDown() override { game.reset(); }

  std::array<float, 3> LeaderPosition() const {
    std::array<float, 3> position{};
    game->party.GetLeaderPlacement(position.data(), nullptr);
    return position;
  }
  std::string SceneName() const { return game->currentScene ? game->currentScene->sceneName : std::string(); }
  // One walking step of two ticks from entry point 2 (150, 30) towards the guard's place, 20
  // units ahead: true when the leader moved, false when something stood in the way.
  bool WalksFromEntryTowardsGuard() {
    const float at[3] = {150.0f, 30.0f, 0.0f}, ahead[3] = {1.0f, 0.0f, 0.0f};
    game->party.Place(game::kPartyForward, at, ahead, game->party.Terrain());
    game->party.Step(1, 2);
    return LeaderPosition()[0] > 158.0f;
  }
  game::NpcActor& Guard() const { return game->currentScene->world->Actor(0); }

  char programName[16] = "calvadrine";
  char* arguments[2] = {programName, nullptr};
  testing_support::TempFolder folder{true};
  testing_support::EngineSession session;
  std::optional<game::CGameMain> game;
};

TEST_F(StageSetupTest, ANewGamePlacesTheLeaderOnTheGroundAtTheStartPointReadyToWalk) {
  game->NewGame(0);
  ASSERT_EQ(SceneName(), "a004.SB");
  ASSERT_NE(game->party.leaderNode, 0);
  EXPECT_EQ(game->party.LeaderKind(), 1);
  EXPECT_EQ(game->leaderBody, game->party.leaderNode);
  const auto at = LeaderPosition();
  EXPECT_NEAR(at[0], -40.0f, 1e-3f);
  EXPECT_NEAR(at[1], 10.0f, 1e-3f);
  EXPECT_NEAR(at[2], 0.0f, 1e-3f);  // set down from 25 onto the ground
  EXPECT_EQ(game->party.Terrain(), game->currentScene->world->Terrain());
  EXPECT_EQ(game->party.busy, 0);

  // The party walks under the keys on the ground it was given.
  game->mode = 0;
  game->party.SetMoveState(game::kPartyForward);
  EXPECT_EQ(game->party.Step(1, 2), 1);
  EXPECT_NEAR(LeaderPosition()[1], 10.0f + 2 * 4.345f, 1e-3f);
}

TEST_F(StageSetupTest, AStageChangeMovesTheOnePartyToTheEntryPointAndShowsTheBanner) {
  game->NewGame(0);
  const QxHandle node = game->party.leaderNode;
  const game::CMPelthorn* body = game->party.Body();
  const int members = game->society->MemberCount();
  EXPECT_FALSE(game->sceneBanner.Active());  // the first stage is built, not switched to

  game->ChangeStage("a013.SB", 2);
  ASSERT_EQ(SceneName(), "a013.SB");
  const auto at = LeaderPosition();
  EXPECT_NEAR(at[0], 150.0f, 1e-3f);
  EXPECT_NEAR(at[1], 30.0f, 1e-3f);
  EXPECT_NEAR(at[2], 0.0f, 1e-3f);
  ASSERT_TRUE(game->sceneBanner.Active());
  EXPECT_EQ(game->sceneBanner.duration, 90);
  EXPECT_EQ(game->party.leaderNode, node);
  EXPECT_EQ(game->party.Body(), body);

  // Entry 0 only sets the party down where it stands; a new game again has one body, made
  // anew as at the first game.
  game->ChangeStage("a004.SB", 0);
  EXPECT_NEAR(LeaderPosition()[0], 150.0f, 1e-3f);
  game->NewGame(0);
  ASSERT_NE(game->party.Body(), nullptr);
  EXPECT_EQ(game->party.leaderNode, game->party.Body()->BaseNode());
  EXPECT_EQ(game->society->MemberCount(), members);
}

TEST_F(StageSetupTest, WalkingUnderTheKeysIntoAnExitLoadsItsStageAtItsEntryPoint) {
  game->NewGame(0);
  game->EndCutScene();
  game->mode = 0;
  game->fieldInput.movementBits = 1;
  game->party.SetMoveState(game::kPartyForward);
  EXPECT_EQ(game::StepPartyByInput(2), 1);  // 8.7 ahead: short of the exit
  EXPECT_EQ(SceneName(), "a004.SB");
  EXPECT_EQ(game::StepPartyByInput(3), 1);  // 13 more: in it
  EXPECT_EQ(SceneName(), "a013.SB");
  EXPECT_NEAR(LeaderPosition()[0], 150.0f, 1e-3f);
  EXPECT_EQ(game->fieldInput.movementBits, 0);  // the keys let go with the load
}

TEST_F(StageSetupTest, EachStageReadsItsEncounterTableFromItsSceneRecord) {
  game->NewGame(0);
  const game::EncounterTable& table = game->interactions.encounter;
  EXPECT_EQ(table.enemyIds, (std::vector<int>{7, 8}));  // cut at the first 0
  EXPECT_EQ(table.battleStages, (std::array<int, 2>{3, 0}));
  EXPECT_EQ(table.stepThreshold, 40);
  EXPECT_EQ(table.rate, 12);
  EXPECT_EQ(table.countFactor, 3);
  EXPECT_TRUE(table.Enabled());

  game->encounterMask = 0;
  game->ChangeStage("a013.SB", 2);
  EXPECT_EQ(table.enemyIds, (std::vector<int>{5}));
  EXPECT_EQ(table.stepThreshold, 0);
  EXPECT_FALSE(table.Enabled());  // masked off

  // A "$FB" stage turns its encounters off; the next stage has them on again.
  game->encounterMask = 1;
  game->ChangeStage("a020.SB", 2);
  EXPECT_FALSE(table.Enabled());  // no ids in its record
  EXPECT_FALSE(game->interactions.encountersOn);
  game->ChangeStage("a004.SB", 2);
  EXPECT_TRUE(table.Enabled());
  EXPECT_TRUE(game->interactions.encountersOn);
}

TEST_F(StageSetupTest, TheBannerShowsTheEnteredScenesDisplayNameFromItsRecordFor90Frames) {
  game->NewGame(0);
  const game::SceneBanner& banner = game->sceneBanner;
  struct Case {
    const char* stage;
    std::string text;
  };
  // The name of 12 bytes stops where the base name "A020" begins.
  for (const Case& c : {Case{"a013.SB", kHarbourName}, Case{"a020.SB", kFullWidthName}, Case{"a004.SB", ""}}) {
    game->ChangeStage(c.stage, 2);
    ASSERT_TRUE(banner.Active()) << c.stage;
    EXPECT_EQ(banner.text, c.text) << c.stage;
    EXPECT_EQ(banner.Board()->Width(), 22 * static_cast<int>(c.text.size()) + 66) << c.stage;
    EXPECT_EQ(banner.duration, 90) << c.stage;
  }
}

// What the party walks against is built from the scene as it stands once the load is over: an
// NPC that the event switches turn off at the load, or one that has walked away, no longer
// stands in the way, and one turned on by an event does.
TEST_F(StageSetupTest, ThePartyWalksAgainstTheLoadedScenesNpcsWhereAndWhetherTheyStandNow) {
  game->NewGame(0);
  ASSERT_TRUE(WalksFromEntryTowardsGuard());  // no guard on the first stage

  game->ChangeStage("a013.SB", 2);
  ASSERT_EQ(game->currentScene->world->ActorCount(), 1);
  EXPECT_FALSE(WalksFromEntryTowardsGuard());
  const float away[3] = {400.0f, 30.0f, 0.0f};
  Guard().MoveTo(away);
  game->interactions.ProximityScan();
  EXPECT_TRUE(WalksFromEntryTowardsGuard());

  // The guard's switch bit turns him off when the stage is loaded again.
  game->eventRunner->ToggleSwitch(Guard().Dummy()->npcNumber);
  game->ChangeStage("a004.SB", 2);
  game->ChangeStage("a013.SB", 2);
  EXPECT_FALSE(game::IsWorldEntryActive(Guard().Flags()));
  EXPECT_TRUE(WalksFromEntryTowardsGuard());

  // An event's scene switch turns him on and off where he stands.
  const int guard = Guard().Dummy()->npcNumber;
  game->interactions.SetSceneSwitch(guard, true);
  EXPECT_FALSE(WalksFromEntryTowardsGuard());
  game->interactions.SetSceneSwitch(guard, false);
  EXPECT_TRUE(WalksFromEntryTowardsGuard());
}

TEST_F(StageSetupTest, TheLeadersVolumeIsBuiltAroundItsBodyWhereEachLoadPutsIt) {
  game->NewGame(0);
  ASSERT_NE(game->leaderBounds, nullptr);
  EXPECT_NEAR(game->leaderBounds->CentreX(), -40.0f, game->leaderBounds->Radius() + 1.0f);
  EXPECT_GT(game->leaderBounds->Radius(), 0.0f);
  const std::size_t boxes = game->leaderBounds->Boxes().size();
  EXPECT_GT(boxes, 0u);

  game->ChangeStage("a013.SB", 2);
  EXPECT_NEAR(game->leaderBounds->CentreX(), 150.0f, game->leaderBounds->Radius() + 1.0f);
  EXPECT_NEAR(game->leaderBounds->CentreY(), 30.0f, game->leaderBounds->Radius() + 1.0f);
  EXPECT_EQ(game->leaderBounds->Boxes().size(), boxes);  // one box per part, not one more per load
}

// The follow camera keeps its place behind the leader while he walks.
TEST_F(StageSetupTest, TheFollowCameraWalksAlongBehindTheLeader) {
  game->NewGame(0);
  game->EndCutScene();
  game->mode = 0;
  const game::FollowCamera& camera = *game->currentScene->followCamera;
  float before[3], after[3];
  camera.GetEyeAndDirection(before, nullptr);
  EXPECT_LT(before[1], LeaderPosition()[1]);  // the leader faces +y: the eye is behind him
  game->fieldInput.movementBits = 1;
  game->party.SetMoveState(game::kPartyForward);
  ASSERT_EQ(game::StepPartyByInput(2), 1);
  camera.GetEyeAndDirection(after, nullptr);
  EXPECT_NEAR(after[0], before[0], 1e-3f);
  EXPECT_NEAR(after[1] - before[1], 2 * 4.345f, 1e-3f);
}

}  // namespace
