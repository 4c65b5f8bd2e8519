// The judge of every battle: a win expression, a lose expression and a set of limits chosen by
// the battle's script key. Expressions are infix formulas over numbered condition items about
// the fighters, evaluated by the library's evaluator through two bound procedures. It also
// keeps the trap battle's throw data and creates its traps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/battle_files.h"

namespace game {

class CBattleSys;
class CFightingMan;

class CBattleScript {
 public:
  // Subjects.
  static constexpr int kEveryEnemy = 0xFFFF;
  static constexpr int kHeroSubject = 0x10000;
  // Conditions.
  static constexpr int kConditionDown = 0x40001;
  static constexpr int kConditionHurt = 0x40002;
  static constexpr int kConditionParalysed = 0x20001;
  static constexpr int kConditionDisarmed = 0x20002;
  static constexpr int kConditionHp = 0x10001;
  static constexpr int kConditionMp = 0x10002;
  static constexpr int kConditionTicks = 0x10003;
  // Comparisons.
  static constexpr int kLess = 0x10001;
  static constexpr int kLessEqual = 0x10002;
  static constexpr int kEqual = 0x10003;
  static constexpr int kGreaterEqual = 0x10004;
  static constexpr int kFlagClear = 0x20002;
  // The script key of the trap battle and its trap period.
  static constexpr int kTrapScriptKey = 8;
  static constexpr int kTrapPeriod = 1800;

  // Created on first use; binds the evaluator's procedures.
  static CBattleScript* Instance();
  // Deletes it; 1 (0 when none existed).
  static int Release();

  // Reads the battle-script file of the battle creature directory; 1, or 0 when it does not open.
  int LoadScripts(const std::string& fileName);
  // Reads the throw-path file of the battle creature directory; 1 when it opened.
  int LoadThrowData(const std::string& fileName);

  // Outcome and tick total cleared, the key's expressions and limits selected, the traps of
  // the trap battle set up. 1.
  int Begin(CBattleSys* battle, int key);
  // Adds the ticks; 1 when the win expression holds, else -1 when the lose expression holds and
  // the player has not decided the fight (CBattleSys::FightDecided), else 0.
  int Check(CBattleSys* battle, int ticks);
  // Whether the win expression holds as the fight stands once its deaths have played out: a
  // fighter whose killing blow has landed counts as out of the fight while it still dies. The
  // outcome and the tick total are left as they are.
  int WinForeseen(CBattleSys* battle);
  // The value of the first selected limit with both subject and attribute; -1 when none.
  int LookupLimit(int subject, int attribute) const;
  // The win (which 1) or lose (-1) expression's value. Without the expression: whether every
  // enemy present is down (win), or the hero is (lose).
  int EvaluateCondition(CBattleSys* battle, int which);
  // Item n's truth; false for an item outside the list.
  int TestItem(CBattleSys* battle, int n) const;
  // The condition about the subject: every enemy present (holds with none), the hero, or the
  // first enemy present whose soul id is the subject (false when none is).
  int TestSubject(CBattleSys* battle, int subject, int condition, int comparison, int value) const;
  int TestCondition(const CFightingMan& fighter, int condition, int comparison, int value) const;

  int scriptKey = 0;
  int outcome = 0;  // 1 won, -1 lost, 0 undecided
  int tickTotal = 0;
  std::unique_ptr<CBattleScriptData> data;
  int winIndex = -1;
  int loseIndex = -1;
  std::vector<int> selectedLimits;
  BattleThrowData throwData;

 private:
  CBattleScript();
  void SelectScript(int key);
  int SetupTraps(CBattleSys* battle);

  // Set while WinForeseen evaluates: the down test then counts the dying too.
  bool countDyingAsDown_ = false;
};

// The evaluator's operand procedure: the truth of the item whose number the text gives.
int ResolveScriptOperand(const char* text);
// The evaluator's operator procedure: "&&" and "||" of two operands.
int ApplyScriptOperator(int* first, int* second, int id, int count);

}  // namespace game
