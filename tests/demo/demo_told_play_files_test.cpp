// Files the game reads while it plays, damaged in a copy of the demo and played through the game
// object: the effect sets of the hero's and the slime's moves, the fighting styles, the hero's
// moves, the village's creature models, the screen transition's scenes and sounds, and the opening
// movie. The game goes on without each, as well as it can: no move, phase or battle waits on what
// is missing, and each that the game needs is told with its error box naming it, once a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "demo_battle_steps.h"
#include "game/flow/screen_transition.h"
#include "game/flow/screen_transition_effects.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_world.h"

namespace {

using demo_testing::BattleKind;

// A file of the demo and what is done to it.
struct DemoDamage {
  const char* file;
  bool missing;  // else cut in half
};

void PrintTo(const DemoDamage& damage, std::ostream* out) {
  *out << damage.file << (damage.missing ? " missing" : " cut");
}

class DemoToldPlayFiles : public demo_testing::DemoBattleEnds, public ::testing::WithParamInterface<DemoDamage> {
 protected:
  void Apply(const DemoDamage& damage) {
    if (damage.missing) {
      ASSERT_TRUE(std::filesystem::remove(folder.path / damage.file)) << damage.file;
    } else {
      CutShort(damage.file);
    }
  }
  // The file as the box names it.
  static std::string Shown(std::string file) {
    std::replace(file.begin(), file.end(), '/', '\\');
    return ErrorBox(file);
  }
  static std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
  }
  // Every box since `from` names the file, letter case aside (the game asks for some files by
  // another case than the demo's), and there is at least one.
  void ExpectOnlyTold(std::size_t from, const std::string& file) const {
    const std::vector<std::string> boxes = BoxTextsSince(from);
    EXPECT_FALSE(boxes.empty()) << file;
    for (const std::string& box : boxes) EXPECT_EQ(Lower(box), Lower(Shown(file)));
  }
  // How many of the boxes name the file, letter case aside.
  static std::size_t TimesTold(const std::vector<std::string>& boxes, const std::string& file) {
    return std::count_if(boxes.begin(), boxes.end(),
                         [&file](const std::string& box) { return Lower(box) == Lower(Shown(file)); });
  }
  // The console's "BOSS1": the slime's battle, up to the hero's control.
  void FightTheConsolesBoss(game::CGameMain& gameMain) {
    ASSERT_EQ(gameMain.mode, game::kModeField) << ::testing::PrintToString(BoxTexts());
    AskForTheBattle(gameMain, BattleKind::kConsoleBoss);
    ASSERT_EQ(gameMain.mode, game::kModeBattle) << ::testing::PrintToString(BoxTexts());
    ASSERT_EQ(gameMain.mode, game::kModeBattle);
    ASSERT_NO_FATAL_FAILURE(StepToTheFight(*gameMain.battleSystem));
  }
  // The fight won and clicked through: the party is back in the field, which takes input.
  static void WinAndWalkOn(game::CGameMain& gameMain) {
    FellTheEnemies(*gameMain.battleSystem);
    ClickThrough(gameMain, 3000);
    StepToARestingScreen(gameMain);
    ExpectTheFieldToTakeInput(gameMain);
  }
  // A new game, then two of the console's battles: each looked at by `atTheFight` in the hero's
  // control with the boxes its start showed, then won; the game goes on.
  void FightTwice(const std::function<void(game::CGameMain&, const std::vector<std::string>&)>& atTheFight) {
    auto gameMain = NewGameInTheField();
    for (int battle = 1; battle <= 2; ++battle) {
      SCOPED_TRACE(battle);
      const std::size_t told = BoxTexts().size();
      ASSERT_NO_FATAL_FAILURE(FightTheConsolesBoss(*gameMain));
      atTheFight(*gameMain, BoxTextsSince(told));
      WinAndWalkOn(*gameMain);
    }
    ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
  }
};

