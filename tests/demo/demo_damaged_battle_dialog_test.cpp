// Damaged battle and dialogue files in a copy of the demo, played through the game object: an
// action table cut inside the forest slime's set or inside the first hero's, a battle script with
// a damaged line, and a dialogue file without its question. Each is told; no battle starts that
// a fighter cannot move in, a refused story battle is no win, a damaged script is fought with as
// it reads, no box waits for an answer that cannot come, and the game goes on with the saves and the
// settings as they were.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "demo_damaged_files_fixture.h"
#include "engine/audio/qx_sound.h"
#include "game/battle/battle_script.h"
#include "game/battle/battle_system.h"
#include "game/battle/fighter_message.h"
#include "game/battle/hero_fighter.h"
#include "game/battle/hero_move_control.h"
#include "game/cutscene/dialog_file.h"
#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/flow/event_runner.h"
#include "game/talk/talk_player.h"
#include "game/talk/talk_runner.h"
#include "game/world/scene_manager.h"

namespace {

class DemoDamagedBattleDialog : public demo_testing::DemoDamagedFilesGoingOn {};

// "gbs.acb" cut inside its last set, the forest slime's: the slime's battle in the village, its
// fighters' sets whole, is fought; the forest's encounter is refused and told each time it comes,
// the party staying in the forest's field.
TEST_F(DemoDamagedBattleDialog, AnActionTableCutInsideTheForestSlimesSetRefusesOnlyItsBattle) {
  std::vector<std::uint8_t> table = Bytes("creature/battle/gbs.acb");
  ASSERT_GT(table.size(), 40u);
  table.resize(table.size() - 40);  // inside the last action of the last set
  folder.write("creature/battle/gbs.acb", table);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);

  gameMain->StartBattle(1, 1);
  ASSERT_EQ(gameMain->mode, game::kModeBattle);
  game::GameModeStepCallback(1);
  gameMain->Battle()->End();
  StepWhile(60, [&gameMain] { return gameMain->mode != game::kModeField; });
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());

  const auto inTheVillage = [&gameMain] { return gameMain->currentScene->sceneIndex == 1; };
  Key(platform::msg::KeyDown, 'S');
  StepWhile(300, inTheVillage);
  Key(platform::msg::KeyUp, 'S');
  ASSERT_EQ(gameMain->currentScene->sceneIndex, 2) << "the leader never left the village";
  StepWhile(60, [&gameMain] { return gameMain->mode != game::kModeField; });
  ASSERT_EQ(gameMain->mode, game::kModeField);
  for (std::size_t met = 1; met <= 2; ++met) {
    Key(platform::msg::KeyDown, 'W');
    StepWhile(demo::kDemoForestEncounterSteps * 3, [&] { return BoxTexts().size() < met; });
    Key(platform::msg::KeyUp, 'W');
    EXPECT_EQ(BoxTexts(), std::vector<std::string>(met, ErrorBox("creature\\battle\\gbs.acb"))) << met;
    StepWhile(60, [&gameMain] { return gameMain->mode != game::kModeField; });
    EXPECT_EQ(gameMain->mode, game::kModeField) << met;
    EXPECT_EQ(gameMain->currentScene->sceneIndex, 2) << met;
  }
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

