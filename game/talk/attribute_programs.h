// Compiling the small programs that talk-script nodes carry in attributes: an `if` condition
// and `script` statements. Names denote the player's talk variables as they are when the
// text is compiled. Syntax errors print "if error" or "script error" on standard output.
#pragma once

#include <string_view>

namespace game {

class CBaseListContainer;
class CBaseTalkPlayer;

// Compiles a condition; on success it replaces the node's condition. Returns 0 on success,
// 1 on a syntax error, 2 when the expression nests too deep.
int ParseCondition(std::string_view text, CBaseTalkPlayer& player, CBaseListContainer& node);

// Gives the node a new script and appends to it the assignments and system calls of the
// text as they are recognised (a syntax error keeps those appended before it). Returns as
// ParseCondition does.
int ParseStatements(std::string_view text, CBaseTalkPlayer& player, CBaseListContainer& node);

}  // namespace game
