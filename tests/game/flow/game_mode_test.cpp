#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../components/mcb_sample.h"
#include "../world/world_test_scenes.h"
#include "engine/core/qx_core.h"
#include "game/cutscene/scene_player_holder.h"
#include "game/data/boss_appear_info.h"
#include "game/data/system_config.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_services.h"
#include "game/interface/game_ui_controller.h"
#include "game/world/scene_manager.h"
#include "game/world/screen_capture.h"
#include "game_flow_fixture.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "tools/formats/cutscene_writer.h"
#include "tools/formats/mcb_writer.h"
#include "tools/formats/scene_writer.h"
#include "tools/formats/story_tables_writer.h"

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

class BattleEndTest : public GameFlowTest {
 protected:
  void SetUp() override {
    GameFlowTest::SetUp();
    const std::string table = "1, 1201 : AUTO7\n2, 1301*2 : endgame\n3, 1401\n";
    folder.write("resource/bi.dat", std::vector<std::uint8_t>(table.begin(), table.end()));
    game->bossTable = std::make_unique<game::GhAppearBossInfo>();
    game->battle.start = [this](const game::CGameMain::BattleStart& start) { starts.push_back(start); };
    game->battle.running = [this] { return running; };
    game->battle.outcome = [this] { return outcome; };
    game->links.setOutcome = [this](int value) { outcomes.push_back(value); };
    game->hooks.runEvent = [this](int kind, std::uint16_t number) {
      events.push_back({kind, number});
      return 1;
    };
    game->firstEvent = 500;
    game->mode = game::kModeField;
  }
  // Starts the fight, runs one battle step while it lasts and one after it ended.
  void Fight(int scripted, int number, int result) {
    running = true;
    game->StartBattle(scripted, number);
    game->Step(1);
    running = false;
    outcome = result;
    game->Step(1);
  }

  bool running = false;
  int outcome = 0;
  std::vector<game::CGameMain::BattleStart> starts;
  std::vector<int> outcomes;
  std::vector<std::pair<int, int>> events;
};

TEST_F(BattleEndTest, ALostRandomEncounterEndsInGameOver) {
  Fight(0, 0, -1);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(game->mode, game::kModeGameOver);
  EXPECT_TRUE(outcomes.empty());  // only scripted fights set the outcome word
}

TEST_F(BattleEndTest, ScriptedFightsEndByTheirBossEntry) {
  Fight(1, 1, -1);  // lost, the story goes on with event 7 of the scene
  EXPECT_EQ(starts.back().enemies, std::vector<int>({1201}));
  EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{game::kSceneEventKind, 507}}));
  EXPECT_EQ(outcomes, std::vector<int>({13}));
  EXPECT_EQ(game->mode, game::kModeBattle);  // the triggered event takes over

  game->mode = game::kModeField;
  Fight(1, 2, -1);  // lost with the end-game flag
  EXPECT_EQ(starts.back().enemies, std::vector<int>({1301, 1301}));
  EXPECT_EQ(game->mode, game::kModeGameOver);

  game->mode = game::kModeField;
  Fight(1, 3, 1);  // won
  EXPECT_EQ(outcomes.back(), 14);
  EXPECT_EQ(game->mode, game::kModeEvents);

  game->mode = game::kModeField;
  Fight(1, 3, -1);  // lost without consequence
  EXPECT_EQ(game->mode, game::kModeEvents);
}

TEST_F(BattleEndTest, AScriptedBattleTheBossTableLacksIsRefused) {
  game->StartBattle(1, 99);
  EXPECT_TRUE(starts.empty());
  EXPECT_EQ(game->mode, game::kModeField);
}

TEST_F(BattleEndTest, TheBattleTakesTheSettingsKeysAndPrecision) {
  game->settings->keys = {'W', 'S', 'A', 'D'};
  game->settings->SetLevelA(50);
  game->StartBattle(0, 0);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].keys, (std::array<int, 4>{'A', 'D', 'S', 'W'}));
  EXPECT_EQ(starts[0].precision, 50 / 20 + 1);
  EXPECT_EQ(game->battleNumber, 0);
}

