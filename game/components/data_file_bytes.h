// The whole content of a data file, read through the platform's name resolver, for the
// binary readers that decode from memory with a ByteCursor.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

// The file's bytes; nullopt when the file does not open.
std::optional<std::vector<std::uint8_t>> ReadDataFileBytes(std::string_view name);

}  // namespace game
