// Builds little-endian binary files field by field, for tests and the demo data builder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

class BinaryWriter {
 public:
  BinaryWriter& u8(std::uint8_t value);
  BinaryWriter& u16(std::uint16_t value);
  BinaryWriter& u32(std::uint32_t value);
  BinaryWriter& i32(std::int32_t value) { return u32(static_cast<std::uint32_t>(value)); }
  BinaryWriter& f32(float value);
  // Raw bytes as given.
  BinaryWriter& bytes(std::string_view data);
  // A text in a fixed-size field, cut to fit and padded with zero bytes.
  BinaryWriter& fixedText(std::string_view text, std::size_t width);
  // Overwrites a 32-bit word already written (offsets filled in once known).
  BinaryWriter& patchU32(std::size_t offset, std::uint32_t value);

  std::size_t size() const { return data_.size(); }
  const std::vector<std::uint8_t>& data() const { return data_; }
  // Writes the bytes to a Linux path; false on failure.
  bool save(const std::string& path) const;

 private:
  std::vector<std::uint8_t> data_;
};

}  // namespace formats
