// Reading a talk script into a talk player: the talks, lists and sentences join the
// player's tree, names and variables its tables. Problems in the script go to the script
// diagnostics and never stop the parse.
#pragma once

#include <string_view>

namespace game {

class CBaseTalkPlayer;

struct TalkScriptParseOutcome {
  bool opened = false;        // false: the script file could not be opened; nothing was read
  int result = 0;             // 0 read to the end, 1 syntax error not recovered, 2 parser stack exhausted
  bool rootLeftOpen = false;  // the parse stopped before the end of the script file
};

// Parses the script (a data name, resolved case-blind). "#include" names are taken
// relative to the including file's folder and must stay inside the script's folder.
TalkScriptParseOutcome ParseTalkScript(CBaseTalkPlayer& player, std::string_view scriptName);

}  // namespace game
