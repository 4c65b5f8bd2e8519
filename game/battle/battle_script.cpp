/*
 * Judges a scripted battle's win and loss. Begin selects, by script key, the win and lose
 * expressions and the limits from the loaded script data, and for the trap script it hands the
 * throw points to the battle. Check then runs with each step's ticks. Expressions go to the shared
 * evaluator: its operand procedure turns each operand text into an item index and tests that item
 * against g_battleSystem through the singleton, and its operator procedure combines results with
 * and/or. Scripts and throw data must be loaded before Begin, and Release discards them together
 * with the instance.
 */
#include "game/battle/battle_script.h"

#include <cstdlib>
#include <string>

#include "game/battle/battle_system.h"
#include "game/battle/enemy_behaviours.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/hero_fighter.h"
#include "game/data/man_soul.h"
#include "library/evaluator.h"
#include "platform/debug_trace.h"

namespace game {
namespace {

std::unique_ptr<CBattleScript> g_battleScriptInstance;

// A condition code in the value group and in neither of the other two groups, when no case names
// it, is compared as the value 0.
constexpr int kScriptStateGroup = 0x40000;
constexpr int kScriptFlagGroup = 0x20000;
constexpr int kScriptValueGroup = 0x10000;

// Only these four comparisons exist; any other comparison code makes the test false.
bool CompareScriptValue(int x, int comparison, int value) {
  switch (comparison) {
    case CBattleScript::kLess: return x < value;
    case CBattleScript::kLessEqual: return x <= value;
    case CBattleScript::kEqual: return x == value;
    case CBattleScript::kGreaterEqual: return x >= value;
    default: return false;
  }
}

}  // namespace

CBattleScript* CBattleScript::Instance() {
  // Created on first use; after Release, the next call builds a fresh instance with empty data,
  // whose files must be loaded again.
  if (!g_battleScriptInstance) g_battleScriptInstance.reset(new CBattleScript());
  return g_battleScriptInstance.get();
}

int CBattleScript::Release() {
  if (!g_battleScriptInstance) return 0;
  g_battleScriptInstance.reset();
  return 1;
}

// Each new instance binds the evaluator's two procedures again.
CBattleScript::CBattleScript() : data(std::make_unique<CBattleScriptData>()) {
  ::vkt::CGBSEvaluator::Instance()->BindProc(ResolveScriptOperand, ApplyScriptOperator);
}

int CBattleScript::LoadScripts(const std::string& fileName) {
  return data->Load(std::string(kBattleCreatureDirectory) + fileName);
}

int CBattleScript::LoadThrowData(const std::string& fileName) {
  return ReadThrowDataFile(std::string(kBattleCreatureDirectory) + fileName, throwData);
}

int CBattleScript::Begin(CBattleSys* battle, int key) {
  // The tick total restarts at 0, so a tick condition counts from this battle's start.
  outcome = 0;
  tickTotal = 0;
  scriptKey = key;
  SelectScript(key);
  SetupTraps(battle);
  return 1;
}

void CBattleScript::SelectScript(int key) {
  winIndex = -1;
  loseIndex = -1;
  for (std::size_t i = 0; i < data->expressions.size(); ++i) {
    const ScriptExpression& expression = data->expressions[i];
    if (expression.scriptKey != key) continue;
    (expression.kind == kScriptWinExpression ? winIndex : loseIndex) = static_cast<int>(i);
  }
  if (winIndex < 0)
    platform::debugTrace("Battle script key " + std::to_string(key) +
                         " has no win expression: won when every enemy is down");
  if (loseIndex < 0)
    platform::debugTrace("Battle script key " + std::to_string(key) +
                         " has no lose expression: lost when the hero is down");
  selectedLimits.clear();
  // Limits are kept as indices in file order, so LookupLimit finds the first limit for a given
  // subject and attribute.
  for (std::size_t i = 0; i < data->limits.size(); ++i)
    if (data->limits[i].scriptKey == key) selectedLimits.push_back(static_cast<int>(i));
}

int CBattleScript::SetupTraps(CBattleSys* battle) {
  if (scriptKey != kTrapScriptKey || !battle) return 0;
  std::vector<float> points;
  // Each point's three floats are laid end to end; the count passed is the number of points held,
  // not the pointCount field.
  for (const auto& point : throwData.points) points.insert(points.end(), point.begin(), point.end());
  battle->SetupTraps(throwData.trapLevel, kTrapPeriod, points.data(), static_cast<int>(throwData.points.size()));
  return 1;
}

int CBattleScript::Check(CBattleSys* battle, int ticks) {
  tickTotal += ticks;
  // Win is tested first, so when both tests hold the battle is won; the ticks were added
  // beforehand, so a tick condition sees this step's total.
  if (EvaluateCondition(battle, 1)) {
    outcome = 1;
    return 1;
  }
  // A fight the player has decided (its foes beaten, their deaths still playing) is not lost by
  // the lose test meanwhile: a limit that runs out while they die does not undo the blow that
  // landed within it. It ends won once the deaths have played, as an Escape ends it at once.
  if (EvaluateCondition(battle, -1) && !(battle && battle->FightDecided())) {
    outcome = -1;
    return -1;
  }
  // When neither test holds, outcome keeps its value, which only Begin resets.
  return 0;
}

int CBattleScript::WinForeseen(CBattleSys* battle) {
  // TestCondition reads this flag on the instance that the operand procedure reaches, so it only
  // has an effect when called on that instance; it is cleared right after.
  countDyingAsDown_ = true;
  const int won = EvaluateCondition(battle, 1);
  countDyingAsDown_ = false;
  return won;
}

int CBattleScript::LookupLimit(int subject, int attribute) const {
  for (const int index : selectedLimits) {
    const ScriptLimit& limit = data->limits[static_cast<std::size_t>(index)];
    if (limit.subject == subject && limit.attribute == attribute) return limit.value;
  }
  // -1 when the selected limits have none for that pair, the same value a limit set to -1 returns.
  return -1;
}

int CBattleScript::EvaluateCondition(CBattleSys* battle, int which) {
  const int index = which == 1 ? winIndex : loseIndex;
  // Without its expression (a script key the file lacks, or a script file missing) the battle
  // is judged as the plainest script judges it, so that it still ends.
  if (index < 0)
    return which == 1 ? TestSubject(battle, kEveryEnemy, kConditionDown, 0, 0)
                      : TestSubject(battle, kHeroSubject, kConditionDown, 0, 0);
  // The evaluator's procedures reach the battle through the one battle system.
  const std::string text = data->expressions[static_cast<std::size_t>(index)].text;
  // Any nonzero result from the evaluator counts as 1.
  return ::vkt::CGBSEvaluator::Instance()->Evaluate(text.c_str()) != 0 ? 1 : 0;
}

int CBattleScript::TestItem(CBattleSys* battle, int n) const {
  // An index outside the item list tests false.
  if (n < 0 || static_cast<std::size_t>(n) >= data->items.size()) return 0;
  const ScriptItem& item = data->items[static_cast<std::size_t>(n)];
  return TestSubject(battle, item.subject, item.condition, item.comparison, item.value);
}

int CBattleScript::TestSubject(CBattleSys* battle, int subject, int condition, int comparison, int value) const {
  if (!battle) return 0;
  // Every enemy must meet the condition; missing enemies are skipped, so with no enemies the test
  // holds.
  if (subject == kEveryEnemy) {
    for (int i = 0; i < battle->enemyCount; ++i) {
      const CFEnemy* enemy = battle->Enemy(i);
      if (enemy && !TestCondition(*enemy, condition, comparison, value)) return 0;
    }
    return 1;
  }
  if (subject == kHeroSubject) return battle->Hero() ? TestCondition(*battle->Hero(), condition, comparison, value) : 0;
  // Any other subject is a model number; the first enemy with that model decides, and if there is
  // none the test is false.
  for (int i = 0; i < battle->enemyCount; ++i) {
    const CFEnemy* enemy = battle->Enemy(i);
    if (enemy && enemy->ModelNumber() == subject) return TestCondition(*enemy, condition, comparison, value);
  }
  return 0;
}

int CBattleScript::TestCondition(const CFightingMan& fighter, int condition, int comparison, int value) const {
  int hp = 0, maxHp = 0;
  fighter.GetHP(&hp, &maxHp);
  switch (condition) {
    case kConditionDown:
      // A fighter out of the fight or paralysed counts as down; IsDead counts as well, but only
      // while WinForeseen runs.
      return (fighter.statusFlags & (CFightingMan::kOutOfFight | CFightingMan::kParalysed)) != 0 ||
             (countDyingAsDown_ && IsDead(fighter));
    case kConditionHurt: return hp < maxHp;
    case kConditionParalysed:
    case kConditionDisarmed: {
      const int bit = condition == kConditionParalysed ? CFightingMan::kParalysed : CFightingMan::kDisarmed;
      const bool set = (fighter.statusFlags & bit) != 0;
      // The value is not used: kFlagClear asks for the flag to be clear, and any other comparison
      // asks for it to be set.
      return comparison == kFlagClear ? !set : set;
    }
    case kConditionHp: return CompareScriptValue(hp, comparison, value);
    // MP is the soul's attribute 8, or 0 for a fighter without a soul.
    case kConditionMp: return CompareScriptValue(fighter.soul ? fighter.soul->GetAttribute(8) : 0, comparison, value);
    // Ticks since Begin, the same for every fighter.
    case kConditionTicks: return CompareScriptValue(tickTotal, comparison, value);
    default: break;
  }
  // Any other condition of the value group tests the value 0; every other condition is false.
  if ((condition & (kScriptStateGroup | kScriptFlagGroup)) == 0 && (condition & kScriptValueGroup) != 0)
    return CompareScriptValue(0, comparison, value);
  return 0;
}

int ResolveScriptOperand(const char* text) {
  // The operand text is an item index in decimal: "3" tests the fourth item against the battle
  // system.
  return CBattleScript::Instance()->TestItem(g_battleSystem, std::atoi(text));
}

int ApplyScriptOperator(int* first, int* second, int id, int count) {
  // Only two-operand and/or are applied; any other operator, or a missing operand, yields 0.
  if (count != 2 || !first || !second) return 0;
  if (id == ::vkt::kEvalAnd) return *first != 0 && *second != 0 ? 1 : 0;
  if (id == ::vkt::kEvalOr) return *first != 0 || *second != 0 ? 1 : 0;
  return 0;
}

}  // namespace game
