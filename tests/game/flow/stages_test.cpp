#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../components/mcb_sample.h"
#include "engine/core/qx_unloadable.h"
#include "engine_session.h"
#include "game/components/society_ext.h"
#include "game/cutscene/scene_player.h"
#include "game/cutscene/scene_player_holder.h"
#include "game/data/game_database.h"
#include "game/data/msoul_resource.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_main.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "game/flow/stages.h"
#include "game/flow/scene_behaviours.h"
#include "game/flow/world_map.h"
#include "game/world/scene_manager.h"
#include "game/world/world_entry_flags.h"
#include "game/world/world_test_scenes.h"
#include "manual_clock.h"
#include "platform/presentation.h"
#include "temp_folder.h"
#include "tools/formats/cutscene_writer.h"
#include "tools/formats/image_writer.h"
#include "tools/formats/mcb_writer.h"
#include "tools/formats/res_writer.h"
#include "tools/formats/story_tables_writer.h"

namespace {

using formats::StoryEntry;
using formats::StoryEvent;

// A 40-byte NPC-table entry: model name at 12, id at 24.
std::vector<std::uint8_t> StageNpcEntry(const std::string& id) {
  std::vector<std::uint8_t> entry(40, 0);
  std::memcpy(&entry[12], "nobody", 6);
  std::memcpy(&entry[24], id.data(), id.size());
  return entry;
}

// A game object over written data: scenes of three areas and the transition stages, each a
// ground with entry point 2 and one NPC, and the walker as every body.
class StagesTest : public ::testing::Test {
 protected:
  StagesTest() {
    std::vector<formats::StoryScene> scenes = {
        {"A004", 0, 1, 10, 0, "Village"}, {"A013", 0, 1, 20, 0}, {"C001", 0, 3, 30, 0},
        {"K035", 0, 0, 0, 0, "Pass"},     {"B006", 0, 0, 0, 0},  {"L002", 0, 0, 0, 0},
        {"B001", 0, 3, 40, 0},  // the world map's destination of its area 1
    };
    formats::StoryTables story;
    story.events.resize(400);
    formats::ResWriter writer;
    formats::addStoryTables(writer, story, scenes).plain(22, 1, StageNpcEntry("guard"));
    folder.write("resource/msoul.res", formats::addMissingStoryTables(writer).build());
    formats::RiZiriContent content;
    content.startSets = {{100, {}}, {200, {}}};
    folder.write("resource/RiZiri.res", formats::writeRiZiri(content));
    for (const char* name : {"a004.SB", "A013.sb", "C001.SB", "K035.SB", "B006.SB", "L002.SB", "b001.SB"})
      folder.write(std::string("scenes/") + name, formats::sbBinaryScene(StageScene()));
    for (const char* name : {"creature/Walk01.MCB", "creature/Walk03.MCB", "creature/nobody.mcb"})
      folder.write(name, formats::mcbBinary(mcb_sample::walker()));
    // Each cut scene is told apart by its final frame.
    for (std::size_t i = 0; i < kStageCutScenes.size(); ++i) {
      formats::SpScene cutScene;
      cutScene.finalFrame = 100 + static_cast<int>(i);
      folder.write("scripts/" + std::string(kStageCutScenes[i]) + ".spb", formats::spbFile(cutScene));
    }

    game.emplace();
    game->cutscenes = std::make_unique<game::ScenePlayerHolder>();
  }
  ~StagesTest() override {
    game.reset();
  }

