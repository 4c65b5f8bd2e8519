// The save sections whose owners read and write open files (the item pool, the talk
// variables, the shop sale list) bridged to the bytes the save files are built from and parsed
// into: an owner writes into, or reads from, a stream over memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace game {

// The bytes the writer puts into the stream; none when the stream cannot be made or the
// writer answers 0 or less.
std::optional<std::vector<std::uint8_t>> BytesWrittenBy(const std::function<int(std::FILE*)>& write);
// The reader's answer over a stream holding the bytes; 0 when the stream cannot be made.
int ReadFromBytes(std::span<const std::uint8_t> bytes, const std::function<int(std::FILE*)>& read);

}  // namespace game
