// A line typed into the battle debug console: its command, its number and the answer to an
// unknown command, for lines of any length and content.
#include <cstdint>
#include <string>

#include "game/battle/battle_console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const game::BattleConsoleRequest request = game::ReadBattleConsoleLine(line);
  if (!request.hasNumber && request.number != 0) __builtin_trap();
  if (request.command != game::BattleConsoleCommand::None && line.size() < 7) __builtin_trap();
  if (game::InvalidBattleConsoleText(line).size() > 64) __builtin_trap();
  game::IsBattleConsoleOpenLine(line);
  return 0;
}
