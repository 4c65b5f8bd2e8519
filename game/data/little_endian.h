// Little-endian fields of the game's files and save blocks, read from and appended to byte
// buffers one field at a time. Readers check the bounds before they call these.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace game::le {

inline std::uint16_t U16At(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}
inline std::int16_t I16At(const std::uint8_t* bytes) { return static_cast<std::int16_t>(U16At(bytes)); }
inline std::uint32_t U32At(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}
inline std::int32_t I32At(const std::uint8_t* bytes) { return static_cast<std::int32_t>(U32At(bytes)); }
inline float F32At(const std::uint8_t* bytes) {
  const std::uint32_t bits = U32At(bytes);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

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
inline void PutF32(std::vector<std::uint8_t>& out, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  PutU32(out, bits);
}

}  // namespace game::le
