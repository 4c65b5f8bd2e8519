// The battle's action table ("gbs.acb") read from an arbitrary input.
#include <cstdint>
#include <filesystem>

#include "game/battle/battle_files.h"
#include "support/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzInputFolder folder;
  const std::string path = folder.write("gbs.acb", data, size);
  std::vector<game::BattleActionSet> sets;
  const int read = game::LoadActionSets(path, sets);
  // Whole or damaged, the sets read never hold more than the file's bytes.
  std::size_t words = 0;
  for (const auto& set : sets) words += 3 + 6 * set.transitions.size() + 24 * set.actions.size();
  if ((read == 1 || !sets.empty()) && 12 + 4 * words > size) __builtin_trap();
  return 0;
}
