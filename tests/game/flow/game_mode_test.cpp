#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/cutscene/scene_player_holder.h"
#include "game/data/boss_appear_info.h"
#include "game/data/system_config.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_services.h"
#include "game/interface/game_ui_controller.h"
#include "game/world/scene_manager.h"
#include "game/world/screen_capture.h"
#include "game_flow_fixture.h"
#include "tools/formats/cutscene_writer.h"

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

}  // namespace
