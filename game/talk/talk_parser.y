/* Parser of the talk mark-up: defines, defined strings and talks made of sequence, random
   and optional lists and sentences, with their attributes. Error productions carry the
   messages a script author sees in the diagnostics. */
%code requires {
#include "game/talk/script_token.h"
#ifndef YY_TYPEDEF_YY_SCANNER_T
#define YY_TYPEDEF_YY_SCANNER_T
typedef void* yyscan_t;
#endif
namespace game { class TalkScriptParse; }
}

%code {
#include <cstdlib>
#include <cstring>
#include <memory>

#include "game/talk/script_diagnostics.h"
#include "game/talk/talk_script_parse.h"

int talklex(game::ScriptTokenValue* value, yyscan_t scanner);

static void talkerror(yyscan_t, game::TalkScriptParse&, const char* message) {
  game::ReportScriptDiagnostic(std::strcmp(message, "memory exhausted") == 0 ? "parser stack overflow" : "parse error");
}

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
// Lists nested deeper than the tree's recursive operations may go end the parse as a stack
// overflow does.
#define KEEP_SHALLOW() do { if (parse.TooDeep()) YYNOMEM; } while (0)
using namespace game;
}

%define api.pure full
%define api.prefix {talk}
%define api.value.type {game::ScriptTokenValue}
%param {yyscan_t scanner}
%parse-param {game::TalkScriptParse& parse}

%token KEY_talk 258
%token KEY_begindefine 259
%token KEY_enddefine 260
%token KEY_string 261
%token KEY_sl 262
%token KEY_rl 263
%token KEY_ol 264
%token KEY_li 265
%token KEY_aname 266
%token KEY_func 267
%token KEY_link 268
%token KEY_speaker 269
%token KEY_event 270
%token KEY_pevent 271
%token KEY_audio 272
%token KEY_pose 273
%token KEY_position 274
%token KEY_size 275
%token KEY_font 276
%token KEY_fontsize 277
%token KEY_fontcolor 278
%token KEY_int 279
%token KEY_color 280
%token KEY_bgcolor 281
%token KEY_opaque 282
%token KEY_linexstep 283
%token KEY_lineystep 284
%token KEY_fontxstep 285
%token KEY_fontystep 286
%token KEY_selectedcolor 287
%token KEY_speakercolor 288
%token KEY_headerspace 289
%token KEY_header 290
%token KEY_if 291
%token KEY_script 292
%token KEY_switch 293
%token KEY_speed 294
%token KEY_vector2 295
%token KEY_vector3 296
%token KEY_highlight 297
%token KEY_endtag 298
%token KEY_border 299
%token DATA_string 300
%token DATA_number 301

%start document

%%

document
  : units
  | %empty
  ;

units
  : units unit
  | unit
  ;

unit
  : talk
  | define
  | string
  | error                                 { parse.Complain("Structure error."); }
  ;

/* Defined strings: <string name>text</string>. */

string
  : begin_str_tag DATA_string end_str_tag { parse.DefineString($1.text, $2.text); }
  | begin_str_tag DATA_string error       { parse.Complain("</string> expected"); }
  | begin_str_tag error                   { parse.Complain("define string error"); }
  ;

begin_str_tag
  : '<' KEY_string DATA_string '>'        { $$ = $3; }
  | '<' KEY_string DATA_string error      { $$ = $3; parse.Complain("\">\" expected"); }
  | '<' KEY_string error                  { $$ = ScriptTokenValue{}; parse.Complain("define string error"); }
  ;

end_str_tag
  : KEY_endtag KEY_string '>'
  | KEY_endtag KEY_string error           { parse.Complain("\">\" expected"); }
  | KEY_endtag error                      { parse.Complain("</string> expected"); }
  ;

/* <define> ... </define>: variables, and the player's own attributes. */

define
  : KEY_begindefine { parse.BeginDefine(); } definevars KEY_enddefine
  | KEY_begindefine KEY_enddefine
  | KEY_begindefine error                 { parse.Complain("</define> expected"); }
  ;

definevars
  : definevars definevar
  | definevar
  ;

definevar
  : intvar
  | vector2var
  | vector3var
  | assign
  ;