  static formats::SbScene StageScene() {
    formats::SbScene scene;
    scene.objects.push_back(world_test::Ground());
    scene.points.push_back({2, {150, 0, 0}, {1, 0, 0}});
    scene.dummies.push_back({"guard", {300, 0, 0}, {0, 1, 0}, std::nullopt});
    scene.start = formats::SbVector{-40, 0, 0};
    return scene;
  }
  // A stage's scene file broken off in the middle.
  static std::vector<std::uint8_t> DamagedStageScene() {
    std::vector<std::uint8_t> bytes = formats::sbBinaryScene(StageScene());
    bytes.resize(bytes.size() / 2);
    return bytes;
  }
  static constexpr std::array<const char*, 5> kStageCutScenes{"night", "morning1", "morning2", "start", "f_start"};
  // The cut scene that plays, by its name; empty when none.
  std::string PlayingCutScene() const {
    if (!game->cutscenes->IsPlaying() || !game->cutscenes->Player()) return {};
    const int index = game->cutscenes->Player()->FinalFrame() - 100;
    return index >= 0 && index < static_cast<int>(kStageCutScenes.size()) ? kStageCutScenes[static_cast<std::size_t>(index)] : "?";
  }
  std::string SceneName() const { return game->currentScene ? game->currentScene->sceneName : std::string(); }
  float LeaderX() const {
    float position[3] = {0, 0, 0};
    game->party.GetLeaderPlacement(position, nullptr);
    return position[0];
  }
  // Moves the leader away from every entry point, so that a placement shows.
  void MoveLeaderAside() {
    const float aside[3] = {77, 0, 0}, facing[3] = {0, 1, 0};
    game->party.Place(game::kPartyStand, aside, facing, game->party.Terrain());
  }
  // The world map opened from the field with its area 1 choosable, which leads to "b001.SB",
  // entry point 8, and the area pressed: the choice is handed over some steps later.
  void ChooseTheWorldMapsFirstArea() {
    game::SetDataDirectories();
    formats::Picture picture{8, 6, 24, {}, std::vector<std::uint8_t>(8 * 6 * 3, 120)};
    for (const std::string look : {"d", "n"})
      for (const std::string state : {"1", "2", "3"}) folder.write("image/mp_" + look + "01" + state + ".bmp", formats::bmpImage(picture));
    game->ChangeStage("map", 1);
    ASSERT_EQ(game->mode, game::kModeWorldMap);
    game->worldMap->SetArea(1, 1, 0, 1);
    game->worldMap->OnMousePress(500, 60);
  }
  void StepWhileOnTheWorldMap() {
    for (int step = 0; step < 100 && game->mode == game::kModeWorldMap; ++step) game->Step(1);
  }
  // The loading screen presents a frame of its own as it comes up.
  long PresentedFrames() const { return platform::presentedFrameCount(); }

