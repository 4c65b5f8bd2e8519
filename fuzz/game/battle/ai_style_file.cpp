// Fighting styles ("Ai.txt") read from an arbitrary input for a few model names.
#include <cstdint>

#include "game/battle/fighting_styles.h"
#include "support/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzInputFolder folder;
  const std::string path = folder.write("Ai.txt", data, size);
  // Each model name, the empty one included, is looked up in the same file with a fresh flag list.
  for (const char* model : {"walker", "E311", "", "#END_STY"}) {
    game::StyleFlagList flags;
    const int matched = game::LoadFightingStyle(path.c_str(), model, flags);
    // A lookup that matches nothing must leave the list empty. An accepted list holds at most
    // kStyleFlagCount flags, each numbered 1 to kStyleFlagCount through the 1-based Nth.
    if (!matched && flags.Count() != 0) __builtin_trap();
    if (flags.Count() > game::kStyleFlagCount) __builtin_trap();
    for (int n = 1; n <= flags.Count(); ++n)
      if (flags.Nth(n) < 1 || flags.Nth(n) > game::kStyleFlagCount) __builtin_trap();
  }
  return 0;
}
