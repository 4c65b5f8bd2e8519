/*
 * Evaluates an infix text in three passes over fixed queues of at most 255 tokens. A tokenizer
 * matches operators from the table and reads runs of operand characters. A conversion to postfix
 * order then uses an operator stack driven by each operator's stack and input priorities. Finally
 * a value stack lets the operator procedure combine operands. Operands are valued while
 * tokenizing, so the operand procedure runs once per operand, in text order, even for a text that
 * later proves malformed.
 */
#include "library/evaluator_infix.h"

#include <cstring>

#include "library/debugcheck.h"
#include "library/evaluator_containers.h"

namespace vkt {
namespace {

enum TokenKind { kNoToken = 0, kOperand = 1, kOperator = 2 };

struct EVALTOKEN {
  int kind = kNoToken;
  int value = 0;  // an operand's value
  int stackPriority = 0;
  int inputPriority = 0;
  int id = 0;
  int count = 0;  // operands of an operator in this use: 1 prefix, 2 between, 0 parenthesis
};

bool isOperator(const EVALTOKEN& token, int id) { return token.kind == kOperator && token.id == id; }

// Whether the operator may stand after the previous token, and with how many operands.
bool placeOperator(const EVALOPERATOR& op, const EVALTOKEN& previous, EVALTOKEN& token) {
  token = EVALTOKEN{kOperator, 0, op.stackPriority, op.inputPriority, op.id, 0};
  // "(" may only start the text or follow an operator other than ")"; both parentheses keep count
  // 0, so the value pass never combines them.
  if (op.id == kEvalOpenParenthesis)
    return previous.kind == kNoToken || (previous.kind == kOperator && previous.id != kEvalCloseParenthesis);
  if (op.id == kEvalCloseParenthesis) return true;
  // A prefix use is tried before a between use, so an operator with both bits reads as prefix at
  // the start or right after "(".
  if ((op.usage & kEvalPrefix) && (previous.kind == kNoToken || isOperator(previous, kEvalOpenParenthesis))) {
    token.count = 1;
    return true;
  }
  if ((op.usage & kEvalBetween) && (previous.kind == kOperand || isOperator(previous, kEvalCloseParenthesis))) {
    token.count = 2;
    return true;
  }
  return false;
}

int popOperand(CEvalStack<int>& s) {
  // An empty stack is reported and yields 0, which is how a missing operand counts as 0.
  if (!KRO_CHECK(!s.Empty(), "evaluator")) return 0;
  return s.Pop();
}

}  // namespace

bool CInfixEvaluatorBase::IsOperandChar(const char* p) const {
  const char c = *p;
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' ' || c == '.' || c == '_';
}

void CInfixEvaluatorBase::AddOperatorEntry(const char* name, int id, int inputPriority, int stackPriority, int usage) {
  if (!KRO_CHECK(name!=nullptr && name[0]!='\0', "evaluator")) return;
  operators_.push_back(EVALOPERATOR{name, stackPriority, inputPriority, id, usage});
}

void CInfixEvaluatorBase::AddOperator(const char* name, int id, int priority, int usage) {
  AddOperatorEntry(name, id, priority, priority + 1, usage);
}

void CInfixEvaluatorBase::BindProc(EvalOperandProc operand, EvalOperatorProc op) {
  operand_ = operand;
  operator_ = op;
}

int CInfixEvaluatorBase::Evaluate(const char* text) {
  const auto operandValue = [this](const std::string& operand) {
    return KRO_CHECK(operand_!=nullptr, "evaluator") ? operand_(operand.c_str()) : 0;
  };
  const auto combine = [this](int* a, int* b, int id, int count) {
    return KRO_CHECK(operator_!=nullptr, "evaluator") ? operator_(a, b, id, count) : 0;
  };

  // Tokens, at most 255: the rest of a longer text is dropped, reported once.
  CEvalQueue<EVALTOKEN> tokens;
  // Starts as kNoToken, so the first token is placed as if at the start of the text.
  EVALTOKEN previous;
  bool cut = false;
  const auto queue = [&](const EVALTOKEN& token) {
    const bool queued = tokens.Push(token);
    // Once the queue is full every later push fails too; cut keeps the report to one, while
    // previous still follows the dropped tokens.
    if (!cut && !KRO_CHECK(queued, "evaluator")) cut = true;
    previous = token;
  };
  for (const char* p = text; p && *p;) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    const EVALOPERATOR* match = nullptr;
    // The first table entry whose name starts at p wins, so entries added earlier shadow later
    // ones sharing a prefix.
    for (const EVALOPERATOR& op : operators_)
      if (std::strncmp(p, op.name.c_str(), op.name.size()) == 0) {
        match = &op;
        break;
      }
    if (match) {
      EVALTOKEN token;
      if (placeOperator(*match, previous, token))
        queue(token);
      else
        KRO_CHECK(0, "evaluator");
      for (const EVALOPERATOR& op : operators_)
        if (op.id == match->id) {
          p += op.name.size();
          break;
        }
      continue;
    }
    const char* start = p;
    while (*p && IsOperandChar(p)) ++p;
    const bool operandFound = p > start;
    if (!KRO_CHECK(operandFound, "evaluator")) {
      ++p;  // a character that starts neither an operand nor an operator
      continue;
    }
    queue(EVALTOKEN{kOperand, operandValue(std::string(start, p)), 0, 0, 0, 0});
  }

  // Postfix order, in place.
  CEvalQueue<EVALTOKEN> input(tokens);
  tokens.Clear();
  CEvalStack<EVALTOKEN> waiting;
  while (!input.IsEmpty()) {
    const EVALTOKEN token = input.Pop();
    if (token.kind == kOperand) {
      tokens.Push(token);
    } else if (token.id == kEvalCloseParenthesis) {
      while (!waiting.Empty() && waiting.Top().id != kEvalOpenParenthesis) tokens.Push(waiting.Pop());
      if (!waiting.Empty()) waiting.Pop();
    } else {
      while (!waiting.Empty() && waiting.Top().stackPriority > token.inputPriority) tokens.Push(waiting.Pop());
      waiting.Push(token);
    }
  }
  while (!waiting.Empty()) tokens.Push(waiting.Pop());

  // Values.
  CEvalStack<int> s;
  while (!tokens.IsEmpty()) {
    const EVALTOKEN token = tokens.Pop();
    if (token.kind == kOperand) {
      s.Push(token.value);
    } else if (token.count == 1) {
      int operand = popOperand(s);
      s.Push(combine(nullptr, &operand, token.id, 1));
    } else if (token.count == 2) {
      // The right operand was pushed last, so it comes off first.
      int right = popOperand(s);
      int left = popOperand(s);
      s.Push(combine(&left, &right, token.id, 2));
    }
  }
  KRO_CHECK(s.Size()==1, "evaluator");
  // When several values are left, the top one, the last computed, is returned.
  return s.Empty() ? 0 : s.Top();
}

CInfixEvaluator::CInfixEvaluator() { AddDefaultOperators(); }
CInfixEvaluator::~CInfixEvaluator() { ClearOperators(); }

void CInfixEvaluator::AddDefaultOperators() {
  AddOperatorEntry("(", kEvalOpenParenthesis, 0xFFFF, 0, 0);
  AddOperatorEntry(")", kEvalCloseParenthesis, 0, 0xFFFF, 0);
}

void CInfixEvaluator::ClearOperators() { operators_.clear(); }

}  // namespace vkt