// The ground strike's own effect set missing or cut: told as the strike starts it; the strike
// plays out and gives the hero his control back, and the battle is won as ever.
class DemoToldGroundStrikeEffect : public DemoToldPlayFiles {};

TEST_P(DemoToldGroundStrikeEffect, IsToldAndTheStrikePlaysOut) {
  ASSERT_NO_FATAL_FAILURE(Apply(GetParam()));
  auto gameMain = NewGameInTheField();
  ASSERT_NO_FATAL_FAILURE(FightTheConsolesBoss(*gameMain));
  const std::size_t told = BoxTexts().size();
  game::CBattleSys& battle = *gameMain->battleSystem;
  battle.OnInput(game::CMasterState::kEventRightButton, 0, 0, 0);
  ASSERT_EQ(battle.stateCode, game::CMasterState::kMenu);
  battle.OnInput(game::CMasterState::kEventLeftButton, game::CMasterState::kCommandGroundStrike,
                 game::CMasterState::kButtonWord, 0);
  EXPECT_EQ(battle.stateCode, game::CMasterState::kGroundStrike);
  EXPECT_EQ(BoxTextsSince(told), std::vector<std::string>{Shown(GetParam().file)});
  StepWhile(300, [&battle] { return battle.stateCode == game::CMasterState::kGroundStrike; });
  EXPECT_EQ(battle.stateCode, game::CMasterState::kNormal) << "the strike never gave the hero back";
  WinAndWalkOn(*gameMain);
  EXPECT_EQ(BoxTextsSince(told), std::vector<std::string>{Shown(GetParam().file)});
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoToldGroundStrikeEffect,
                         ::testing::Values(DemoDamage{"Data/Efficacy/m001s110.efc", true},
                                           DemoDamage{"Data/Efficacy/m001s110.efc", false}));

// The slime's falls have an effect set of their own only where the data gives one: a missing one
// is an action without a set, untold; one cut short is told as the slime falls. The battle is
// won either way.
class DemoToldEnemyEffect : public DemoToldPlayFiles {};

TEST_P(DemoToldEnemyEffect, IsToldWhenCutAndTheBattleIsWon) {
  for (const char* fall : {"Data/Efficacy/Slimee003.efc", "Data/Efficacy/Slimee004.efc", "Data/Efficacy/Slimee005.efc"})
    ASSERT_NO_FATAL_FAILURE(Apply({fall, GetParam().missing}));
  auto gameMain = NewGameInTheField();
  ASSERT_NO_FATAL_FAILURE(FightTheConsolesBoss(*gameMain));
  const std::size_t told = BoxTexts().size();
  WinAndWalkOn(*gameMain);
  const std::vector<std::string> boxes = BoxTextsSince(told);
  if (GetParam().missing) {
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
  } else {
    // One fall, whichever the blow gives.
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_TRUE(boxes[0].starts_with("Error message: Error to load Data\\Efficacy\\Slimee00")) << boxes[0];
  }
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoToldEnemyEffect,
                         ::testing::Values(DemoDamage{"the falls' sets", true}, DemoDamage{"the falls' sets", false}));

// "Ai.txt" missing or cut: the slime keeps no behaviour and never moves or attacks, and the file
// is told as the first battle reads it, not again; each battle is won as ever.
class DemoToldFightingStyles : public DemoToldPlayFiles {};

TEST_P(DemoToldFightingStyles, AreToldOnceARunAsTheFirstBattleReadsThem) {
  ASSERT_NO_FATAL_FAILURE(Apply(GetParam()));
  bool first = true;
  // Named as the battle asks for it where it is missing, as the data folder spells it where cut.
  const std::vector<std::string> told{
      ErrorBox(GetParam().missing ? "Creature\\Battle\\Ai.txt" : "creature\\battle\\Ai.txt")};
  FightTwice([&first, &told](game::CGameMain& gameMain, const std::vector<std::string>& boxes) {
    EXPECT_EQ(boxes, first ? told : std::vector<std::string>{});
    EXPECT_EQ(gameMain.battleSystem->Enemy(0)->styleFlags.Count(), 0);
    first = false;
  });
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoToldFightingStyles,
                         ::testing::Values(DemoDamage{"creature/battle/Ai.txt", true},
                                           DemoDamage{"creature/battle/Ai.txt", false}));

