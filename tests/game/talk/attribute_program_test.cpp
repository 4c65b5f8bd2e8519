/*
 * Checks how ParseCondition and ParseStatements turn text into expression trees on a CSentence,
 * looking names up in the variables a CBaseTalkPlayer holds, and how those trees then evaluate.
 * The fixture registers seven variables at zero, keeps one node whose condition or script each
 * parse replaces, and collects diagnostics. ExpressionText renders a tree in prefix form, a script
 * as bracketed statements joined by " ; ", and a system call as sys with its mode, name and
 * argument. Return codes tell the outcome: 0 when accepted, 1 on a syntax error, 2 when the
 * nesting is too deep.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "expression_text.h"
#include "game/talk/attribute_programs.h"
#include "game/talk/script_diagnostics.h"
#include "game/talk/talk_content.h"
#include "game/talk/talk_player_base.h"
#include "system_call_recorder.h"

namespace game {
namespace {

using testing_support::ExpressionText;
using testing_support::RecordedCall;
using testing_support::SystemCallRecorder;

class AttributePrograms : public ::testing::Test {
 protected:
  AttributePrograms() {
    for (const char* name : {"a", "b", "c", "x", "y", "z", "gold"})
      player.AddVariable(name, std::make_unique<CVarExpr>(name, 0));
  }
  void Set(const char* name, int value) { player.FindVariable(name)->Assign(value); }
  int Var(const char* name) { return player.FindVariable(name)->Value(); }

  // Condition and Statements parse into a fresh local node and render it; Test and Run parse into
  // the fixture's node so later checks can read what it holds.
  std::string Condition(const std::string& text) {
    CSentence node;
    EXPECT_EQ(ParseCondition(text, player, node), 0) << text;
    return ExpressionText(node.Condition());
  }
  std::string Statements(const std::string& text) {
    CSentence node;
    EXPECT_EQ(ParseStatements(text, player, node), 0) << text;
    return ExpressionText(node.Script());
  }
  // Parses a condition on `node` and evaluates it.
  int Test(const std::string& text) {
    EXPECT_EQ(ParseCondition(text, player, node), 0) << text;
    // A parse that leaves no condition gives -1, which cannot be confused with a 0 or 1 result.
    return node.Condition() ? node.Condition()->Evaluate() : -1;
  }
  void Run(const std::string& text) {
    // ASSERT inside a void helper returns from it, so a failed parse never evaluates a missing
    // script.
    ASSERT_EQ(ParseStatements(text, player, node), 0) << text;
    node.Script()->Evaluate();
  }

  CBaseTalkPlayer player;
  CSentence node;
  ScriptDiagnosticCapture diagnostics;
};

TEST_F(AttributePrograms, ConditionOperatorsAndPrecedenceLevels) {
  struct Case {
    const char* text;
    const char* tree;
  };
  // || and && share one level and group left to right, relational operators bind tighter than ==
  // and !=, and ! binds tighter than all of them. Commas inside sys are optional and the keyword
  // ignores case; the mode word picks the number shown: q, quit and 0 give 0, s or S gives 1, e
  // gives 2 and w gives -1.
  const Case cases[] = {
      {"x == 1 || y == 2 && z == 3", "(&& (|| (== x 1) (== y 2)) (== z 3))"},
      {"a || b && c || x", "(|| (&& (|| a b) c) x)"},
      {"a == b < c", "(== a (< b c))"},
      {"a != b == c", "(== (!= a b) c)"},
      {"a <= b >= c", "(>= (<= a b) c)"},
      {"a > b < c", "(< (> a b) c)"},
      {"! a < b", "(< (! a) b)"},
      {"!!a", "(! (! a))"},
      {"a && b == c", "(&& a (== b c))"},
      {"a || (b && c)", "(|| a (&& b c))"},
      {"((a))", "a"},
      {"-7 < +7", "(< -7 7)"},
      {"x\n==\t1\r;", "(== x 1)"},
      {"sys(q, ATTR_1, 5)", "sys0:ATTR_1(5)"},
      {"sys(0 ATTR_1 5)", "sys0:ATTR_1(5)"},
      {"SYS(S MONEY)", "sys1:MONEY"},
      {"sys(e GAME_2 x) == 1", "(== sys2:GAME_2(x) 1)"},
      {"sys(quit GAME_2)", "sys0:GAME_2"},
      {"sys(w GAME_2)", "sys-1:GAME_2"},
  };
  for (const Case& c : cases) EXPECT_EQ(Condition(c.text), c.tree) << c.text;
  // None of these well-formed texts raises a diagnostic.
  EXPECT_TRUE(diagnostics.messages.empty());
}

TEST_F(AttributePrograms, StatementOperatorsPrecedenceAndOrder) {
  struct Case {
    const char* text;
    const char* script;
  };
  // * and / bind tighter than + and -, and each level groups left to right. A chained assignment
  // becomes two statements, the inner one first and then the outer one using it. A system call
  // inside an assignment is also lifted out as its own statement ahead of it. The text "3 a + 1"
  // parses without error yet gives an empty script.
  const Case cases[] = {
      {"a = 1 + 2 * 3", "[(= a (+ 1 (* 2 3)))]"},
      {"a = 8 - 2 - 1", "[(= a (- (- 8 2) 1))]"},
      {"a = 8 / 2 * 3", "[(= a (* (/ 8 2) 3))]"},
      {"a = (1 + 2) * 3", "[(= a (* (+ 1 2) 3))]"},
      {"a = b = 1", "[(= b 1) ; (= a (= b 1))]"},
      {"a = 1; b = 2\n c = a", "[(= a 1) ; (= b 2) ; (= c a)]"},
      {"a = sys(q ATTR_1) + 1", "[sys0:ATTR_1 ; (= a (+ sys0:ATTR_1 1))]"},
      {"sys(s +ITEM_3_1 1)", "[sys1:+ITEM_3_1(1)]"},
      {"SyS(2, GAME_5, a * 2)", "[sys2:GAME_5((* a 2))]"},
      {"3 a + 1", "[]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Statements(c.text), c.script) << c.text;
}

TEST_F(AttributePrograms, ConditionValuesFollowTheLanguage) {
  Set("x", 2);
  // x is 2. !2 is 1, yet 2 && 1 is 0, so && does not treat every non-zero value as true; 2 == 2
  // gives 1, and 1 && 1 is 1.
  EXPECT_EQ(Test("!x"), 1);
  EXPECT_EQ(Test("x && 1"), 0);
  EXPECT_EQ(Test("x == 2 && 1"), 1);
  EXPECT_EQ(Test("x > -3"), 1);
  EXPECT_EQ(Test("0"), 0);
}

TEST_F(AttributePrograms, StatementArithmeticTruncatesAndNeedsNoSignedNumbers) {
  // Division truncates toward zero (7 / 2 = 3, -7 / 2 = -3) and division by zero gives 0. Negative
  // values are written as 0 minus a number.
  Run("a = 7 / 2  b = (0 - 7) / 2  c = 0 - 1  x = 5 / 0");
  EXPECT_EQ(Var("a"), 3);
  EXPECT_EQ(Var("b"), -3);
  EXPECT_EQ(Var("c"), -1);
  EXPECT_EQ(Var("x"), 0);
  // Overflow wraps: 2147483647 + 1 gives the smallest int, and that value divided by -1 gives 0.
  Run("a = 2147483647 + 1  b = 0 - 2147483647 - 1  c = b / (0 - 1)");
  EXPECT_EQ(Var("a"), -2147483647 - 1);
  EXPECT_EQ(Var("c"), 0);

  testing::internal::CaptureStdout();
  // A signed literal in a statement is a syntax error that returns 1 and prints the script error
  // line, although conditions accept -7.
  EXPECT_EQ(ParseStatements("y = -1", player, node), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "script error\n");
}

TEST_F(AttributePrograms, SystemCallsAreCountedAsTheScriptRunsThem) {
  SystemCallRecorder recorder;
  // The lifted call and the call inside the sum both run, so two calls are recorded, and the sum
  // sees 10, giving a = 11.
  recorder.answer = {0, 10, 0};
  Run("a = sys(q ATTR_1) + 1");
  EXPECT_EQ(Var("a"), 11);
  EXPECT_EQ(recorder.calls, (std::vector<RecordedCall>{{0, "ATTR_1", 0}, {0, "ATTR_1", 0}}));

  recorder.calls.clear();
  // x is 0, so the left side is false, yet the system call on the right still runs: && does not
  // skip its right side.
  EXPECT_EQ(Test("x > 0 && sys(q MONEY)"), 0);
  EXPECT_EQ(recorder.calls, (std::vector<RecordedCall>{{0, "MONEY", 0}}));

  recorder.calls.clear();
  Set("gold", 3);
  // The argument is evaluated before the call, 3 × 2 = 6. The call in mode w is never passed to
  // the procedure.
  Run("sys(s, ITEM_3_1, gold * 2) sys(w GAME_1)");
  EXPECT_EQ(recorder.calls, (std::vector<RecordedCall>{{1, "ITEM_3_1", 6}}));
}

TEST_F(AttributePrograms, WithoutABoundProcedureEverySystemCallYieldsOne) {
  // With no recorder in scope every call answers 1, so 1 + 1 = 2.
  EXPECT_EQ(Test("sys(q MONEY) == 1"), 1);
  Run("a = sys(q MONEY) + sys(e GAME_1)");
  EXPECT_EQ(Var("a"), 2);
}

TEST_F(AttributePrograms, UndefinedVariablesAreReportedCountAsZeroAndTakeNoAssignment) {
  Set("gold", 5);
  // Names are case-sensitive, so Gold is not gold. An undefined name reads as 0, and an assignment
  // to it is dropped without creating it, so gold becomes 0 + 1. The three diagnostics come from
  // the condition and from the two uses of Gold in the script.
  EXPECT_EQ(Test("Gold == 0"), 1);
  EXPECT_EQ(Test("gold == 5"), 1);
  Run("Gold = 7 gold = Gold + 1");
  EXPECT_EQ(Var("gold"), 1);
  EXPECT_EQ(player.FindVariable("Gold"), nullptr);
  EXPECT_EQ(diagnostics.messages,
            (std::vector<std::string>{"variable Gold is not defined", "variable Gold is not defined",
                                      "variable Gold is not defined"}));
  // A condition that is nothing but an undefined name leaves the node without a condition.
  EXPECT_EQ(ParseCondition("nobody", player, node), 0);
  EXPECT_EQ(node.Condition(), nullptr);
}

TEST_F(AttributePrograms, UnknownCharactersAreSkippedWithADiagnostic) {
  // The stray @ is skipped, which leaves x == 0, and that holds.
  EXPECT_EQ(Test("x == 0 @"), 1);
  testing::internal::CaptureStdout();
  // The # is reported as a diagnostic, while the quote inside the call is echoed to standard
  // output.
  Run("a = 1 # sys(q 'MONEY)");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "'");
  EXPECT_EQ(diagnostics.messages, (std::vector<std::string>{"Unknown token @", "Unknown token #"}));
}

// A refused condition leaves the node with none (it always passes), whatever the node held
// before the error.
TEST_F(AttributePrograms, ConditionSyntaxErrorsPrintAndLeaveNoCondition) {
  const char* const conditions[] = {
      "x = 1",       // the lone '=' is skipped: "x 1", a whole condition and then a stray number
      "x == 1 )",    "x == 1 2",  "sys(q MONEY) x", "!x y", "x == == 1", "(x == 1", "", "x ||",
  };
  for (const char* text : conditions) {
    // Each case first gives the node a valid condition, so the check afterwards shows that an
    // error clears it.
    ASSERT_EQ(ParseCondition("x == 0", player, node), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ParseCondition(text, player, node), 1) << text;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "if error\n") << text;
    EXPECT_EQ(node.Condition(), nullptr) << text;
  }
}

// A refused statement text still replaces the node's script: the statements recognised before
// the error stay in it, in their order, and nothing else of the text does.
TEST_F(AttributePrograms, StatementSyntaxErrorsKeepTheStatementsBeforeTheError) {
  struct Case {
    const char* text;
    const char* script;
  };
  const Case cases[] = {
      {"a = 5 x = -1", "[(= a 5)]"},
      {"a = 1 )", "[(= a 1)]"},  // the assignment is reduced before the ')' is refused
      {"a = sys(q X) +", "[sys0:X]"},
      {"a = 1 b = sys(q X) c = = 2 d = 4", "[(= a 1) ; sys0:X ; (= b sys0:X)]"},
      {"a = 1 3 = 2", "[(= a 1)]"},
      {"sys(q X) )", "[sys0:X]"},
      {"y = -1", "[]"},
      {"", "[]"},
  };
  SystemCallRecorder recorder;
  for (const Case& c : cases) {
    // Each case starts from a script holding b = 5, and its absence afterwards shows that the
    // refused text replaced it.
    ASSERT_EQ(ParseStatements("b = 5", player, node), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ParseStatements(c.text, player, node), 1) << c.text;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "script error\n") << c.text;
    EXPECT_EQ(ExpressionText(node.Script()), c.script) << c.text;
  }
  EXPECT_TRUE(recorder.calls.empty());  // compiling runs nothing

  testing::internal::CaptureStdout();
  ASSERT_EQ(ParseStatements("a = 5 x = -1", player, node), 1);
  testing::internal::GetCapturedStdout();
  // x is set to 7 before the run to show that the refused x = -1 never entered the script: a
  // becomes 5 and x keeps 7.
  Set("x", 7);
  node.Script()->Evaluate();
  EXPECT_EQ(Var("a"), 5);
  EXPECT_EQ(Var("x"), 7);
}

TEST_F(AttributePrograms, ANewConditionOrScriptReplacesTheOldOne) {
  ASSERT_EQ(ParseCondition("x == 1", player, node), 0);
  ASSERT_EQ(ParseCondition("y", player, node), 0);
  // A condition that is a lone name is the player's own variable node.
  EXPECT_EQ(node.Condition(), player.FindVariable("y"));
  ASSERT_EQ(ParseCondition("x != 1", player, node), 0);
  EXPECT_EQ(ExpressionText(node.Condition()), "(!= x 1)");
  EXPECT_EQ(player.FindVariable("y")->Name(), "y");  // the variable outlived the condition it was

  ASSERT_EQ(ParseStatements("a = 1", player, node), 0);
  ASSERT_EQ(ParseStatements("b = 2", player, node), 0);
  // Only the script from the last parse remains.
  EXPECT_EQ(ExpressionText(node.Script()), "[(= b 2)]");
}

TEST_F(AttributePrograms, ExpressionsTooDeepToEvaluateSafelyAreRefused) {
  testing::internal::CaptureStdout();
  // 5000 ! operators, 12000 parenthesis pairs and a sum of 3000 additions all nest too deep. Each
  // returns 2 and prints the error line of its kind.
  EXPECT_EQ(ParseCondition(std::string(5000, '!') + "x", player, node), 2);
  EXPECT_EQ(ParseCondition(std::string(12000, '(') + "x" + std::string(12000, ')'), player, node), 2);
  std::string sum = "a = 1";
  for (int i = 0; i < 3000; ++i) sum += " + 1";
  EXPECT_EQ(ParseStatements(sum, player, node), 2);
  // The statements before the one that nests too deep stay in the script; that one does not:
  // the k-th assignment from the inside nests k + 1 deep, so the 1000th is one too deep.
  std::string chain = "b = 2";
  for (int i = 0; i < 1000; ++i) chain += " a =";
  EXPECT_EQ(ParseStatements(chain + " 1", player, node), 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "if error\nif error\nscript error\nscript error\n");
  EXPECT_EQ(node.Condition(), nullptr);
  // The script holds b = 2 plus the 999 assignments that fit. Evaluating it passes the innermost 1
  // out to a.
  ASSERT_EQ(node.Script()->StatementCount(), 1 + 999);
  node.Script()->Evaluate();
  EXPECT_EQ(Var("a"), 1);
  EXPECT_EQ(Var("b"), 2);

  // 501 nots inside 4000 parenthesis pairs are accepted, where 12000 pairs were not. x is 0, and
  // an odd count of ! turns it into 1.
  EXPECT_EQ(ParseCondition(std::string(501, '!') + std::string(4000, '(') + "x" + std::string(4000, ')'),
                           player, node),
            0);
  EXPECT_EQ(node.Condition()->Evaluate(), 1);
}

}  // namespace
}  // namespace game