intvar
  : KEY_int DATA_string                   { parse.DeclareVariable($2.text, 0); }
  | KEY_int DATA_string '=' DATA_number   { parse.DeclareVariable($2.text, TruncateToInt($4.number)); }
  ;

vector3var
  : vector3_key DATA_string
  | vector3_key DATA_string '=' DATA_number DATA_number DATA_number
  ;

vector3_key
  : KEY_color
  | KEY_vector3
  ;

vector2var
  : vector2_key DATA_string
  | vector2_key DATA_string '=' DATA_number DATA_number
  ;

vector2_key
  : KEY_size
  | KEY_vector2
  ;

assign
  : bgcolor_attr
  | font_attr
  | fontsize_attr
  | fontcolor_attr
  | fontxstep_attr
  | fontystep_attr
  | header_attr
  | headerspace_attr
  | highlight_attr
  | linexstep_attr
  | lineystep_attr
  | opaque_attr
  | position_attr
  | size_attr
  | speed_attr
  | speaker_attr
  | speakercolor_attr
  | selectedcolor_attr
  | border_attr
  ;

/* Talks and their content. */

talk
  : begin_talktag list_contain end_talktag
  | begin_talktag end_talktag
  ;

begin_talktag
  : '<' KEY_talk { parse.BeginTalk(); } talktag_trail
  ;

talktag_trail
  : tag_configures '>'
  | tag_configures error                  { parse.ComplainAndResync("\">\" expected"); }
  | '>'
  | error                                 { parse.ComplainAndResync("\">\" expected"); }
  ;

end_talktag
  : KEY_endtag KEY_talk '>'               { parse.EndTalk(); }
  | KEY_endtag KEY_talk error             { parse.ComplainAndResync("\">\" expected"); }
  | KEY_endtag error                      { parse.ComplainAndResync("\"</TALK>\" expected"); }
  ;

list_contain
  : list_contain list_item
  | list_item
  ;

list_item
  : sequence_list
  | random_list
  | optional_list
  | sentence
  ;

sequence_list
  : begin_sltag list_contain end_sltag
  | begin_sltag end_sltag
  ;

begin_sltag
  : '<' KEY_sl { parse.BeginNode(std::make_unique<CSequenceContainer>()); KEEP_SHALLOW(); } sltag_tail
  ;

sltag_tail
  : tag_configures '>'
  | tag_configures error                  { parse.Complain("\">\" expected"); }
  | '>'
  | error                                 { parse.ComplainAndResync("\">\" expected"); }
  ;

end_sltag
  : KEY_endtag KEY_sl '>'                 { parse.EndNode(); }
  | KEY_endtag KEY_sl error               { parse.Complain("\">\" expected"); }
  | KEY_endtag error                      { parse.Complain("\"</SL>\" expected"); }
  ;

random_list
  : begin_rltag list_contain end_rltag
  | begin_rltag end_rltag
  ;

begin_rltag
  : '<' KEY_rl { parse.BeginNode(std::make_unique<CRandomContainer>()); KEEP_SHALLOW(); } rltag_trail
  ;

rltag_trail
  : tag_configures '>'
  | tag_configures error                  { parse.ComplainAndResync("\">\" expected"); }
  | '>'
  | error                                 { parse.ComplainAndResync("\">\" expected"); }
  ;

end_rltag
  : KEY_endtag KEY_rl '>'                 { parse.EndNode(); }
  | KEY_endtag KEY_rl error               { parse.ComplainAndResync("\">\" expected"); }
  | KEY_endtag error                      { parse.ComplainAndResync("\"</RL>\" expected"); }
  ;

optional_list
  : begin_oltag list_contain end_oltag
  | begin_oltag end_oltag
  ;

begin_oltag
  : '<' KEY_ol { parse.BeginNode(std::make_unique<COptionalContainer>()); KEEP_SHALLOW(); } oltag_trail
  ;

oltag_trail
  : tag_configures '>'
  | tag_configures error                  { parse.ComplainAndResync("\">\" expected"); }
  | '>'
  | error                                 { parse.ComplainAndResync("\">\" expected"); }
  ;

end_oltag
  : KEY_endtag KEY_ol '>'                 { parse.EndNode(); }
  | KEY_endtag KEY_ol error               { parse.ComplainAndResync("\">\" expected"); }
  | KEY_endtag error                      { parse.ComplainAndResync("\"</OL>\" expected"); }
  ;