// The battle's own files, read once as the game starts: the enemies' hit points, the song's
// camera controllers and the battle scripts, missing or cut short. Each is told by its name as
// the game starts (with its reader's own box where it has one) and not again; the battle is
// fought and won, and the field follows.
class DemoToldBattleSetupFiles : public DemoToldPlayFiles {};

TEST_P(DemoToldBattleSetupFiles, AreToldAsTheGameStartsAndTheBattleIsWon) {
  ASSERT_NO_FATAL_FAILURE(Apply(GetParam()));
  auto gameMain = NewGameInTheField();
  EXPECT_EQ(TimesTold(BoxTexts(), GetParam().file), 1u) << ::testing::PrintToString(BoxTexts());
  const std::size_t told = BoxTexts().size();
  ASSERT_NO_FATAL_FAILURE(FightTheConsolesBoss(*gameMain));
  WinAndWalkOn(*gameMain);
  EXPECT_EQ(TimesTold(BoxTextsSince(told), GetParam().file), 0u) << ::testing::PrintToString(BoxTextsSince(told));
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoToldBattleSetupFiles,
                         ::testing::Values(DemoDamage{"creature/battle/HitVertice.txt", true},
                                           DemoDamage{"creature/battle/HitVertice.txt", false},
                                           DemoDamage{"creature/battle/camcon.cc", true},
                                           DemoDamage{"creature/battle/camcon.cc", false},
                                           DemoDamage{"creature/battle/sbe.sc", true},
                                           DemoDamage{"creature/battle/sbe.sc", false}));

// The first hero's move file cut short: told as the first battle makes him, not again, and he
// fights without its moves; a missing one is a creature without moves, untold. Each battle is won.
class DemoToldHeroMoves : public DemoToldPlayFiles {};

TEST_P(DemoToldHeroMoves, AreToldOnceARunAsTheFirstBattleMakesTheHeroWhenCut) {
  ASSERT_NO_FATAL_FAILURE(Apply(GetParam()));
  bool first = true;
  FightTwice([&first](game::CGameMain&, const std::vector<std::string>& boxes) {
    EXPECT_EQ(TimesTold(boxes, GetParam().file), first && !GetParam().missing ? 1u : 0u)
        << ::testing::PrintToString(boxes);
    first = false;
  });
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoToldHeroMoves,
                         ::testing::Values(DemoDamage{"creature/battle/m001.fn", true},
                                           DemoDamage{"creature/battle/m001.fn", false}));

// The village's creature models read by the game's own reader: the elder's missing or cut, the
// well's cut. Each is told once a run, as the village first loads it (or the opening cut-scene
// that shows the elder), and not at the next new game's; the village is entered without the
// creature and the field takes input.
class DemoToldCreatureModel : public DemoToldPlayFiles {};

TEST_P(DemoToldCreatureModel, IsToldOnceARunAsTheVillageFirstLoads) {
  ASSERT_NO_FATAL_FAILURE(Apply(GetParam()));
  auto gameMain = StartGame();
  for (int load = 1; load <= 2; ++load) {
    SCOPED_TRACE(load);
    const std::size_t told = BoxTexts().size();
    gameMain->NewGame(0);
    EnterTheField(*gameMain);
    ASSERT_EQ(gameMain->mode, game::kModeField);
    if (load == 1)
      ExpectOnlyTold(told, GetParam().file);
    else
      EXPECT_TRUE(BoxTextsSince(told).empty()) << ::testing::PrintToString(BoxTextsSince(told));
  }
  ExpectTheFieldToTakeInput(*gameMain);
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoToldCreatureModel,
                         ::testing::Values(DemoDamage{"creature/Elder.MCB", true}, DemoDamage{"creature/Elder.MCB", false},
                                           DemoDamage{"creature/Well.MCB", false}));

