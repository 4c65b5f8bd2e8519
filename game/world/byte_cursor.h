// Reads little-endian fields in sequence from bytes in memory. A read past the end fails the
// cursor for good: it then yields zeros and reads nothing more, so a reader can take a whole
// record and test once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace game {

class ByteCursor {
 public:
  explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  std::size_t remaining() const { return ok_ ? bytes_.size() - position_ : 0; }
  // Marks the data as damaged (a count or size that cannot be right).
  void fail() { ok_ = false; }

  std::uint8_t u8();
  std::int16_t i16();
  std::uint16_t u16();
  std::int32_t i32();
  std::uint32_t u32();
  float f32();
  void floats(float* out, std::size_t count);
  // A text field of `width` bytes, kept up to its first zero byte and at most `max` bytes.
  std::string text(std::size_t width, std::size_t max);
  void skip(std::size_t count);
  // The next `count` bytes as a cursor of their own (this one moves past them).
  ByteCursor take(std::size_t count);

 private:
  const std::uint8_t* claim(std::size_t count);

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace game