sentence
  : begin_litag tail
  | begin_litag end_litag
  ;

tail
  : DATA_string { parse.SetSentenceText($1.text); } end_litag
  | DATA_string { parse.SetSentenceText($1.text); } list_contain end_litag
  ;

begin_litag
  : '<' KEY_li { parse.BeginNode(std::make_unique<CSentence>()); KEEP_SHALLOW(); } litag_trail
  ;

litag_trail
  : tag_configures '>'
  | tag_configures error                  { parse.ComplainAndResync("\">\" expected"); }
  | '>'
  | error                                 { parse.ComplainAndResync("\">\" expected"); }
  ;

end_litag
  : KEY_endtag KEY_li '>'                 { parse.EndNode(); }
  | KEY_endtag KEY_li error               { parse.ComplainAndResync("\">\" expected"); }
  | KEY_endtag error                      { parse.ComplainAndResync("\"</LI>\" expected"); }
  | error                                 { parse.ComplainAndResync("\"</LI>\" expected"); }
  ;

/* Attributes of the current node. */

tag_configures
  : tag_configures tag_configure
  | tag_configure
  ;

tag_configure
  : aname_attr
  | audio_attr
  | bgcolor_attr
  | border_attr
  | event_attr
  | font_attr
  | fontcolor_attr
  | fontsize_attr
  | fontxstep_attr
  | fontystep_attr
  | func_attr
  | header_attr
  | headerspace_attr
  | highlight_attr
  | if_attr
  | linexstep_attr
  | lineystep_attr
  | link_attr
  | opaque_attr
  | pevent_attr
  | pose_attr
  | position_attr
  | script_attr
  | size_attr
  | selectedcolor_attr
  | speaker_attr
  | speakercolor_attr
  | speed_attr
  | switch_attr
  ;

aname_attr
  : KEY_aname '=' DATA_string             { parse.SetName($3.text); }
  | KEY_aname '=' error                   { parse.ComplainAndResync("aname=\"????\" , no name assigned."); }
  | KEY_aname error                       { parse.ComplainAndResync("aname=\"????\" , no name assigned."); }
  ;

audio_attr
  : KEY_audio '=' DATA_string             { parse.Node().audio = $3.text; }
  | KEY_audio '=' error                   { parse.ComplainAndResync("audio=\"????\", no filename assigned."); }
  | KEY_audio error                       { parse.ComplainAndResync("audio=\"????\", no filename assigned."); }
  ;

bgcolor_attr
  : KEY_bgcolor '=' DATA_number DATA_number DATA_number
                                          { parse.Node().style.bgcolor = {$3.number, $4.number, $5.number}; }
  | KEY_bgcolor '=' DATA_string
                                          { ReadColourText(parse.Node().style.bgcolor, $3.text); }
  | KEY_bgcolor '=' error                 { parse.Complain("bgColor=\"??,??,??\""); }
  | KEY_bgcolor error                     { parse.Complain("bgColor=\"??,??,??\""); }
  ;

border_attr
  : KEY_border '=' DATA_number            { parse.Node().style.border = TruncateToInt($3.number); }
  ;

event_attr
  : KEY_event '=' DATA_string             { parse.Node().event = $3.text; }
  | KEY_event '=' error                   { parse.ComplainAndResync("event=\"????\" , no event assigned."); }
  | KEY_event error                       { parse.ComplainAndResync("event=\"????\" , no event assigned."); }
  ;

font_attr
  : KEY_font '=' DATA_string              { parse.Node().style.font = $3.text; }
  | KEY_font '=' error                    { parse.ComplainAndResync("font=\"??\", no font assigned."); }
  | KEY_font error                        { parse.ComplainAndResync("font=\"??\", no font assigned."); }
  ;

fontcolor_attr
  : KEY_fontcolor '=' DATA_number DATA_number DATA_number
                                          { parse.Node().style.fontcolor = {$3.number, $4.number, $5.number}; }
  | KEY_fontcolor '=' DATA_string
                                          { ReadColourText(parse.Node().style.fontcolor, $3.text); }
  | KEY_fontcolor '=' error               { parse.Complain("missing color information"); }
  | KEY_fontcolor error                   { parse.Complain("missing color information"); }
  ;

