// The binary form of creature models (.MCB): an 88-byte header and ten blocks read front to
// back, the header's offsets only sizing the blocks. Every size, count and index is checked
// against the bytes the file has and against the tables before anything is kept.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "game/components/mcb_description.h"

namespace game {

// nullopt when the file does not hold a whole, consistent model.
std::optional<McbDescription> ReadMcbBinary(std::span<const std::uint8_t> file);

}  // namespace game
