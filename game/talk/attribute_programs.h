// Compiling the small programs that talk-script nodes carry in attributes: an `if` condition
// and `script` statements. Names denote the player's talk variables as they are when the
// text is compiled. Syntax errors print "if error" or "script error" on standard output.
#pragma once

#include <string_view>

namespace game {

class CBaseListContainer;
class CBaseTalkPlayer;

// Compiles a condition; on success it replaces the node's condition, on a failure the node
// is left without one (it always passes). Returns 0 on success, 1 on a syntax error, 2 when
// the expression nests too deep.
int ParseCondition(std::string_view text, CBaseTalkPlayer& player, CBaseListContainer& node);

// Compiles statements into a script of the assignments and system calls, in the order they
// are recognised; the script replaces the node's, and after a syntax error it keeps the
// statements recognised before the error. Returns as ParseCondition does.
int ParseStatements(std::string_view text, CBaseTalkPlayer& player, CBaseListContainer& node);

}  // namespace game
