// The value that every token and grammar symbol of the three talk-script parsers carries.
// It stays a plain record because the generated parsers copy it as raw memory; texts point
// into the parse's own storage and live as long as the parse.
#pragma once

namespace game {

class CBaseExpr;

struct ScriptTokenValue {
  int integer;
  float number;
  const char* text;
  CBaseExpr* expr;
};

}  // namespace game
