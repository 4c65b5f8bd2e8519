/*
 * Wraps one CInfixEvaluator, built with its parentheses, as a lazily created singleton and adds
 * "&&" and "||" at priority 2 as operators between two operands.
 */
#include "library/evaluator.h"

namespace vkt {

CGBSEvaluator* CGBSEvaluator::instance_ = nullptr;

CGBSEvaluator::CGBSEvaluator() : evaluator_(new CInfixEvaluator) {
  evaluator_->AddOperator("&&", kEvalAnd, 2, kEvalBetween);
  evaluator_->AddOperator("||", kEvalOr, 2, kEvalBetween);
}

CGBSEvaluator::~CGBSEvaluator() { delete evaluator_; }

CGBSEvaluator* CGBSEvaluator::Instance() {
  if (!instance_) instance_ = new CGBSEvaluator;
  return instance_;
}

int CGBSEvaluator::CleanClear() {
  // After this, the next Instance() builds a fresh evaluator with no procedures bound.
  delete instance_;
  instance_ = nullptr;
  return 1;
}

void CGBSEvaluator::BindProc(EvalOperandProc operand, EvalOperatorProc op) { evaluator_->BindProc(operand, op); }

int CGBSEvaluator::Evaluate(const char* text) { return evaluator_->Evaluate(text); }

}  // namespace vkt
