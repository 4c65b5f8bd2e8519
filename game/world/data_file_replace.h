// Data files replaced safely: the save slots' companion files are written to a temporary file
// first and renamed over the old one only once complete, so a failed write never leaves a cut
// file behind.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace game {

// Writes the bytes to "<name>.tmp" and renames that over the file; false (and no temporary
// file left) when any step fails.
bool ReplaceDataFile(std::string_view name, std::span<const std::uint8_t> bytes);

}  // namespace game
