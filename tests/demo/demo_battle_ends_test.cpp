// Every way a battle ends, from every kind of battle, played on the demo through the game object:
// the story's battles asked for by the cut-scene "meet", the forest's random encounter and the
// developer console's FIGHT and BOSS battles, each won, lost, ended with Escape in any of its
// phases (also once the item window has opened and closed), by the battle console's win or
// failure (also on the result of a fight already settled) or by the developer console's win.
// Each end leaves nothing of the battle on the screen, gives what the fight's result gives (a
// won fight all it won, however its last views were cut short; any other nothing) and brings the
// player to a screen that takes his input: the field, where the leader walks, a cut-scene, whose
// line and answer clicks go through, or the title, whose New game answers. Escape once the
// player has decided the fight, before its win test has run (the felled slime falling, stunned
// or held), leaves what the same fight left to play leaves: won, also where a time limit of the
// fight runs out while the felled slime still falls; and a fight the battle console has lost stays
// lost. Then the battles that cannot be fought: each is refused unfought, told with the file at
// fault, and gives nothing.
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
#include "game/battle/battle_files.h"
#include "game/battle/battle_waves.h"
#include "game/cutscene/scene_player_holder.h"
#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/data/msoul_resource.h"
#include "game/data/party_leader.h"
#include "game/flow/game_services.h"
#include "game/interface/save_slot_list.h"
#include "platform/random.h"
#include "tools/formats/battle_files_writer.h"

namespace {

using demo_testing::DemoStoryState;

constexpr std::size_t kDemoMeetEvent = 1;  // the event record of the cut-scene "meet"
// The leader's attributes: level, experience, kills, most magic and magic.
constexpr int kLevelAttribute = 1;
constexpr int kExperienceAttribute = 2;
constexpr int kKillsAttribute = 26;
constexpr int kMostMagicAttribute = 7, kMagicAttribute = 8;
constexpr int kMagicForTheTries = 1000;

using demo_testing::BattleKind;
using demo_testing::BattleEnd;
using demo_testing::DemoBattleEnds;

// Where the player is once it has ended.
enum class Screen { kField, kCutScene, kTitle };

// What a won fight against one of the demo's slimes gives: its money, and its experience, 15,
// weighed by how it ended: 0.6 for a slime felled, whole for one still standing (a fight the
// consoles declare won). The story's slime's fight is won by holding out, mostly while the
// felled slime still dies: it is felled all the same. The story's battle won also gives the
// story's money.
constexpr int kFelledSlimeExperience = 9;
constexpr int kStandingSlimeExperience = 15;
constexpr int kSlimeMoney = 20;
constexpr int kStoryMoney = 50;
// The leader's experience before each fight: five short of his next level, which a won fight
// brings him to.
constexpr int kExperienceBefore = 95;
// A time limit of the forest slime's fight, in fight ticks (counted while the hero has the
// control, not while he aims): the shot's kill lands within its first few, and the felled slime's
// death plays some twenty more.
constexpr int kTimeLimit = 12;

struct BattleEndCase {
  const char* name;
  BattleKind kind;
  BattleEnd end;
  Screen screen;
  int experience;  // what the fight gives; 0 for a fight that gives nothing
  int hero = 0;    // the hero the new game is started with: 0 the first, 1 the second
  int timeLimit = 0;  // fight ticks after which the forest slime's fight is lost; 0 none
};

void PrintTo(const BattleEndCase& c, std::ostream* out) { *out << c.name; }

// The ends that Escape a fight at the moment the player has decided it, before the game's own
// win test has, or once the fight so decided has been lost: each is checked against the same
// fight left to play from that moment.
bool EscapesTheDecidedFight(BattleEnd end) {
  return end == BattleEnd::kEscapeShotFall || end == BattleEnd::kEscapeSongFall ||
         end == BattleEnd::kEscapeStrikeFall || end == BattleEnd::kEscapeLungeStun ||
         end == BattleEnd::kEscapeGrabHold || end == BattleEnd::kEscapeFailedShotFall;
}

// The ends whose first hero's shot or song uses one of the herbs handed over for it.
bool UsesAHerb(BattleEnd end) {
  return end == BattleEnd::kEscapeShotFall || end == BattleEnd::kEscapeSongFall ||
         end == BattleEnd::kEscapeFailedShotFall;
}

// What a fight leaves behind once the game rests: the leader's level, experience and kills, the
// story's state (money, items, flags, events run, the song learned, the music) and the mode.
struct FightFigures {
  int level, experience, kills;
  DemoStoryState story;
  int mode;

