/*
 * Writes a byte vector to a file and reports whether the open, the write and the close all
 * succeeded.
 */
#include "tools/formats/save_bytes.h"

#include <cstdio>

namespace formats {

bool saveBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace formats
