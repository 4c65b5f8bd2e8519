// Condition texts such as "3 && (5 || 12)": operands joined by "&&" (id 201) and "||" (id 202),
// of equal priority and grouped from the left, with parentheses. The program binds what an
// operand's text is worth and what the operators compute.
#pragma once

#include "library/evaluator_infix.h"
#include "library/kro_export.h"

namespace vkt {

constexpr int kEvalAnd = 201;
constexpr int kEvalOr = 202;

class KRO_API CGBSEvaluator {
 public:
  // The one instance, created on the first call.
  static CGBSEvaluator* Instance();
  // Deletes the instance, if any. Returns 1.
  static int CleanClear();

  CGBSEvaluator(const CGBSEvaluator&) = delete;
  CGBSEvaluator& operator=(const CGBSEvaluator&) = delete;

  // The procedures stay bound until bound again.
  void BindProc(EvalOperandProc operand, EvalOperatorProc op);
  // The text's value (see CInfixEvaluatorBase::Evaluate).
  int Evaluate(const char* text);

 protected:
  CGBSEvaluator();
  ~CGBSEvaluator();

 private:
  CInfixEvaluator* evaluator_;
  static CGBSEvaluator* instance_;
};

}  // namespace vkt
