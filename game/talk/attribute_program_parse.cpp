/*
 * Builds expression nodes for the condition and statement parsers. Each new node waits in
 * unclaimed_ until Link hands it to a parent, the condition or the script, so anything a failed
 * parse leaves unclaimed is freed with this object. Nodes not held here, such as the player's
 * variables, are borrowed instead of owned. Each built node's depth is recorded, and one deeper
 * than kMaxExpressionDepth sets tooDeep_. The Finish methods pass the results to the node after
 * the parser returns.
 */
#include "game/talk/attribute_program_parse.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "game/talk/generated_parsers.h"
#include "game/talk/script_diagnostics.h"
#include "game/talk/talk_player_base.h"

namespace game {
namespace {
// Evaluation and destruction recurse once per level: scripts never come near this.
constexpr int kMaxExpressionDepth = 1000;
}  // namespace

AttributeProgramParse::~AttributeProgramParse() = default;

const char* AttributeProgramParse::Keep(const char* text, std::size_t length) {
  // A deque keeps earlier strings in place when more are added, so the pointers already returned
  // stay valid.
  return texts_.emplace_back(text, length).c_str();
}

CBaseExpr* AttributeProgramParse::Variable(const char* name) {
  CVarExpr* variable = player_.FindVariable(name);
  // Gives null after the diagnostic when the name is undefined.
  if (!variable) ReportScriptDiagnostic("variable %s is not defined", name);
  return variable;
}

CBaseExpr* AttributeProgramParse::Constant(int value) { return Hold(std::make_unique<CConstExpr>(value), 1); }

CBaseExpr* AttributeProgramParse::System(int mode, const char* command, CBaseExpr* argument) {
  const int depth = DepthOver(argument, nullptr);
  return Hold(std::make_unique<CSysExpr>(mode, command, Link(argument)), depth);
}

CBaseExpr* AttributeProgramParse::Not(CBaseExpr* operand) {
  const int depth = DepthOver(operand, nullptr);
  return Hold(std::make_unique<CNOTExpr>(Link(operand)), depth);
}

void AttributeProgramParse::StoreCondition(CBaseExpr* condition) { condition_ = Link(condition); }

void AttributeProgramParse::BeginScript() {
  ownedScript_ = std::make_unique<CScriptExpr>();
  script_ = ownedScript_.get();
}

void AttributeProgramParse::FinishCondition(int result) {
  // Any result other than kParsed leaves the node with an empty link.
  node_.SetCondition(result == kParsed ? std::move(condition_) : ExprLink());
}

void AttributeProgramParse::FinishStatements() {
  // Clearing script_ makes any later AppendStatement do nothing. The script moves to the node even
  // after an error.
  script_ = nullptr;
  node_.SetScript(std::move(ownedScript_));
}

CBaseExpr* AttributeProgramParse::Assignment(CBaseExpr* variable, CBaseExpr* value) {
  const int depth = DepthOver(variable, value);
  CBaseExpr* assignment = Hold(std::make_unique<CAssignExpr>(Link(variable), Link(value)), depth);
  AppendStatement(assignment);
  return assignment;
}

void AttributeProgramParse::AppendStatement(CBaseExpr* statement) {
  const auto found = unclaimed_.find(statement);
  // A statement that nests too deep ends the parse and stays out of the script.
  if (!script_ || tooDeep_ || found == unclaimed_.end()) return;
  script_->Append(std::move(found->second));
  unclaimed_.erase(found);
}

ExprLink AttributeProgramParse::Link(CBaseExpr* expr) {
  const auto found = unclaimed_.find(expr);
  // Anything not held here is borrowed. A held node is moved out, so it can be owned only once.
  if (found == unclaimed_.end()) return ExprLink::Borrow(expr);
  ExprLink link = ExprLink::Own(std::move(found->second));
  unclaimed_.erase(found);
  return link;
}

CBaseExpr* AttributeProgramParse::Hold(std::unique_ptr<CBaseExpr> expr, int depth) {
  CBaseExpr* raw = expr.get();
  unclaimed_.emplace(raw, std::move(expr));
  depths_[raw] = depth;
  // The flag stays set for the rest of the parse.
  if (depth > kMaxExpressionDepth) tooDeep_ = true;
  return raw;
}

int AttributeProgramParse::DepthOf(CBaseExpr* expr) const {
  if (!expr) return 0;
  const auto found = depths_.find(expr);
  // Null counts as 0, and nodes built elsewhere, such as variables, count as 1. For example,
  // Not(Constant(3)) has depth 1 + max(1, 0) = 2.
  return found == depths_.end() ? 1 : found->second;
}

int AttributeProgramParse::DepthOver(CBaseExpr* left, CBaseExpr* right) const {
  return 1 + std::max(DepthOf(left), DepthOf(right));
}

int SystemCallModeOf(const char* identifier) {
  // Only the first character decides the mode.
  switch (identifier[0]) {
    case 'q':
    case 'Q':
      return kQueryMode;
    case 's':
    case 'S':
      return kChangeMode;
    case 'e':
    case 'E':
      return kRunMode;
    default:
      return kNoSystemCallMode;
  }
}

int ScriptIntegerOf(const char* text) {
  const long long value = std::strtoll(text, nullptr, 10);
  // strtoll gives 0 for text without digits. Out-of-range values are clamped, so "99999999999"
  // gives INT_MAX.
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace game
