// Expressions of talk-script conditions ("if") and statements ("script"): talk variables,
// constants, arithmetic, comparisons, logic, assignment and the system call into the game.
// Values are 32-bit signed integers that wrap around.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/data/system_call_result.h"

namespace game {

// Kind codes of the expression classes (no class has 10).
enum ExprKind {
  kOperatorExpr = 1,
  kScriptExpr = 2,
  kVarExpr = 3,
  kConstExpr = 4,
  kAssignExpr = 5,
  kAddExpr = 6,
  kSubExpr = 7,
  kMulExpr = 8,
  kDivExpr = 9,
  kAndExpr = 11,
  kNotExpr = 12,
  kOrExpr = 13,
  kCompareExpr = 14,
  kNotEqualExpr = 15,
  kGreaterExpr = 16,
  kGreaterEqualExpr = 17,
  kLessExpr = 18,
  kLessEqualExpr = 19,
  kSysExpr = 20,
};

class CBaseExpr {
 public:
  virtual ~CBaseExpr() = default;
  CBaseExpr(const CBaseExpr&) = delete;
  CBaseExpr& operator=(const CBaseExpr&) = delete;

  // Computes the value, keeps it as the last value and returns it.
  virtual int Evaluate() = 0;

  int Kind() const { return kind_; }
  int Value() const { return value_; }

 protected:
  explicit CBaseExpr(int kind, int value = 0) : value_(value), kind_(kind) {}

  int value_;

 private:
  int kind_;
};

// A reference to an expression that is either owned or borrowed from its real owner: talk
// variables belong to the player's variable table, and a system call or assignment that is
// a statement of its own belongs to its script even when a later statement uses it too.
class ExprLink {
 public:
  ExprLink() = default;
  static ExprLink Own(std::unique_ptr<CBaseExpr> expr);
  static ExprLink Borrow(CBaseExpr* expr);

  CBaseExpr* get() const { return expr_; }
  explicit operator bool() const { return expr_ != nullptr; }
  // The value of the expression, evaluated now; 0 when there is none.
  int Evaluate() const { return expr_ ? expr_->Evaluate() : 0; }

 private:
  CBaseExpr* expr_ = nullptr;
  std::unique_ptr<CBaseExpr> owned_;
};

// A talk variable: a name and a value that only assignments and saved games change.
class CVarExpr final : public CBaseExpr {
 public:
  explicit CVarExpr(std::string name, int value = 0) : CBaseExpr(kVarExpr, value), name_(std::move(name)) {}
  int Evaluate() override { return value_; }
  const std::string& Name() const { return name_; }
  void Assign(int value) { value_ = value; }

 private:
  std::string name_;
};

class CConstExpr final : public CBaseExpr {
 public:
  explicit CConstExpr(int value) : CBaseExpr(kConstExpr, value) {}
  int Evaluate() override { return value_; }
};

// A statement list: running it evaluates every statement in order; its value is 1.
class CScriptExpr final : public CBaseExpr {
 public:
  CScriptExpr() : CBaseExpr(kScriptExpr) {}
  int Evaluate() override;
  void Append(std::unique_ptr<CBaseExpr> statement);
  int StatementCount() const { return static_cast<int>(statements_.size()); }
  CBaseExpr* Statement(int index) const;

 private:
  std::vector<std::unique_ptr<CBaseExpr>> statements_;
};

// An operator over a left and an optional right operand. Operands are evaluated left, then
// right, always both (logic does not short-circuit); an empty operand counts as 0.
class CBaseOpExpr : public CBaseExpr {
 public:
  CBaseExpr* Left() const { return left_.get(); }
  CBaseExpr* Right() const { return right_.get(); }

 protected:
  CBaseOpExpr(int kind, ExprLink left, ExprLink right)
      : CBaseExpr(kind), left_(std::move(left)), right_(std::move(right)) {}

  template <class Combine>
  int EvaluateBoth(Combine combine) {
    const int left = left_.Evaluate();
    const int right = right_.Evaluate();
    value_ = combine(left, right);
    return value_;
  }