  explicit FightFigures(game::CGameMain& gameMain)
      : level(Leader().GetAttribute(kLevelAttribute)), experience(Leader().GetAttribute(kExperienceAttribute)),
        kills(Leader().GetAttribute(kKillsAttribute)), story(gameMain), mode(gameMain.mode) {}
  bool operator==(const FightFigures&) const = default;
  static game::CGDMainManSoul& Leader() { return *game::FindPartyLeader(game::g_gameDataBase); }
};

void PrintTo(const FightFigures& f, std::ostream* out) {
  *out << "level " << f.level << ", experience " << f.experience << ", kills " << f.kills << ", money "
       << f.story.money << ", song " << f.story.songLearned << ", track " << f.story.track << ", mode " << f.mode
       << ", items " << ::testing::PrintToString(f.story.items);
}

class DemoEveryBattleEnd : public DemoBattleEnds, public ::testing::WithParamInterface<BattleEndCase> {
 protected:
  // A new game in the field with the case's hero; the herbs handed over when the first hero's
  // shot or song needs them, and the leader's experience five short of his next level. The
  // game's randomness then starts again as it started the game object's first new game.
  static void StartTheCasesGame(game::CGameMain& gameMain, const BattleEndCase& c) {
    gameMain.NewGame(c.hero);
    EnterTheField(gameMain);
    ASSERT_EQ(gameMain.mode, game::kModeField);
    if (c.end == BattleEnd::kEscapeAim || c.end == BattleEnd::kEscapeSong || UsesAHerb(c.end)) {
      ASSERT_NO_FATAL_FAILURE(demo_testing::HandTheHerbsOver(gameMain));
    }
    gameMain.ChangeLeaderAttribute(kExperienceAttribute, 0, kExperienceBefore);
    // Magic enough for the lunges or grabs the slime may shake off before one stuns or holds it.
    if (c.end == BattleEnd::kEscapeLungeStun || c.end == BattleEnd::kEscapeGrabHold) {
      gameMain.ChangeLeaderAttribute(kMostMagicAttribute, 0, kMagicForTheTries);
      gameMain.ChangeLeaderAttribute(kMagicAttribute, 0, kMagicForTheTries);
    }
    platform::srand(1);
  }
  // The demo's battle script, read as the game reads it, with an item of its own that loses the
  // forest slime's fight once its fight ticks reach `ticks`, joined to the lose expression.
  void WriteTheForestSlimesTimeLimit(int ticks) {
    game::CBattleScriptData read;
    ASSERT_EQ(read.Load(".\\creature\\battle\\sbe.sc"), 1);
    formats::BattleScriptFile script;
    for (const game::ScriptItem& item : read.items)
      script.items.push_back({item.subject, item.condition, item.comparison, item.value});
    for (const game::ScriptLimit& limit : read.limits)
      script.limits.push_back({limit.scriptKey, limit.subject, limit.attribute, limit.value});
    for (const game::ScriptExpression& expression : read.expressions)
      script.expressions.push_back({expression.scriptKey, expression.kind, expression.text});
    script.items.push_back({demo::kDemoForestEnemyId, game::CBattleScript::kConditionTicks,
                            game::CBattleScript::kGreaterEqual, ticks});
    const std::string item = std::to_string(script.items.size() - 1);
    for (formats::BattleScriptExpression& expression : script.expressions)
      if (expression.kind != game::kScriptWinExpression) expression.text += "||" + item;
    const std::string text = formats::battleScriptText(script);
    folder.write("creature/battle/sbe.sc", std::vector<std::uint8_t>(text.begin(), text.end()));
  }
};

TEST_P(DemoEveryBattleEnd, EndsOnAScreenThatTakesInput) {
  const BattleEndCase& c = GetParam();
  if (c.kind == BattleKind::kStorySpentEvent)
    WriteBossTable("1, " + std::to_string(demo::kDemoEnemyId) + " : AUTO1\n2, " +
                   std::to_string(demo::kDemoFierceEnemyId) + " : ENDGAME\n");
  if (c.timeLimit) {
    ASSERT_NO_FATAL_FAILURE(WriteTheForestSlimesTimeLimit(c.timeLimit));
  }
  auto gameMain = StartGame();
  ASSERT_NO_FATAL_FAILURE(StartTheCasesGame(*gameMain, c));
  game::CGDMainManSoul& leader = FightFigures::Leader();
  const int money = game::g_gameDataBase.party.Money(), kills = leader.GetAttribute(kKillsAttribute);
  const std::vector<std::uint8_t> items = gameMain->itemPool->BuildSaveBlock();
  const int herbs = gameMain->itemPool->GetItemCount(demo_testing::kDemoHerbType, demo::kDemoHerbId);
  ASSERT_NO_FATAL_FAILURE(AskForTheBattle(*gameMain, c.kind));
  ASSERT_EQ(gameMain->mode, game::kModeBattle);
  ASSERT_TRUE(gameMain->battleSystem->IsInBattle(nullptr));
  ASSERT_NO_FATAL_FAILURE(EndTheBattle(*gameMain, c.end));
  EXPECT_FALSE(gameMain->battleSystem->IsInBattle(nullptr)) << "the battle did not end";
  if (c.timeLimit) {
    EXPECT_LT(game::CBattleScript::Instance()->tickTotal, c.timeLimit) << "escaped after the limit";
  }
  StepToARestingScreen(*gameMain);
  const FightFigures escaped(*gameMain);
  // Nothing of the battle is left on the screen, nor paused for the next one.
  EXPECT_EQ(BattleSpritesShown(*gameMain->battleSystem), std::vector<std::string>{});
  EXPECT_EQ(gameMain->battleSystem->logicPaused, 0);
  // What the fight gave: a won fight its experience, money, a kill for a felled slime, the level
  // its experience reaches and perhaps the slime's herb; any other fight nothing.
  const bool gave = c.experience > 0;
  EXPECT_EQ(leader.GetAttribute(kExperienceAttribute), kExperienceBefore + c.experience);
  EXPECT_EQ(leader.GetAttribute(kLevelAttribute), gave ? 2 : 1);
  EXPECT_EQ(game::g_gameDataBase.party.Money(),
            money + (gave ? kSlimeMoney : 0) + (gave && c.kind == BattleKind::kStory ? kStoryMoney : 0));
  EXPECT_EQ(leader.GetAttribute(kKillsAttribute), kills + (c.experience == kFelledSlimeExperience ? 1 : 0));
  // The first hero's shot and song each use one of the herbs handed over.
  const int used = UsesAHerb(c.end) ? 1 : 0;
  const int herbsNow = gameMain->itemPool->GetItemCount(demo_testing::kDemoHerbType, demo::kDemoHerbId);
  if (gave) {
    EXPECT_TRUE(herbsNow == herbs - used || herbsNow == herbs - used + 1) << herbsNow;
  } else if (used) {
    EXPECT_EQ(herbsNow, herbs - used);
  } else {
    EXPECT_EQ(gameMain->itemPool->BuildSaveBlock(), items);
  }
  if (c.screen == Screen::kField) {
    ExpectTheFieldToTakeInput(*gameMain);
  } else if (c.screen == Screen::kCutScene) {
    ExpectTheCutSceneToTakeInput(*gameMain);
  } else {
    ASSERT_EQ(gameMain->mode, game::kModeScreen);
    // The title's New game answers (with the hero choice or the game itself).
    demo_testing::TitleOffersHeroChoice();
  }
  // The story's battle won, also with its last views cut short, moves the story on: the elder
  // teaches the leader his song. Lost or escaped in the fight, it does not.
  if (c.kind == BattleKind::kStory || c.kind == BattleKind::kConsoleBoss) {
    EXPECT_EQ(game::g_gameDataBase.FindMainManSoul(1)->IsRecordUnlocked(demo::kDemoLearnedRecord),
              gave && c.kind == BattleKind::kStory);
  }
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
  if (!EscapesTheDecidedFight(c.end)) return;

  // The same fight in a new game, left to play on from the same moment: it leaves what the
  // Escape left.
  ASSERT_NO_FATAL_FAILURE(StartTheCasesGame(*gameMain, c));
  ASSERT_NO_FATAL_FAILURE(AskForTheBattle(*gameMain, c.kind));
  ASSERT_EQ(gameMain->mode, game::kModeBattle);
  game::CBattleSys& battle = *gameMain->battleSystem;
  ASSERT_NO_FATAL_FAILURE(DecideTheFight(battle, c.end));
  if (c.timeLimit) {
    // The limit runs out while the slime still falls.
    const game::CBattleScript& script = *game::CBattleScript::Instance();
    StepWhile(300, [&battle, &script, &c] {
      return battle.IsInBattle(nullptr) && !(battle.Enemy(0)->statusFlags & game::CFightingMan::kOutOfFight) &&
             script.tickTotal < c.timeLimit;
    });
    ASSERT_GE(script.tickTotal, c.timeLimit) << "the slime's death ended within the limit";
  }
  ClickThrough(*gameMain, 3000);
  StepToARestingScreen(*gameMain);
  EXPECT_EQ(FightFigures(*gameMain), escaped);
}

INSTANTIATE_TEST_SUITE_P(
    Demo, DemoEveryBattleEnd,
    ::testing::Values(
        // The slime's battle lost, or run from, plays the cut-scene "meet" again.
        BattleEndCase{"StoryEscapedInTheFight", BattleKind::kStory, BattleEnd::kEscapeFighting, Screen::kCutScene, 0},
        BattleEndCase{"StoryEscapedInTheOpening", BattleKind::kStory, BattleEnd::kEscapeOpening, Screen::kCutScene,
                      0},
        BattleEndCase{"StoryWon", BattleKind::kStory, BattleEnd::kWon, Screen::kField, kFelledSlimeExperience},
        BattleEndCase{"StoryLost", BattleKind::kStory, BattleEnd::kLost, Screen::kCutScene, 0},
        // An event that no longer starts leaves the loss as if the line had none: the field.
        BattleEndCase{"StoryLostItsEventSpent", BattleKind::kStorySpentEvent, BattleEnd::kLost, Screen::kField, 0},
        BattleEndCase{"StoryEscapedItsEventSpent", BattleKind::kStorySpentEvent, BattleEnd::kEscapeFighting,
                      Screen::kField, 0},
        // Escape once the fight is won keeps it won, whatever view it cuts short.
        BattleEndCase{"StoryEscapedOnTheVictoryView", BattleKind::kStory, BattleEnd::kEscapeVictoryView,
                      Screen::kField, kFelledSlimeExperience},
        BattleEndCase{"StoryEscapedOnTheVictory", BattleKind::kStory, BattleEnd::kEscapeVictory, Screen::kField,
                      kFelledSlimeExperience},
        // Escape once the lunge has decided the fight, the slime stunned: won, the story moved on.
        BattleEndCase{"StoryEscapedAsTheLungeStuns", BattleKind::kStory, BattleEnd::kEscapeLungeStun, Screen::kField,
                      kStandingSlimeExperience},
        // The battle console's win and failure: a won fight (the slime still standing), and a
        // loss, which ends the game in the fierce slime's fight.
        BattleEndCase{"StoryWonByTheBattleConsole", BattleKind::kStory, BattleEnd::kConsoleWin, Screen::kField,
                      kStandingSlimeExperience},
        BattleEndCase{"FierceStoryWon", BattleKind::kStoryFierce, BattleEnd::kWon, Screen::kField,
                      kFelledSlimeExperience},
        BattleEndCase{"FierceStoryLost", BattleKind::kStoryFierce, BattleEnd::kLost, Screen::kTitle, 0},
        BattleEndCase{"FierceStoryEscaped", BattleKind::kStoryFierce, BattleEnd::kEscapeFighting, Screen::kTitle, 0},
        BattleEndCase{"FierceStoryFailedByTheBattleConsole", BattleKind::kStoryFierce, BattleEnd::kConsoleFailure,
                      Screen::kTitle, 0},
        BattleEndCase{"FierceStoryWonByTheDeveloper", BattleKind::kStoryFierce, BattleEnd::kDeveloperWin,
                      Screen::kField, kStandingSlimeExperience},
        BattleEndCase{"ForestWon", BattleKind::kForest, BattleEnd::kWon, Screen::kField, kFelledSlimeExperience},
        BattleEndCase{"ForestLost", BattleKind::kForest, BattleEnd::kLost, Screen::kTitle, 0},
        BattleEndCase{"ForestEscaped", BattleKind::kForest, BattleEnd::kEscapeFighting, Screen::kTitle, 0},
        BattleEndCase{"ForestEscapedOnTheVictoryWait", BattleKind::kForest, BattleEnd::kEscapeVictoryWait,
                      Screen::kField, kFelledSlimeExperience},
        BattleEndCase{"ForestEscapedOnTheVictoryView", BattleKind::kForest, BattleEnd::kEscapeVictoryView,
                      Screen::kField, kFelledSlimeExperience},
        BattleEndCase{"ForestEscapedOnTheVictory", BattleKind::kForest, BattleEnd::kEscapeVictory, Screen::kField,
                      kFelledSlimeExperience},
        BattleEndCase{"ForestEscapedOnTheLevelUp", BattleKind::kForest, BattleEnd::kEscapeLevelUp, Screen::kField,
                      kFelledSlimeExperience},
        BattleEndCase{"ForestWonByTheDeveloper", BattleKind::kForest, BattleEnd::kDeveloperWin, Screen::kField,
                      kStandingSlimeExperience},
        BattleEndCase{"ConsoleFightWon", BattleKind::kConsoleFight, BattleEnd::kWon, Screen::kField,
                      kFelledSlimeExperience},
        BattleEndCase{"ConsoleFightEscaped", BattleKind::kConsoleFight, BattleEnd::kEscapeOpening, Screen::kTitle, 0},
        // Escape in each of the first hero's specials: a loss, with nothing of the special left.
        BattleEndCase{"ConsoleFightEscapedInTheGroundStrike", BattleKind::kConsoleFight, BattleEnd::kEscapeStrike,
                      Screen::kTitle, 0},
        BattleEndCase{"ConsoleFightEscapedWhileAiming", BattleKind::kConsoleFight, BattleEnd::kEscapeAim,
                      Screen::kTitle, 0},
        BattleEndCase{"ConsoleFightEscapedInTheSong", BattleKind::kConsoleFight, BattleEnd::kEscapeSong,
                      Screen::kTitle, 0},
        BattleEndCase{"ConsoleFightEscapedInTheGrab", BattleKind::kConsoleFight, BattleEnd::kEscapeGrab,
                      Screen::kTitle, 0},
        BattleEndCase{"ConsoleFightEscapedInTheLunge", BattleKind::kConsoleFight, BattleEnd::kEscapeLunge,
                      Screen::kTitle, 0},
        // Escape once the player has decided the fight, before its win test has run: won, as the
        // fight left to play is won. The slime's killing blow landed, it falls: shot (the death
        // camera on it), sung down, struck down by the second hero (the death camera on it).
        BattleEndCase{"ConsoleFightEscapedWhileTheShotSlimeFalls", BattleKind::kConsoleFight,
                      BattleEnd::kEscapeShotFall, Screen::kField, kFelledSlimeExperience},
        BattleEndCase{"ConsoleFightEscapedWhileTheSungSlimeFalls", BattleKind::kConsoleFight,
                      BattleEnd::kEscapeSongFall, Screen::kField, kFelledSlimeExperience},
        BattleEndCase{"ConsoleFightEscapedWhileTheStruckSlimeFalls", BattleKind::kConsoleFight,
                      BattleEnd::kEscapeStrikeFall, Screen::kField, kFelledSlimeExperience, 1},
        // With a time limit of the forest slime's fight, the shot's kill landed within it and the
        // slime's death still playing as it runs out: won, escaped in the death camera or left
        // to play.
        BattleEndCase{"TimedConsoleFightEscapedWhileTheShotSlimeFalls", BattleKind::kConsoleFight,
                      BattleEnd::kEscapeShotFall, Screen::kField, kFelledSlimeExperience, 0, kTimeLimit},
        // The shot's kill, then the battle console's failure while the slime falls: the fight
        // stays lost, escaped or left to play, and gives nothing.
        BattleEndCase{"ConsoleFightFailedWhileTheShotSlimeFalls", BattleKind::kConsoleFight,
                      BattleEnd::kEscapeFailedShotFall, Screen::kTitle, 0},
        // The lunge's stun and the grab's hold win the forest slime's fight (it stands).
        BattleEndCase{"ConsoleFightEscapedAsTheLungeStuns", BattleKind::kConsoleFight, BattleEnd::kEscapeLungeStun,
                      Screen::kField, kStandingSlimeExperience},
        BattleEndCase{"ConsoleFightEscapedAsTheGrabHolds", BattleKind::kConsoleFight, BattleEnd::kEscapeGrabHold,
                      Screen::kField, kStandingSlimeExperience},
        // Escape after the item window has opened and closed: in the fight, a loss; on the result
        // window, the fight won.
        BattleEndCase{"ConsoleFightEscapedAfterTheItemWindow", BattleKind::kConsoleFight,
                      BattleEnd::kEscapeAfterTheItemWindow, Screen::kTitle, 0},
        BattleEndCase{"ConsoleFightEscapedOnTheResultAfterTheItemWindow", BattleKind::kConsoleFight,
                      BattleEnd::kEscapeResultAfterTheItemWindow, Screen::kField, kFelledSlimeExperience},
        // A result the battle console declares once the fight is settled changes nothing.
        BattleEndCase{"ConsoleFightWonAgainOnTheResult", BattleKind::kConsoleFight, BattleEnd::kConsoleWinOnTheResult,
                      Screen::kField, kFelledSlimeExperience},
        BattleEndCase{"ConsoleFightFailedOnTheResult", BattleKind::kConsoleFight,
                      BattleEnd::kConsoleFailureOnTheResult, Screen::kField, kFelledSlimeExperience},
        BattleEndCase{"ConsoleBossWon", BattleKind::kConsoleBoss, BattleEnd::kWon, Screen::kField,
                      kFelledSlimeExperience},
        BattleEndCase{"ConsoleBossLost", BattleKind::kConsoleBoss, BattleEnd::kLost, Screen::kCutScene, 0},
        BattleEndCase{"ConsoleBossEscaped", BattleKind::kConsoleBoss, BattleEnd::kEscapeFighting, Screen::kCutScene,
                      0},
        BattleEndCase{"ConsoleBossFailedByTheBattleConsole", BattleKind::kConsoleBoss, BattleEnd::kConsoleFailure,
                      Screen::kCutScene, 0},
        BattleEndCase{"ConsoleFierceBossEscaped", BattleKind::kConsoleBossFierce, BattleEnd::kEscapeFighting,
                      Screen::kTitle, 0},
        // No foe: won, with nothing to give, from its start: Escape in its opening wins it too.
        BattleEndCase{"NoFoePlayedOut", BattleKind::kNoFoe, BattleEnd::kPlayedOut, Screen::kField, 0},
        BattleEndCase{"NoFoeEscapedInTheOpening", BattleKind::kNoFoe, BattleEnd::kEscapeOpening, Screen::kField, 0}),
    [](const ::testing::TestParamInfo<BattleEndCase>& info) { return std::string(info.param.name); });

// A battle that cannot be fought, each way its data can be damaged, asked for by the story (the
// cut-scene "meet" answered yes), by the console's "BOSS1" and by the forest's encounter.
struct RefusedBattleCase {
  const char* name;
  BattleKind kind;
  // "model cut", "model missing", "scene cut", "scene missing", "boss line blank", "boss line id 0",
  // "enemy id changed", "forest enemy id changed", "scene count 2"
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
    if (damage == "scene count 2") return SetMsoulEntryField(game::kMsoulSceneCount, kMsoulEntryCount, 2);
    ASSERT_TRUE(damage == "enemy id changed" || damage == "forest enemy id changed") << damage;
    // The story's or the forest's slime's record, its id changed: its model name in a 96-byte
    // field, then its id.
    const int id = damage == "enemy id changed" ? demo::kDemoEnemyId : demo::kDemoForestEnemyId;
    std::vector<std::uint8_t> records = Bytes("resource/RiZiri.res");
    std::vector<std::uint8_t> head(96 + 4, 0);
    std::memcpy(head.data(), demo::kDemoEnemyModel, std::strlen(demo::kDemoEnemyModel));
    head[96] = static_cast<std::uint8_t>(id);
    const auto at = std::search(records.begin(), records.end(), head.begin(), head.end());
    ASSERT_NE(at, records.end());
    at[96] = static_cast<std::uint8_t>(id + 100);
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
    ASSERT_NO_FATAL_FAILURE(TalkUntilTheMeetCutScene(*gameMain));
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

// "msoul.res" whose scene table counts two scenes, the village and the forest, not the story
// battle's arena, the third: the story's battle, asked for by the cut-scene "meet" after the
// elder's talk, is refused unfought, the story where it stood, and the file told; asked for again
// by the console's "BOSS1", it is refused untold. The party stays in the village: the elder's
// talk plays again, the leader walks, and the game saves there and loads back.
TEST_F(DemoBattleEnds, AStoryBattleOnAnArenaTheSceneTableLacksIsRefusedAndToldOnce) {
  SetMsoulEntryField(game::kMsoulSceneCount, kMsoulEntryCount, 2);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
  const int village = gameMain->sceneNumber;
  ASSERT_NO_FATAL_FAILURE(TalkUntilTheMeetCutScene(*gameMain));
  const DemoStoryState before(*gameMain);
  float stood[3];
  gameMain->party.GetLeaderPlacement(stood, nullptr);
  bool fought = false;
  const auto watch = [&gameMain, &fought] {
    fought = fought || gameMain->battleSystem->IsInBattle(nullptr) != 0;
    return gameMain->mode != game::kModeField;
  };
  gameMain->EndCutScene();
  gameMain->eventRunner->outcome = game::EventRunner::kCutSceneOutcomeBase;  // "yes"
  StepWhile(120, watch);
  EXPECT_FALSE(fought) << "the story's battle started";
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("resource\\msoul.res")});
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_EQ(gameMain->sceneNumber, village);
  std::vector<std::uint8_t> runCounts = before.runCounts;
  runCounts[kDemoMeetEvent] = 0;
  ExpectTheStoryAsItWas(*gameMain, before, runCounts, stood);