  testing_support::TempFolder folder{true};
  testing_support::EngineSession session;
  // The fixture's data lacks many of the game's pictures, models and textures: their absence is
  // not what these tests look at, so it is not told.
  const QxOptionalFiles partialData_;
  testing_support::MessageBoxCapture boxes;
  std::optional<game::CGameMain> game;
};

TEST_F(StagesTest, ANewGameEntersEachHerosFirstStageAndOpeningCutScene) {
  ASSERT_TRUE(session.started);
  struct Case {
    int menuValue, heroChoice, money;
    std::string stage, cutScene;
  };
  for (const Case& c : {Case{1, 2, 200, "a013.SB", "f_start"}, Case{0, 1, 100, "a004.SB", "start"}}) {
    game->NewGame(c.menuValue);
    EXPECT_EQ(game->heroChoice, c.heroChoice);
    EXPECT_EQ(SceneName(), c.stage);
    EXPECT_EQ(game::g_gameDataBase.party.Money(), c.money);  // the hero's start set
    EXPECT_EQ(game->areaIndex, 1);
    EXPECT_EQ(PlayingCutScene(), c.cutScene);
    EXPECT_EQ(game->mode, 3);
    EXPECT_FLOAT_EQ(LeaderX(), -40.0f);  // the scene's own start point
  }
  EXPECT_EQ(game->firstEvent, 10);  // from the scene's record
  EXPECT_TRUE(boxes.boxes.empty());
}

// A first stage the data lacks, or holds cut short, is refused before the new game changes
// anything: the player is told each time he asks, and the title opens again.
TEST_F(StagesTest, ANewGameWhoseFirstStageIsMissingOrCutShortGoesBackToTheTitle) {
  ASSERT_TRUE(session.started);
  ASSERT_TRUE(std::filesystem::remove(folder.path / "scenes" / "a004.SB"));
  for (std::size_t asked = 1; asked <= 4; ++asked) {
    if (asked == 3) folder.write("scenes/a004.SB", DamagedStageScene());
    game->NewGame(0);
    ASSERT_EQ(boxes.boxes.size(), asked);
    EXPECT_EQ(boxes.boxes.back().text, "Error to load scenes\\a004.SB!");
    EXPECT_EQ(game->currentScene, nullptr);
    EXPECT_EQ(game->mode, game::kModeScreen);
    EXPECT_FALSE(game->Ending());
    EXPECT_EQ(PlayingCutScene(), "");  // the opening is not started
  }
}

// The field renders the world's current viewport: the follow camera must be its camera once a
// stage has loaded, and again once the cut-scene that borrowed the view has ended.
TEST_F(StagesTest, TheFieldViewSeesThroughTheFollowCameraAfterTheOpeningCutScene) {
  ASSERT_TRUE(session.started);
  game->NewGame(0);
  ASSERT_NE(game->currentScene, nullptr);
  ASSERT_NE(game->currentScene->followCamera, nullptr);
  const QxHandle followCamera = game->currentScene->followCamera->CameraNode();
  ASSERT_NE(followCamera, 0u);
  ASSERT_EQ(game->mode, 3);
  game->EndCutScene();
  EXPECT_EQ(QxViewportGetCamera(0), followCamera);
  game->ResetFollowCameraOnLeader();
  EXPECT_EQ(QxViewportGetCamera(0), followCamera);
}

TEST_F(StagesTest, AStageNameBeginningWithMapOpensTheWorldMap) {
  ASSERT_TRUE(session.started);
  game->NewGame(0);
  for (const char* name : {"MAP01", "map", "mAp7.SB"}) {
    game->worldMap.reset();
    game->ChangeStage(name, 3);
    EXPECT_EQ(game->mode, 10) << name;
    ASSERT_NE(game->worldMap, nullptr) << name;
    EXPECT_TRUE(game->worldMap->HasChosenCallback()) << name;
    EXPECT_EQ(game->fieldKeysBound, 0) << name;  // the world map's keys replace the field's
    EXPECT_EQ(SceneName(), "a004.SB");
  }
  // Choosing the loaded scene on the map only puts the party at the entry point again.
  MoveLeaderAside();
  const long frames = PresentedFrames();
  game->LoadStage("a004.SB", 2);
  EXPECT_EQ(game->worldMap, nullptr);
  EXPECT_FLOAT_EQ(LeaderX(), 150.0f);
  EXPECT_EQ(PresentedFrames(), frames);  // no loading screen
}

TEST_F(StagesTest, AnotherAreaGoesThroughItsTransitionStageAndCutSceneFirst) {
  ASSERT_TRUE(session.started);
  game->NewGame(0);
  const long frames = PresentedFrames();
  game->ChangeStage("a013.SB", 2);  // the same area: loaded at once, behind the loading screen
  EXPECT_EQ(SceneName(), "a013.SB");
  EXPECT_FLOAT_EQ(LeaderX(), 150.0f);
  EXPECT_GT(PresentedFrames(), frames);
  EXPECT_EQ(game->loadingAnimation, nullptr);  // the loading screen is down again
  EXPECT_EQ(game->mode, 13);

  MoveLeaderAside();
  game->ChangeStage("C001.SB", 2);
  EXPECT_EQ(game->mode, 9);
  EXPECT_EQ(game->pendingStage, "C001.SB");
  EXPECT_EQ(game->pendingEntry, 2);
  EXPECT_EQ(game->areaIndex, 3);
  EXPECT_EQ(SceneName(), "K035.SB");
  EXPECT_EQ(PlayingCutScene(), "night");
  EXPECT_FLOAT_EQ(LeaderX(), 77.0f);  // the transition stage is entered at point 0: set down where he stood
  EXPECT_EQ(game->sceneBanner.text, "");  // shown without the transition stage's name
  EXPECT_EQ(game->sceneBanner.duration, 90);
  EXPECT_EQ(game->showStageBanner, 1);

  // Back into area 1: before the prologue event ran, then after it.
  game->ChangeStage("a004.SB", 0);
  EXPECT_EQ(SceneName(), "B006.SB");
  EXPECT_EQ(PlayingCutScene(), "morning1");
  game->areaIndex = 3;
  game->eventRunner->SetRunCountOf(game->prologueEvent, 1);
  game->ChangeStage("a004.SB", 0);
  EXPECT_EQ(SceneName(), "L002.SB");
  EXPECT_EQ(PlayingCutScene(), "morning2");
  // The transition cut scene over (skipped here), the mode step loads the pending stage.
  ASSERT_EQ(game->mode, 9);
  game->cutSceneSkip = 1;
  game->Step(1);
  EXPECT_EQ(SceneName(), "a004.SB");
  EXPECT_EQ(game->sceneBanner.text, "Village");
  EXPECT_EQ(game->sceneBanner.duration, 90);
}

TEST_F(StagesTest, AMissingOrRefusedSceneLeavesTheOldSceneInPlace) {
  ASSERT_TRUE(session.started);
  game->NewGame(0);
  for (const std::string& name : std::vector<std::string>{"zz.SB", "../a004.SB", "scenes\\a004.SB", "c:a004.SB", std::string(64, 'a'), std::string()}) {
    const long frames = PresentedFrames();
    const std::size_t told = boxes.boxes.size();
    EXPECT_FALSE(game->ChangeStage(name, 2)) << name;
    EXPECT_EQ(SceneName(), "a004.SB") << name;
    EXPECT_EQ(PresentedFrames(), frames) << name;  // no loading screen came up
    EXPECT_EQ(boxes.boxes.size(), told + 1) << name;  // each refusal told
  }
  const std::size_t told = boxes.boxes.size();
  game->ChangeStageByIndex(-1, 2);
  EXPECT_EQ(boxes.boxes.size(), told);
  for (int asked = 1; asked <= 2; ++asked) game->ChangeStageByIndex(7, 2);  // past the table: its file told once
  ASSERT_EQ(boxes.boxes.size(), told + 1);
  EXPECT_EQ(boxes.boxes.back().text, "Error to load resource\\msoul.res!");
  EXPECT_EQ(SceneName(), "a004.SB");
  game->ChangeStageByIndex(1, 2);
  EXPECT_EQ(SceneName(), "A013.SB");
}

// A stage the scene table lacks loads, without a number, an area or events, and the table's file
// is told once a run, the first time the story plays such a stage.
TEST_F(StagesTest, AStageTheSceneTableLacksLoadsAndItsFileIsToldOnce) {
  ASSERT_TRUE(session.started);
  folder.write("scenes/Z009.SB", formats::sbBinaryScene(StageScene()));
  game->NewGame(0);
  ASSERT_TRUE(boxes.boxes.empty());
  for (int asked = 1; asked <= 2; ++asked) {
    EXPECT_TRUE(game->ChangeStage("Z009.SB", 2));
    EXPECT_EQ(SceneName(), "Z009.SB");
    EXPECT_EQ(game->sceneNumber, 0);
    EXPECT_TRUE(game->ChangeStage("a004.SB", 2));
  }
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Error to load resource\\msoul.res!");
}

// A change into another area whose transition stage is missing goes ahead: the transition's cut
// scene plays over the old scene and the destination loads after it, the missing stage told once
// a run. A destination gone by the transition's end is told and the party goes back to the stage
// it left, where it stood, or, that gone too, the game ends.
TEST_F(StagesTest, AnAreaTransitionNeverLeavesThePartyInItsStage) {
  ASSERT_TRUE(session.started);
  game->NewGame(0);
  game->EndCutScene();
  ASSERT_TRUE(std::filesystem::remove(folder.path / "scenes" / "K035.SB"));
  for (int asked = 1; asked <= 2; ++asked) {
    SCOPED_TRACE(asked);
    MoveLeaderAside();
    ASSERT_TRUE(game->ChangeStage("C001.SB", 2));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Error to load scenes\\K035.SB!");
    EXPECT_EQ(SceneName(), "a004.SB");
    EXPECT_FLOAT_EQ(LeaderX(), 77.0f);
    EXPECT_EQ(PlayingCutScene(), "night");
    EXPECT_EQ(game->mode, game::kModeAreaTransition);
    EXPECT_EQ(game->areaIndex, 3);
    game->cutSceneSkip = 1;
    game->Step(1);
    EXPECT_EQ(SceneName(), "C001.SB");
    EXPECT_FLOAT_EQ(LeaderX(), 150.0f);
    EXPECT_EQ(game->mode, game::kModeEvents);
    // Back into the first area, through its own transition stage.
    ASSERT_TRUE(game->ChangeStage("a004.SB", 2));
    game->cutSceneSkip = 1;
    game->Step(1);
    ASSERT_EQ(SceneName(), "a004.SB");
  }
  EXPECT_EQ(boxes.boxes.size(), 1u);
  folder.write("scenes/K035.SB", formats::sbBinaryScene(StageScene()));
  MoveLeaderAside();

  struct Case {
    std::vector<const char*> gone;  // removed while the transition plays
    bool ends;
  };
  for (const Case& c : {Case{{"C001.SB"}, false}, Case{{"C001.SB", "a004.SB"}, true}}) {
    boxes.boxes.clear();
    folder.write("scenes/C001.SB", formats::sbBinaryScene(StageScene()));
    ASSERT_TRUE(game->ChangeStage("C001.SB", 2));
    ASSERT_EQ(SceneName(), "K035.SB");
    for (const char* name : c.gone) std::filesystem::remove(folder.path / "scenes" / name);
    game->cutSceneSkip = 1;
    game->Step(1);
    ASSERT_EQ(boxes.boxes.size(), 1u) << c.gone.size();
    EXPECT_EQ(boxes.boxes[0].text, "Error to load scenes\\C001.SB!");
    EXPECT_EQ(game->Ending(), c.ends);
    if (c.ends) break;
    EXPECT_EQ(SceneName(), "a004.SB");
    EXPECT_FLOAT_EQ(LeaderX(), 77.0f);
    EXPECT_EQ(game->areaIndex, 1);
    EXPECT_EQ(game->mode, game::kModeEvents);
  }
}

// An exit is met at every step of the walk in it: its refusal is told once until a stage loads,
// while the same stage asked for otherwise is told each time.
TEST_F(StagesTest, AnExitsRefusalIsToldOnceUntilAStageLoads) {
  ASSERT_TRUE(session.started);
  game->NewGame(0);
  const auto asked = [this](bool atExit) {
    const std::size_t before = boxes.boxes.size();
    EXPECT_FALSE(atExit ? game->ChangeStageAtExit("zz.SB", 2) : game->ChangeStage("zz.SB", 2));
    return boxes.boxes.size() - before;
  };
  EXPECT_EQ(asked(true), 1u);
  EXPECT_EQ(asked(true), 0u);
  EXPECT_EQ(asked(false), 1u);
  EXPECT_EQ(asked(false), 1u);
  EXPECT_EQ(asked(true), 0u);
  game->LoadStage("a004.SB", 2);
  EXPECT_EQ(asked(true), 1u);
  EXPECT_EQ(boxes.boxes.back().text, "Error to load scenes\\zz.SB!");
  EXPECT_EQ(SceneName(), "a004.SB");
}

// The world map's destination goes through the stage change: into another area by its
// transition; a destination whose scene is missing or cut short is refused, the player told, and
// the field comes back with the party where it stood, as it does when the destination is cut
// short while the transition plays.
TEST_F(StagesTest, TheWorldMapsDestinationIsAStageChange) {
  ASSERT_TRUE(session.started);
  game->NewGame(0);
  game->EndCutScene();
  ChooseTheWorldMapsFirstArea();
  StepWhileOnTheWorldMap();
  EXPECT_EQ(game->mode, game::kModeAreaTransition);
  EXPECT_EQ(game->pendingStage, "b001.SB");
  EXPECT_EQ(game->pendingEntry, 8);
  EXPECT_EQ(SceneName(), "K035.SB");
  EXPECT_EQ(PlayingCutScene(), "night");
  EXPECT_EQ(game->worldMap, nullptr);
  EXPECT_TRUE(boxes.boxes.empty());

  const auto expectBackWhereHeStood = [this](std::size_t told) {
    ASSERT_EQ(boxes.boxes.size(), told);
    EXPECT_EQ(boxes.boxes.back().caption, "Error message");
    EXPECT_EQ(boxes.boxes.back().text, "Error to load scenes\\b001.SB!");
    EXPECT_EQ(game->worldMap, nullptr);
    EXPECT_EQ(SceneName(), "a004.SB");
    EXPECT_FLOAT_EQ(LeaderX(), 77.0f);
    EXPECT_FALSE(game->Ending());
    for (int step = 0; step < 5 && game->mode != game::kModeField; ++step) game->Step(1);
    EXPECT_EQ(game->mode, game::kModeField);
  };
  for (const bool cutShort : {false, true}) {
    SCOPED_TRACE(cutShort);
    game->LoadStage("a004.SB", 2);
    MoveLeaderAside();
    if (cutShort)
      folder.write("scenes/b001.SB", DamagedStageScene());
    else
      ASSERT_TRUE(std::filesystem::remove(folder.path / "scenes" / "b001.SB"));
    ChooseTheWorldMapsFirstArea();
    StepWhileOnTheWorldMap();
    EXPECT_EQ(game->mode, game::kModeEvents);
    expectBackWhereHeStood(cutShort ? 2u : 1u);
  }

  game->LoadStage("a004.SB", 2);
  MoveLeaderAside();
  folder.write("scenes/b001.SB", formats::sbBinaryScene(StageScene()));
  ChooseTheWorldMapsFirstArea();
  StepWhileOnTheWorldMap();
  ASSERT_EQ(game->mode, game::kModeAreaTransition);
  folder.write("scenes/b001.SB", DamagedStageScene());
  game->cutSceneSkip = 1;  // the transition over: the destination would load in place of K035
  game->Step(1);
  expectBackWhereHeStood(3u);
}

TEST_F(StagesTest, SceneNamesCompareWithTheTableWithoutRegardToCase) {
  ASSERT_TRUE(session.started);
  EXPECT_EQ(game->CompareSceneName(0, "a004.sb"), 0);
  EXPECT_NE(game->CompareSceneName(1, "a004.SB"), 0);
  EXPECT_EQ(game->CompareSceneName(7, "a004.SB"), 1);  // at the entry count
  EXPECT_EQ(game->CompareSceneName(-1, "a004.SB"), 1);
}

TEST_F(StagesTest, SwitchBitsToggleTheSceneActorsWhenTheSceneIsApplied) {
  ASSERT_TRUE(session.started);
  game->NewGame(0);
  game::SceneWorld& world = *game->currentScene->world;
  ASSERT_EQ(world.ActorCount(), 1);
  game::NpcActor& guard = world.Actor(0);
  const int number = guard.Dummy()->npcNumber;
  guard.Flags() = game::kWorldEntryPresent;

  game->ApplyObjectSwitches();  // no bit: unchanged
  EXPECT_EQ(guard.Flags(), game::kWorldEntryPresent);
  game->eventRunner->ToggleSwitch(number);
  game->ApplyObjectSwitches();
  EXPECT_EQ(guard.Flags(), game::kWorldEntryPresent | game::kWorldEntryDisabled);
  game->ApplyObjectSwitches();  // a disabled one is enabled again, its second present bit cleared
  EXPECT_EQ(guard.Flags(), game::kWorldEntryPresent);
  guard.Flags() = game::kWorldEntrySkyOrMountain | game::kWorldEntryDisabled;
  game->ApplyObjectSwitches();
  EXPECT_EQ(guard.Flags(), 0u);
  // The switches that waited for this scene are applied with the bits, and go.
  game->pendingSwitches = {{number, 0}, {number + 100, 1}};
  game->ApplyObjectSwitches();
  EXPECT_NE(guard.Flags() & game::kWorldEntryDisabled, 0u);
  EXPECT_EQ(game->pendingSwitches, (std::vector<std::pair<int, int>>{{number + 100, 1}}));
}

TEST_F(StagesTest, EventCommandFifteenChangesSceneOrReplacesThePartyInTheLoadedOne) {
  ASSERT_TRUE(session.started);
  game->NewGame(0);
  MoveLeaderAside();
  const long frames = PresentedFrames();
  game->eventRunner->RunCommand(game::EventCommand{15, 2, 0});  // entry 0 is the loaded scene
  EXPECT_EQ(SceneName(), "a004.SB");
  EXPECT_FLOAT_EQ(LeaderX(), 150.0f);
  EXPECT_EQ(PresentedFrames(), frames);
  game->eventRunner->RunCommand(game::EventCommand{15, 2, 1});
  EXPECT_EQ(SceneName(), "A013.SB");
}

TEST_F(StagesTest, TheCountdownScenesArmTheirTimerOnlyAfterTheGateAndBeforeTheTarget) {
  ASSERT_TRUE(session.started);
  game->NewGame(0);
  game::EventRunner& runner = *game->eventRunner;
  game->InstallSceneSpecials(24);
  EXPECT_EQ(game->specials->timers, nullptr);  // the gate has not run
  runner.SetRunCount(351, 1);
  game->specials->elapsed = 300;
  game->InstallSceneSpecials(24);
  ASSERT_NE(game->specials->timers, nullptr);
  EXPECT_EQ(game->specials->timers->Name(0), "AUTO350");
  EXPECT_EQ(game->specials->timers->LastTicks(), 600);  // 900 less the ticks already counted
  game->specials->OnFieldStep(4);
  EXPECT_EQ(game->specials->elapsed, 304);
  game->LeaveSceneSpecials(24);
  EXPECT_EQ(game->specials->timers, nullptr);
  EXPECT_EQ(game->specials->elapsed, 0);

  runner.SetRunCount(350, 1);  // the target ran: nothing to count down
  game->InstallSceneSpecials(24);
  EXPECT_EQ(game->specials->timers, nullptr);
  for (int scene : {0, 23, 600, -5}) {
    game->InstallSceneSpecials(scene);
    EXPECT_EQ(game->specials->timers, nullptr) << scene;
  }
}

// A menu open over a countdown scene pauses its countdown. When the game leaves the scene with
// the menu's pause on it (the world map chosen from it, a load, the title and a new game), the
// pause goes with the scene: the next countdown, started afresh, is not resumed as the field
// comes back (which would put it back by the time since it was armed) and fires on time.
TEST_F(StagesTest, AMenusPauseOfACountdownGoesWithItsScene) {
  ASSERT_TRUE(session.started);
  testing_support::ManualClock clock(1000);
  game->NewGame(0);
  game->EndCutScene();
  game->mode = game::kModeField;
  game->eventRunner->SetRunCount(351, 1);
  game->InstallSceneSpecials(24);
  game->OpenMainMenu();
  ASSERT_EQ(game->mode, game::kModeScreen);

  ASSERT_TRUE(game->ChangeStage("A013.SB", 2));
  game->eventRunner->SetRunCount(351, 1);  // of this scene's events
  game->InstallSceneSpecials(24);  // as a countdown scene loaded next installs its own
  ASSERT_NE(game->specials->timers, nullptr);
  clock.advanceSeconds(20.0);  // the field comes back a while after the scene has loaded
  for (int step = 0; step < 100 && game->mode != game::kModeField; ++step) game->Step(1);
  ASSERT_EQ(game->mode, game::kModeField);
  game->specials->OnFieldStep(1);  // the countdown's clock starts
  clock.advanceSeconds(900.0 / 30.0 + 1.0);
  game->specials->OnFieldStep(1);
  EXPECT_EQ(game->specials->timers->Name(0), "") << "the countdown did not fire";
}

TEST(StageNames, AreaTransitionsAndPlainNames) {
  EXPECT_STREQ(game::AreaTransitionFor(3, false).stage, "K035.SB");
  EXPECT_STREQ(game::AreaTransitionFor(0, true).cutScene, "night");
  EXPECT_STREQ(game::AreaTransitionFor(1, true).cutScene, "morning2");
  EXPECT_STREQ(game::AreaTransitionFor(1, false).stage, "B006.SB");
  EXPECT_TRUE(game::IsPlainStageName("a004.SB"));
  EXPECT_TRUE(game::IsPlainStageName(std::string(63, 'x')));
  for (const std::string& name : std::vector<std::string>{"", "a/b", "a\\b", "c:x", "..", "x..y", std::string(64, 'x')})
    EXPECT_FALSE(game::IsPlainStageName(name)) << name;
}

// After a load the field camera stands behind the leader, above him, and looks down at him.
TEST_F(StagesTest, TheFollowCameraStandsBehindAndAboveTheLeaderAfterALoad) {
  ASSERT_TRUE(session.started);
  game->NewGame(0);
  game->EndCutScene();
  ASSERT_NE(game->currentScene, nullptr);
  const QxHandle leader = QxBoxCreate(0, nullptr);
  QxNodeSetAxes(leader, 4, 2);  // as the party's leader: forward -y, up z
  const float position[3] = {150, 0, 0}, facing[3] = {0, 1, 0}, up[3] = {0, 0, 1};
  QxNodeMatrixFromPlacement(leader, position, facing, up);
  game->party.leaderNode = leader;
  game->ResetFollowCameraOnLeader();

  const game::FollowCamera& camera = *game->currentScene->followCamera;
  float eye[3], back[3];
  camera.GetEyeAndDirection(eye, back);
  EXPECT_NEAR(eye[0], 150.0f, 1e-2f);
  EXPECT_LT(eye[1], -60.0f);                           // well behind him
  EXPECT_GT(eye[2], game->party.leaderHeight + 20.0f);  // above his head
  // The leader kind's camera distance (180 for the first hero's walk) sets the distance.
  EXPECT_NEAR(camera.LevelDistance(), 0.7f * 180.0f, 1e-3f);
  // The view runs from the eye down to him: towards his top, 20 degrees below level.
  const float toTop[3] = {position[0] - eye[0], position[1] - eye[1], game->party.leaderHeight - eye[2]};
  const float length = std::hypot(toTop[0], toTop[1], toTop[2]);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(-back[i], toTop[i] / length, 1e-3f);
  EXPECT_NEAR(std::asin(back[2]), 20.0f * 3.14159265f / 180.0f, 1e-3f);
  game->party.leaderNode = 0;
  QxNodeDestroy(leader);
}

}  // namespace