// "gbs.acb" cut inside its first set, the first hero's: the elder's slime battle, asked for by
// his cut-scene's answer "yes", is refused and told; it is no win (no money, no song, no flag,
// the party where it stood, the music of the field playing on), and the cut-scene's event is
// not counted: triggered again it asks for the battle again, told again.
TEST_F(DemoDamagedBattleDialog, AStoryBattleRefusedForItsActionTableIsNoWinAndIsAskedForAgain) {
  std::vector<std::uint8_t> table = Bytes("creature/battle/gbs.acb");
  ASSERT_GT(table.size(), 64u);
  table.resize(40);  // the table's count and the first set's start
  folder.write("creature/battle/gbs.acb", table);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  const auto answerYes = [&gameMain] {
    gameMain->EndCutScene();
    gameMain->eventRunner->outcome = game::EventRunner::kCutSceneOutcomeBase;
  };
  const auto playUntilTold = [&](std::size_t boxes) {
    for (int step = 0; step < 600 && (BoxTexts().size() < boxes || gameMain->mode != game::kModeField); ++step) {
      if (gameMain->mode == game::kModeCutScene) answerYes();
      if (gameMain->mode == game::kModeTalk) {
        game::CTalkPlayer& talk = *gameMain->talkRunner->Player();
        if (talk.state == game::kTalkShowing) talk.ContinueText();
        if (talk.state == game::kTalkChoosing) talk.SelectChoice(0);
      }
      game::GameModeStepCallback(1);
    }
  };

  demo_testing::WalkUpToTheElder(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeApproachNpc);
  std::vector<std::uint8_t> runCounts(gameMain->eventRunner->RunCounts().begin(),
                                      gameMain->eventRunner->RunCounts().end());
  runCounts[0] = 1;  // the elder's talk, whose last command plays the cut-scene, is done
  const demo_testing::DemoStoryState before(*gameMain);
  float stood[3];
  gameMain->party.GetLeaderPlacement(stood, nullptr);
  playUntilTold(1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("creature\\battle\\gbs.acb")});
  ASSERT_EQ(gameMain->mode, game::kModeField);
  demo_testing::ExpectTheStoryAsItWas(*gameMain, before, runCounts, stood);
  EXPECT_EQ(gameMain->eventRunner->StackCount(), 0);

  ASSERT_EQ(gameMain->TriggerEvent(game::kSceneEventKind, gameMain->SceneEventNumber(2)), 1);
  playUntilTold(2);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>(2, ErrorBox("creature\\battle\\gbs.acb")));
  ASSERT_EQ(gameMain->mode, game::kModeField);
  const demo_testing::DemoStoryState after(*gameMain);
  EXPECT_EQ(after.runCounts, runCounts);
  EXPECT_EQ(after.money, before.money);
  EXPECT_FALSE(after.songLearned);
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

// "sbe.sc" with two blanks of the fierce slime's time item turned into letters: the file is told
// once by its name as the game starts and read as it stands, the damaged item as the text
// loader's operators read it (its number with letters read up to them; short of its last two
// fields, it takes the next line's first two words and passes that line, the forest slime's
// item). The battles are fought with what it holds: the slime's battle places the slime where
// the script's limit says, and its lose expression ends it, lost, once the hero is down.
TEST_F(DemoDamagedBattleDialog, AScriptWithADamagedLineIsToldOnceAndItsBattlesAreFoughtWithWhatItHolds) {
  std::vector<std::uint8_t> bytes = Bytes("creature/battle/sbe.sc");
  std::string script(bytes.begin(), bytes.end());
  const std::string item = std::to_string(demo::kDemoFierceEnemyId) + " 65539 65540 900";
  const std::size_t at = script.find(item);
  ASSERT_NE(at, std::string::npos);
  script.replace(at, item.size(), std::to_string(demo::kDemoFierceEnemyId) + " 65539x65540y900");
  folder.write("creature/battle/sbe.sc", std::vector<std::uint8_t>(script.begin(), script.end()));

  auto gameMain = StartGame();
  const std::vector<std::string> told = {ErrorBox("creature\\battle\\sbe.sc")};
  EXPECT_EQ(BoxTexts(), told);
  const game::CBattleScriptData& read = *game::CBattleScript::Instance()->data;
  ASSERT_EQ(read.items.size(), 4u);
  const game::ScriptItem& damaged = read.items[3];
  EXPECT_EQ(damaged.subject, demo::kDemoFierceEnemyId);
  EXPECT_EQ(damaged.condition, 65539);
  EXPECT_EQ(damaged.comparison, 4);  // the forest slime's line: its number
  EXPECT_EQ(damaged.value, demo::kDemoForestEnemyId);  // and its subject
  EXPECT_EQ(read.limits.size(), 5u);
  EXPECT_EQ(read.expressions.size(), 2u);
  gameMain->NewGame(0);
  EnterTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);

  gameMain->StartBattle(1, 1);
  ASSERT_EQ(gameMain->mode, game::kModeBattle);
  game::CBattleSys& battle = *gameMain->battleSystem;
  StepWhile(1000, [&battle] { return battle.stateCode != game::CMasterState::kNormal; });
  ASSERT_EQ(battle.stateCode, game::CMasterState::kNormal) << "the opening ends in the hero's control";
  constexpr int kFirstEnemyPoint = 0x20005;
  EXPECT_EQ(battle.LookupLimit(demo::kDemoEnemyId, kFirstEnemyPoint), 150 << 16 | 40);
  EXPECT_GE(game::CBattleScript::Instance()->loseIndex, 0) << "the script's own lose expression";
  game::FighterMessage blow;
  blow.type = game::FighterMessage::kHit;
  blow.Set(game::FighterMessage::kStrength, 100000);
  blow.Set(game::FighterMessage::kSelector, 2);
  ASSERT_EQ(battle.Hero()->ReceiveMessage(blow), 1);
  StepWhile(1500, [&gameMain] { return gameMain->mode == game::kModeBattle; });
  EXPECT_NE(gameMain->mode, game::kModeBattle) << "the battle never ended";
  EXPECT_EQ(gameMain->eventRunner->outcome, 13) << "lost";
  EXPECT_EQ(BoxTexts(), told);
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

