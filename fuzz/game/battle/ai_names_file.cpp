// The AI overlay's display names ("Info.txt") read from an arbitrary input.
#include <cstdint>

#include "game/battle/fighting_styles.h"
#include "support/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzInputFolder folder;
  const std::string path = folder.write("Info.txt", data, size);
  const auto names = game::ReadAiNames(path.c_str());
  // Ids must run 0, 1, 2 … in order with no gap, and each name must be 1 to 63 bytes long.
  int expected = 0;
  for (const auto& [id, name] : names) {
    if (id != expected++ || name.empty() || name.size() > 63) __builtin_trap();
    // Names may hold no space, and no other byte valued 32 or less.
    for (const char c : name)
      if (static_cast<unsigned char>(c) <= 32) __builtin_trap();
  }
  return 0;
}
