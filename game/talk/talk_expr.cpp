/*
 * Evaluates talk-script expression trees. Each node computes its value from its operands, stores
 * it as its last value and returns it, so a parent reads a child by evaluating it again.
 * Arithmetic runs on unsigned bits so that overflow wraps instead of being undefined. System calls
 * all go through one process-wide procedure that SetSystemCallback binds.
 */
#include "game/talk/talk_expr.h"

#include <climits>
#include <cstdint>

namespace game {
namespace {

SystemCallback g_systemCallback = nullptr;

// Two's-complement wrap-around without signed overflow.
int Wrap(std::uint32_t value) { return static_cast<int>(value); }
// Example: INT_MAX + 1 gives 0x80000000 as unsigned bits, which Wrap turns back into INT_MIN.
std::uint32_t Bits(int value) { return static_cast<std::uint32_t>(value); }

int IsOne(int value) { return value == 1 ? 1 : 0; }

}  // namespace

// The raw pointer is taken before the move; moving the unique_ptr transfers ownership without
// changing the address, so expr_ stays valid.
ExprLink ExprLink::Own(std::unique_ptr<CBaseExpr> expr) {
  ExprLink link;
  link.expr_ = expr.get();
  link.owned_ = std::move(expr);
  return link;
}

// A borrowed link leaves owned_ empty, so destroying the link never frees the expression.
ExprLink ExprLink::Borrow(CBaseExpr* expr) {
  ExprLink link;
  link.expr_ = expr;
  return link;
}

int CScriptExpr::Evaluate() {
  for (auto& statement : statements_) statement->Evaluate();
  value_ = 1;
  return value_;
}

void CScriptExpr::Append(std::unique_ptr<CBaseExpr> statement) {
  if (statement) statements_.push_back(std::move(statement));
}

CBaseExpr* CScriptExpr::Statement(int index) const {
  if (index < 0 || index >= StatementCount()) return nullptr;
  return statements_[static_cast<std::size_t>(index)].get();
}

int CAssignExpr::Evaluate() {
  // Anything other than a variable on the left leaves the last value untouched and skips
  // evaluating the right side entirely.
  if (!left_ || left_.get()->Kind() != kVarExpr) return value_;
  value_ = right_.Evaluate();
  static_cast<CVarExpr*>(left_.get())->Assign(value_);
  return value_;
}

int CAddExpr::Evaluate() {
  return EvaluateBoth([](int a, int b) { return Wrap(Bits(a) + Bits(b)); });
}

int CSubExpr::Evaluate() {
  return EvaluateBoth([](int a, int b) { return Wrap(Bits(a) - Bits(b)); });
}

int CMulExpr::Evaluate() {
  return EvaluateBoth([](int a, int b) { return Wrap(Bits(a) * Bits(b)); });
}

int CDivExpr::Evaluate() {
  return EvaluateBoth([](int a, int b) {
    // Both cases are undefined in C++, so they yield 0: 7 / 0 and INT_MIN / -1 give 0, while -7 /
    // 2 gives -3.
    if (b == 0 || (a == INT_MIN && b == -1)) return 0;
    return a / b;
  });
}

int CANDExpr::Evaluate() {
  return EvaluateBoth([](int a, int b) { return IsOne(a) & IsOne(b); });
}

int CNOTExpr::Evaluate() {
  // The right operand is still evaluated and ignored; since only exactly 1 is true, NOT 2 gives 1.
  return EvaluateBoth([](int a, int) { return 1 - IsOne(a); });
}

int CORExpr::Evaluate() {
  return EvaluateBoth([](int a, int b) { return IsOne(a) | IsOne(b); });
}

int CCompareExpr::Evaluate() {
  return EvaluateBoth([](int a, int b) { return a == b ? 1 : 0; });
}

int CNEExpr::Evaluate() {
  return EvaluateBoth([](int a, int b) { return a != b ? 1 : 0; });
}

int CGTExpr::Evaluate() {
  return EvaluateBoth([](int a, int b) { return a > b ? 1 : 0; });
}

int CGEExpr::Evaluate() {
  return EvaluateBoth([](int a, int b) { return a >= b ? 1 : 0; });
}

int CLTExpr::Evaluate() {
  return EvaluateBoth([](int a, int b) { return a < b ? 1 : 0; });
}

int CLEExpr::Evaluate() {
  return EvaluateBoth([](int a, int b) { return a <= b ? 1 : 0; });
}

void SetSystemCallback(SystemCallback callback) { g_systemCallback = callback; }

int CSysExpr::Evaluate() {
  value_ = 1;
  if (!g_systemCallback) return value_;
  if (mode_ == kNoSystemCallMode) {
    value_ = 0;
    return value_;
  }
  const int argument = argument_ ? argument_.get()->Evaluate() : 0;
  // The procedure rewrites the command text in place (it upper-cases it); give it a copy.
  std::string command = command_;
  SystemCallResult record;
  // The record is both the buffer the procedure fills and the copy it returns; a selector of 0
  // takes the first value as the answer, and any other selector takes the second.
  record = g_systemCallback(&record, mode_, command.data(), argument);
  value_ = record.selector == 0 ? record.first : record.second;
  return value_;
}

}  // namespace game
