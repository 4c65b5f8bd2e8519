/*
 * Drives the CGBSEvaluator singleton and a derived infix evaluator through two callbacks that
 * record each operand text and each operator call, so tests can check both the result and the
 * exact order of the calls. operandValue turns an operand's text into its integer value, and
 * combine applies the operator with the given id to one or two values. The fixture clears the
 * singleton and binds it again before each test, then clears it afterwards. CheckCapture collects
 * the debug-check reports raised by malformed input.
 */
#include "library/evaluator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "check_capture.h"

namespace {

using vkt::CGBSEvaluator;
using vkt::CInfixEvaluator;

// Both lists are shared by the callbacks and the tests; the fixture empties them before each test.
std::vector<std::string> operandTexts;
std::vector<std::string> operatorCalls;  // "left op right", with "-" for no left operand

int operandValue(const char* text) {
  operandTexts.emplace_back(text);
  return std::atoi(text);
}

// `a` is null for a prefix operator and is recorded as "-"; the expected records show count as 2
// for binary calls and 1 for prefix calls.
int combine(int* a, int* b, int id, int count) {
  operatorCalls.push_back((a ? std::to_string(*a) : "-") + " " + std::to_string(id) + " " + std::to_string(*b) + " /" +
                          std::to_string(count));
  switch (id) {
    case vkt::kEvalAnd: return *a && *b;
    case vkt::kEvalOr: return *a || *b;
    // Id 300 is the prefix operator that DollarEvaluator registers; it returns the negation of its
    // single operand.
    case 300: return !*b;
    default: return -1;
  }
}

class Evaluator : public ::testing::Test {
 protected:
  void SetUp() override {
    CGBSEvaluator::CleanClear();
    CGBSEvaluator::Instance()->BindProc(operandValue, combine);
    operandTexts.clear();
    operatorCalls.clear();
  }
  void TearDown() override { CGBSEvaluator::CleanClear(); }
  int evaluate(const char* text) { return CGBSEvaluator::Instance()->Evaluate(text); }

  CheckCapture checks;
};

TEST_F(Evaluator, OneOperandIsItsValue) {
  EXPECT_EQ(evaluate("7"), 7);
  EXPECT_EQ(operandTexts, std::vector<std::string>{"7"});
  EXPECT_TRUE(operatorCalls.empty());
  EXPECT_TRUE(checks.reports.empty());
}

TEST_F(Evaluator, OperatorsAreCalledInPostfixOrder) {
  struct Case {
    const char* text;
    int result;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"1 && 0 || 1", 1, {"1 201 0 /2", "0 202 1 /2"}},
      {"(1 || 0) && 0", 0, {"1 202 0 /2", "1 201 0 /2"}},
      {"1 || 1 && 0", 0, {"1 202 1 /2", "1 201 0 /2"}},  // equal priority, grouped from the left
      {"3 && (5 || (0 && 12))", 1, {"0 201 12 /2", "5 202 0 /2", "3 201 1 /2"}},
  };
  for (const Case& c : cases) {
    operatorCalls.clear();
    EXPECT_EQ(evaluate(c.text), c.result) << c.text;
    EXPECT_EQ(operatorCalls, c.calls) << c.text;
  }
  EXPECT_TRUE(checks.reports.empty());
}

TEST_F(Evaluator, SpacesBeforeAnOperandAreSkippedAndSpacesAfterItAreKept) {
  // An operand's text runs up to the next operator or parenthesis, so its trailing blanks stay
  // with it: "a1  " and "b . _x ".
  evaluate("  a1  &&b . _x ||(c)");
  EXPECT_EQ(operandTexts, (std::vector<std::string>{"a1  ", "b . _x ", "c"}));
}

TEST_F(Evaluator, TwoHundredFiftyFiveTokensAreEvaluatedWholeAndMoreAreCut) {
  std::string text = "1";
  // One operand plus 127 pairs of operator and operand makes 1 + 2 * 127 = 255 tokens.
  for (int i = 0; i < 127; ++i) text += " && 1";  // 255 tokens
  EXPECT_EQ(evaluate(text.c_str()), 1);
  EXPECT_EQ(operatorCalls.size(), 127u);
  EXPECT_TRUE(checks.reports.empty());

  operatorCalls.clear();
  // Four more tokens go past the limit; the extra ones are dropped with a single "queued" report,
  // so there are still 127 calls and the result is 1.
  EXPECT_EQ(evaluate((text + " && 0 && 0").c_str()), 1);
  EXPECT_EQ(operatorCalls.size(), 127u);
  EXPECT_EQ(checks.reports, std::vector<std::string>{"evaluator: queued"});
}

