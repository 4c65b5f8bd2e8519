// Writes built file bytes to disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace formats {

// Writes the bytes to a Linux path, replacing the file; false on failure.
bool saveBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace formats
