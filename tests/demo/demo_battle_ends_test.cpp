// Every way a battle ends, from every kind of battle, played on the demo through the game object:
// the story's battles asked for by the cut-scene "meet", the forest's random encounter and the
// developer console's FIGHT and BOSS battles, each won, lost, or ended with Escape during the
// opening, the fight or the victory view. Each end brings the player to a screen that takes his
// input: the field, where the leader walks, a cut-scene, whose line and answer clicks go through,
// or the title, whose New game answers. Then the
// battles that cannot be fought: each is refused unfought, told with the file at fault, and
// gives nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "demo_damaged_files_fixture.h"
#include "game/battle/battle_phases.h"
#include "game/battle/battle_system.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/fighter_message.h"
#include "game/battle/hero_fighter.h"
#include "game/battle/hero_move_control.h"
#include "game/cutscene/scene_player_holder.h"
#include "game/flow/event_runner.h"
#include "game/flow/game_services.h"
#include "game/talk/talk_player.h"
#include "game/talk/talk_runner.h"
#include "platform/keys.h"

namespace {

using demo_testing::DemoStoryState;

constexpr std::size_t kDemoMeetEvent = 1;  // the event record of the cut-scene "meet"

// How the battle is asked for.
enum class BattleKind {
  kStory,          // the cut-scene "meet" answered yes: the slime's battle 1
  kStoryFierce,    // answered no: the fierce slime's battle 2, whose loss ends the game
  kForest,         // a random encounter walking in the forest
  kConsoleFight,   // the console's "FIGHT2" in the village: the forest's encounter
  kConsoleBoss,    // the console's "BOSS1"
  kConsoleBossFierce,  // the console's "BOSS2"
  kNoFoe,          // a random battle the stage has drawn no enemy for (event command 7)
};

// How it ends.
enum class BattleEnd {
  kWon,             // every enemy felled, the victory view clicked through
  kLost,            // the hero felled, the defeat view played out
  kEscapeOpening,   // Escape during the opening's camera shots
  kEscapeFighting,  // Escape while the hero fights
  kEscapeVictory,   // Escape on the victory's result window: the won fight stays won
  kPlayedOut,       // clicked through whatever comes
};

// Where the player is once it has ended.
enum class Screen { kField, kCutScene, kTitle };

struct BattleEndCase {
  const char* name;
  BattleKind kind;
  BattleEnd end;
  Screen screen;
};

void PrintTo(const BattleEndCase& c, std::ostream* out) { *out << c.name; }

class DemoBattleEnds : public demo_testing::DemoDamagedFilesGoingOn {
 protected:
  // The pointer moved to the place and clicked there, as a player clicks a line or an answer.
  static void PointAndClick(int x, int y) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    demo_testing::DemoInput("0 mouse_move " + at + "\n0 mouse_down left " + at + "\n0 mouse_up left " + at + "\n");
  }
  static void Press(int key) {
    Key(platform::msg::KeyDown, key);
    Key(platform::msg::KeyUp, key);
  }
  // In the elder's talk, its line is read on and its question answered "yes".
  static void AnswerTheTalk(game::CGameMain& gameMain) {
    if (gameMain.mode != game::kModeTalk) return;
    game::CTalkPlayer& talk = *gameMain.talkRunner->Player();
    if (talk.state == game::kTalkShowing) talk.ContinueText();
    if (talk.state == game::kTalkChoosing) talk.SelectChoice(0);
  }
  // The leader walks up to the elder and answers his talk; the cut-scene "meet" that follows has
  // its question answered as the answer's click gives it (0 yes, 1 no), and the events after it
  // run until they ask for the battle.
  static void AnswerMeet(game::CGameMain& gameMain, int answer) {
    demo_testing::WalkUpToTheElder(gameMain);
    for (int step = 0; step < 600 && gameMain.mode != game::kModeBattle; ++step) {
      if (gameMain.mode == game::kModeCutScene) {
        gameMain.EndCutScene();
        gameMain.eventRunner->outcome = static_cast<std::int16_t>(game::EventRunner::kCutSceneOutcomeBase + answer);
      }
      AnswerTheTalk(gameMain);
      game::GameModeStepCallback(1);
    }
  }
  // The leader walks from the village into the forest and on until its slime comes out.
  static void MeetTheForestsSlime(game::CGameMain& gameMain) {
    Key(platform::msg::KeyDown, 'S');
    StepWhile(300, [&gameMain] { return gameMain.currentScene->sceneIndex == 1; });
    Key(platform::msg::KeyUp, 'S');
    ASSERT_EQ(gameMain.currentScene->sceneIndex, 2) << "the leader never left the village";
    StepWhile(60, [&gameMain] { return gameMain.mode != game::kModeField; });
    Key(platform::msg::KeyDown, 'W');
    StepWhile(demo::kDemoForestEncounterSteps * 3, [&gameMain] { return gameMain.mode != game::kModeBattle; });
    Key(platform::msg::KeyUp, 'W');
  }
  static void AskForTheBattle(game::CGameMain& gameMain, BattleKind kind) {
    switch (kind) {
      case BattleKind::kStory:
        return AnswerMeet(gameMain, 0);
      case BattleKind::kStoryFierce:
        return AnswerMeet(gameMain, 1);
      case BattleKind::kForest:
        return MeetTheForestsSlime(gameMain);
      case BattleKind::kConsoleFight:
      case BattleKind::kConsoleBoss:
      case BattleKind::kConsoleBossFierce:
        demo_testing::DemoConsoleLine("V_CROW");
        demo_testing::DemoConsoleLine(kind == BattleKind::kConsoleFight ? "FIGHT2"
                                      : kind == BattleKind::kConsoleBoss ? "BOSS1"
                                                                         : "BOSS2");
        StepWhile(10, [&gameMain] { return gameMain.mode != game::kModeBattle; });
        return;
      case BattleKind::kNoFoe: {
        game::EventCommand randomBattle;
        randomBattle.opcode = 7;
        gameMain.eventRunner->RunCommand(randomBattle);
        return;
      }
    }
  }
  static game::FighterMessage Blow() {
    game::FighterMessage blow;
    blow.type = game::FighterMessage::kHit;
    blow.Set(game::FighterMessage::kStrength, 100000);
    blow.Set(game::FighterMessage::kSelector, 2);
    return blow;
  }
  static void StepToTheFight(game::CBattleSys& battle) {
    StepWhile(1000, [&battle] { return battle.IsInBattle(nullptr) && battle.stateCode != game::CMasterState::kNormal; });
    ASSERT_EQ(battle.stateCode, game::CMasterState::kNormal) << "the opening ends in the hero's control";
  }
  static void FellTheEnemies(game::CBattleSys& battle) {
    for (int i = 0; i < battle.enemyCount; ++i) battle.Enemy(i)->ReceiveMessage(Blow());
  }
  // Steps with a click every tenth step while `going` holds (at most `limit` steps).
  static void ClickWhile(int limit, const std::function<bool()>& going) {
    for (int step = 0; step < limit && going(); ++step) {
      if (step % 10 == 0) demo_testing::DemoClick(320, 240);
      game::GameModeStepCallback(1);
    }
  }
  // Clicks through the battle until it has ended.
  static void ClickThrough(game::CGameMain& gameMain, int limit) {
    ClickWhile(limit, [&gameMain] { return gameMain.mode == game::kModeBattle; });
  }
  static void EndTheBattle(game::CGameMain& gameMain, BattleEnd end) {
    game::CBattleSys& battle = *gameMain.battleSystem;
    switch (end) {
      case BattleEnd::kWon:
        ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
        FellTheEnemies(battle);
        return ClickThrough(gameMain, 3000);
      case BattleEnd::kLost:
        ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
        ASSERT_EQ(battle.Hero()->ReceiveMessage(Blow()), 1);
        return ClickThrough(gameMain, 3000);
      case BattleEnd::kEscapeOpening:
        DemoSteps(5);
        ASSERT_EQ(battle.stateCode, game::CSysState::kOpeningShots);
        return Press(platform::vk::Escape);
      case BattleEnd::kEscapeFighting:
        ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
        return Press(platform::vk::Escape);
      case BattleEnd::kEscapeVictory:
        ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
        FellTheEnemies(battle);
        ClickWhile(1000, [&battle] { return battle.stateCode != game::CSysState::kResultShown; });
        ASSERT_EQ(battle.stateCode, game::CSysState::kResultShown);
        return Press(platform::vk::Escape);
      case BattleEnd::kPlayedOut:
        return ClickThrough(gameMain, 3000);
    }
  }
  // The steps the game takes by itself after the battle, up to the screen that waits for the
  // player: the field, a cut-scene or the title (the game over shows for 45 steps first).
  static void StepToARestingScreen(game::CGameMain& gameMain) {
    StepWhile(300, [&gameMain] {
      return gameMain.mode != game::kModeField && gameMain.mode != game::kModeScreen &&
             gameMain.mode != game::kModeCutScene;
    });
  }
  // The cut-scene "meet" takes input: clicks on its line and on its answer "no" lead on to the
  // fierce slime's battle the answer asks for.
  static void ExpectTheCutSceneToTakeInput(game::CGameMain& gameMain) {
    ASSERT_EQ(gameMain.mode, game::kModeCutScene);
    for (int step = 0; step < 900 && gameMain.mode != game::kModeBattle; ++step) {
      if (step % 30 == 0) PointAndClick(320, 400);
      if (step % 30 == 15) PointAndClick(64, 455);
      game::GameModeStepCallback(1);
    }
    EXPECT_EQ(gameMain.mode, game::kModeBattle);
    EXPECT_EQ(gameMain.battleNumber, 2);
  }
  // The field takes input: its keys are bound, and W held walks the leader on.
  static void ExpectTheFieldToTakeInput(game::CGameMain& gameMain) {
    ASSERT_EQ(gameMain.mode, game::kModeField);
    EXPECT_TRUE(gameMain.fieldInput.movementBound);
    float before[3], after[3];
    gameMain.party.GetLeaderPlacement(before, nullptr);
    Key(platform::msg::KeyDown, 'W');
    DemoSteps(10);
    Key(platform::msg::KeyUp, 'W');
    gameMain.party.GetLeaderPlacement(after, nullptr);
    EXPECT_GT(std::hypot(after[0] - before[0], after[1] - before[1]), 5.0f) << "the leader did not walk";
  }
};

