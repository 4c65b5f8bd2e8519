// Damages one data file in place, as the bad-input sweep plays it: calvadrine_damage <damage> <file>.
// Fails, leaving the file as it was, when the file has nothing to damage that way.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/formats/file_damage.h"
#include "tools/formats/save_bytes.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <damage> <file>\ndamages: %s\n", argv[0], formats::kFileDamageNames.data());
    return 2;
  }
  const std::string path = argv[2];
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
    return 1;
  }
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string refusal = formats::damageFileBytes(argv[1], std::filesystem::path(path).filename().string(), bytes);
  if (!refusal.empty()) {
    std::fprintf(stderr, "%s: cannot take the damage %s: %s\n", path.c_str(), argv[1], refusal.c_str());
    return 1;
  }
  if (!formats::saveBytes(path, bytes)) {
    std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
    return 1;
  }
  return 0;
}
