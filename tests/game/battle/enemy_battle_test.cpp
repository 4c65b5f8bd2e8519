// A whole small battle from written battle files: the opening, the hero striking one enemy
// that fights back until it is down, the victory with its result, the click that ends it;
// run twice from the same start to the same state.
#include "enemy_fixture.h"
#include "game/battle/battle_phases.h"
#include "game/battle/enemy_behaviours.h"
#include "game/battle/hero_move_control.h"
#include "hero_fixture.h"

namespace {

// What a battle leaves behind.
struct BattleOutcome {
  int outcome = 0;
  int inBattle = 0;
  std::int32_t endMark = 0;
  int experience = 0;
  int kills = 0;
  int money = 0;
  int enemyHp = 0;
  int heroHp = 0;
  bool operator==(const BattleOutcome&) const = default;
};

class WholeBattle : public hero_test::HeroBattleTest {
 protected:
  void SetUp() override {
    HeroBattleTest::SetUp();
    // "Every enemy down" wins, "hero down" loses.
    formats::BattleScriptFile script;
    script.items = {{0xFFFF, 0x40001, 0, 0}, {0x10000, 0x40001, 0, 0}};
    script.expressions = {{0, 1, "0"}, {0, 2, "1"}};
    WriteHeroFiles(script);
    std::vector<formats::BattleActionTableSet> sets;
    formats::BattleActionTableSet heroSet;
    heroSet.key = battle_test::kHeroId;
    heroSet.actions = hero_test::HeroMoves();
    sets.push_back(heroSet);
    formats::BattleActionTableSet enemySet;
    enemySet.key = battle_test::kFirstEnemyId;
    enemySet.actions = enemy_test::EnemyActions();
    sets.push_back(enemySet);
    write("creature/battle/gbs.acb", formats::actionTableFile(sets));
    writeText("creature/battle/Ai.txt", "#BEGIN_STY\nwalker 1 0 0 1 0 0 0 0 0 0 0 0 0\n#END_STY\n");
    game::CGDEnemySoul& enemy = game::g_gameDataBase.enemySouls[0];
    enemy.enemyValues = {30, 20, 0, 0};  // money, experience
    enemy.attributes.push_back({9, 40, 0});
  }

  BattleOutcome Fight() {
    game::CGDMainManSoul& heroSoul = HeroSoul();
    const std::vector<game::AttributeEntry> heroStart = heroSoul.attributes;
    game::g_gameDataBase.party.values[game::CGDPartyData::kMoney] = 100;
    platform::srand(1);
    BattleOutcome result;
    Start(EnemyIds(1));
    EXPECT_TRUE(RunUntil(game::CMasterState::kNormal, 600)) << "the opening ends in the hero's control";
    game::CFEnemy& enemy = *battle->Enemy(0);
    for (int frame = 0; frame < 3000 && !(enemy.statusFlags & game::CFightingMan::kOutOfFight); ++frame) {
      society.UpdateMembers(1);  // the creatures play their actions
      Frame();
      if (frame % 8 == 0 && battle->inBattle && !game::IsDead(enemy)) {
        game::FighterMessage hit;
        if (Hero().MakeMessage(1, hit)) enemy.ReceiveMessage(hit);
      }
    }
    EXPECT_NE(enemy.statusFlags & game::CFightingMan::kOutOfFight, 0) << "the enemy went down";
    result.enemyHp = Hp(enemy);
    result.heroHp = heroSoul.GetAttribute(6);
    EXPECT_TRUE(RunUntil(game::CSysState::kResultShown, 2000));
    Click(320, 240);
    Frame(3);
    result.inBattle = battle->IsInBattle(&result.outcome);
    result.endMark = battle->enemyList[0].endMark;
    result.experience = heroSoul.GetAttribute(2) - 40;
    result.kills = heroSoul.GetAttribute(26);
    result.money = game::g_gameDataBase.party.Money() - 100;
    heroSoul.attributes = heroStart;
    battle.reset();
    game::BattleAgency::Release();
    return result;
  }
  static int Hp(const game::CFightingMan& fighter) { return fighter.soul->GetAttribute(6); }
};

TEST_F(WholeBattle, TheHeroStrikesTheEnemyDownWinsAndIsPaid) {
  const BattleOutcome first = Fight();
  EXPECT_EQ(first.outcome, 1);
  EXPECT_EQ(first.inBattle, 0);
  EXPECT_LE(first.enemyHp, 0);
  EXPECT_EQ(first.endMark, game::CBattleSys::kEndDead);
  EXPECT_EQ(first.experience, 12) << "20 for a killed enemy at 0.6";
  EXPECT_EQ(first.kills, 1);
  EXPECT_EQ(first.money, 30);
  const BattleOutcome second = Fight();
  EXPECT_EQ(second, first);
}

}  // namespace
