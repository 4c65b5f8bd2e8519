// Condition texts evaluated by the evaluator singleton with procedures like the battle's,
// then by an infix evaluator that also has prefix operators and an operator that is both.
#include <cstdint>
#include <cstring>
#include <string>

#include "library/debugcheck.h"
#include "library/evaluator.h"

namespace {

constexpr int kNot = 300, kMinus = 301;

// Reads the whole operand text, as a procedure looking it up by name would.
int operandValue(const char* text) {
  unsigned value = 0;
  for (std::size_t i = 0, n = std::strlen(text); i < n; ++i) value = value * 31 + static_cast<unsigned char>(text[i]);
  return static_cast<int>(value % 7);
}

int combine(int* a, int* b, int id, int count) {
  if (!b || (count == 2) != (a != nullptr)) __builtin_trap();  // operands as the count says
  switch (id) {
    case vkt::kEvalAnd: return *a && *b;
    case vkt::kEvalOr: return *a || *b;
    case kNot: return !*b;
    case kMinus: return a ? *a - *b : -*b;
    default: __builtin_trap();  // only registered operators are computed
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vkt::SetDebugCheckSink([](const char*, const char*, int) {});
  const std::string text(reinterpret_cast<const char*>(data), size);

  vkt::CGBSEvaluator::Instance()->BindProc(operandValue, combine);
  vkt::CGBSEvaluator::Instance()->Evaluate(text.c_str());
  vkt::CGBSEvaluator::CleanClear();

  vkt::CInfixEvaluator evaluator;
  evaluator.AddOperator("&&", vkt::kEvalAnd, 2, vkt::kEvalBetween);
  evaluator.AddOperator("||", vkt::kEvalOr, 2, vkt::kEvalBetween);
  evaluator.AddOperator("!", kNot, 3, vkt::kEvalPrefix);
  evaluator.AddOperator("-", kMinus, 2, vkt::kEvalPrefix | vkt::kEvalBetween);
  evaluator.BindProc(operandValue, combine);
  evaluator.Evaluate(text.c_str());
  vkt::SetDebugCheckSink({});
  return 0;
}
