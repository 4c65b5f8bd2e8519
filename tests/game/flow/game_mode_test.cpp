#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../components/mcb_sample.h"
#include "../world/world_test_scenes.h"
#include "engine/audio/qx_sound.h"
#include "engine/core/qx_core.h"
#include "engine/core/qx_display.h"
#include "game/battle/battle_agency.h"
#include "game/battle/battle_script.h"
#include "game/battle/battle_system.h"
#include "game/battle/hero_move_control.h"
#include "game/components/pelthorn.h"
#include "game/cutscene/scene_player_holder.h"
#include "game/data/boss_appear_info.h"
#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/data/system_config.h"
#include "game/flow/debug_overlay.h"
#include "game/flow/event_runner.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "game/interface/game_ui_controller.h"
#include "game/interface/screen_records.h"
#include "game/world/automap.h"
#include "game/world/npc_actor.h"
#include "game/world/scene_environment.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_world.h"
#include "game/world/screen_capture.h"
#include "game/world/world_entry_flags.h"
#include "game_flow_fixture.h"
#include "leader_body_shown.h"
#include "main_window_hand_over.h"
#include "platform/debug_trace.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "tools/formats/cutscene_writer.h"
#include "tools/formats/mcb_writer.h"
#include "tools/formats/res_writer.h"
#include "tools/formats/scene_writer.h"
#include "tools/formats/story_tables_writer.h"
#include "tools/formats/wave_writer.h"
#include "walker_battle_data.h"
#include "walker_field_fixture.h"

namespace {

using flow_test::GameFlowTest;

void StepTimes(game::CGameMain& game, int steps) {
  for (int i = 0; i < steps; ++i) game.Step(1);
}

TEST_F(GameFlowTest, GameOverWaitsForTheFadeThenCounts45StepsBeforeTheTitle) {
  game::MScene scene("none.SB", game->msoulResource.get());
  game->currentScene = &scene;
  game->mode = game::kModeField;
  game->EnterGameOver();
  ASSERT_EQ(game->mode, game::kModeGameOver);
  scene.fade = std::make_unique<game::SceneFade>(1, game::SceneFade::kTicks, 1);  // held: it never ends
  EXPECT_NE(game->gameOverSprite, 0u);
  StepTimes(*game, 60);
  EXPECT_EQ(game->mode, game::kModeGameOver);
  EXPECT_EQ(game->modeCounter, 0);
  scene.fade.reset();
  StepTimes(*game, 45);
  EXPECT_EQ(game->mode, game::kModeGameOver);
  game->Step(1);
  EXPECT_EQ(game->mode, game::kModeScreen);
  EXPECT_EQ(game->gameOverSprite, 0u);
  game->currentScene = nullptr;
}

TEST_F(GameFlowTest, TheMainMenuOpensOnlyFromTheFieldAndLookModesWithNoScreenOpen) {
  for (int mode : {game::kModeField, game::kModeLook, game::kModeBattle, game::kModeCutScene, game::kModeTalk,
                   game::kModeEvents, game::kModeApproachNpc, game::kModeGameOver}) {
    game->mode = mode;
    game->savedMode = -7;
    game->OpenMainMenu();
    const bool opens = mode == game::kModeField || mode == game::kModeLook;
    EXPECT_EQ(game->mode, opens ? game::kModeScreen : mode) << mode;
    EXPECT_EQ(game->savedMode, opens ? mode : -7) << mode;
    EXPECT_EQ(game::GameUIIsIdle(), opens ? 0 : 1) << mode;
    EXPECT_EQ(game->screenCapture != nullptr, opens) << mode;
    if (opens) {
      // With the menu up a second Escape from the field opens nothing more.
      game->mode = game::kModeField;
      game->OpenMainMenu();
      EXPECT_EQ(game->mode, game::kModeField);
      game::GameUICloseScreen();
      game::GameUIUpdate(1);
      game->screenCapture.reset();
    }
  }
}

// A fight the test decides: it records the descriptions it was started with, runs while told and
// ends with the outcome it is given.
class ScriptedFight : public game::BattleControl {
 public:
  bool Start(const game::BattleStart& start) override {
    starts.push_back(start);
    return accepted;
  }
  bool Running() override { return running; }
  int Outcome() override { return outcome; }
  void End() override { running = false; }
  void Resume() override { ++resumes; }
  game::SceneWorld* StageWorld() override { return nullptr; }  // a fight without a stage

  bool accepted = true;
  bool running = false;
  int outcome = 0;
  int resumes = 0;
  std::vector<game::BattleStart> starts;
};

// The scripted fight behind the mode machine, the boss table and a story whose scene events
// start at 500: its event 7 (number 507, the story's event 506) plays the cut-scene "lost".
class BattleEndTest : public GameFlowTest {
 protected:
  void WriteData() override {
    formats::StoryTables story;
    story.events.resize(510);
    story.events[506].name = "lost";
    formats::ResWriter writer;
    folder.write("resource/msoul.res", formats::addMissingStoryTables(formats::addStoryTables(writer, story, {})).build());
    const std::string table = "1, 1201 : AUTO7\n2, 1301*2 : endgame\n3, 1401\n";
    folder.write("resource/bi.dat", std::vector<std::uint8_t>(table.begin(), table.end()));
    const std::vector<std::int16_t> music(8000, 1);
    folder.write("music/track02.wav", formats::writeWave({2, 8000, 16}, formats::pcm16(music)));
  }
  void SetUp() override {
    GameFlowTest::SetUp();
    auto owned = std::make_unique<ScriptedFight>();
    fight = owned.get();
    game->ReplaceBattleControlForTest(std::move(owned));
    game->firstEvent = 500;
    game->mode = game::kModeField;
  }
  // Starts the fight, runs one battle step while it lasts and one after it ended.
  void Fight(int scripted, int number, int result) {
    fight->running = true;
    game->StartBattle(scripted, number);
    game->Step(1);
    fight->running = false;
    fight->outcome = result;
    game->Step(1);
  }
  int Outcome() const { return game->eventRunner->outcome; }

