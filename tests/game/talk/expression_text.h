// Writes an expression tree as a bracketed prefix text, so tests can check how a condition
// or statement was grouped: "(&& (== x 1) sys0:MONEY)".
#pragma once

#include <string>

#include "game/talk/talk_expr.h"

namespace game::testing_support {

inline std::string ExpressionText(const CBaseExpr* expr) {
  if (!expr) return "<none>";
  switch (expr->Kind()) {
    case kVarExpr:
      return static_cast<const CVarExpr*>(expr)->Name();
    case kConstExpr:
      return std::to_string(expr->Value());
    case kSysExpr: {
      const auto* call = static_cast<const CSysExpr*>(expr);
      // A call prints its mode number and command, and adds its argument in parentheses only when
      // it has one, e.g. "sys0:MONEY".
      std::string text = "sys" + std::to_string(call->Mode()) + ":" + call->Command();
      if (call->Argument()) text += "(" + ExpressionText(call->Argument()) + ")";
      return text;
    }
    case kScriptExpr: {
      const auto* script = static_cast<const CScriptExpr*>(expr);
      std::string text = "[";
      for (int i = 0; i < script->StatementCount(); ++i)
        text += (i ? " ; " : "") + ExpressionText(script->Statement(i));
      return text + "]";
    }
    default:
      break;
  }
  // The table is indexed directly by Kind(), so its order must follow the kind numbering. Entries
  // for kinds handled above are empty.
  static const char* const kSymbols[] = {"", "op", "",  "",   "",   "=",  "+", "-",  "*", "/",
                                         "", "&&", "!", "||", "==", "!=", ">", ">=", "<", "<="};
  const auto* op = static_cast<const CBaseOpExpr*>(expr);
  std::string text = std::string("(") + kSymbols[expr->Kind()] + " " + ExpressionText(op->Left());
  // NOT has only a left operand, so nothing is printed for its right.
  if (expr->Kind() != kNotExpr) text += " " + ExpressionText(op->Right());
  return text + ")";
}

}  // namespace game::testing_support