// The screen transition into a battle without its effect scenes (missing or cut, whichever effect
// is drawn) or without its sounds: a scene is told as the effect is made, a sound is not; the
// effect runs every step, the panel fading in over the same time, and the battle follows, won as
// ever.
class DemoToldTransitionFiles : public DemoToldPlayFiles {};

TEST_P(DemoToldTransitionFiles, TheTransitionRunsEveryStepAndTheBattleFollows) {
  const bool scenes = std::string(GetParam().file) == "scenes";
  const std::vector<std::string> files =
      scenes ? std::vector<std::string>{"scenes/3deffect.sb", "scenes/2_sided.sb"}
             : std::vector<std::string>{"waves/movebreak.wav", "waves/break.wav", "waves/move.wav"};
  for (const std::string& file : files) ASSERT_NO_FATAL_FAILURE(Apply({file.c_str(), GetParam().missing}));
  auto gameMain = NewGameInTheField();
  const std::size_t told = BoxTexts().size();
  ASSERT_NO_FATAL_FAILURE(FightTheConsolesBoss(*gameMain));
  EXPECT_EQ(gameMain->transition->StepCount(), game::STransEffect::kSteps + 1) << "the transition was cut short";
  const std::vector<std::string> boxes = BoxTextsSince(told);
  if (scenes) {
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_TRUE(boxes[0] == ErrorBox("scenes\\3deffect.sb") || boxes[0] == ErrorBox("scenes\\2_sided.sb")) << boxes[0];
  } else {
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
  }
  WinAndWalkOn(*gameMain);
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

// "scenes": both effect scenes; "waves": the sounds of every effect drawn at random.
INSTANTIATE_TEST_SUITE_P(Demo, DemoToldTransitionFiles,
                         ::testing::Values(DemoDamage{"scenes", true}, DemoDamage{"scenes", false},
                                           DemoDamage{"waves", true}));

// The opening movie broken off inside its header, so that nothing of it can be played, is told,
// and the title follows; a missing one is the game's without its disc: untold, the title follows
// all the same.
class DemoToldOpeningMovie : public DemoToldPlayFiles {};

TEST_P(DemoToldOpeningMovie, IsToldWhenItCannotBePlayedAndTheTitleFollows) {
  static char program[] = "calvadrine";
  static char* arguments[] = {program, nullptr};
  if (GetParam().missing) {
    ASSERT_NO_FATAL_FAILURE(Apply(GetParam()));
  } else {
    const std::vector<std::uint8_t> movie = Bytes(GetParam().file);
    ASSERT_GT(movie.size(), 64u);
    folder.write(GetParam().file, std::vector<std::uint8_t>(movie.begin(), movie.begin() + 64));
  }
  auto gameMain = StartGame();
  gameMain->PlayMovie("starting");
  if (GetParam().missing) {
    EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
  } else {
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("starting.avi")});
  }
  gameMain->OpenTitle(arguments);
  EXPECT_EQ(gameMain->mode, game::kModeScreen);
  demo_testing::TitleOffersHeroChoice();  // the title's New game answers
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoToldOpeningMovie,
                         ::testing::Values(DemoDamage{"starting.avi", true}, DemoDamage{"starting.avi", false}));

// The opening movie cut in half plays the pictures it holds and is told once it has; the whole
// movie, played before it, is not.
class DemoToldOpeningMovieCut : public DemoToldPlayFiles {};

TEST_F(DemoToldOpeningMovieCut, PlaysWhatItHoldsAndIsToldOnceItHas) {
  auto gameMain = StartGame();
  gameMain->PlayMovie("starting");
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
  ASSERT_NO_FATAL_FAILURE(CutShort("starting.avi"));
  gameMain->PlayMovie("starting");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("starting.avi")});
}

}  // namespace
