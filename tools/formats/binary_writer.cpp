/*
 * Appends fields to one growing byte vector, least significant byte first. u16 and u32 are built
 * from u8, so every width shares one byte order. patchU32 rewrites bytes in place, and save hands
 * the buffer to saveBytes.
 */
#include "tools/formats/binary_writer.h"

#include <cstring>

#include "tools/formats/save_bytes.h"

namespace formats {

BinaryWriter& BinaryWriter::u8(std::uint8_t value) {
  data_.push_back(value);
  return *this;
}

BinaryWriter& BinaryWriter::u16(std::uint16_t value) {
  u8(static_cast<std::uint8_t>(value));
  return u8(static_cast<std::uint8_t>(value >> 8));
}

BinaryWriter& BinaryWriter::u32(std::uint32_t value) {
  u16(static_cast<std::uint16_t>(value));
  return u16(static_cast<std::uint16_t>(value >> 16));
}

BinaryWriter& BinaryWriter::f32(float value) {
  std::uint32_t bits;
  // Copies the float's bit pattern into an integer so it is written like any other 32-bit word.
  std::memcpy(&bits, &value, sizeof bits);
  return u32(bits);
}

BinaryWriter& BinaryWriter::bytes(std::string_view data) {
  data_.insert(data_.end(), data.begin(), data.end());
  return *this;
}

BinaryWriter& BinaryWriter::fixedText(std::string_view text, std::size_t width) {
  const std::size_t used = text.size() < width ? text.size() : width;
  bytes(text.substr(0, used));
  // Pads with zero bytes. For example, "ab" at width 4 gives a, b, 0, 0; text as long as the width
  // gets no terminator.
  data_.insert(data_.end(), width - used, 0);
  return *this;
}

BinaryWriter& BinaryWriter::patchU32(std::size_t offset, std::uint32_t value) {
  // Bytes past the end are skipped, so a patch near the end writes fewer than four bytes and never
  // grows the buffer.
  for (int i = 0; i < 4 && offset + static_cast<std::size_t>(i) < data_.size(); ++i)
    data_[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
  return *this;
}

bool BinaryWriter::save(const std::string& path) const { return saveBytes(path, data_); }

}  // namespace formats
