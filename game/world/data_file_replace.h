// Data files replaced safely: the save slots and their companion files are written to
// temporary files first and renamed over the old ones only once complete, so a failed write
// never leaves a cut file behind.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Writes the bytes to "<name>.tmp" and renames that over the file; false (and no temporary
// file left) when any step fails.
bool ReplaceDataFile(std::string_view name, std::span<const std::uint8_t> bytes);

struct DataFileReplacement {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// Several files replaced together: every temporary file is written and closed before the first
// rename, so a write that fails leaves all the old files as they were. False (and no temporary
// file left) when any step fails.
bool ReplaceDataFiles(std::span<const DataFileReplacement> files);

}  // namespace game
