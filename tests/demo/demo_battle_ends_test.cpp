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

#include "demo_battle_steps.h"
#include "engine/audio/qx_sound.h"
#include "engine/audio/wave.h"
#include "game/battle/battle_waves.h"
#include "game/cutscene/scene_player_holder.h"
#include "game/flow/game_services.h"

namespace {

using demo_testing::DemoStoryState;

constexpr std::size_t kDemoMeetEvent = 1;  // the event record of the cut-scene "meet"

using demo_testing::BattleKind;
using demo_testing::BattleEnd;
using demo_testing::DemoBattleEnds;

// Where the player is once it has ended.
enum class Screen { kField, kCutScene, kTitle };

struct BattleEndCase {
  const char* name;
  BattleKind kind;
  BattleEnd end;
  Screen screen;
};

void PrintTo(const BattleEndCase& c, std::ostream* out) { *out << c.name; }

class DemoEveryBattleEnd : public DemoBattleEnds, public ::testing::WithParamInterface<BattleEndCase> {};

TEST_P(DemoEveryBattleEnd, EndsOnAScreenThatTakesInput) {
  const BattleEndCase& c = GetParam();
  if (c.kind == BattleKind::kStorySpentEvent)
    WriteBossTable("1, " + std::to_string(demo::kDemoEnemyId) + " : AUTO1\n2, " +
                   std::to_string(demo::kDemoFierceEnemyId) + " : ENDGAME\n");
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
        // The slime's battle lost, or run from, plays the cut-scene "meet" again.
        BattleEndCase{"StoryEscapedInTheFight", BattleKind::kStory, BattleEnd::kEscapeFighting, Screen::kCutScene},
        BattleEndCase{"StoryEscapedInTheOpening", BattleKind::kStory, BattleEnd::kEscapeOpening, Screen::kCutScene},
        BattleEndCase{"StoryWon", BattleKind::kStory, BattleEnd::kWon, Screen::kField},
        BattleEndCase{"StoryLost", BattleKind::kStory, BattleEnd::kLost, Screen::kCutScene},
        // An event that no longer starts leaves the loss as if the line had none: the field.
        BattleEndCase{"StoryLostItsEventSpent", BattleKind::kStorySpentEvent, BattleEnd::kLost, Screen::kField},
        BattleEndCase{"StoryEscapedItsEventSpent", BattleKind::kStorySpentEvent, BattleEnd::kEscapeFighting,
                      Screen::kField},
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
  // "model cut", "model missing", "scene cut", "scene missing", "boss line blank", "boss line id 0",
  // "enemy id changed"
  const char* damage;
  const char* told;
};

void PrintTo(const RefusedBattleCase& c, std::ostream* out) { *out << c.name; }

class DemoRefusedBattle : public DemoBattleEnds, public ::testing::WithParamInterface<RefusedBattleCase> {
 protected:
  void Damage(const std::string& damage) {
    if (damage == "model cut") return CutShort("creature/battle/Slime.MCB");
    if (damage == "scene cut") return CutShort("BattleScene/b001.sb");
    if (damage == "scene missing") {
      std::filesystem::remove(folder.path / "BattleScene/b001.sb");
      return;
    }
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
    std::vector<std::uint8_t> runCounts = before.runCounts;
    if (c.kind == BattleKind::kStory) runCounts[kDemoMeetEvent] = 0;
    ExpectTheStoryAsItWas(*gameMain, before, runCounts, stood);
    EXPECT_EQ(gameMain->currentScene->sceneIndex, scene);
    ExpectTheFieldToTakeInput(*gameMain);
  }
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

// The battle's jingles, which the demo carries: a won fight's victory view plays "victory", a
// lost one's defeat view "majorDie", each looping.
TEST_F(DemoBattleEnds, TheVictoryAndTheDefeatPlayTheirJingles) {
  auto gameMain = NewGameInTheField();
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    ASSERT_EQ(gameMain->mode, game::kModeField);
    ASSERT_NO_FATAL_FAILURE(AskForTheBattle(*gameMain, BattleKind::kConsoleFight));
    game::CBattleSys& battle = *gameMain->battleSystem;
    ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
    if (won) FellTheEnemies(battle);
    else ASSERT_EQ(battle.Hero()->ReceiveMessage(Blow()), 1);
    const int shown = won ? game::CSysState::kResultShown : game::CSysState::kDefeatTrack;
    StepWhile(600, [&battle, shown] { return battle.IsInBattle(nullptr) && battle.stateCode != shown; });
    ASSERT_EQ(battle.stateCode, shown);
    ASSERT_NE(battle.music, nullptr);
    const QxWave* jingle = QxWaveLookup(battle.music->Handle());
    ASSERT_NE(jingle, nullptr) << "the jingle did not load";
    EXPECT_EQ(jingle->name, won ? "victory" : "majorDie");
    EXPECT_EQ(QxWaveIsPlaying(battle.music->Handle()), 1);
    ClickThrough(*gameMain, 3000);
    StepToARestingScreen(*gameMain);
  }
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
                          "creature\\battle\\Slime.MCB"},
        // The ground it is fought on: the battle's scene.
        RefusedBattleCase{"StoryWithTheBattleSceneMissing", BattleKind::kStory, "scene missing",
                          "BattleScene\\B001.sb"},
        RefusedBattleCase{"ConsoleBossWithTheBattleSceneCut", BattleKind::kConsoleBoss, "scene cut",
                          "BattleScene\\B001.sb"},
        RefusedBattleCase{"ForestWithTheBattleSceneCut", BattleKind::kForest, "scene cut", "BattleScene\\B001.sb"}),
    [](const ::testing::TestParamInfo<RefusedBattleCase>& info) { return std::string(info.param.name); });

}  // namespace
