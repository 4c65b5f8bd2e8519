/*
 * Implements every typed read on top of claim, which hands out the next bytes and moves the
 * position, so all reads share one bounds check and one failure flag.
 */
#include "game/world/byte_cursor.h"

#include <cstring>
#include <string_view>

#include "game/world/scene_names.h"

namespace game {

const std::uint8_t* ByteCursor::claim(std::size_t count) {
  // Written as count > size - position because position never exceeds size, so the subtraction
  // cannot wrap where position + count could.
  if (!ok_ || count > bytes_.size() - position_) {
    ok_ = false;
    return nullptr;
  }
  const std::uint8_t* start = bytes_.data() + position_;
  position_ += count;
  return start;
}

std::uint8_t ByteCursor::u8() {
  const std::uint8_t* p = claim(1);
  return p ? p[0] : 0;
}

std::uint16_t ByteCursor::u16() {
  const std::uint8_t* p = claim(2);
  // Low byte first: bytes 0x34 0x12 give 0x1234.
  return p ? static_cast<std::uint16_t>(p[0] | p[1] << 8) : 0;
}

// Reinterprets the 16 bits, so 0xFFFF reads as -1.
std::int16_t ByteCursor::i16() { return static_cast<std::int16_t>(u16()); }

std::uint32_t ByteCursor::u32() {
  const std::uint8_t* p = claim(4);
  return p ? static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                 static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24
           : 0;
}

std::int32_t ByteCursor::i32() { return static_cast<std::int32_t>(u32()); }

float ByteCursor::f32() {
  const std::uint32_t bits = u32();
  float value;
  // Copies the bit pattern rather than converting the integer's value.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void ByteCursor::floats(float* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = f32();
}

std::string ByteCursor::text(std::size_t width, std::size_t max) {
  // The whole width is consumed even when the text ends early, keeping the next field aligned.
  const std::uint8_t* p = claim(width);
  if (!p) return {};
  return BoundedName(std::string_view(reinterpret_cast<const char*>(p), width), max);
}

void ByteCursor::skip(std::size_t count) { claim(count); }

ByteCursor ByteCursor::take(std::size_t count) {
  const std::uint8_t* p = claim(count);
  // On failure the part is empty and already failed, so every read from it yields zeros.
  ByteCursor part(p ? std::span<const std::uint8_t>(p, count) : std::span<const std::uint8_t>());
  if (!p) part.fail();
  return part;
}

}  // namespace game