fontsize_attr
  : KEY_fontsize '=' DATA_number DATA_number
                                          { parse.Node().style.fontsize = {$3.number, $4.number}; }
  | KEY_fontsize '=' DATA_string          { ReadPairText(parse.Node().style.fontsize, $3.text); }
  | KEY_fontsize '=' DATA_number error    { parse.ComplainAndResync("missing font height"); }
  | KEY_fontsize '=' error                { parse.ComplainAndResync("missing font width & height"); }
  | KEY_fontsize error                    { parse.ComplainAndResync("missing font width & height"); }
  ;

fontxstep_attr
  : KEY_fontxstep '=' DATA_number         { parse.Node().style.fontxstep = $3.number; }
  | KEY_fontxstep '=' DATA_string         { parse.Node().style.fontxstep = std::strtof($3.text, nullptr); }
  | KEY_fontxstep '=' error               { parse.Complain("FontXStep=??"); }
  | KEY_fontxstep error                   { parse.Complain("FontXStep=??"); }
  ;

fontystep_attr
  : KEY_fontystep '=' DATA_number         { parse.Node().style.fontystep = $3.number; }
  | KEY_fontystep '=' DATA_string         { parse.Node().style.fontystep = std::strtof($3.text, nullptr); }
  | KEY_fontystep '=' error               { parse.Complain("FontYStep=??"); }
  | KEY_fontystep error                   { parse.Complain("FontYStep=??"); }
  ;

func_attr
  : KEY_func '=' DATA_string              { parse.SetFunction($3.text); }
  | KEY_func '=' error                    { parse.ComplainAndResync("func=?? , no function assigned."); }
  | KEY_func error                        { parse.ComplainAndResync("\"=xxx\" expected"); }
  ;

header_attr
  : KEY_header '=' DATA_string            { parse.Node().style.header = $3.text; }
  | KEY_header '=' error                  { parse.Complain("header=\"???\""); }
  | KEY_header error                      { parse.Complain("header=\"???\""); }
  ;

headerspace_attr
  : KEY_headerspace '=' DATA_number       { parse.Node().style.headerspace = $3.number; }
  | KEY_headerspace '=' DATA_string       { parse.Node().style.headerspace = std::strtof($3.text, nullptr); }
  | KEY_headerspace '=' error             { parse.Complain("headerspace=??"); }
  | KEY_headerspace error                 { parse.Complain("headerspace=??"); }
  ;

highlight_attr
  : KEY_highlight '=' DATA_number DATA_number DATA_number
                                          { parse.Node().style.highlight = {$3.number, $4.number, $5.number}; }
  | KEY_highlight '=' DATA_string
                                          { ReadColourText(parse.Node().style.highlight, $3.text); }
  | KEY_highlight '=' error               { parse.Complain("HighLight=\"??,??,??\""); }
  | KEY_highlight error                   { parse.Complain("HighLight=\"??,??,??\""); }
  ;

if_attr
  : KEY_if '=' DATA_string                { parse.CompileCondition($3.text); }
  | KEY_if '=' error                      { parse.Complain("if=\"xxxx\""); }
  | KEY_if error                          { parse.Complain("if=\"xxxx\""); }
  ;

linexstep_attr
  : KEY_linexstep '=' DATA_number         { parse.Node().style.linexstep = $3.number; }
  | KEY_linexstep '=' DATA_string         { parse.Node().style.linexstep = std::strtof($3.text, nullptr); }
  | KEY_linexstep '=' error               { parse.Complain("LineXStep=\"??\""); }
  | KEY_linexstep error                   { parse.Complain("LineXStep=\"??\""); }
  ;

lineystep_attr
  : KEY_lineystep '=' DATA_number         { parse.Node().style.lineystep = $3.number; }
  | KEY_lineystep '=' DATA_string         { parse.Node().style.lineystep = std::strtof($3.text, nullptr); }
  | KEY_lineystep '=' error               { parse.Complain("LineYStep=\"??\""); }
  | KEY_lineystep error                   { parse.Complain("LineYStep=\"??\""); }
  ;

