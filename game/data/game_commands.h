// The game-command language through which talk scripts and the developer console reach the
// game: an optional sign ("+" 1, "-" 2, none 0), a keyword, the first number right after it
// and each further number after a "_", such as ATTR12, +ITEM3_5 or -MONEY50. Mode 0 queries,
// mode 1 changes by the value given with the command, mode 2 runs an action.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/data/system_call_result.h"

namespace game {

enum GameCommandId {
  kUnknownCommand = 0,
  kAttrCommand = 1,
  kItemCommand = 2,
  kAutoptCommand = 3,
  kFlagCommand = 4,
  kMoneyCommand = 5,
  kShopCommand = 6,
  kRestCommand = 7,
  kFightCommand = 8,
  kGameCommand = 9,
};

struct GameCommandEntry {
  GameCommandId id;
  const char* keyword;
  int numberCount;
};

// The command table, searched in its order.
extern const GameCommandEntry kGameCommands[9];

// Parses an upper-cased command: the entry's id, or kUnknownCommand when no keyword matches.
// Commands of 0 or 1 numbers yield one number; missing or non-numeric numbers are 0 and
// numbers beyond 32 bits saturate.
GameCommandId ParseGameCommand(std::string_view text, std::vector<std::int32_t>& numbers, int& sign);

// Runs a command (an upper-cased copy of `command`; the caller's text is left as it is) on
// the game object and fills the record with {0, query result, 0}; the result is 0 for modes
// 1 and 2 and for unknown commands. Has the talk scripts' system-call procedure type.
SystemCallResult ExecuteGameCommand(SystemCallResult* record, int mode, char* command, int value);

}  // namespace game
