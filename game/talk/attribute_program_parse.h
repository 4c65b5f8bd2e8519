// The state of one parse of an `if` condition or a `script` statement list: the node the
// result goes to, the player whose variables the names denote, and the expressions built so
// far. Every expression belongs to this parse until a tree, the node or the script takes
// it, so whatever a syntax error leaves half-built is freed with the parse.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "game/talk/talk_expr.h"

namespace game {

class CBaseListContainer;
class CBaseTalkPlayer;

class AttributeProgramParse {
 public:
  AttributeProgramParse(CBaseTalkPlayer& player, CBaseListContainer& node) : player_(player), node_(node) {}
  ~AttributeProgramParse();
  AttributeProgramParse(const AttributeProgramParse&) = delete;
  AttributeProgramParse& operator=(const AttributeProgramParse&) = delete;

  // A copy of scanned text that lives as long as the parse.
  const char* Keep(const char* text, std::size_t length);

  // The player's variable of that name (shared, not copied), or nullptr with the diagnostic
  // "variable %s is not defined".
  CBaseExpr* Variable(const char* name);
  CBaseExpr* Constant(int value);
  CBaseExpr* System(int mode, const char* command, CBaseExpr* argument);
  CBaseExpr* Not(CBaseExpr* operand);
  template <class Operator>
  CBaseExpr* Binary(CBaseExpr* left, CBaseExpr* right) {
    const int depth = DepthOver(left, right);
    return Hold(std::make_unique<Operator>(Link(left), Link(right)), depth);
  }
  // True once an expression nests deeper than evaluation may recurse: the parse must stop.
  bool TooDeep() const { return tooDeep_; }

  // Conditions: the parsed tree, kept by the parse until the whole text has parsed. A
  // reduction may run before the token after it is refused, so nothing reaches the node here.
  void StoreCondition(CBaseExpr* condition);

  // Statements: a new, empty script that assignments and system calls are appended to as
  // they are recognised; it stays with the parse until the end.
  void BeginScript();
  CBaseExpr* Assignment(CBaseExpr* variable, CBaseExpr* value);
  void AppendStatement(CBaseExpr* statement);

  // After the parser's result. A condition replaces the node's only when the whole text
  // parsed; on a failure the node is left with none, so that it always passes. The script
  // replaces the node's whatever the result, holding the statements recognised before an
  // error (the old one is freed).
  void FinishCondition(int result);
  void FinishStatements();

  // The statement scanner's flag: a `sys` was read and its command text is still to come.
  bool afterSys = false;

 private:
  ExprLink Link(CBaseExpr* expr);
  CBaseExpr* Hold(std::unique_ptr<CBaseExpr> expr, int depth);
  int DepthOf(CBaseExpr* expr) const;
  int DepthOver(CBaseExpr* left, CBaseExpr* right) const;

  CBaseTalkPlayer& player_;
  CBaseListContainer& node_;
  ExprLink condition_;
  std::unique_ptr<CScriptExpr> ownedScript_;
  CScriptExpr* script_ = nullptr;
  std::unordered_map<CBaseExpr*, std::unique_ptr<CBaseExpr>> unclaimed_;
  std::unordered_map<const CBaseExpr*, int> depths_;
  bool tooDeep_ = false;
  std::deque<std::string> texts_;
};

// The mode a system call's mode letter names: q query, s change, e run (either case);
// any other letter names no mode.
int SystemCallModeOf(const char* identifier);

// A number written in a condition or statement (optional sign, digits), limited to the
// 32-bit range as the C runtime's conversion limits it.
int ScriptIntegerOf(const char* text);

}  // namespace game