  ExprLink left_;
  ExprLink right_;
};

// Stores the right value into the left variable; with no variable on the left (an undefined
// name) it does nothing and keeps its last value.
class CAssignExpr final : public CBaseOpExpr {
 public:
  CAssignExpr(ExprLink variable, ExprLink value)
      : CBaseOpExpr(kAssignExpr, std::move(variable), std::move(value)) {}
  int Evaluate() override;
};

class CAddExpr final : public CBaseOpExpr {
 public:
  CAddExpr(ExprLink left, ExprLink right) : CBaseOpExpr(kAddExpr, std::move(left), std::move(right)) {}
  int Evaluate() override;
};

class CSubExpr final : public CBaseOpExpr {
 public:
  CSubExpr(ExprLink left, ExprLink right) : CBaseOpExpr(kSubExpr, std::move(left), std::move(right)) {}
  int Evaluate() override;
};

class CMulExpr final : public CBaseOpExpr {
 public:
  CMulExpr(ExprLink left, ExprLink right) : CBaseOpExpr(kMulExpr, std::move(left), std::move(right)) {}
  int Evaluate() override;
};

// Truncates toward zero; a divisor of 0, and the most negative value divided by -1, give 0.
class CDivExpr final : public CBaseOpExpr {
 public:
  CDivExpr(ExprLink left, ExprLink right) : CBaseOpExpr(kDivExpr, std::move(left), std::move(right)) {}
  int Evaluate() override;
};

// Logic compares with exactly 1: a value of 2 is false.
class CANDExpr final : public CBaseOpExpr {
 public:
  CANDExpr(ExprLink left, ExprLink right) : CBaseOpExpr(kAndExpr, std::move(left), std::move(right)) {}
  int Evaluate() override;
};

class CNOTExpr final : public CBaseOpExpr {
 public:
  explicit CNOTExpr(ExprLink operand) : CBaseOpExpr(kNotExpr, std::move(operand), ExprLink()) {}
  int Evaluate() override;
};

class CORExpr final : public CBaseOpExpr {
 public:
  CORExpr(ExprLink left, ExprLink right) : CBaseOpExpr(kOrExpr, std::move(left), std::move(right)) {}
  int Evaluate() override;
};

class CCompareExpr final : public CBaseOpExpr {
 public:
  CCompareExpr(ExprLink left, ExprLink right)
      : CBaseOpExpr(kCompareExpr, std::move(left), std::move(right)) {}
  int Evaluate() override;
};

class CNEExpr final : public CBaseOpExpr {
 public:
  CNEExpr(ExprLink left, ExprLink right) : CBaseOpExpr(kNotEqualExpr, std::move(left), std::move(right)) {}
  int Evaluate() override;
};

class CGTExpr final : public CBaseOpExpr {
 public:
  CGTExpr(ExprLink left, ExprLink right) : CBaseOpExpr(kGreaterExpr, std::move(left), std::move(right)) {}
  int Evaluate() override;
};

class CGEExpr final : public CBaseOpExpr {
 public:
  CGEExpr(ExprLink left, ExprLink right)
      : CBaseOpExpr(kGreaterEqualExpr, std::move(left), std::move(right)) {}
  int Evaluate() override;
};

class CLTExpr final : public CBaseOpExpr {
 public:
  CLTExpr(ExprLink left, ExprLink right) : CBaseOpExpr(kLessExpr, std::move(left), std::move(right)) {}
  int Evaluate() override;
};

class CLEExpr final : public CBaseOpExpr {
 public:
  CLEExpr(ExprLink left, ExprLink right) : CBaseOpExpr(kLessEqualExpr, std::move(left), std::move(right)) {}
  int Evaluate() override;
};

// The game-command procedure every `sys` calls: (record to fill, mode, command text, which
// the procedure may rewrite in place, argument value) -> the filled record.
using SystemCallback = SystemCallResult (*)(SystemCallResult* record, int mode, char* command, int value);

// Binds the procedure that system calls reach; nullptr turns system calls off (each yields 1).
void SetSystemCallback(SystemCallback callback);

// Mode of a system call.
enum SystemCallMode { kNoSystemCallMode = -1, kQueryMode = 0, kChangeMode = 1, kRunMode = 2 };

// A call into the game: mode, command text and an optional argument.
class CSysExpr final : public CBaseExpr {
 public:
  CSysExpr(int mode, std::string command, ExprLink argument)
      : CBaseExpr(kSysExpr), mode_(mode), command_(std::move(command)), argument_(std::move(argument)) {}
  // 1 with no procedure bound; 0 without calling the game when the mode was not recognised;
  // otherwise the procedure's answer.
  int Evaluate() override;

  int Mode() const { return mode_; }
  const std::string& Command() const { return command_; }
  CBaseExpr* Argument() const { return argument_.get(); }

 private:
  int mode_;
  std::string command_;
  ExprLink argument_;
};

}  // namespace game
