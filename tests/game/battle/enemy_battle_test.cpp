// A whole small battle from written battle files, played as a player would through the
// platform's input: the opening plays, the player taps a direction key, turns the view with the
// mouse until the enemy is under the cross-hair, clicks to aim and clicks a target circle,
// shot after shot until the enemy is down; then the victory, the result and the click that
// ends it. Run twice from the same start to the same state.
#include "engine/core/qx_core.h"
#include "enemy_fixture.h"
#include "game/battle/battle_phases.h"
#include "game/battle/hero_move_control.h"
#include "hero_fixture.h"

namespace {

using game::CMasterState;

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
  int shots = 0;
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

  // The view turns with the pointer: a step to the left each frame (the battle puts the
  // pointer back at the centre when it leaves the mouse box).
  static void TurnLeft() {
    int x = 0, y = 0;
    QxMouseGetPosition(&x, &y);
    Input("0 mouse_move " + std::to_string(x - 8) + " " + std::to_string(y) + "\n");
  }
  // Clicks the middle of the first target circle shown; whether one was.
  bool ClickShownCircle() {
    for (int i = 0; i < game::CUIManager::kCircleCount; ++i) {
      game::vkt::CSpButton& circle = battle->display.TargetCircle(i);
      if (!circle.Has(game::vkt::CSpriteWnd::kVisible)) continue;
      int x = 0, y = 0;
      circle.GetScreenOffset(&x, &y);
      Click(x + circle.Width() / 2, y + circle.Height() / 2);
      return true;
    }
    return false;
  }
  // One frame of the player's hand and of the battle: in the hero's control the view turns
  // until the enemy is highlighted under the cross-hair, then a click aims at it; with the
  // target circles shown, a click on one fires.
  void PlayFrame(const game::CFEnemy& enemy) {
    if (battle->stateCode == CMasterState::kNormal) {
      if (CMasterState::IsHighlighted(enemy)) {
        Click(320, 240);
      } else {
        TurnLeft();
      }
    } else if (battle->stateCode == CMasterState::kAimChoose) {
      EXPECT_TRUE(ClickShownCircle()) << "a target circle to click";
    }
    society.UpdateMembers(1);
  }

  BattleOutcome Fight() {
    game::CGDMainManSoul& heroSoul = HeroSoul();
    const std::vector<game::AttributeEntry> heroStart = heroSoul.attributes;
    game::g_gameDataBase.party.values[game::CGDPartyData::kMoney] = 100;
    platform::srand(1);
    BattleOutcome result;
    Start(EnemyIds(1));
    EXPECT_TRUE(RunUntil(CMasterState::kNormal, 600)) << "the opening ends in the hero's control";
    // A tap of A with no enemy near: the hero's side step (the far half of A's word).
    Frame(5);
    Input("0 key_down 0x41\n");
    Frame();
    EXPECT_EQ(Hero().creature->CurrentAction().id, 117);
    Input("0 key_up 0x41\n");
    game::CFEnemy& enemy = *battle->Enemy(0);
    for (int frame = 0; frame < 6000 && !(enemy.statusFlags & game::CFightingMan::kOutOfFight); ++frame) {
      const int phase = battle->stateCode;
      PlayFrame(enemy);
      if (phase != CMasterState::kShotPlaying && battle->stateCode == CMasterState::kShotPlaying) ++result.shots;
    }
    EXPECT_NE(enemy.statusFlags & game::CFightingMan::kOutOfFight, 0) << "the enemy went down";
    result.enemyHp = enemy.soul->GetAttribute(6);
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
};

TEST_F(WholeBattle, ThePlayerAimsAndShootsTheEnemyDownWinsAndIsPaid) {
  const BattleOutcome first = Fight();
  EXPECT_GT(first.shots, 1) << "more than one shot to bring the enemy down";
  EXPECT_LE(first.enemyHp, 0);
  EXPECT_EQ(first.outcome, 1);
  EXPECT_EQ(first.inBattle, 0);
  EXPECT_EQ(first.endMark, game::CBattleSys::kEndDead);
  EXPECT_EQ(first.experience, 12) << "20 for a killed enemy at 0.6";
  EXPECT_EQ(first.kills, 1);
  EXPECT_EQ(first.money, 30);
  const BattleOutcome second = Fight();
  EXPECT_EQ(second, first);
}

}  // namespace