  ScriptedFight* fight = nullptr;
};

TEST_F(BattleEndTest, ALostRandomEncounterEndsInGameOver) {
  Fight(0, 0, -1);
  ASSERT_EQ(fight->starts.size(), 1u);
  EXPECT_EQ(game->mode, game::kModeGameOver);
  EXPECT_EQ(Outcome(), 0);  // only scripted fights set the outcome word
}

TEST_F(BattleEndTest, ScriptedFightsEndByTheirBossEntry) {
  Fight(1, 1, -1);  // lost, the story goes on with event 7 of the scene
  EXPECT_EQ(fight->starts.back().enemies, std::vector<int>({1201}));
  EXPECT_EQ(Outcome(), 13);
  EXPECT_EQ(game->eventRunner->RunCountOf(506), 1);
  EXPECT_EQ(game->mode, game::kModeCutScene);  // the triggered event's cut-scene takes over
  game->EndCutScene();

  game->mode = game::kModeField;
  Fight(1, 2, -1);  // lost with the end-game flag
  EXPECT_EQ(fight->starts.back().enemies, std::vector<int>({1301, 1301}));
  EXPECT_EQ(game->mode, game::kModeGameOver);

  game->mode = game::kModeField;
  Fight(1, 3, 1);  // won
  EXPECT_EQ(Outcome(), 14);
  EXPECT_EQ(game->mode, game::kModeEvents);

  game->mode = game::kModeField;
  Fight(1, 3, -1);  // lost without consequence
  EXPECT_EQ(game->mode, game::kModeEvents);
  EXPECT_EQ(game->eventRunner->RunCountOf(506), 1);
}

TEST_F(BattleEndTest, AScriptedBattleTheBossTableLacksIsRefused) {
  game->StartBattle(1, 99);
  EXPECT_TRUE(fight->starts.empty());
  EXPECT_EQ(game->mode, game::kModeField);
}

// A refused fight ends unfought: neither won nor lost, whatever the last fight left behind,
// and the field comes back through event mode with its music playing again.
TEST_F(BattleEndTest, AFightTheBattleSystemRefusesEndsUnfoughtWithNoOutcome) {
  fight->outcome = 1;
  fight->accepted = false;
  game->eventRunner->outcome = 14;
  game->music->PlayTrack(2);
  ASSERT_EQ(QxCdGetTrack(), 2);
  game->StartBattle(1, 3);
  EXPECT_EQ(game->mode, game::kModeEvents);
  EXPECT_EQ(Outcome(), 0);
  EXPECT_EQ(QxCdGetTrack(), 2);
  game->mode = game::kModeField;
  fight->outcome = -1;
  game->StartBattle(0, 0);  // a refused random encounter is no lost one
  EXPECT_EQ(game->mode, game::kModeEvents);
  EXPECT_EQ(fight->starts.size(), 2u);
  // A field whose music was silenced before its track was chosen keeps that track: the player
  // hears it once the music is turned up again.
  game->mode = game::kModeField;
  game->music->Stop();
  game->music->SetMusicVolume(0);
  game->music->PlayTrack(2);
  game->StartBattle(1, 3);
  EXPECT_EQ(game->music->Track(), 2);
  game->music->SetMusicVolume(80);
  EXPECT_EQ(QxCdGetTrack(), 2);
}

// Without a battle system (the game object of the data's operations) a fight cannot start: the
// battle system's control says so and the fight ends at once, unfought.
TEST(BattleWithoutSystem, ARefusedStartEndsTheFightUnfought) {
  testing_support::TempFolder folder(true);
  testing_support::EngineSession session;
  ASSERT_TRUE(session.started);
  std::vector<std::string> traces;
  platform::setDebugTraceSink([&](const std::string& text) { traces.push_back(text); });
  game::CGameMain game;
  game.mode = game::kModeField;
  game.StartBattle(0, 0);
  platform::setDebugTraceSink({});
  EXPECT_EQ(game.mode, game::kModeEvents);
  EXPECT_NE(std::find(traces.begin(), traces.end(), "Battle Start: no battle system\n"), traces.end());
}

TEST_F(BattleEndTest, TheBattleTakesTheSettingsKeysAndPrecision) {
  game->settings->keys = {'W', 'S', 'A', 'D'};
  game->settings->SetLevelA(50);
  game->StartBattle(0, 0);
  ASSERT_EQ(fight->starts.size(), 1u);
  EXPECT_EQ(fight->starts[0].keys, (std::array<int, 4>{'A', 'D', 'S', 'W'}));
  EXPECT_EQ(fight->starts[0].precision, 50 / 20 + 1);
  EXPECT_EQ(game->battleNumber, 0);
}

// A cut-scene of 20 frames, and a story whose event 0 waits for the cut-scene's first answer.
class CutSceneModeTest : public GameFlowTest {
 protected:
  void WriteData() override {
    formats::StoryTables story;
    story.events.resize(1);
    story.events[0].commands = {formats::StoryEntry::of(9, 2305)};
    formats::ResWriter writer;
    folder.write("resource/msoul.res", formats::addMissingStoryTables(formats::addStoryTables(writer, story, {})).build());
  }
  void SetUp() override {
    GameFlowTest::SetUp();
    formats::SpScene scene;
    scene.finalFrame = 20;
    folder.write("scripts/talk1.spb", formats::spbFile(scene));
    game->firstEvent = 300;
  }
};

TEST_F(CutSceneModeTest, ASkipWaitsWhileTheNextEventIsAWait) {
  game->StartCutScene("talk1", 310);
  ASSERT_EQ(game->mode, game::kModeCutScene);
  EXPECT_EQ(game->lastCutSceneEvent, 11);
  StepTimes(*game, 3);
  EXPECT_EQ(game->mode, game::kModeCutScene);
  game->cutSceneSkip = 1;
  ASSERT_EQ(game->eventRunner->PushEvent(0), 1);  // the wait comes next
  StepTimes(*game, 3);
  EXPECT_EQ(game->mode, game::kModeCutScene);
  game->eventRunner->RunStack();  // the wait has run: the stack is empty
  game->Step(1);
  EXPECT_EQ(game->mode, game::kModeEvents);
  EXPECT_EQ(game->cutscenes->Player(), nullptr);
  EXPECT_EQ(game->eventRunner->outcome, 0);  // no dialogue choice was made
}

// The cut-scene's viewports draw without clearing (and the software path draws every second
// row only): the cut-scene and area-transition steps clear the whole screen for them.
TEST_F(CutSceneModeTest, CutSceneStepsClearTheScreenForTheViewports) {
  for (const int mode : {game::kModeCutScene, game::kModeAreaTransition}) {
    SCOPED_TRACE(mode);
    game->StartCutScene("talk1", 310);
    game->mode = mode;
    int bits = 0, pitch = 0;
    auto* pixels = static_cast<std::uint8_t*>(QxWorldLockSurface(&bits, &pitch));
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(bits, 16);
    for (int y = 0; y < 480; ++y) std::fill_n(reinterpret_cast<std::uint16_t*>(pixels + y * pitch), 640, 0xFFFF);
    QxWorldUnlockSurface();
    game->Step(1);
    pixels = static_cast<std::uint8_t*>(QxWorldLockSurface(&bits, &pitch));
    ASSERT_NE(pixels, nullptr);
    const auto at = [&](int x, int y) { return reinterpret_cast<const std::uint16_t*>(pixels + y * pitch)[x]; };
    const int left[4] = {at(0, 0), at(639, 1), at(320, 239), at(5, 479)};
    QxWorldUnlockSurface();
    for (const int pixel : left) EXPECT_EQ(pixel, 0);
    game->cutscenes->DestroyPlayer();
  }
}

TEST_F(CutSceneModeTest, TheFinalEventsCutSceneLeadsToTheEnding) {
  game->finalEvent = 335;
  game->StartCutScene("talk1", 335);
  for (int step = 0; step < 40 && game->mode == game::kModeCutScene; ++step) game->Step(1);
  EXPECT_EQ(game->mode, game::kModeEnding);
  game->Step(1);  // the closing movie (none here), then the title
  EXPECT_EQ(game->mode, game::kModeScreen);
}

TEST(TransitionSteps, EndOnTheDriversEndOnAFailureOrAfterTwoSeconds) {
  testing_support::EngineSession session;
  int draws = 0;
  const auto draw = [&] { ++draws; };
  int step = 0;
  EXPECT_EQ(game::RunTransitionSteps([&] { return ++step == 3 ? -2 : 0; }, draw), 3);
  EXPECT_EQ(draws, 2);
  EXPECT_EQ(game::RunTransitionSteps([] { return -3; }, draw), 1);
  EXPECT_EQ(game::RunTransitionSteps([] { return 0; }, draw), 60);  // a driver that never ends
}

TEST_F(GameFlowTest, ATransitionThatCannotStartReturnsWithTheLoadingScreenOn) {
  game->RunTransition(1);  // nothing grabbed to break up: the driver refuses to start
  EXPECT_EQ(game->loadingShown, 1);
  game->RunTransition(0);
  EXPECT_EQ(game->loadingShown, 0);
}

// A new game of the first hero on a written first stage: the scene table, the stage (a ground
// and its start position), the walker as the leader's body. The mode step runs as timer slot 0
// runs it, party first.
class NewGameKeysTest : public flow_test::WalkerFieldTest {
 protected:
  void WriteData() override {
    formats::StoryTables story;
    story.events.resize(4);
    story.events[1].name = "locked";
    story.events[1].conditions = {formats::StoryEntry::of(3, 7)};  // story flag 7 set
    story.events[2].name = "intro";
    // One NPC ("k5", kind letter k) with the walker as its body.
    std::vector<std::uint8_t> npcEntry(40, 0);
    std::memcpy(&npcEntry[12], "nobody", 6);
    std::memcpy(&npcEntry[24], "k5", 2);
    formats::ResWriter writer;
    formats::addStoryTables(writer, story, {{"A004", 0, 1, 0, 0}}).plain(22, 1, npcEntry);
    // Object 5 (the NPC "k5") has events 1 and 2.
    std::vector<formats::StoryObjectEvents> objects(6);
    objects[5] = {1, 3};
    formats::addObjectEventTable(writer, objects);
    folder.write("resource/msoul.res", formats::addMissingStoryTables(writer).build());
    folder.write("creature/nobody.mcb", formats::mcbBinary(mcb_sample::walker()));
    formats::SbScene stage = flow_test::GroundStage();
    stage.dummies.push_back({"k5", {0, 300, 0}, {0, 1, 0}, std::nullopt});
    formats::SbTrigger stone;
    stone.name = "$CHKstone";
    stone.region.corners = {400, 400, 420, 400, 420, 420, 400, 420};
    stone.region.zMax = 50.0f;
    stage.triggers.push_back(stone);
    folder.write("scenes/a004.SB", formats::sbBinaryScene(stage));
    WriteWalker();
  }
  void Key(std::uint32_t message, int key) {
    platform::headless::inject(QxAppGetWindow(), message, static_cast<std::uintptr_t>(key), 0);
    QxAppPumpMessages();
  }
  // How far the leader walks while the key is held for `steps` mode steps.
  float WalkWithKeyHeld(int key, int steps) {
    const std::array<float, 3> before = LeaderPosition();
    Key(platform::msg::KeyDown, key);
    ModeSteps(steps);
    Key(platform::msg::KeyUp, key);
    const std::array<float, 3> after = LeaderPosition();
    return std::hypot(after[0] - before[0], after[1] - before[1]);
  }
  game::NpcActor& Npc() const { return game->currentScene->world->Actor(0); }
  // Puts the leader 50 units before the NPC: the next field step starts its interaction.
  void ApproachNpc() {
    const float position[3] = {0, 250, 0}, facing[3] = {0, 1, 0};
    game->party.Place(game::kPartyStand, position, facing, game->party.Terrain());
    ModeSteps(1);
    ASSERT_EQ(game->mode, game::kModeApproachNpc);
    ASSERT_EQ(game->talkingNpc, &Npc());
  }
  std::array<float, 3> LeaderPosition() const {
    std::array<float, 3> position{};
    game->party.GetLeaderPlacement(position.data(), nullptr);
    return position;
  }
};

// Back in the field (after a load, a talk, a cut-scene or a menu) the camera takes the mouse
// where the field put it: the first move turns it only by that move.
TEST_F(NewGameKeysTest, BackInTheFieldTheCameraTakesTheMouseWhereItIs) {
  game::FollowCamera& camera = *game->currentScene->followCamera;
  camera.OnMouseMove(300, 230);  // the last move before the field was left
  game->mode = game::kModeEvents;
  game->savedMode = game::kModeField;
  QxMouseSetPosition(55, 348);  // where the last answer was clicked
  ModeSteps(1);
  ASSERT_EQ(game->mode, game::kModeField);
  int x = 0, y = 0;
  QxMouseGetPosition(&x, &y);
  EXPECT_EQ(camera.MouseReferenceX(), x);
  EXPECT_EQ(camera.MouseReferenceY(), y);
  const float yaw = camera.Yaw(), elevation = camera.Elevation();
  camera.OnMouseMove(x + 2, y);
  camera.Update();
  EXPECT_NEAR(camera.Yaw(), yaw - 2 * 360.0f / camera.Sensitivity() * 3.14159265f / 180.0f, 1e-5f);
  EXPECT_FLOAT_EQ(camera.Elevation(), elevation);
}

// Looking at an object the camera swings to, the leader's body fades out, every part of it, and
// fades in again on the way back.
TEST_F(NewGameKeysTest, TheLeadersBodyFadesOutWhileTheCameraSwingsToAnObjectAndBackInAfter) {
  game::CMPelthorn* body = game->party.CurrentLeader();
  ASSERT_NE(body, nullptr);
  std::vector<QxNodeHandle> parts;
  body->CollectPartNodes(parts, 1);
  ASSERT_FALSE(parts.empty());
  const auto partsOpacity = [&] {
    std::vector<float> opacity;
    for (const QxNodeHandle part : parts) opacity.push_back(QxNodeLookup(part)->options.opacity);
    return opacity;
  };
  game->currentScene->followCamera->StartSwing(Npc().Node(), 0);
  game->mode = game::kModeLookEntering;
  ModeSteps(10);
  ASSERT_EQ(game->mode, game::kModeLookEntering);
  for (const float opacity : partsOpacity()) {
    EXPECT_GT(opacity, 0.0f);
    EXPECT_LT(opacity, 1.0f);
  }
  for (int step = 0; step < 60 && game->mode == game::kModeLookEntering; ++step) ModeSteps(1);
  ASSERT_EQ(game->mode, game::kModeLook);
  EXPECT_EQ(partsOpacity(), std::vector<float>(parts.size(), 0.0f));
  game->currentScene->followCamera->ReverseSwing();
  game->mode = game::kModeLookLeaving;
  for (int step = 0; step < 60 && game->mode == game::kModeLookLeaving; ++step) ModeSteps(1);
  ASSERT_EQ(game->mode, game::kModeField);
  EXPECT_EQ(partsOpacity(), std::vector<float>(parts.size(), 1.0f));
}

TEST_F(NewGameKeysTest, TheSettingsKeysWalkTheLeaderInTheFieldAndTalksTakeTheKeysAway) {
  ASSERT_NE(game->party.leaderNode, 0u);
  game->settings->keys = {'I', 'K', 'J', 'L'};
  EXPECT_GT(WalkWithKeyHeld('W', 5), 0.0f);  // bound when the field began
  EXPECT_EQ(game->party.MoveState(), game::kPartyStand);

  game->StartTalk("none", 0);
  ASSERT_EQ(game->mode, game::kModeTalk);
  EXPECT_EQ(WalkWithKeyHeld('W', 1), 0.0f);
  EXPECT_EQ(game->fieldInput.movementBits, 0);
  Key(platform::msg::KeyDown, platform::vk::Escape);  // no menu from a talk
  EXPECT_EQ(game::GameUIIsIdle(), 1);

  ModeSteps(3);  // the talk (unknown here) ends; the events hand back to the field
  ASSERT_EQ(game->mode, game::kModeField);
  EXPECT_EQ(WalkWithKeyHeld('W', 5), 0.0f);  // the settings' keys were read again
  EXPECT_GT(WalkWithKeyHeld('I', 5), 0.0f);
  Key(platform::msg::KeyDown, platform::vk::Escape);
  EXPECT_EQ(game->mode, game::kModeScreen);
}

TEST_F(NewGameKeysTest, TheLoadedStagesThingsAreSortedForTheField) {
  EXPECT_EQ(game->interactions.lists.clickAreas, std::vector<int>({0}));
  EXPECT_EQ(game->interactions.usedAreas.size(), 1u);
}

TEST_F(NewGameKeysTest, TheEndOfATalkPutsTheNpcBackAsTheInteractionFoundIt) {
  Npc().SetAction(0, 1);
  ApproachNpc();
  EXPECT_TRUE(Npc().IsHeld());
  EXPECT_NE(Npc().Action(), 0);
  EXPECT_LT(Npc().Facing()[1], 0.0f);  // turned to the leader
  game->eventRunner->oneShot = 1;
  game->EndTalk();
  EXPECT_FALSE(Npc().IsHeld());
  EXPECT_EQ(Npc().Action(), 0);
  EXPECT_NEAR(Npc().Position()[1], 300.0f, 0.01f);
  EXPECT_GT(Npc().Facing()[1], 0.0f);
  EXPECT_EQ(game->talkingNpc, nullptr);
  EXPECT_EQ(game->eventRunner->oneShot, 0);
}

TEST_F(NewGameKeysTest, AStoppedLeaderStartsTheNpcsFirstPassingEventAsATalk) {
  ApproachNpc();
  game->party.SetMoveState(game::kPartyStand);
  ModeSteps(1);
  EXPECT_EQ(game->eventRunner->RunCountOf(1), 0);  // its flag is not set
  EXPECT_EQ(game->eventRunner->RunCountOf(2), 1);
  EXPECT_EQ(game->mode, game::kModeTalk);
  EXPECT_EQ(game->eventRunner->oneShot, 1);
  const float away[3] = {0, 0, 0}, facing[3] = {0, 1, 0};
  game->party.Place(game::kPartyStand, away, facing, game->party.Terrain());
  ModeSteps(3);  // the talk (unknown here) ends and gives the NPC back
  EXPECT_EQ(game->mode, game::kModeField);
  EXPECT_FALSE(Npc().IsHeld());
  EXPECT_EQ(game->talkingNpc, nullptr);

  game->eventRunner->SetRunCountOf(2, 0);
  game->SetFlag(7, 0);
  game->talkingNpcObject = 4;  // an object without events: the NPC is given back at once
  game->talkingNpc = &Npc();
  Npc().SetHeld();
  game->mode = game::kModeApproachNpc;
  ModeSteps(1);
  EXPECT_EQ(game->mode, game::kModeEvents);
  EXPECT_FALSE(Npc().IsHeld());
  EXPECT_EQ(game->eventRunner->RunCountOf(2), 0);
}

// The game's own event commands act on the field: a scene switch turned off takes the NPC out
// (his switch bit kept for the save), so that he no longer stops a leader who comes near; a
// give adds money; a leader change loads the new body; a triggered event stops the party first.
TEST_F(NewGameKeysTest, EventCommandsSwitchNpcsGiveChangeTheLeaderAndStopTheParty) {
  game::EventRunner& runner = *game->eventRunner;
  const int npcSwitch = Npc().Dummy()->npcNumber;
  runner.RunCommand(game::EventCommand{17, 0, static_cast<std::int16_t>(npcSwitch)});
  EXPECT_FALSE(game::IsWorldEntryActive(Npc().Flags()));
  EXPECT_EQ(runner.TestSwitch(npcSwitch), 1);
  const float near[3] = {0, 250, 0}, facing[3] = {0, 1, 0};
  game->party.Place(game::kPartyStand, near, facing, game->party.Terrain());
  ModeSteps(1);
  EXPECT_EQ(game->mode, game::kModeField);
  EXPECT_GT(WalkWithKeyHeld('W', 5), 0.0f);

  const int money = game->GetMoney();
  runner.RunCommand(game::EventCommand{8, 9, 3 << 8});  // kind 9, id 0, 3 times ten
  EXPECT_EQ(game->GetMoney(), money + 30);

  folder.write("creature/Walk02.MCB", formats::mcbBinary(mcb_sample::walker()));
  runner.RunCommand(game::EventCommand{11, 0, 2});
  EXPECT_EQ(game->party.LeaderKind(), 2);

  game->party.SetMoveState(game::kPartyForward);
  ASSERT_EQ(runner.Trigger(6, game->SceneEventNumber(3)), 1);  // event 2, which always passes
  EXPECT_EQ(game->party.MoveState(), game::kPartyStand);
}

TEST_F(NewGameKeysTest, AMenuGivesTheLeaderAndTheNpcsBackAsItFoundThem) {
  Npc().SetPathProgress(game::kNpcPathMoving, 1, 40, 3);
  const std::array<float, 3> leader = LeaderPosition();
  ASSERT_TRUE(flow_test::LeaderBodyShown(game->party));
  game->OpenMainMenu();
  ASSERT_EQ(game->mode, game::kModeScreen);
  ASSERT_EQ(game::g_gameUIController->mainOptions.hero, game->party.CurrentLeader());
  game->party.CurrentLeader()->StartAction(12, 0, game::CGCBMixCreature::kStartNow);  // the figure's idle turn
  // The menu's figure and the world move them meanwhile.
  const float elsewhere[3] = {100, -100, 0}, facing[3] = {1, 0, 0};
  game->party.Place(game::kPartyStand, elsewhere, facing, game->party.Terrain());
  Npc().SetPlacement(elsewhere, facing);
  Npc().SetPathProgress(game::kNpcPathStopped, 0, 0, 0);
  game::GameUICloseScreen();
  game->RunFrameCommand(1);
  EXPECT_EQ(game->mode, game::kModeEvents);
  // The role page hid the body it turned as its figure; the field draws it again.
  EXPECT_TRUE(flow_test::LeaderBodyShown(game->party));
  EXPECT_EQ(game->party.Body()->CurrentAction(), game::kPartyStand);
  EXPECT_NEAR(LeaderPosition()[0], leader[0], 0.01f);
  EXPECT_NEAR(LeaderPosition()[1], leader[1], 0.01f);
  EXPECT_NEAR(Npc().Position()[1], 300.0f, 0.01f);
  EXPECT_GT(Npc().Facing()[1], 0.0f);
  EXPECT_EQ(Npc().PathState(), game::kNpcPathMoving);
  EXPECT_EQ(Npc().Direction(), 1);
  EXPECT_EQ(Npc().FrameCounter(), 40);
  EXPECT_EQ(Npc().KeyIndex(), 3);
  ModeSteps(1);  // the events hand back to the field, where the menu's pause ends
  EXPECT_EQ(game->mode, game::kModeField);
  EXPECT_EQ(game->screenOpenedInBattle, 0);
}

TEST_F(NewGameKeysTest, LeadersWithoutABodyOpenTheMenuWithoutTheRolePage) {
  struct Case {
    int leaderKind, fromMode, rolePage;
  };
  for (const Case& c : {Case{1, game::kModeField, 1}, Case{1, game::kModeLook, 1}, Case{7, game::kModeField, 0},
                        Case{8, game::kModeLook, 0}}) {
    ASSERT_EQ(game->party.SetLeaderKind(c.leaderKind, game.get()), 1);
    game->mode = c.fromMode;
    game->OpenMainMenu();
    ASSERT_EQ(game->mode, game::kModeScreen) << c.leaderKind;
    const game::MainWndOptions& options = game::g_gameUIController->mainOptions;
    EXPECT_EQ(options.rolePage, c.rolePage) << c.leaderKind << " " << c.fromMode;
    game::CGCBMixCreature* leader = game->party.CurrentLeader();
    EXPECT_EQ(options.hero, c.rolePage ? leader : nullptr) << c.leaderKind;
    // Save is offered from the field, not from look mode.
    EXPECT_EQ(options.systemData[0], c.fromMode == game::kModeField ? 1 : 0) << c.leaderKind;
    game::GameUICloseScreen();
    game->RunFrameCommand(1);
  }
}

TEST_F(NewGameKeysTest, TheDisplaySettingsReachTheSceneTheCameraAndTheEffects) {
  game::SceneEnvironment* environment = game->currentScene->world->Environment();
  ASSERT_NE(environment, nullptr);
  game->stageEffectBits = 1;
  game->settings->SetLevelA(25);
  game->settings->SetLevelB(75);
  game->settings->switchB = 0;
  game->settings->softwareRendering = 0;
  game->ApplyDisplaySettings();
  EXPECT_EQ(environment->GetEffects(), 1u);
  EXPECT_EQ(game->currentScene->seeThrough, 0);
  EXPECT_FLOAT_EQ(game->currentScene->viewRange, 2500.0f);
  EXPECT_FLOAT_EQ(game->currentScene->followCamera->Sensitivity(), 2500.0f);

  game->settings->softwareRendering = 1;  // no effects on the software rasteriser
  game->ApplyDisplaySettings();
  EXPECT_EQ(environment->GetEffects(), 0u);
}

TEST_F(NewGameKeysTest, TheOverlayNamesTheTalkingNpcAndTheCutScenesEvent) {
  game::DebugOverlay& overlay = *game->overlay;
  overlay.enabled = 1;
  overlay.nearObjects = 1;
  overlay.bits = game::DebugOverlay::kEventTextBit;
  const auto textAt = [&](int x, int y) {
    for (const game::DebugOverlay::Text& text : overlay.Texts())
      if (text.x == x && text.y == y) return text.text;
    return std::string("(none)");
  };
  EXPECT_EQ(textAt(5, 32), "(none)");
  ApproachNpc();
  EXPECT_EQ(textAt(5, 32), "k5 nobody");
  game->eventRunner->cutSceneEvent = 2;
  game->mode = game::kModeCutScene;
  EXPECT_EQ(textAt(80, 20), "intro");
  overlay.enabled = 0;
  EXPECT_TRUE(overlay.Texts().empty());
}

TEST_F(NewGameKeysTest, CutScenesAndBattlesTakeEscapeAndClearTheHeldKeys) {
  game->StartCutScene("none", -1);
  ASSERT_EQ(game->mode, game::kModeCutScene);
  Key(platform::msg::KeyDown, platform::vk::Escape);
  EXPECT_EQ(game->cutSceneSkip, 1);
  EXPECT_EQ(game->mode, game::kModeCutScene);
  ModeSteps(3);
  ASSERT_EQ(game->mode, game::kModeField);

  auto fight = std::make_unique<ScriptedFight>();
  fight->running = true;
  game->ReplaceBattleControlForTest(std::move(fight));
  Key(platform::msg::KeyDown, 'W');
  ASSERT_NE(game->fieldInput.movementBits, 0);
  game->StartBattle(0, 0);
  ASSERT_EQ(game->mode, game::kModeBattle);
  EXPECT_EQ(game->fieldInput.movementBits, 0);
  Key(platform::msg::KeyDown, platform::vk::Escape);
  EXPECT_EQ(game->mode, game::kModeBattle);
  EXPECT_EQ(game::GameUIIsIdle(), 1);
}


// The automap display chosen with Tab (view 0, view 1, hidden) comes back when the events hand
// the field back after a talk, a menu or a cut-scene, and the next Tab moves on from it.
TEST_F(NewGameKeysTest, TabsAutomapDisplayComesBackAfterATalkAMenuOrACutScene) {
  struct Shown {
    bool shown;
    int view;
  };
  const Shown afterTabs[] = {{true, 0}, {true, 1}, {false, 0}};  // after one, two and three presses
  const std::pair<const char*, std::function<void()>> interruptions[] = {
      {"talk", [&] { game->StartTalk("none", 0); }},
      {"menu",
       [&] {
         game->OpenMainMenu();
         ASSERT_EQ(game->mode, game::kModeScreen);
         game::GameUICloseScreen();
         game->RunFrameCommand(1);
       }},
      {"cut-scene", [&] { game->StartCutScene("none", -1); }},
  };
  game::CAutomap& automap = *game->currentScene->automap;
  const auto pressTab = [&] {
    Key(platform::msg::KeyDown, platform::vk::Tab);
    Key(platform::msg::KeyUp, platform::vk::Tab);
  };
  const auto expectShown = [&](const Shown& expected, const char* when) {
    EXPECT_EQ(automap.IsShown(), expected.shown) << when;
    if (expected.shown) {
      EXPECT_EQ(automap.Core().View(), expected.view) << when;
    }
  };
  for (int presses = 1; presses <= 3; ++presses) {
    for (const auto& [name, interrupt] : interruptions) {
      SCOPED_TRACE(std::to_string(presses) + " presses, then a " + name);
      for (int i = 0; i < 3 && game->interactions.automapDisplay != 2; ++i) pressTab();
      for (int i = 0; i < presses; ++i) pressTab();
      expectShown(afterTabs[presses - 1], "before");
      interrupt();
      ModeSteps(3);  // it ends (the talk and the cut-scene are missing) and the events hand back
      ASSERT_EQ(game->mode, game::kModeField);
      expectShown(afterTabs[presses - 1], "back in the field");
      pressTab();
      expectShown(afterTabs[presses % 3], "after one more Tab");
    }
  }
}

// The new game's stage with a real battle behind it: the first hero (the walker as his battle
// model) leads, boss entry 1 is a walker enemy with no consequence when lost, and the stage's
// first scene entry (the stage "a004" itself) doubles as the battle stage.
class BattleKeysTest : public NewGameKeysTest {
 protected:
  void WriteData() override {
    NewGameKeysTest::WriteData();
    flow_test::WriteWalkerBattleData(folder);
  }
  void SetUp() override {
    NewGameKeysTest::SetUp();
    game->interactions.encounter.battleStages = {1, 0};
  }
};

// Escape in a fight reaches the battle, which ends it as lost; the lost scripted fight has no
// consequence, so the story hears of the loss and the party is back in the field.
TEST_F(BattleKeysTest, EscapeEndsTheBattleAndTheGameReturnsToTheField) {
  game->StartBattle(1, 1);
  ASSERT_EQ(game->mode, game::kModeBattle);
  ModeSteps(5);
  ASSERT_TRUE(game->Battle()->Running());
  ASSERT_EQ(game->mode, game::kModeBattle);

  Key(platform::msg::KeyDown, platform::vk::Escape);
  Key(platform::msg::KeyUp, platform::vk::Escape);
  EXPECT_FALSE(game->Battle()->Running());
  EXPECT_EQ(game->Battle()->Outcome(), -1);
  ModeSteps(3);
  EXPECT_EQ(game->eventRunner->outcome, 13);
  EXPECT_EQ(game->mode, game::kModeField);
  EXPECT_EQ(game::GameUIIsIdle(), 1);
  // The field has its Escape back: it opens the main menu again.
  Key(platform::msg::KeyDown, platform::vk::Escape);
  EXPECT_EQ(game->mode, game::kModeScreen);
}


// The battle's item window over a fight in the hero's control, driven by the player's mouse.
class BattleItemWindowTest : public BattleKeysTest {
 protected:
  static constexpr int kWeaponType = 1, kWeaponId = 2;
  void SetUp() override {
    BattleKeysTest::SetUp();
    game::GDItemDef weapon;
    weapon.values[0] = kWeaponId;
    weapon.values[1] = kWeaponType;
    game::g_gameDataBase.items.push_back(weapon);
    game->itemPool->AddItem(kWeaponType, kWeaponId, 5, -1);
  }
  void TearDown() override {
    BattleKeysTest::TearDown();
    game::g_gameDataBase.items.clear();
  }
  // Starts the fight, waits for the hero's control, then opens the item window as the player
  // does: the right button opens the command menu, its item button the window.
  game::CBattleSys& OpenItemWindowInFight() {
    game->StartBattle(1, 1);
    EXPECT_EQ(game->mode, game::kModeBattle);
    game::CBattleSys& battle = *game->battleSystem;
    for (int step = 0; step < 600 && battle.stateCode != game::CMasterState::kNormal; ++step) ModeSteps(1);
    EXPECT_EQ(battle.stateCode, game::CMasterState::kNormal) << "the opening hands the fight to the hero";
    EXPECT_EQ(game::BattleAgency::Instance()->GetItemCount(), 0) << "a new game has chosen no battle item";
    Mouse(platform::msg::RButtonDown, 320, 240);
    Mouse(platform::msg::RButtonUp, 320, 240);
    EXPECT_EQ(battle.stateCode, game::CMasterState::kMenu);
    Mouse(platform::msg::LButtonDown, 32, 432);
    Mouse(platform::msg::LButtonUp, 32, 432);
    ModeSteps(1);
    game->RunFrameCommand(1);  // the frame that shows the window
    EXPECT_NE(game::g_gameUIController->mainResult.window, nullptr) << "the item window is open";
    return battle;
  }
  static void Mouse(std::uint32_t message, int x, int y) {
    platform::headless::inject(QxAppGetWindow(), message, 0, platform::packPoint(x, y));
    QxAppPumpMessages();
  }
  static std::array<int, 2> Pointer() {
    std::array<int, 2> at{};
    QxMouseGetPosition(&at[0], &at[1]);
    return at;
  }
};

// While the window is open the battle holds still (no step, no recentred pointer), so the
// player can point in it; once it closes with the weapon chosen the fight goes on with it.
TEST_F(BattleItemWindowTest, TheWindowHoldsTheFightFreesThePointerAndItsChoiceArmsTheHero) {
  game::CBattleSys& battle = OpenItemWindowInFight();
  ASSERT_FALSE(HasFailure());
  game::BattleAgency& agency = *game::BattleAgency::Instance();

  const int fightTicks = game::CBattleScript::Instance()->tickTotal;
  for (const std::array<int, 2> at : {std::array<int, 2>{120, 150}, std::array<int, 2>{500, 90}}) {
    Mouse(platform::msg::MouseMove, at[0], at[1]);
    ModeSteps(10);
    game->RunFrameCommand(1);
    EXPECT_EQ(Pointer(), at) << "the pointer stays where the mouse took it";
  }
  EXPECT_EQ(game::CBattleScript::Instance()->tickTotal, fightTicks) << "the fight's time stands";
  EXPECT_EQ(battle.stateCode, game::CMasterState::kMenu);

  // The weapon is chosen and the window closes.
  testing_support::CloseTheMainWindowHandingOver(kWeaponType, kWeaponId);
  game->RunFrameCommand(1);
  EXPECT_EQ(game->mode, game::kModeBattle);
  EXPECT_EQ(agency.GetItemCount(), 5);
  EXPECT_EQ(agency.GetSelectedItem(), kWeaponId);
  EXPECT_EQ(battle.stateCode, game::CMasterState::kNormal) << "back in the stance a shot starts from";
  ModeSteps(5);
  EXPECT_GT(game::CBattleScript::Instance()->tickTotal, fightTicks) << "the fight goes on";
  EXPECT_TRUE(game->Battle()->Running());
}

// Escape under the window closes the window, not the fight: the battle takes no key while it
// is held, and goes on without an item.
TEST_F(BattleItemWindowTest, EscapeClosesTheWindowAndTheFightGoesOn) {
  game::CBattleSys& battle = OpenItemWindowInFight();
  ASSERT_FALSE(HasFailure());
  const int fightTicks = game::CBattleScript::Instance()->tickTotal;
  Key(platform::msg::KeyDown, platform::vk::Escape);
  Key(platform::msg::KeyUp, platform::vk::Escape);
  game->RunFrameCommand(1);
  EXPECT_EQ(game::g_gameUIController->mainResult.window, nullptr);
  EXPECT_TRUE(game->Battle()->Running());
  EXPECT_EQ(game->Battle()->Outcome(), 0);
  EXPECT_EQ(battle.stateCode, game::CMasterState::kNormal);
  EXPECT_EQ(game::BattleAgency::Instance()->GetItemCount(), 0);
  ModeSteps(5);
  EXPECT_GT(game::CBattleScript::Instance()->tickTotal, fightTicks);
}

}  // namespace
