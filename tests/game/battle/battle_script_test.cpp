// Battle scripts with fighters in chosen states: win and lose expressions over condition items,
// the selection by script key, limits, the tick total and the trap battle's traps.
#include "game/battle/battle_script.h"

#include "battle_fixture.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/hero_fighter.h"
#include "game/battle/traps.h"
#include "library/evaluator.h"

namespace {

using battle_test::BattleTest;
using game::CBattleScript;
using game::CBattleSys;

constexpr int kEvery = CBattleScript::kEveryEnemy;
constexpr int kHero = CBattleScript::kHeroSubject;
constexpr int kDown = CBattleScript::kConditionDown;

class BattleScriptTest : public BattleTest {
 protected:
  // Starts a battle with the script file and `enemies` enemies under the key.
  CBattleSys& Start(const formats::BattleScriptFile& file, int enemies, int key = 0) {
    WriteBattleFiles(file);
    CBattleSys& system = MakeBattle();
    game::BattleStartInfo info = StartInfo(EnemyIds(enemies));
    info.scriptKey = key;
    EXPECT_EQ(system.StartBattle(info), 1);
    return system;
  }
  static CBattleScript& Script() { return *CBattleScript::Instance(); }
};

// Items: 0 every enemy down, 1 the hero down, 2 the enemy of the first model number hurt,
// 3 the hero's HP at most 50.
formats::BattleScriptFile DownFile(const std::string& win = "0", const std::string& lose = "1") {
  formats::BattleScriptFile file;
  file.items = {{kEvery, kDown, 0, 0},
                {kHero, kDown, 0, 0},
                {battle_test::kFirstEnemyId, CBattleScript::kConditionHurt, 0, 0},
                {kHero, CBattleScript::kConditionHp, CBattleScript::kLessEqual, 50}};
  file.expressions = {{0, 1, win}, {0, 2, lose}};
  return file;
}

TEST_F(BattleScriptTest, TheBattleIsWonWhenEveryEnemyIsDownAndLostWhenTheHeroIs) {
  CBattleSys& system = Start(DownFile(), 2);
  EXPECT_EQ(Script().Check(&system, 1), 0);
  system.Enemy(0)->statusFlags = 0x2;
  EXPECT_EQ(Script().Check(&system, 1), 0);
  system.Hero()->statusFlags = 0x2;
  EXPECT_EQ(Script().Check(&system, 1), -1);
  int outcome = 0;
  system.IsInBattle(&outcome);
  EXPECT_EQ(outcome, -1);
  system.Enemy(1)->statusFlags = 0x200;  // paralysed counts as down
  EXPECT_EQ(Script().Check(&system, 1), 1);  // both hold: the win is tested first
  EXPECT_EQ(Script().outcome, 1);
}

// The foreseen win counts an enemy whose killing blow has landed (its life gone, its death still
// playing) as down, where the win test waits for its death to end; it needs every enemy so, and
// it leaves the outcome and the time as they are.
TEST_F(BattleScriptTest, TheForeseenWinCountsTheDyingAsDown) {
  CBattleSys& system = Start(DownFile(), 2);
  system.Enemy(0)->soul->attributes[1].base = 0;
  EXPECT_EQ(Script().WinForeseen(&system), 0);
  system.Enemy(1)->statusFlags = 0x200;
  EXPECT_EQ(Script().WinForeseen(&system), 1);
  EXPECT_EQ(Script().outcome, 0);
  EXPECT_EQ(Script().tickTotal, 0);
  EXPECT_EQ(Script().Check(&system, 1), 0);  // the dying enemy is not yet out of the fight
}

// The lose test does not end a fight the player has decided: every enemy's killing blow landed
// and no wave left, the hero down is no loss while they die, and the fight is won once they are
// out of it. With a wave still to come nothing is decided, and the hero down loses the fight.
TEST_F(BattleScriptTest, TheLoseTestDoesNotEndADecidedFight) {
  for (const bool waveLeft : {false, true}) {
    SCOPED_TRACE(waveLeft ? "a wave left" : "the last wave");
    CBattleSys& system = Start(DownFile(), waveLeft ? CBattleSys::kMaxEnemies + 1 : 2);
    for (int i = 0; i < system.enemyCount; ++i) system.Enemy(i)->soul->attributes[1].base = 0;
    system.Hero()->statusFlags = 0x2;
    if (waveLeft) {
      EXPECT_EQ(Script().Check(&system, 1), -1);
    } else {
      EXPECT_EQ(Script().Check(&system, 1), 0);
      EXPECT_EQ(Script().outcome, 0);
      for (int i = 0; i < system.enemyCount; ++i) system.Enemy(i)->statusFlags = 0x2;
      EXPECT_EQ(Script().Check(&system, 1), 1);
    }
    battle.reset();
  }
}

TEST_F(BattleScriptTest, WithNoEnemyPresentEveryEnemyHolds) {
  CBattleSys& system = Start(DownFile(), 0);
  EXPECT_EQ(Script().Check(&system, 1), 1);
}

TEST_F(BattleScriptTest, ExpressionsCombineItemsAndBadOperandsAreFalse) {
  const struct {
    const char* text;
    int hurtHp;   // the first enemy's HP (maximum 50)
    int heroHp;   // the hero's HP (maximum 100)
    int result;
  } cases[] = {
      {"2", 50, 100, 0},          {"2", 49, 100, 1},           {"3", 50, 51, 0},
      {"3", 50, 50, 1},           {"2&&3", 49, 100, 0},        {"2&&3", 49, 50, 1},
      {"2||3", 50, 50, 1},        {"(2||3)&&2", 50, 50, 0},    {"(2||3)&&2", 49, 50, 1},
      {"9", 49, 50, 0},           {"2||9", 50, 100, 0},        {"-1", 49, 50, 0},
  };
  for (const auto& c : cases) {
    CBattleSys& system = Start(DownFile(c.text, "99"), 1);
    system.Enemy(0)->soul->attributes[1].base = c.hurtHp;
    system.Hero()->soul->attributes[1].base = c.heroHp;
    EXPECT_EQ(Script().Check(&system, 1), c.result) << c.text << " " << c.hurtHp << " " << c.heroHp;
    battle.reset();
  }
}

// A subject not present never holds. A key without its lose expression is lost when the hero
// is down, whatever the items of another key's expression say.
TEST_F(BattleScriptTest, ASubjectNotPresentNeverHoldsAndAMissingLoseExpressionIsTheHeroDown) {
  formats::BattleScriptFile file;
  file.items = {{999, CBattleScript::kConditionHurt, 0, 0}, {kHero, CBattleScript::kConditionHp, 0x10003, 100}};
  file.expressions = {{0, 1, "0"}, {5, 2, "1"}};  // the lose expression belongs to key 5
  CBattleSys& system = Start(file, 1);
  EXPECT_EQ(Script().winIndex, 0);
  EXPECT_EQ(Script().loseIndex, -1);
  EXPECT_EQ(Script().TestItem(&system, 1), 1);  // key 5's lose item holds
  EXPECT_EQ(Script().Check(&system, 1), 0);
  system.Hero()->statusFlags = 0x2;
  EXPECT_EQ(Script().Check(&system, 1), -1);
}

// A battle whose script has no expression for its key (a script file missing, or one that lacks
// the key) would never end: it is won when every enemy is down and lost when the hero is.
TEST_F(BattleScriptTest, WithoutExpressionsTheBattleIsJudgedByWhoIsDown) {
  CBattleSys& system = Start({}, 2);
  EXPECT_EQ(Script().Check(&system, 1), 0);
  system.Enemy(0)->statusFlags = 0x2;
  EXPECT_EQ(Script().Check(&system, 1), 0);
  system.Hero()->statusFlags = 0x2;
  EXPECT_EQ(Script().Check(&system, 1), -1);
  system.Enemy(1)->statusFlags = 0x200;
  EXPECT_EQ(Script().Check(&system, 1), 1);  // both hold: the win is tested first
}

TEST_F(BattleScriptTest, TheTickTotalIsComparedFromTheBeginOfTheBattle) {
  formats::BattleScriptFile file;
  file.items = {{kHero, CBattleScript::kConditionTicks, CBattleScript::kGreaterEqual, 900}};
  file.expressions = {{0, 1, "0"}};
  CBattleSys& system = Start(file, 1);
  EXPECT_EQ(Script().Check(&system, 899), 0);
  EXPECT_EQ(Script().Check(&system, 1), 1);
  Script().Begin(&system, 0);
  EXPECT_EQ(Script().tickTotal, 0);
  EXPECT_EQ(Script().outcome, 0);
}

TEST_F(BattleScriptTest, TheLaterExpressionOfAKeyWinsAndTheFirstLimitWins) {
  formats::BattleScriptFile file;
  file.items = {{kHero, kDown, 0, 0}, {kEvery, kDown, 0, 0}};
  file.expressions = {{3, 1, "0"}, {3, 1, "1"}, {4, 1, "0"}};
  file.limits = {{3, kHero, 0x2000B, 7}, {4, kHero, 0x2000B, 8}, {3, kHero, 0x2000B, 9}, {3, kHero, 0x2000A, 1}};
  CBattleSys& system = Start(file, 0, 3);
  EXPECT_EQ(Script().winIndex, 1);
  EXPECT_EQ(Script().Check(&system, 1), 1);  // "1": no enemy present
  EXPECT_EQ(system.LookupLimit(kHero, 0x2000B), 7);
  EXPECT_EQ(system.LookupLimit(kHero, 0x2000A), 1);
  EXPECT_EQ(system.LookupLimit(kHero, 0x20001), -1);
  EXPECT_EQ(system.LookupLimit(5, 0x2000B), -1);
}

TEST(BattleScriptConditions, TheConditionTableOnOneFighter) {
  struct TableFighter : game::CFightingMan {
    void GetHoldInfo(int*, int*) override {}
    int ChangeHP(int, int*) override { return 0; }
    int MakeMessage(int, game::FighterMessage&) override { return 0; }
    int ReceiveMessage(const game::FighterMessage&) override { return 0; }
  } fighter;
  game::CGDManSoul soul;
  soul.attributes = {{5, 100, 0}, {6, 40, 0}, {7, 30, 0}, {8, 20, 0}};
  fighter.soul = &soul;
  fighter.statusFlags = 0x400;
  CBattleScript& script = *CBattleScript::Instance();
  script.tickTotal = 12;
  const struct {
    int condition, comparison, value, result;
  } cases[] = {
      {CBattleScript::kConditionDown, 0, 0, 0},
      {CBattleScript::kConditionHurt, 0, 0, 1},
      {CBattleScript::kConditionParalysed, CBattleScript::kFlagClear, 0, 1},
      {CBattleScript::kConditionParalysed, 0, 0, 0},
      {CBattleScript::kConditionDisarmed, 0x12345, 0, 1},
      {CBattleScript::kConditionDisarmed, CBattleScript::kFlagClear, 0, 0},
      {CBattleScript::kConditionHp, CBattleScript::kLess, 40, 0},
      {CBattleScript::kConditionHp, CBattleScript::kLessEqual, 40, 1},
      {CBattleScript::kConditionHp, CBattleScript::kEqual, 40, 1},
      {CBattleScript::kConditionHp, CBattleScript::kGreaterEqual, 41, 0},
      {CBattleScript::kConditionHp, 0x10009, 40, 0},
      {CBattleScript::kConditionMp, CBattleScript::kEqual, 20, 1},
      {CBattleScript::kConditionTicks, CBattleScript::kLess, 13, 1},
      {0x10004, CBattleScript::kEqual, 0, 1},  // another value condition tests 0
      {0x10004, CBattleScript::kEqual, 1, 0},
      {0x20003, CBattleScript::kFlagClear, 0, 0},
      {0x40003, 0, 0, 0},
      {0x50000, CBattleScript::kEqual, 0, 0},
      {7, CBattleScript::kEqual, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(script.TestCondition(fighter, c.condition, c.comparison, c.value), c.result)
        << std::hex << c.condition << " " << c.comparison << " " << std::dec << c.value;
  EXPECT_EQ(game::ApplyScriptOperator(nullptr, nullptr, vkt::kEvalAnd, 2), 0);
  CBattleScript::Release();
}

TEST_F(BattleScriptTest, OnlyKeyEightSetsUpTheTrapsFromTheThrowPoints) {
  writeText("creature/battle/scriptdata.txt",
            formats::throwDataText({{4, {{1, 2, 3}, {4, 5, 6}}, {}}, {2, {{7, 8, 9}}, {}}}));
  CBattleSys& ordinary = Start({}, 0, 0);
  EXPECT_EQ(ordinary.trapManager, nullptr);
  battle.reset();
  CBattleSys& trapped = Start({}, 0, CBattleScript::kTrapScriptKey);
  ASSERT_NE(trapped.trapManager, nullptr);
  EXPECT_EQ(trapped.trapManager->FireInterval(), game::TrapLevel(2).interval);
  const std::vector<std::array<float, 3>> points = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  ASSERT_EQ(trapped.trapManager->Count(), 3);
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(static_cast<game::CXPTrap*>(trapped.trapManager->At(n))->Position(), points[n - 1]);
  trapped.EndBattle();
  EXPECT_EQ(trapped.trapManager, nullptr);
}

}  // namespace
