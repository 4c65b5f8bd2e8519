// RIFF chunks on top of BinaryWriter: sizes are patched in when a chunk closes and odd
// sizes are padded to even, as RIFF readers expect.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/formats/binary_writer.h"

namespace formats {

class RiffWriter {
 public:
  // Opens a chunk "id" (RIFF and LIST chunks also take their form type).
  RiffWriter& begin(std::string_view id, std::string_view form = {});
  // Closes the innermost open chunk.
  RiffWriter& end();
  // A whole chunk holding `data`.
  RiffWriter& chunk(std::string_view id, const std::vector<std::uint8_t>& data);
  BinaryWriter& out() { return out_; }
  // Raw bytes as given.
  RiffWriter& raw(const std::vector<std::uint8_t>& data);

 private:
  BinaryWriter out_;
  std::vector<std::size_t> open_;  // offsets of the size fields of open chunks
};

}  // namespace formats
