/* Parser of `if` conditions: comparisons, logic and system calls over talk variables. */
%code requires {
#include "game/talk/script_token.h"
#ifndef YY_TYPEDEF_YY_SCANNER_T
#define YY_TYPEDEF_YY_SCANNER_T
typedef void* yyscan_t;
#endif
namespace game { class AttributeProgramParse; }
}

%code {
#include <cstdio>

#include "game/talk/attribute_program_parse.h"

int condlex(game::ScriptTokenValue* value, yyscan_t scanner);
static void conderror(yyscan_t, game::AttributeProgramParse&, const char*) { std::printf("if error\n"); }

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
// An expression too deep to evaluate safely ends the parse as a stack overflow does.
#define KEEP_SHALLOW() do { if (parse.TooDeep()) YYNOMEM; } while (0)
using namespace game;
}

%define api.pure full
%define api.prefix {cond}
%define api.value.type {game::ScriptTokenValue}
%param {yyscan_t scanner}
%parse-param {game::AttributeProgramParse& parse}

%token DATA_string 258
%token DATA_inumber 259
%token KEY_compare 260
%token KEY_ge 261
%token KEY_gt 262
%token KEY_ne 263
%token KEY_le 264
%token KEY_lt 265
%token KEY_and 266
%token KEY_or 267
%token KEY_sys 268
%token KEY_not 269

%left KEY_and KEY_or
%left KEY_compare KEY_ne
%left KEY_lt KEY_le KEY_gt KEY_ge
%precedence KEY_not

%start body

%%

body
  : detexpr                                       { parse.StoreCondition($1.expr); }
  ;

detexpr
  : '(' detexpr ')'                               { $$ = $2; }
  | detexpr KEY_compare detexpr                   { $$.expr = parse.Binary<CCompareExpr>($1.expr, $3.expr); KEEP_SHALLOW(); }
  | detexpr KEY_ne detexpr                        { $$.expr = parse.Binary<CNEExpr>($1.expr, $3.expr); KEEP_SHALLOW(); }
  | detexpr KEY_le detexpr                        { $$.expr = parse.Binary<CLEExpr>($1.expr, $3.expr); KEEP_SHALLOW(); }
  | detexpr KEY_lt detexpr                        { $$.expr = parse.Binary<CLTExpr>($1.expr, $3.expr); KEEP_SHALLOW(); }
  | detexpr KEY_ge detexpr                        { $$.expr = parse.Binary<CGEExpr>($1.expr, $3.expr); KEEP_SHALLOW(); }
  | detexpr KEY_gt detexpr                        { $$.expr = parse.Binary<CGTExpr>($1.expr, $3.expr); KEEP_SHALLOW(); }
  | detexpr KEY_and detexpr                       { $$.expr = parse.Binary<CANDExpr>($1.expr, $3.expr); KEEP_SHALLOW(); }
  | detexpr KEY_or detexpr                        { $$.expr = parse.Binary<CORExpr>($1.expr, $3.expr); KEEP_SHALLOW(); }
  | KEY_not detexpr                               { $$.expr = parse.Not($2.expr); KEEP_SHALLOW(); }
  | KEY_sys '(' DATA_inumber DATA_string leaf ')' { $$.expr = parse.System($3.integer, $4.text, $5.expr); KEEP_SHALLOW(); }
  | KEY_sys '(' DATA_string DATA_string leaf ')'  { $$.expr = parse.System(SystemCallModeOf($3.text), $4.text, $5.expr); KEEP_SHALLOW(); }
  | KEY_sys '(' DATA_string DATA_string ')'       { $$.expr = parse.System(SystemCallModeOf($3.text), $4.text, nullptr); }
  | leaf
  ;

leaf
  : DATA_string                                   { $$.expr = parse.Variable($1.text); }
  | DATA_inumber                                  { $$.expr = parse.Constant($1.integer); }
  ;
