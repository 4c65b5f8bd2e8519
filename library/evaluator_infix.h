// The generic infix evaluator behind CGBSEvaluator: an operator table with two priorities per
// operator, a tokenizer, a conversion to postfix order and a value stack. What operands mean
// and what operators compute is left to two bound procedures.
#pragma once

#include <string>
#include <vector>

#include "library/kro_export.h"

namespace vkt {

// An operand's value from its text (spaces inside and after it included).
using EvalOperandProc = int (*)(const char* text);
// An operator's result: (left, right, id, 2) between two operands, (null, operand, id, 1) as a prefix.
using EvalOperatorProc = int (*)(int* a, int* b, int id, int count);

// Operator usage bits.
constexpr int kEvalPrefix = 1;
constexpr int kEvalBetween = 2;
// Ids of the parentheses.
constexpr int kEvalOpenParenthesis = 1000;
constexpr int kEvalCloseParenthesis = 1001;

struct EVALOPERATOR {
  std::string name;
  int stackPriority;  // while waiting on the operator stack
  int inputPriority;  // when read
  int id;
  int usage;
};

class KRO_API CInfixEvaluatorBase {
 public:
  CInfixEvaluatorBase() = default;
  virtual ~CInfixEvaluatorBase() = default;
  CInfixEvaluatorBase(const CInfixEvaluatorBase&) = delete;
  CInfixEvaluatorBase& operator=(const CInfixEvaluatorBase&) = delete;

  // True for the characters an operand is made of: ASCII digits and letters, space, "." and "_".
  virtual bool IsOperandChar(const char* p) const;

  void AddOperatorEntry(const char* name, int id, int inputPriority, int stackPriority, int usage);
  // Stack priority = priority + 1: operators of equal priority group from the left.
  void AddOperator(const char* name, int id, int priority, int usage);
  void BindProc(EvalOperandProc operand, EvalOperatorProc op);
  // The value of the text. Malformed texts end too: stray characters and misplaced operators
  // are reported and passed, missing operands count as 0, and a result that is not exactly one
  // value is reported ("s.Size()==1"); 0 when there is none.
  int Evaluate(const char* text);

 protected:
  std::vector<EVALOPERATOR> operators_;

 private:
  EvalOperandProc operand_ = nullptr;
  EvalOperatorProc operator_ = nullptr;
};

// Adds the parentheses: "(" id 1000 (input priority 0xFFFF, stack priority 0) and ")" id 1001
// (input priority 0, stack priority 0xFFFF).
class KRO_API CInfixEvaluator : public CInfixEvaluatorBase {
 public:
  CInfixEvaluator();
  ~CInfixEvaluator() override;
  virtual void AddDefaultOperators();
  virtual void ClearOperators();
};

}  // namespace vkt