// "meet.dlg" damaged four ways: cut right after its question (its answers lost), missing, with
// no entries, and with the question's entry name damaged. Missing, without entries or with the
// name damaged, the opening cut-scene's question is never asked and the file is told once as the
// cut-scene meets the damage; cut, the file reads whole and its question is asked without
// choices, untold, until the player's click closes it. Each way the cut-scene plays on to its
// end, the field follows and no answer was given.
TEST_F(DemoDamagedBattleDialog, ADialogueFileWithoutItsQuestionIsToldAndTheCutScenePlaysOn) {
  const std::string path = std::string("resource/") + demo::kDemoDialogFile;
  const std::vector<std::uint8_t> whole = Bytes(path);
  const std::string text(whole.begin(), whole.end());
  struct Case {
    const char* damage;
    std::function<std::optional<std::vector<std::uint8_t>>()> bytes;  // nothing: the file is gone
    bool told = true;
  };
  const Case cases[] = {
      {"answers cut",
       [&] {
         const std::size_t answers = text.find("#A:");
         EXPECT_NE(answers, std::string::npos);
         return std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(answers + 1));
       },
       false},
      {"missing", [] { return std::nullopt; }},
      {"no entries",
       [&] {
         std::vector<std::uint8_t> bytes = whole;
         std::fill_n(bytes.begin() + 12, 4, 0);
         return bytes;
       }},
      {"question's name damaged",
       [&] {
         std::vector<std::uint8_t> bytes = whole;
         const std::size_t name = game::kDialogHeaderBytes + game::kDialogEntryBytes;  // the second entry
         EXPECT_EQ(std::string(bytes.begin() + name, bytes.begin() + name + 3), "ask");
         bytes[name] = 0xA4;
         return bytes;
       }},
  };
  auto gameMain = StartGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    if (const auto bytes = c.bytes())
      folder.write(path, *bytes);
    else
      std::filesystem::remove(folder.path / path);
    const std::size_t told = BoxTexts().size();
    gameMain->NewGame(0);
    const int outcome = gameMain->eventRunner->outcome;
    // The player clicks away from where choices would be, as a line waits for him.
    for (int step = 0; step < 600 && gameMain->mode != game::kModeField; ++step) {
      if (step % 10 == 0) demo_testing::DemoClick(320, 100);
      game::GameModeStepCallback(1);
    }
    EXPECT_EQ(gameMain->mode, game::kModeField) << "the cut-scene never ended";
    const std::vector<std::string> dialogueBox{ErrorBox("resource\\" + std::string(demo::kDemoDialogFile))};
    EXPECT_EQ(BoxTextsSince(told), c.told ? dialogueBox : std::vector<std::string>{});
    EXPECT_EQ(gameMain->eventRunner->outcome, outcome) << "no answer";
  }
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

}  // namespace
