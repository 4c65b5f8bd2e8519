/* Parser of `script` statements: assignments to talk variables, arithmetic and system calls.
   A statement joins the script when its rule is reduced, inner ones first. */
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

int stmtlex(game::ScriptTokenValue* value, yyscan_t scanner);
static void stmterror(yyscan_t, game::AttributeProgramParse&, const char*) { std::printf("script error\n"); }

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
// An expression too deep to evaluate safely ends the parse as a stack overflow does.
#define KEEP_SHALLOW() do { if (parse.TooDeep()) YYNOMEM; } while (0)
using namespace game;
}

%define api.pure full
%define api.prefix {stmt}
%define api.value.type {game::ScriptTokenValue}
%param {yyscan_t scanner}
%parse-param {game::AttributeProgramParse& parse}

%token DATA_string 258
%token DATA_inumber 259
%token KEY_sys 260
%token KEY_negative 261

%precedence '='
%left '+' '-'
%left '*' '/'

%start script

%%

script
  : { parse.BeginScript(); } exprs
  ;

exprs
  : exprs expr
  | expr
  ;

expr
  : '(' expr ')'              { $$ = $2; }
  | expr '+' expr             { $$.expr = parse.Binary<CAddExpr>($1.expr, $3.expr); KEEP_SHALLOW(); }
  | expr '-' expr             { $$.expr = parse.Binary<CSubExpr>($1.expr, $3.expr); KEEP_SHALLOW(); }
  | expr '*' expr             { $$.expr = parse.Binary<CMulExpr>($1.expr, $3.expr); KEEP_SHALLOW(); }
  | expr '/' expr             { $$.expr = parse.Binary<CDivExpr>($1.expr, $3.expr); KEEP_SHALLOW(); }
  | lvar '=' expr             { $$.expr = parse.Assignment($1.expr, $3.expr); KEEP_SHALLOW(); }
  | sys                       { parse.AppendStatement($1.expr); }
  | var
  ;

lvar
  : DATA_string               { $$.expr = parse.Variable($1.text); }
  ;

var
  : DATA_string               { $$.expr = parse.Variable($1.text); }
  | DATA_inumber              { $$.expr = parse.Constant($1.integer); }
  ;

sys
  : KEY_sys '(' DATA_inumber DATA_string expr ')'  { $$.expr = parse.System($3.integer, $4.text, $5.expr); KEEP_SHALLOW(); }
  | KEY_sys '(' DATA_string DATA_string expr ')'   { $$.expr = parse.System(SystemCallModeOf($3.text), $4.text, $5.expr); KEEP_SHALLOW(); }
  | KEY_sys '(' DATA_string DATA_string ')'        { $$.expr = parse.System(SystemCallModeOf($3.text), $4.text, nullptr); }
  ;
