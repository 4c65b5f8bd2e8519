// Reads little-endian fields from bytes in memory, field by field. Every read is checked
// against the bytes left; the first read that does not fit marks the cursor failed, and from
// then on every read yields zero and moves nothing, so a decoder may read a whole record and
// test Failed() once at its end.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace game {

class ByteCursor {
 public:
  explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint8_t U8();
  std::uint16_t U16();
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::uint32_t U32();
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  float F32() { return std::bit_cast<float>(U32()); }
  void Skip(std::size_t count) { Take(count); }
  // The next `count` bytes as a cursor of their own (failed when they do not fit); this one
  // moves past them.
  ByteCursor Part(std::size_t count);
  // Copies `out.size()` bytes.
  void Bytes(std::span<std::uint8_t> out);
  void Bytes(std::span<char> out) { Bytes(std::as_writable_bytes(out)); }
  // An int32 count of entries of `entryBytes` each that must fit in the bytes left; a negative
  // count, or one that does not fit, fails the cursor and yields 0.
  std::int32_t Count(std::size_t entryBytes);

  bool Failed() const { return failed_; }
  // Marks the data as damaged (a count or size that cannot be right).
  void Fail() { failed_ = true; }
  std::size_t Position() const { return position_; }
  std::size_t Left() const { return bytes_.size() - position_; }

 private:
  void Bytes(std::span<std::byte> out);
  // The next `count` bytes, or null (and failed) when they do not fit.
  const std::uint8_t* Take(std::size_t count);

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

}  // namespace game
