// Builds the "Talk Data" section of a save file: the tag "Talk Data" with its NUL, an int32
// count, then per variable a length byte, the name and an int32 value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace formats {

struct TalkVariable {
  std::string name;  // its length byte is the length modulo 256
  std::int32_t value = 0;
};

// The variables in the order given; `count` replaces the stored count when set (for damaged
// sections).
std::vector<std::uint8_t> talkDataSection(const std::vector<TalkVariable>& variables,
                                          std::optional<std::int32_t> count = std::nullopt);

}  // namespace formats
