// The battle debug console: its command table, opening and closing, the lines it shows and
// how long they stay, freezing enemies, forcing a result and the info lines.
#include "game/battle/battle_console.h"

#include "enemy_fixture.h"

namespace {

using game::BattleConsoleCommand;
using game::CBattleConsole;

// Each case checks the command, whether a number followed and its value. Letter case is ignored,
// "GBS.WINNER" still gives Win while the cut "GBS.CUR" gives None, "GBS.CLOSEAI" gives CloseAi
// rather than Close, and 99999999999 is held at 2147483647, the int maximum.
TEST(BattleConsoleLines, CommandsAreMatchedInTableOrderLetterCaseAside) {
  struct Case {
    const char* line;
    BattleConsoleCommand command;
    bool hasNumber;
    int number;
  };
  for (const Case c : {Case{"GBS.CURE", BattleConsoleCommand::Cure, false, 0},
                       Case{"gbs.freeze 3", BattleConsoleCommand::Freeze, true, 3},
                       Case{"GBS.UNFREEZE 0", BattleConsoleCommand::Unfreeze, true, 0},
                       Case{"GBS.SHOWINFO", BattleConsoleCommand::ShowInfo, false, 0},
                       Case{"GBS.SHOWINFO -2", BattleConsoleCommand::ShowInfo, true, -2},
                       Case{"GBS.WINNER", BattleConsoleCommand::Win, false, 0},
                       Case{"GBS.FAILURE", BattleConsoleCommand::Failure, false, 0},
                       Case{"GBS.OpenAI 101", BattleConsoleCommand::OpenAi, true, 101},
                       Case{"GBS.CLOSEAI", BattleConsoleCommand::CloseAi, false, 0},
                       Case{"GBS.CLOSE", BattleConsoleCommand::Close, false, 0},
                       Case{"GBS.OPEN", BattleConsoleCommand::None, false, 0},
                       Case{"GBS.CUR", BattleConsoleCommand::None, false, 0},
                       Case{"GBS.FREEZE 99999999999", BattleConsoleCommand::Freeze, true, 2147483647}}) {
    const game::BattleConsoleRequest request = game::ReadBattleConsoleLine(c.line);
    EXPECT_EQ(request.command, c.command) << c.line;
    EXPECT_EQ(request.hasNumber, c.hasNumber) << c.line;
    EXPECT_EQ(request.number, c.number) << c.line;
  }
  // The open check looks at the start of the line: "GBS.OPENAI 3" counts as opening, "GBS.OPE"
  // does not.
  EXPECT_TRUE(game::IsBattleConsoleOpenLine("gbs.open"));
  EXPECT_TRUE(game::IsBattleConsoleOpenLine("GBS.OPENAI 3"));
  EXPECT_FALSE(game::IsBattleConsoleOpenLine("GBS.OPE"));
  EXPECT_EQ(game::InvalidBattleConsoleText("GBS.OPEN"), "Invalid command 'GBS.OPEN'");
  // A 500-character line gives a 64-character message, so the text is capped however long the
  // input is.
  EXPECT_EQ(game::InvalidBattleConsoleText(std::string(500, 'x')).size(), 64u);
}

class BattleConsole : public enemy_test::EnemyTest {
 protected:
  CBattleConsole& Console() { return *battle->console; }
  // Returns what Execute reports for the line, run against the fixture's current battle.
  int Run(const std::string& line) { return Console().Execute(battle.get(), line); }
};

TEST_F(BattleConsole, TakesLinesOnlyInABattleAndOnlyOnceOpened) {
  MakeBattle();
  // Before StartBattle, and then before the console is opened, lines are refused with 0.
  EXPECT_EQ(Run("GBS.OPEN"), 0) << "outside a battle";
  ASSERT_EQ(battle->StartBattle(StartInfo(EnemyIds(2))), 1);
  EXPECT_EQ(Run("GBS.CURE"), 0);
  EXPECT_EQ(Run("gbs.open"), 1);
  EXPECT_EQ(Console().IsOpen(), 1);
  // Once open, an empty line gives 0; the open word given again gives 1 but only adds an
  // invalid-command line at (10, 400).
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(Run("GBS.OPEN"), 1);
  ASSERT_EQ(Console().Lines().size(), 1u);
  EXPECT_EQ(Console().Lines()[0].text, "Invalid command 'GBS.OPEN'");
  EXPECT_EQ(Console().Lines()[0].y, 400);
  EXPECT_EQ(Console().Lines()[0].x, 10);
  // Sixty draws with a step of 1 keep the line and the sixty-first removes it, so a line lasts 60
  // ticks.
  for (int frame = 0; frame < 60; ++frame) Console().Draw(battle.get(), 1);
  EXPECT_EQ(Console().Lines().size(), 1u) << "shown for 60 ticks";
  Console().Draw(battle.get(), 1);
  EXPECT_TRUE(Console().Lines().empty());

  // OPENAI finds the enemy by the number given: 999 finds none, while 101 binds the overlay and
  // the first enemy to each other. CLOSEAI turns the overlay off and leaves the console open.
  EXPECT_EQ(Run("GBS.OPENAI 999"), 0) << "no enemy with that model number";
  EXPECT_EQ(Run("GBS.OPENAI 101"), 1);
  EXPECT_EQ(Console().Overlay().Enemy(), &Enemy(0));
  EXPECT_EQ(Enemy(0).overlay, &Console().Overlay());
  EXPECT_EQ(Run("GBS.CLOSEAI"), 1);
  EXPECT_EQ(Console().Overlay().Enabled(), 0);
  EXPECT_EQ(Console().IsOpen(), 1);
  EXPECT_EQ(Run("GBS.CLOSE"), 1);
  EXPECT_EQ(Console().IsOpen(), 0);
}

TEST_F(BattleConsole, FreezesOneOrEveryLivingEnemy) {
  Start(3);
  Run("GBS.OPEN");
  // The third enemy is out of the fight, so number 0 freezes only the first two.
  Enemy(2).statusFlags |= game::CFightingMan::kOutOfFight;
  Run("GBS.FREEZE 0");
  EXPECT_EQ(Enemy(0).aiEnabled, 0);
  EXPECT_EQ(Enemy(1).aiEnabled, 0);
  EXPECT_EQ(Enemy(2).aiEnabled, 1) << "the dead are left alone";
  Run("GBS.UNFREEZE 0");
  EXPECT_EQ(Enemy(0).aiEnabled, 1);
  EXPECT_EQ(Enemy(1).aiEnabled, 1);
  // A model number reaches only its own enemy: 102 stops the second and leaves the first running.
  Run("GBS.FREEZE 102");
  EXPECT_EQ(Enemy(0).aiEnabled, 1);
  EXPECT_EQ(Enemy(1).aiEnabled, 0);
  EXPECT_EQ(Run("GBS.FREEZE"), 1) << "no number: every living enemy";
  EXPECT_EQ(Enemy(0).aiEnabled, 0);
}

TEST_F(BattleConsole, CuresTheHeroAndForcesTheResult) {
  Start(1);
  Run("GBS.OPEN");
  game::CGDManSoul& hero = *battle->Hero()->soul;
  hero.AddAttributeBonus(6, -60);
  hero.AddAttributeBonus(8, -60);
  Run("GBS.CURE");
  EXPECT_EQ(hero.GetAttribute(6), 100);
  EXPECT_EQ(hero.GetAttribute(8), 100);
  Run("GBS.WIN");
  EXPECT_EQ(battle->stateCode, game::CBattleSys::kStateWon);
}

TEST_F(BattleConsole, InfoLinesShowTheHeroAndTheEnemiesStillFighting) {
  Start(2);
  // Writes "Hero" over the first four characters of the first hero soul's name, the text the first
  // info line begins with.
  std::copy_n("Hero", 4, game::g_gameDataBase.heroSouls[0].name.begin());
  Run("GBS.OPEN");
  Run("GBS.SHOWINFO 1");
  // The enemy leaves the fight after SHOWINFO but before the draw, and the lines built at draw
  // time list only the first enemy.
  Enemy(1).statusFlags |= game::CFightingMan::kOutOfFight;
  Console().Draw(battle.get(), 1);
  std::vector<std::pair<int, std::string>> shown;
  for (const auto& line : Console().Lines()) shown.emplace_back(line.y, line.text);
  // Hero lines step by 20 from y 80 down to the separator at 200; the enemy's lines step by 16
  // from 232.
  const std::vector<std::pair<int, std::string>> expected = {
      {80, "Hero, ID: 001"},        {100, "HP/MAX: 100/100"},   {120, "MP/MAX: 100/100"},
      {140, "AC/MAX: 0/0"},         {160, "ATTACK: 0"},         {180, "ANGLE/MAX: 0/0"},
      {200, "==============="},     {232, "walker, ID:101"},    {248, "HP/MAXHP: 50/50  ATT: 0"}};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(Console().Lines()[1].red, 255);
  EXPECT_EQ(Console().Lines()[1].green, 0);
  Console().Draw(battle.get(), 1);
  EXPECT_EQ(Console().Lines().size(), expected.size()) << "each frame's lines replace the last";
  Run("GBS.SHOWINFO");
  EXPECT_EQ(Console().InfoShown(), 1) << "no number leaves the flag";
}

}  // namespace