link_attr
  : KEY_link '=' DATA_string              { parse.Node().link = $3.text; }
  | KEY_link '=' error                    { parse.ComplainAndResync("link=?? , no link assigned."); }
  | KEY_link error                        { parse.ComplainAndResync("\"=xxx\" expected"); }
  ;

opaque_attr
  : KEY_opaque '=' DATA_number            { parse.Node().style.opaque = $3.number; }
  | KEY_opaque '=' DATA_string            { parse.Node().style.opaque = std::strtof($3.text, nullptr); }
  | KEY_opaque '=' error                  { parse.Complain("opaque=\"??\""); }
  | KEY_opaque error                      { parse.Complain("opaque=\"??\""); }
  ;

pevent_attr
  : KEY_pevent '=' DATA_string            { parse.Node().pevent = $3.text; }
  | KEY_pevent '=' error                  { parse.ComplainAndResync("pevent=?? , no prefix action event assigned."); }
  | KEY_pevent error                      { parse.ComplainAndResync("\"=xxx\" expected"); }
  ;

pose_attr
  : KEY_pose '=' DATA_string              { parse.Node().pose = $3.text; }
  ;

position_attr
  : KEY_position '=' DATA_number DATA_number
                                          { parse.Node().style.position = {$3.number, $4.number}; }
  | KEY_position '=' DATA_string          { ReadPairText(parse.Node().style.position, $3.text); }
  | KEY_position '=' error                { parse.Complain("Position=\"??,??\""); }
  | KEY_position error                    { parse.Complain("Position=\"??,??\""); }
  ;

script_attr
  : KEY_script '=' DATA_string            { parse.CompileScript($3.text); }
  | KEY_script '=' error                  { parse.Complain("script=\"????\""); }
  | KEY_script error                      { parse.Complain("script=\"????\""); }
  ;

size_attr
  : KEY_size '=' DATA_number DATA_number  { parse.Node().style.size = {$3.number, $4.number}; }
  | KEY_size '=' DATA_string              { ReadPairText(parse.Node().style.size, $3.text); }
  | KEY_size '=' error                    { parse.Complain("size=\"??,??\""); }
  | KEY_size error                        { parse.Complain("size=\"??,??\""); }
  ;

selectedcolor_attr
  : KEY_selectedcolor '=' DATA_number DATA_number DATA_number
                                          { parse.Node().style.selectedcolor = {$3.number, $4.number, $5.number}; }
  | KEY_selectedcolor '=' DATA_string
                                          { ReadColourText(parse.Node().style.selectedcolor, $3.text); }
  | KEY_selectedcolor '=' error           { parse.Complain("SelectedColor=\"??,??,??\""); }
  | KEY_selectedcolor error               { parse.Complain("SelectedColor=\"??,??,??\""); }
  ;

speaker_attr
  : KEY_speaker '=' DATA_string           { parse.SetSpeaker($3.text); }
  | KEY_speaker '=' error                 { parse.ComplainAndResync("Speaker=\"????\", no speaker assigned"); }
  | KEY_speaker error                     { parse.ComplainAndResync("Speaker=\"????\", no speaker assigned"); }
  ;

speakercolor_attr
  : KEY_speakercolor '=' DATA_number DATA_number DATA_number
                                          { parse.Node().style.speakercolor = {$3.number, $4.number, $5.number}; }
  | KEY_speakercolor '=' DATA_string
                                          { ReadColourText(parse.Node().style.speakercolor, $3.text); }
  | KEY_speakercolor '=' error            { parse.Complain("SpeakerColor=\"??,??,??\""); }
  | KEY_speakercolor error                { parse.Complain("SpeakerColor=\"??,??,??\""); }
  ;

speed_attr
  : KEY_speed '=' DATA_number             { parse.Node().style.speed = $3.number; }
  | KEY_speed '=' DATA_string             { parse.Node().style.speed = std::strtof($3.text, nullptr); }
  | KEY_speed '=' error                   { parse.Complain("Speed=\"??\""); }
  | KEY_speed error                       { parse.Complain("Speed=\"??\""); }
  ;

switch_attr
  : KEY_switch '=' DATA_string            { parse.Node().switchName = $3.text; }
  | KEY_switch '=' error                  { parse.Complain("switch=\"????\""); }
  | KEY_switch error                      { parse.Complain("switch=\"????\""); }
  ;