class DemoEveryBattleEnd : public DemoBattleEnds, public ::testing::WithParamInterface<BattleEndCase> {};

TEST_P(DemoEveryBattleEnd, EndsOnAScreenThatTakesInput) {
  const BattleEndCase& c = GetParam();
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  ASSERT_NO_FATAL_FAILURE(AskForTheBattle(*gameMain, c.kind));
  ASSERT_EQ(gameMain->mode, game::kModeBattle);
  ASSERT_TRUE(gameMain->battleSystem->IsInBattle(nullptr));
  ASSERT_NO_FATAL_FAILURE(EndTheBattle(*gameMain, c.end));
  StepToARestingScreen(*gameMain);
  if (c.screen == Screen::kField) {
    ExpectTheFieldToTakeInput(*gameMain);
  } else if (c.screen == Screen::kCutScene) {
    ExpectTheCutSceneToTakeInput(*gameMain);
  } else {
    ASSERT_EQ(gameMain->mode, game::kModeScreen);
    // The title's New game answers (with the hero choice or the game itself).
    demo_testing::TitleOffersHeroChoice();
  }
  // The story's battle won, also with its victory view cut short, moves the story on: the
  // elder teaches the leader his song. Lost or escaped, it does not.
  if (c.kind == BattleKind::kStory || c.kind == BattleKind::kConsoleBoss) {
    const bool won = c.end == BattleEnd::kWon || c.end == BattleEnd::kEscapeVictory;
    EXPECT_EQ(game::g_gameDataBase.FindMainManSoul(1)->IsRecordUnlocked(demo::kDemoLearnedRecord),
              won && c.kind == BattleKind::kStory);
  }
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

INSTANTIATE_TEST_SUITE_P(
    Demo, DemoEveryBattleEnd,
    ::testing::Values(
        BattleEndCase{"StoryEscapedInTheFight", BattleKind::kStory, BattleEnd::kEscapeFighting, Screen::kField},
        BattleEndCase{"StoryEscapedInTheOpening", BattleKind::kStory, BattleEnd::kEscapeOpening, Screen::kField},
        BattleEndCase{"StoryWon", BattleKind::kStory, BattleEnd::kWon, Screen::kField},
        BattleEndCase{"StoryLost", BattleKind::kStory, BattleEnd::kLost, Screen::kField},
        BattleEndCase{"StoryEscapedOnTheVictory", BattleKind::kStory, BattleEnd::kEscapeVictory, Screen::kField},
        BattleEndCase{"FierceStoryWon", BattleKind::kStoryFierce, BattleEnd::kWon, Screen::kField},
        BattleEndCase{"FierceStoryLost", BattleKind::kStoryFierce, BattleEnd::kLost, Screen::kTitle},
        BattleEndCase{"FierceStoryEscaped", BattleKind::kStoryFierce, BattleEnd::kEscapeFighting, Screen::kTitle},
        BattleEndCase{"ForestWon", BattleKind::kForest, BattleEnd::kWon, Screen::kField},
        BattleEndCase{"ForestLost", BattleKind::kForest, BattleEnd::kLost, Screen::kTitle},
        BattleEndCase{"ForestEscaped", BattleKind::kForest, BattleEnd::kEscapeFighting, Screen::kTitle},
        BattleEndCase{"ForestEscapedOnTheVictory", BattleKind::kForest, BattleEnd::kEscapeVictory, Screen::kField},
        BattleEndCase{"ConsoleFightWon", BattleKind::kConsoleFight, BattleEnd::kWon, Screen::kField},
        BattleEndCase{"ConsoleFightEscaped", BattleKind::kConsoleFight, BattleEnd::kEscapeOpening, Screen::kTitle},
        BattleEndCase{"ConsoleBossWon", BattleKind::kConsoleBoss, BattleEnd::kWon, Screen::kField},
        // Before the elder's talk his event still passes: the lost boss fight's event plays it,
        // and it goes on to the cut-scene "meet".
        BattleEndCase{"ConsoleBossLost", BattleKind::kConsoleBoss, BattleEnd::kLost, Screen::kCutScene},
        BattleEndCase{"ConsoleBossEscaped", BattleKind::kConsoleBoss, BattleEnd::kEscapeFighting, Screen::kCutScene},
        BattleEndCase{"ConsoleFierceBossEscaped", BattleKind::kConsoleBossFierce, BattleEnd::kEscapeFighting,
                      Screen::kTitle},
        BattleEndCase{"NoFoePlayedOut", BattleKind::kNoFoe, BattleEnd::kPlayedOut, Screen::kField}),
    [](const ::testing::TestParamInfo<BattleEndCase>& info) { return std::string(info.param.name); });

// A battle that cannot be fought, each way its data can be damaged, asked for by the story (the
// cut-scene "meet" answered yes), by the console's "BOSS1" and by the forest's encounter.
struct RefusedBattleCase {
  const char* name;
  BattleKind kind;
  const char* damage;  // "model cut", "model missing", "boss line blank", "boss line id 0", "enemy id changed"
  const char* told;
};

void PrintTo(const RefusedBattleCase& c, std::ostream* out) { *out << c.name; }

class DemoRefusedBattle : public DemoBattleEnds, public ::testing::WithParamInterface<RefusedBattleCase> {
 protected:
  void Damage(const std::string& damage) {
    if (damage == "model cut") return CutShort("creature/battle/Slime.MCB");
    if (damage == "model missing") {
      std::filesystem::remove(folder.path / "creature/battle/Slime.MCB");
      return;
    }
    if (damage == "boss line blank") return WriteBossTable("1, : AUTO1\n2, 41 : ENDGAME\n");
    if (damage == "boss line id 0") return WriteBossTable("1, 0 : AUTO1\n2, 41 : ENDGAME\n");
    ASSERT_EQ(damage, "enemy id changed");
    // The story slime's record: its model name in a 96-byte field, then its id.
    std::vector<std::uint8_t> records = Bytes("resource/RiZiri.res");
    std::vector<std::uint8_t> head(96 + 4, 0);
    std::memcpy(head.data(), demo::kDemoEnemyModel, std::strlen(demo::kDemoEnemyModel));
    head[96] = static_cast<std::uint8_t>(demo::kDemoEnemyId);
    const auto at = std::search(records.begin(), records.end(), head.begin(), head.end());
    ASSERT_NE(at, records.end());
    at[96] = 140;
    folder.write("resource/RiZiri.res", records);
  }
  void WriteBossTable(const std::string& text) {
    folder.write("resource/bi.dat", std::vector<std::uint8_t>(text.begin(), text.end()));
  }
};

TEST_P(DemoRefusedBattle, IsRefusedUnfoughtToldAndGivesNothing) {
  const RefusedBattleCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Damage(c.damage));
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  if (c.kind == BattleKind::kStory) {
    // As far as the elder's talk, which plays the cut-scene as its last command.
    demo_testing::WalkUpToTheElder(*gameMain);
    StepWhile(600, [&gameMain] {
      AnswerTheTalk(*gameMain);
      return gameMain->mode != game::kModeCutScene;
    });
    ASSERT_EQ(gameMain->mode, game::kModeCutScene);
  }
  const DemoStoryState before(*gameMain);
  float stood[3];
  gameMain->party.GetLeaderPlacement(stood, nullptr);
  const int scene = gameMain->currentScene->sceneIndex;

  bool fought = false;
  const auto watch = [&] {
    fought = fought || gameMain->battleSystem->IsInBattle(nullptr) != 0;
    return gameMain->mode != game::kModeField;
  };
  if (c.kind == BattleKind::kStory) {
    gameMain->EndCutScene();
    gameMain->eventRunner->outcome = game::EventRunner::kCutSceneOutcomeBase;  // "yes"
    StepWhile(120, watch);
  } else if (c.kind == BattleKind::kForest) {
    ASSERT_NO_FATAL_FAILURE(MeetTheForestsSlime(*gameMain));
  } else {
    AskForTheBattle(*gameMain, c.kind);
    StepWhile(120, watch);
  }
  watch();
  EXPECT_FALSE(fought) << "the battle started";
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox(c.told)});
  if (c.kind == BattleKind::kForest) {
    EXPECT_EQ(gameMain->currentScene->sceneIndex, 2) << "the party left the forest";
    ExpectTheFieldToTakeInput(*gameMain);
  } else {
    // Nothing gained, the story where it stood, the party where it stood with the field's
    // music. The cut-scene's event, counted as it started, is not counted: the same trigger
    // asks for the battle again.
    DemoStoryState after(*gameMain);
    std::vector<std::uint8_t> runCounts = before.runCounts;
    if (c.kind == BattleKind::kStory) runCounts[kDemoMeetEvent] = 0;
    EXPECT_EQ(after.runCounts, runCounts);
    after.runCounts = before.runCounts;
    EXPECT_TRUE(after == before) << "money " << after.money << ", song " << after.songLearned << ", track "
                                 << after.track;
    float standing[3];
    gameMain->party.GetLeaderPlacement(standing, nullptr);
    EXPECT_NEAR(standing[0], stood[0], 1.0f);
    EXPECT_NEAR(standing[1], stood[1], 1.0f);
    EXPECT_EQ(gameMain->currentScene->sceneIndex, scene);
    ExpectTheFieldToTakeInput(*gameMain);
  }
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