  AskForTheBattle(*gameMain, BattleKind::kConsoleBoss);
  StepWhile(120, watch);
  EXPECT_FALSE(fought) << "the console's battle started";
  EXPECT_EQ(BoxTexts().size(), 1u);
  ASSERT_EQ(gameMain->mode, game::kModeField);

  gameMain->StartTalk(demo::kDemoTalkName, 0);
  ASSERT_EQ(gameMain->mode, game::kModeTalk);
  StepWhile(600, [&gameMain] {
    AnswerTheTalk(*gameMain);
    return gameMain->mode != game::kModeField;
  });
  ASSERT_EQ(gameMain->mode, game::kModeField) << "the talk did not end in the field";
  const float nearTheElder = demo_testing::LeaderY(*gameMain);
  demo_testing::HoldKeyWhile('S', [&gameMain, nearTheElder] {
    return demo_testing::LeaderY(*gameMain) > nearTheElder - 50.0f;
  });
  EXPECT_LT(demo_testing::LeaderY(*gameMain), nearTheElder - 50.0f) << "the leader did not walk back";
  gameMain->party.GetLeaderPlacement(stood, nullptr);
  // The main window that saves keeps the leader's placement when it opens.
  gameMain->savedLeaderPlacement = {{stood[0], stood[1], stood[2]}, {0.0f, 1.0f, 0.0f}};
  ASSERT_EQ(gameMain->SaveGame(0, game::BuildSaveSummary(game::g_gameDataBase, village, "village")), 1);
  ASSERT_EQ(gameMain->LoadGame(0), 1);
  EXPECT_EQ(gameMain->sceneNumber, village);
  float loaded[3];
  gameMain->party.GetLeaderPlacement(loaded, nullptr);
  EXPECT_NEAR(loaded[1], stood[1], 0.01f);
  EXPECT_FALSE(TickEndsTheLoop(*gameMain));
  EXPECT_EQ(BoxTexts().size(), 1u);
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
        // The records are whole: the boss table's line names an enemy they lack.
        RefusedBattleCase{"StoryWithTheEnemyIdChanged", BattleKind::kStory, "enemy id changed", "resource\\bi.dat"},
        RefusedBattleCase{"ConsoleBossWithTheSlimeModelCut", BattleKind::kConsoleBoss, "model cut",
                          "creature\\battle\\Slime.MCB"},
        RefusedBattleCase{"ConsoleBossWithABlankBossLine", BattleKind::kConsoleBoss, "boss line blank",
                          "resource\\bi.dat"},
        RefusedBattleCase{"ConsoleBossWithTheEnemyIdChanged", BattleKind::kConsoleBoss, "enemy id changed",
                          "resource\\bi.dat"},
        // The forest's encounters, in the scene table, name an enemy the records lack.
        RefusedBattleCase{"ForestWithTheEnemyIdChanged", BattleKind::kForest, "forest enemy id changed",
                          "resource\\msoul.res"},
        RefusedBattleCase{"ForestWithTheSlimeModelCut", BattleKind::kForest, "model cut",
                          "creature\\battle\\Slime.MCB"},
        // The scene table counts the village and the forest, not the arena they fight on.
        RefusedBattleCase{"ForestWithTheSceneTableCountingTwoScenes", BattleKind::kForest, "scene count 2",
                          "resource\\msoul.res"},
        // The ground it is fought on: the battle's scene, named as asked where it is missing and as
        // the data folder spells it where it is cut.
        RefusedBattleCase{"StoryWithTheBattleSceneMissing", BattleKind::kStory, "scene missing",
                          "BattleScene\\B001.sb"},
        RefusedBattleCase{"ConsoleBossWithTheBattleSceneCut", BattleKind::kConsoleBoss, "scene cut",
                          "BattleScene\\b001.sb"},
        RefusedBattleCase{"ForestWithTheBattleSceneCut", BattleKind::kForest, "scene cut", "BattleScene\\b001.sb"}),
    [](const ::testing::TestParamInfo<RefusedBattleCase>& info) { return std::string(info.param.name); });

}  // namespace
