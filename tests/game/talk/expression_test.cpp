/*
 * Tests the talk expression nodes by building small trees and calling Evaluate: arithmetic, logic
 * and comparison operators, assignment into variables, system calls and scripts of statements.
 * ExprLink::Own hands a node to its parent, while ExprLink::Borrow lets several parents share one
 * node, such as a variable read and written by the same assignment. Where a test creates a
 * SystemCallRecorder, it is bound as the system-call procedure for that test's scope. The recorder
 * logs each call's mode, command and argument, and answers with the result the test set.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "game/talk/talk_expr.h"
#include "system_call_recorder.h"

namespace game {
namespace {

using testing_support::RecordedCall;
using testing_support::SystemCallRecorder;

// Each constant is handed to its parent through an owning link, so an operator built from two
// Const calls owns both operands.
ExprLink Const(int value) { return ExprLink::Own(std::make_unique<CConstExpr>(value)); }

// Builds the binary operator over two constants and also checks that Value() afterwards equals
// what Evaluate returned, so every case below also checks that the result is stored.
template <class Operator>
int Apply(int left, int right) {
  Operator op(Const(left), Const(right));
  const int value = op.Evaluate();
  EXPECT_EQ(op.Value(), value);
  return value;
}

// The expected results follow 32-bit wrap-around: INT_MAX + 1 gives INT_MIN, and 65536 * 65536 =
// 2^32 gives 0. Division by zero and INT_MIN / -1 both give 0.
TEST(Expressions, ArithmeticWrapsAt32BitsAndDivisionTruncatesTowardZero) {
  EXPECT_EQ(Apply<CAddExpr>(2, 3), 5);
  EXPECT_EQ(Apply<CAddExpr>(INT_MAX, 1), INT_MIN);
  EXPECT_EQ(Apply<CSubExpr>(INT_MIN, 1), INT_MAX);
  EXPECT_EQ(Apply<CSubExpr>(2, 5), -3);
  EXPECT_EQ(Apply<CMulExpr>(-4, 6), -24);
  EXPECT_EQ(Apply<CMulExpr>(65536, 65536), 0);
  EXPECT_EQ(Apply<CMulExpr>(INT_MIN, -1), INT_MIN);
  EXPECT_EQ(Apply<CDivExpr>(7, 2), 3);
  EXPECT_EQ(Apply<CDivExpr>(-7, 2), -3);
  EXPECT_EQ(Apply<CDivExpr>(7, 0), 0);
  EXPECT_EQ(Apply<CDivExpr>(INT_MIN, -1), 0);
}

// AND and OR test each operand for being exactly 1, so 2 && 1 gives 0. NOT gives 0 only for 1,
// which is why both 2 and 0 give 1.
TEST(Expressions, LogicTestsForExactlyOneAndComparisonsGiveOneOrZero) {
  EXPECT_EQ(Apply<CANDExpr>(1, 1), 1);
  EXPECT_EQ(Apply<CANDExpr>(2, 1), 0);
  EXPECT_EQ(Apply<CORExpr>(0, 1), 1);
  EXPECT_EQ(Apply<CORExpr>(2, 2), 0);
  EXPECT_EQ(CNOTExpr(Const(1)).Evaluate(), 0);
  EXPECT_EQ(CNOTExpr(Const(2)).Evaluate(), 1);
  EXPECT_EQ(CNOTExpr(Const(0)).Evaluate(), 1);
  EXPECT_EQ(Apply<CCompareExpr>(3, 3), 1);
  EXPECT_EQ(Apply<CNEExpr>(3, 3), 0);
  EXPECT_EQ(Apply<CGTExpr>(-1, -2), 1);
  EXPECT_EQ(Apply<CGEExpr>(-2, -2), 1);
  EXPECT_EQ(Apply<CLTExpr>(-2, -1), 1);
  EXPECT_EQ(Apply<CLEExpr>(0, -1), 0);
}

TEST(Expressions, AnEmptyOperandCountsAsZeroAndAnAssignmentWithoutVariableDoesNothing) {
  // The empty left link is read as 0: 0 + 4 = 4 and 0 < 1 gives 1.
  EXPECT_EQ(CAddExpr(ExprLink(), Const(4)).Evaluate(), 4);
  EXPECT_EQ(CLTExpr(ExprLink(), Const(1)).Evaluate(), 1);
  SystemCallRecorder recorder;
  // With no variable on the left, the right-hand system call is never evaluated, as the empty
  // recorder log shows, and the result is 0.
  CAssignExpr assign(ExprLink(), ExprLink::Own(std::make_unique<CSysExpr>(kRunMode, "GAME_1", ExprLink())));
  EXPECT_EQ(assign.Evaluate(), 0);
  EXPECT_TRUE(recorder.calls.empty());
}

TEST(Expressions, AssignmentStoresIntoTheSharedVariable) {
  CVarExpr variable("gold", 5);
  // The same variable is borrowed as the target and inside the sum, so each Evaluate adds 10 to
  // the stored value: 5 to 15, then 15 to 25.
  CAssignExpr assign(ExprLink::Borrow(&variable),
                     ExprLink::Own(std::make_unique<CAddExpr>(ExprLink::Borrow(&variable), Const(10))));
  EXPECT_EQ(assign.Evaluate(), 15);
  EXPECT_EQ(assign.Evaluate(), 25);
  EXPECT_EQ(variable.Value(), 25);
  EXPECT_EQ(assign.Kind(), kAssignExpr);
}

TEST(Expressions, BothOperandsAreAlwaysEvaluatedLeftFirst) {
  SystemCallRecorder recorder;
  // With left and right answering 0, AND still evaluates its right side: there is no
  // short-circuit, and both calls are logged in order.
  recorder.answer = {0, 0, 0};
  CANDExpr both(ExprLink::Own(std::make_unique<CSysExpr>(kQueryMode, "A", ExprLink())),
                ExprLink::Own(std::make_unique<CSysExpr>(kQueryMode, "B", ExprLink())));
  EXPECT_EQ(both.Evaluate(), 0);
  EXPECT_EQ(recorder.calls, (std::vector<RecordedCall>{{0, "A", 0}, {0, "B", 0}}));
}

TEST(Expressions, SystemCallPassesModeCommandAndArgumentAndReadsTheAnswer) {
  {
    // No recorder exists in this block, so no procedure is bound, and a query evaluates to 1.
    CSysExpr unbound(kQueryMode, "MONEY", ExprLink());
    EXPECT_EQ(unbound.Evaluate(), 1);
  }
  SystemCallRecorder recorder;
  CSysExpr call(kChangeMode, "item_3_1", Const(5));
  // The first answer field selects the result: 0 returns the second field (42), 1 returns the
  // third (7).
  recorder.answer = {0, 42, 7};
  EXPECT_EQ(call.Evaluate(), 42);
  recorder.answer = {1, 42, 7};
  EXPECT_EQ(call.Evaluate(), 7);
  EXPECT_EQ(call.Command(), "item_3_1");  // the procedure rewrote only its own copy
  EXPECT_EQ(recorder.calls, (std::vector<RecordedCall>{{1, "item_3_1", 5}, {1, "item_3_1", 5}}));

  // This mode evaluates to 0 without reaching the procedure, so the log still holds only the two
  // earlier calls.
  CSysExpr unknownMode(kNoSystemCallMode, "GAME_1", ExprLink());
  EXPECT_EQ(unknownMode.Evaluate(), 0);
  EXPECT_EQ(recorder.calls.size(), 2u);
}

TEST(Expressions, ScriptRunsEveryStatementInOrderAndYieldsOne) {
  SystemCallRecorder recorder;
  CScriptExpr script;
  script.Append(std::make_unique<CSysExpr>(kRunMode, "FIRST", ExprLink()));
  script.Append(std::make_unique<CSysExpr>(kRunMode, "SECOND", ExprLink()));
  recorder.answer = {0, 9, 0};
  // The script yields 1 even though each statement's call answers 9.
  EXPECT_EQ(script.Evaluate(), 1);
  EXPECT_EQ(script.StatementCount(), 2);
  // Statements are indexed from 0, so with two statements index 2 is past the end and gives
  // nullptr.
  EXPECT_EQ(script.Statement(2), nullptr);
  EXPECT_EQ(recorder.calls, (std::vector<RecordedCall>{{2, "FIRST", 0}, {2, "SECOND", 0}}));
}

}  // namespace
}  // namespace game