class CutSceneModeTest : public GameFlowTest {
 protected:
  void SetUp() override {
    GameFlowTest::SetUp();
    formats::SpScene scene;
    scene.finalFrame = 20;
    folder.write("scripts/talk1.spb", formats::spbFile(scene));
    game->links.nextOpcode = [this] { return nextOpcode; };
    game->links.setOutcome = [this](int value) { outcomes.push_back(value); };
    game->firstEvent = 300;
  }
  int nextOpcode = 0;
  std::vector<int> outcomes;
};

TEST_F(CutSceneModeTest, ASkipWaitsWhileTheNextEventIsAWait) {
  game->StartCutScene("talk1", 310);
  ASSERT_EQ(game->mode, game::kModeCutScene);
  EXPECT_EQ(game->lastCutSceneEvent, 11);
  StepTimes(*game, 3);
  EXPECT_EQ(game->mode, game::kModeCutScene);
  game->cutSceneSkip = 1;
  nextOpcode = 9;
  StepTimes(*game, 3);
  EXPECT_EQ(game->mode, game::kModeCutScene);
  nextOpcode = 0;
  game->Step(1);
  EXPECT_EQ(game->mode, game::kModeEvents);
  EXPECT_EQ(game->cutscenes->Player(), nullptr);
  EXPECT_TRUE(outcomes.empty());  // no dialogue choice was made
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
class NewGameKeysTest : public GameFlowTest {
 protected:
  void WriteData() override {
    formats::StoryTables story;
    story.events.resize(4);
    formats::ResWriter writer;
    formats::addStoryTables(writer, story, {{"A004", 0, 1, 0, 0}});
    folder.write("resource/msoul.res", writer.build());
    formats::SbScene stage;
    stage.objects.push_back(world_test::Ground());
    stage.start = formats::SbVector{0, 0, 0};
    formats::SbTrigger stone;
    stone.name = "$CHKstone";
    stone.region.corners = {400, 400, 420, 400, 420, 420, 400, 420};
    stone.region.zMax = 50.0f;
    stage.triggers.push_back(stone);
    folder.write("scenes/a004.SB", formats::sbBinaryScene(stage));
    folder.write("creature/Walk01.MCB", formats::mcbBinary(mcb_sample::walker()));
  }
  void SetUp() override {
    GameFlowTest::SetUp();
    FillPartyStageHooks();
    game->NewGame(0);
    ASSERT_NE(game->currentScene, nullptr);
    // The opening cut-scene is missing: it ends at once, and the events hand over to the field.
    ModeSteps(3);
    ASSERT_EQ(game->mode, game::kModeField);
  }
  // The party's stage hooks as the field fills them (until the field's own land on main).
  void FillPartyStageHooks() {
    game::StageServices& services = game->stageServices;
    services.setupLeader = [this] { game::SetupLeader(*game); };
    services.giveSceneToParty = [this] { game::HandSceneToParty(*game); };
    services.placeParty = [this](const float* position, const float* direction, QxHandle terrain) {
      game->party.Place(game::kPartyStand, position, direction, terrain);
      game->party.busy = 0;
    };
  }
  void ModeSteps(int steps) {
    for (int i = 0; i < steps; ++i) game::GameModeStepCallback(1);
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
  std::array<float, 3> LeaderPosition() const {
    std::array<float, 3> position{};
    game->party.GetLeaderPlacement(position.data(), nullptr);
    return position;
  }
};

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

TEST_F(NewGameKeysTest, CutScenesAndBattlesTakeEscapeAndClearTheHeldKeys) {
  game->StartCutScene("none", -1);
  ASSERT_EQ(game->mode, game::kModeCutScene);
  Key(platform::msg::KeyDown, platform::vk::Escape);
  EXPECT_EQ(game->cutSceneSkip, 1);
  EXPECT_EQ(game->mode, game::kModeCutScene);
  ModeSteps(3);
  ASSERT_EQ(game->mode, game::kModeField);

  game->battle.start = [](const game::CGameMain::BattleStart&) {};
  game->battle.running = [] { return true; };
  Key(platform::msg::KeyDown, 'W');
  ASSERT_NE(game->fieldInput.movementBits, 0);
  game->StartBattle(0, 0);
  ASSERT_EQ(game->mode, game::kModeBattle);
  EXPECT_EQ(game->fieldInput.movementBits, 0);
  Key(platform::msg::KeyDown, platform::vk::Escape);
  EXPECT_EQ(game->mode, game::kModeBattle);
  EXPECT_EQ(game::GameUIIsIdle(), 1);
}

}  // namespace
