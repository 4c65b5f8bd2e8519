// Pixels of a locked surface read and written by their byte width (1 to 4, little-endian).
// Internal to the engine.
#pragma once

#include <cstdint>
#include <cstring>

inline std::uint32_t QxPixelRead(const std::uint8_t* row, int x, int bytes) {
  std::uint32_t value = 0;
  std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * bytes, static_cast<std::size_t>(bytes));
  return value;
}

inline void QxPixelWrite(std::uint8_t* row, int x, int bytes, std::uint32_t value) {
  std::memcpy(row + static_cast<std::ptrdiff_t>(x) * bytes, &value, static_cast<std::size_t>(bytes));
}