TEST_F(Evaluator, MalformedTextsEndAndAreReported) {
  struct Case {
    const char* text;
    int result;
    std::vector<std::string> reports;
  };
  // Every malformed text still returns a value, and the reports list each check it broke, in
  // order.
  const Case cases[] = {
      {nullptr, 0, {"evaluator: s.Size()==1"}},
      {"", 0, {"evaluator: s.Size()==1"}},
      {"&& 1", 1, {"evaluator: 0"}},
      {"1 && && 1", 1, {"evaluator: 0"}},
      {"1 &&", 0, {"evaluator: !s.Empty()"}},
      {"(1", 1, {}},
      {"1)", 1, {}},
      {")(", 0, {"evaluator: 0", "evaluator: s.Size()==1"}},
      {"1 ! 2", 2, {"evaluator: operandFound", "evaluator: s.Size()==1"}},
      {"\xA4\xA4 && 1", 1, {"evaluator: operandFound", "evaluator: operandFound", "evaluator: 0"}},
      {"((((||", 0, {"evaluator: 0", "evaluator: s.Size()==1"}},
  };
  for (const Case& c : cases) {
    checks.reports.clear();
    EXPECT_EQ(evaluate(c.text), c.result) << (c.text ? c.text : "null");
    EXPECT_EQ(checks.reports, c.reports) << (c.text ? c.text : "null");
  }
}

TEST_F(Evaluator, WithoutProceduresTheResultIsZero) {
  // With both callbacks unbound, each of the two operands and the one operator raises a null
  // check, and the result is 0.
  CGBSEvaluator::Instance()->BindProc(nullptr, nullptr);
  EXPECT_EQ(evaluate("1 && 1"), 0);
  EXPECT_EQ(checks.reports, (std::vector<std::string>{"evaluator: operand_!=nullptr", "evaluator: operand_!=nullptr",
                                                     "evaluator: operator_!=nullptr"}));
}

TEST_F(Evaluator, OneInstanceUntilCleared) {
  CGBSEvaluator* first = CGBSEvaluator::Instance();
  EXPECT_EQ(CGBSEvaluator::Instance(), first);
  // CleanClear returns 1 even when it is called twice in a row; the next Instance call then gives
  // an evaluator that needs binding again.
  EXPECT_EQ(CGBSEvaluator::CleanClear(), 1);
  EXPECT_EQ(CGBSEvaluator::CleanClear(), 1);
  CGBSEvaluator::Instance()->BindProc(operandValue, combine);
  EXPECT_EQ(evaluate("0 || 4"), 1);
}

// A derived evaluator with its own operand alphabet and a prefix operator.
class DollarEvaluator : public CInfixEvaluator {
 public:
  DollarEvaluator() {
    // && gets priority 2 between operands and "!" gets priority 5 as a prefix; the ids match the
    // cases in combine.
    AddOperator("&&", vkt::kEvalAnd, 2, vkt::kEvalBetween);
    AddOperator("!", 300, 5, vkt::kEvalPrefix);
    BindProc(operandValue, combine);
  }
  // Adds '$' to the characters the base class accepts inside operands.
  bool IsOperandChar(const char* p) const override { return *p == '$' || CInfixEvaluator::IsOperandChar(p); }
};

TEST_F(Evaluator, PrefixOperatorsAndDerivedOperandAlphabets) {
  DollarEvaluator evaluator;
  // atoi reads both "0 " and "$1" as 0, so each negation gives 1 and the final 1 && 1 gives 1.
  EXPECT_EQ(evaluator.Evaluate("!0 && (!$1)"), 1);
  EXPECT_EQ(operatorCalls, (std::vector<std::string>{"- 300 0 /1", "- 300 0 /1", "1 201 1 /2"}));
  EXPECT_EQ(operandTexts, (std::vector<std::string>{"0 ", "$1"}));
  EXPECT_TRUE(checks.reports.empty());
  EXPECT_EQ(evaluator.Evaluate("1 ! 0"), 0);  // "!" only stands first or after "("
  EXPECT_EQ(checks.reports, (std::vector<std::string>{"evaluator: 0", "evaluator: s.Size()==1"}));
}

}  // namespace
