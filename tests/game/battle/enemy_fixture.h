// Enemy tests: the battle fixture with an enemy action set that owns every action the
// behaviours use, a style file, and helpers that start a battle and send messages.
#pragma once

#include <string>
#include <vector>

#include "battle_fixture.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/enemy_states.h"
#include "game/battle/fighter_message.h"
#include "game/battle/hero_fighter.h"
#include "game/data/enemy_soul.h"

namespace enemy_test {

using battle_test::ActionWords;
using battle_test::kFirstEnemyId;

// Every action the enemy behaviours use; the moves and attacks play the walker's action 2
// (frames 21-29), the rest its action 1 (frames 10-20).
inline std::vector<battle_test::Words> EnemyActions(const std::vector<int>& leaveOut = {}) {
  std::vector<int> ids = {11, 12, 97, 115, 116, 156, 157, 158, 171, 173, 175, 177, 181, 183, 185, 187};
  for (int id = 101; id <= 110; ++id) ids.push_back(id);
  for (int id = 121; id <= 124; ++id) ids.push_back(id);
  for (int id : {131, 132, 133}) ids.push_back(id);
  for (int id = 511; id <= 516; ++id) ids.push_back(id);
  for (int id = 521; id <= 526; ++id) ids.push_back(id);
  std::vector<battle_test::Words> actions;
  for (int id : ids) {
    if (std::find(leaveOut.begin(), leaveOut.end(), id) != leaveOut.end()) continue;
    const bool move = (id >= 97 && id <= 133);
    actions.push_back(move ? ActionWords(id, 2, 2, 21, 29) : ActionWords(id, 2, 1, 10, 20));
  }
  return actions;
}

class EnemyTest : public battle_test::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    WriteEnemyActions(EnemyActions());
    WriteStyle({});  // the walker's line, every behaviour off
  }

  // The hero's set and every enemy soul's set with these actions.
  void WriteEnemyActions(const std::vector<battle_test::Words>& actions) {
    std::vector<formats::BattleActionTableSet> sets;
    formats::BattleActionTableSet heroSet;
    heroSet.key = battle_test::kHeroId;
    heroSet.actions = {ActionWords(11, 2, 1, 10, 20), ActionWords(101, 2, 2, 21, 29)};
    sets.push_back(heroSet);
    for (int i = 0; i < 12; ++i) {
      formats::BattleActionTableSet enemySet;
      enemySet.key = kFirstEnemyId + i;
      enemySet.actions = actions;
      sets.push_back(enemySet);
    }
    write("creature/battle/gbs.acb", formats::actionTableFile(sets));
  }
  // A style line for the walker model with the flags on.
  void WriteStyle(const std::vector<int>& flags) {
    std::string line = "#BEGIN_STY\nwalker";
    for (int flag = 1; flag <= 13; ++flag)
      line += std::find(flags.begin(), flags.end(), flag) != flags.end() ? " 1" : " 0";
    writeText("creature/battle/Ai.txt", line + "\n#END_STY\n");
  }

  // A battle with `count` enemies started in the arena.
  void Start(int count) {
    MakeBattle();
    ASSERT_EQ(battle->StartBattle(StartInfo(EnemyIds(count))), 1);
    ASSERT_EQ(battle->enemyCount, count);
  }
  game::CFEnemy& Enemy(int index = 0) { return *battle->Enemy(index); }

  static game::FighterMessage Message(int type, int strength, int selector = 0, int second = 0) {
    game::FighterMessage message;
    message.type = type;
    message.Set(game::FighterMessage::kStrength, strength);
    message.Set(game::FighterMessage::kSelector, selector);
    message.Set(game::FighterMessage::kSecondSelector, second);
    return message;
  }
  static int Hp(const game::CFightingMan& fighter) { return fighter.soul->GetAttribute(6); }
  // One tick of the society's members (the creatures play their actions), then of the enemy.
  void Step(game::CFEnemy& enemy) {
    society.UpdateMembers(1);
    enemy.Tick(1);
  }
  // Steps until the enemy's current action has ended (at most `limit` ticks).
  void PlayOut(game::CFEnemy& enemy, int limit = 200) {
    Step(enemy);
    for (int t = 0; t < limit && enemy.IsActing(); ++t) Step(enemy);
  }
};

}  // namespace enemy_test
