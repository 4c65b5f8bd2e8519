// The victory's reckoning of the system control state.
#include <cstring>
#include <string>
#include <vector>

#include "game/battle/battle_agency.h"
#include "game/battle/battle_phases.h"
#include "game/battle/battle_system.h"
#include "game/battle/hero_fighter.h"
#include "game/data/game_database.h"
#include "game/data/level_up.h"
#include "platform/random.h"

namespace game {
namespace {

// The enemy values of an enemy soul that the result reads.
constexpr int kResultEnemyMoney = 0;
constexpr int kResultEnemyExperience = 1;
constexpr std::size_t kResultMostDrops = 3;
// The hero soul's attribute that counts kills; it gains 1 for each enemy that ended dead and has a
// soul record.
constexpr int kResultKills = 26;

// Experience share by how the enemy ended: an enemy worth 50 gives 15 when it escaped, 30 when it
// died and 50 for any other end.
double resultExperienceFactor(int endMark) {
  if (endMark == CBattleSys::kEndEscaped) return 0.3;
  if (endMark == CBattleSys::kEndDead) return 0.6;
  return 1.0;
}

// Takes each drop of the list with chance 2 in 3 while fewer than three are collected; a drop
// of an item already collected adds its count.
void resultCollectDrops(const std::vector<EnemyDrop>& drops, std::vector<EnemyDrop>& collected) {
  for (const EnemyDrop& drop : drops) {
    // The cap is checked before each drop, so once three items are held, even a drop of one of
    // those items is no longer merged.
    if (collected.size() >= kResultMostDrops) return;
    // One drop in three, on average, is skipped.
    if (platform::rand() % 3 == 0) continue;
    bool merged = false;
    for (EnemyDrop& held : collected)
      if (held.itemId == drop.itemId && held.itemType == drop.itemType) {
        held.count += drop.count;
        merged = true;
        break;
      }
    if (!merged) collected.push_back(drop);
  }
}

std::string resultItemName(const GDItemDef& item) {
  // The name array need not be terminated; strnlen stops at its size.
  return std::string(item.name.data(), strnlen(item.name.data(), item.name.size()));
}

}  // namespace

BattleResult CSysState::SettleResult(CBattleSys* battle) {
  battle->resultSettled = true;
  BattleResult result;
  std::vector<EnemyDrop> drops;
  double experience = 0.0;
  for (const CBattleSys::EnemyEntry& entry : battle->enemyList) {
    const CGDEnemySoul* enemy = g_gameDataBase.FindEnemySoul(entry.id);
    if (!enemy) continue;
    // An escaped enemy gives no money and no drops, but it still gives experience at the reduced
    // share.
    if (entry.endMark != CBattleSys::kEndEscaped) {
      result.money += enemy->enemyValues[kResultEnemyMoney];
      resultCollectDrops(enemy->drops, drops);
    }
    // The running total is cut to an integer after each enemy: two escaped enemies worth 25 each
    // give 7 and then 14, not 15.
    experience = static_cast<int>(experience + enemy->enemyValues[kResultEnemyExperience] *
                                                   resultExperienceFactor(entry.endMark));
  }
  result.experience = static_cast<int>(experience);

  CFMaster* hero = battle->hero.get();
  CGDMainManSoul* soul = hero ? hero->HeroSoul() : nullptr;
  if (soul) {
    int experienceHeld = 0, experienceNext = 0;
    soul->GetAttribute(1, &result.level);
    soul->GetAttribute(2, &experienceHeld);
    soul->GetAttribute(3, &experienceNext);
    // Read before the experience is added: with 120 held and 200 needed for the next level, toNext
    // is 80.
    result.toNext = experienceNext - experienceHeld;
    soul->AddAttributeBonus(2, result.experience);
    // Only when ApplySoulLevelUps reports a level-up are the new level, HP, MP, attack and
    // attributes 10 to 15 filled in; otherwise they stay 0.
    if (ApplySoulLevelUps(soul)) {
      result.newLevel = soul->GetAttribute(1);
      result.hp = soul->GetAttribute(6);
      result.mp = soul->GetAttribute(8);
      result.hundred = 100;
      result.attack = hero->GetAttackPower();
      for (int i = 0; i < 6; ++i) result.attributes[static_cast<std::size_t>(i)] = soul->GetAttribute(10 + i);
    }
    for (const CBattleSys::EnemyEntry& entry : battle->enemyList)
      if (entry.endMark == CBattleSys::kEndDead && g_gameDataBase.FindEnemySoul(entry.id))
        soul->AddAttributeBonus(kResultKills, 1);
  }

  for (const EnemyDrop& drop : drops) {
    const GDItemDef* item = g_gameDataBase.FindItemDef(drop.itemType, drop.itemId);
    if (!item) continue;
    // Items are keyed by name, so different items that share a name share an entry; a drop without
    // an item definition is neither shown nor handed to the agency.
    result.items[resultItemName(*item)] += drop.count;
    BattleAgency::Instance()->AddItem({drop.itemType, drop.itemId, drop.count});
  }
  // The party's money grows even when there is no hero soul.
  g_gameDataBase.party.values[CGDPartyData::kMoney] += result.money;
  return result;
}

}  // namespace game
