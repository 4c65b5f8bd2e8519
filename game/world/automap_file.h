// The automap file that accompanies each save slot: every explored grid by scene name.
// Little-endian: a float version 3.0, an int32 entry count, a 64-byte text, then 60-byte
// entries (name in 32 bytes, origin x and y, scale, width, height, bit size, bit offset) and
// the bits of every entry back to back.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/world/automap_reveal_grid.h"

namespace game {

constexpr int kAutomapFileHeaderBytes = 72;
constexpr int kAutomapFileEntryBytes = 60;
constexpr int kAutomapFileNameBytes = 32;

// The file's bytes; names of 32 characters or more are cut to 31.
std::vector<std::uint8_t> BuildAutomapFile(const RevealGridMap& grids);

// The grids of a file, each with the reader's cell size; none when the file is damaged: a
// count, offset or size that does not fit it, a name not terminated within its field, or a
// grid other than 120 x 120 pixels in 29 bytes. The version and the text are not checked.
std::optional<RevealGridMap> ParseAutomapFile(std::span<const std::uint8_t> bytes, int cellSize);

}  // namespace game
