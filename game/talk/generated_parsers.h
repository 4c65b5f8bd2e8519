// Entry points of the generated scanners and parsers. Each scanner/parser pair has its own
// symbol prefix and creates fresh scanner state for every parse, so a condition or
// statement parse can run inside a reduction of the talk parser.
#pragma once

#include <cstddef>
#include <cstdio>

namespace game {

class AttributeProgramParse;
class TalkScriptParse;

// Parse results, as the generated parsers give them.
enum ParseResult { kParsed = 0, kSyntaxError = 1, kStackExhausted = 2 };

// Parses a condition from the text (which may hold any bytes).
int RunConditionParser(AttributeProgramParse& parse, const char* text, std::size_t length);
// Parses statements from the text.
int RunStatementParser(AttributeProgramParse& parse, const char* text, std::size_t length);
// Parses the talk script whose root file the parse holds, reading it from `root`.
int RunTalkParser(TalkScriptParse& parse, std::FILE* root);
// Drops what the talk scanner has read beyond the current token.
void DropTalkScannerLookahead(void* scanner);

}  // namespace game
