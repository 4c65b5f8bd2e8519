/*
 * Implements the checked little-endian reads. Every read goes through Take, which returns a
 * pointer into the span and advances the position, or sets the sticky failure and returns null.
 * The typed reads turn that null into zero, and Bytes zero-fills its output.
 */
#include "game/components/byte_cursor.h"

#include <cstring>

namespace game {

const std::uint8_t* ByteCursor::Take(std::size_t count) {
  // Once failed, even Take(0) fails, so no read after the first miss moves the position. Comparing
  // with Left() instead of adding count to position_ cannot overflow.
  if (failed_ || count > Left()) {
    failed_ = true;
    return nullptr;
  }
  const std::uint8_t* at = bytes_.data() + position_;
  position_ += count;
  return at;
}

std::uint8_t ByteCursor::U8() {
  const std::uint8_t* at = Take(1);
  return at ? at[0] : 0;
}

std::uint16_t ByteCursor::U16() {
  const std::uint8_t* at = Take(2);
  // Low byte first: bytes 0x34, 0x12 give 0x1234.
  return at ? static_cast<std::uint16_t>(at[0] | at[1] << 8) : 0;
}

std::uint32_t ByteCursor::U32() {
  const std::uint8_t* at = Take(4);
  if (!at) return 0;
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

void ByteCursor::Bytes(std::span<std::byte> out) {
  if (const std::uint8_t* at = Take(out.size())) {
    if (!out.empty()) std::memcpy(out.data(), at, out.size());
  } else if (!out.empty()) {
    // A short read fills the whole output with zeros, so the caller does not see leftover
    // contents.
    std::memset(out.data(), 0, out.size());
  }
}

void ByteCursor::Bytes(std::span<std::uint8_t> out) { Bytes(std::as_writable_bytes(out)); }

ByteCursor ByteCursor::Part(std::size_t count) {
  const std::uint8_t* at = Take(count);
  // A sub-cursor that did not fit starts failed over an empty span, so its own reads also yield
  // zero.
  ByteCursor part(at ? std::span<const std::uint8_t>(at, count) : std::span<const std::uint8_t>());
  part.failed_ = at == nullptr;
  return part;
}

std::int32_t ByteCursor::Count(std::size_t entryBytes) {
  const std::int32_t count = I32();
  if (failed_) return 0;
  // Dividing Left() by entryBytes instead of multiplying count cannot overflow. With 10 bytes left
  // and entries of 4, count 2 passes and 3 fails. An entryBytes of 0 checks only the sign.
  if (count < 0 || (entryBytes > 0 && static_cast<std::size_t>(count) > Left() / entryBytes)) {
    failed_ = true;
    return 0;
  }
  return count;
}

}  // namespace game
