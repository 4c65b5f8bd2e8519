// Builds .QXO packages: the "qxo " header, a directory of 44-byte entries sorted by their
// lower-cased names, then the members back to back, uncompressed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace formats {

struct QxoMember {
  std::string name;  // with extension; stored lower-cased, at most 31 characters kept
  std::vector<std::uint8_t> data;
};

std::vector<std::uint8_t> qxoPackage(std::vector<QxoMember> members);

}  // namespace formats
