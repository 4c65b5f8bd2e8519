// Builds dialogue files: a 20-byte header (magic 0x1234, the entry count at byte 12), a
// table of 16-byte entries {char name[12]; int32 text offset}, then the entry texts one after
// another. Counts, offsets and the magic can be set wrong on request.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace formats {

struct DialogFileEntry {
  std::string name;  // cut to 12 bytes, NUL-padded
  std::string text;
};

struct DialogFileFaults {
  std::uint32_t magic = 0x1234;
  std::optional<std::int32_t> count;             // stored in place of the entry count
  std::map<std::size_t, std::int32_t> offsets;   // entry index -> stored offset
};

std::vector<std::uint8_t> dialogFile(const std::vector<DialogFileEntry>& entries, const DialogFileFaults& faults = {});

}  // namespace formats
