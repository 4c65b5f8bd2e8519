// Builds automap files (.map): a float version, an int32 count, a 64-byte text, 60-byte
// entries (32-byte name, origin x and y, scale, width, height, bit size, bit offset) and the
// bits back to back. Counts, sizes and offsets follow the entries unless given, so damaged
// files can be described too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace formats {

struct AutomapEntry {
  std::string name;  // written in 32 bytes, cut to fit (32 characters leave no terminator)
  float originX = 0.0f;
  float originY = 0.0f;
  float scale = 1.0f;
  std::int32_t width = 120;
  std::int32_t height = 120;
  std::vector<std::uint8_t> bits = std::vector<std::uint8_t>(29, 0);
  std::optional<std::int32_t> size;    // default: the bits' size
  std::optional<std::int32_t> offset;  // default: where the bits are written
};

struct AutomapDescription {
  float version = 3.0f;
  std::optional<std::int32_t> count;  // default: the entries' count
  std::vector<AutomapEntry> entries;
};

std::vector<std::uint8_t> automapFile(const AutomapDescription& description);

}  // namespace formats
