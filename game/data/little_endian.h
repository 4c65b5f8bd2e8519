// Little-endian fields of the game's files and save blocks, appended to byte buffers one field
// at a time (ByteCursor reads them back).
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

namespace game::le {

inline void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}
inline void PutI32(std::vector<std::uint8_t>& out, std::int32_t value) {
  PutU32(out, static_cast<std::uint32_t>(value));
}
inline void PutF32(std::vector<std::uint8_t>& out, float value) { PutU32(out, std::bit_cast<std::uint32_t>(value)); }

}  // namespace game::le