INSTANTIATE_TEST_SUITE_P(
    Demo, DemoRefusedBattle,
    ::testing::Values(
        RefusedBattleCase{"StoryWithTheSlimeModelCut", BattleKind::kStory, "model cut", "creature\\battle\\Slime.MCB"},
        RefusedBattleCase{"StoryWithTheSlimeModelMissing", BattleKind::kStory, "model missing",
                          "creature\\battle\\Slime.MCB"},
        RefusedBattleCase{"StoryWithABlankBossLine", BattleKind::kStory, "boss line blank", "resource\\bi.dat"},
        RefusedBattleCase{"StoryWithABossLineOfId0", BattleKind::kStory, "boss line id 0", "resource\\bi.dat"},
        RefusedBattleCase{"StoryWithTheEnemyIdChanged", BattleKind::kStory, "enemy id changed",
                          "resource\\RiZiri.res"},
        RefusedBattleCase{"ConsoleBossWithTheSlimeModelCut", BattleKind::kConsoleBoss, "model cut",
                          "creature\\battle\\Slime.MCB"},
        RefusedBattleCase{"ConsoleBossWithABlankBossLine", BattleKind::kConsoleBoss, "boss line blank",
                          "resource\\bi.dat"},
        RefusedBattleCase{"ConsoleBossWithTheEnemyIdChanged", BattleKind::kConsoleBoss, "enemy id changed",
                          "resource\\RiZiri.res"},
        RefusedBattleCase{"ForestWithTheSlimeModelCut", BattleKind::kForest, "model cut",
                          "creature\\battle\\Slime.MCB"}),
    [](const ::testing::TestParamInfo<RefusedBattleCase>& info) { return std::string(info.param.name); });

}  // namespace
