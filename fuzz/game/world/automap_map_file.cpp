// Automap files (.map): arbitrary bytes read as the explored grids of a save slot. A file the
// reader keeps holds only whole 120 x 120 grids of 29 bytes, and writing them back gives a
// file that reads to the same grids.
#include <cstdint>
#include <span>

#include "game/world/automap_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<game::RevealGridMap> grids = game::ParseAutomapFile(std::span(data, size), 8);
  if (!grids) return 0;
  for (const auto& [name, grid] : *grids) {
    if (name.size() > 31 || grid.width != 120 || grid.height != 120 || grid.bits.size() != 29) __builtin_trap();
    if (grid.columns != 15 || grid.rows != 15) __builtin_trap();
  }
  const std::vector<std::uint8_t> written = game::BuildAutomapFile(*grids);
  const std::optional<game::RevealGridMap> again = game::ParseAutomapFile(written, 8);
  if (!again || again->size() != grids->size()) __builtin_trap();
  for (auto a = grids->begin(), b = again->begin(); a != grids->end(); ++a, ++b)
    if (a->first != b->first || a->second.bits != b->second.bits) __builtin_trap();
  return 0;
}
