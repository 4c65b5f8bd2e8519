// Whole data files read into memory and replaced safely: the save slots' companion files are
// written to a temporary file first and renamed over the old one only once complete, so a
// failed write never leaves a cut file behind.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace game {

// The bytes of a data file, or none when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadDataFileBytes(std::string_view name);

// Writes the bytes to "<name>.tmp" and renames that over the file; false (and no temporary
// file left) when any step fails.
bool ReplaceDataFile(std::string_view name, std::span<const std::uint8_t> bytes);

}  // namespace game
