// Effect set files (.efc) on arbitrary bytes, on the headless engine: a set either loads whole
// or is refused and empty, and nothing it made outlives it.
#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "game/effects/efficacy_set.h"
#include "game/world/headless_engine.h"
#include "support/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzInputFolder folder;
  static const bool entered = [] {
    const std::string marker = folder.write("marker", nullptr, 0);
    const std::filesystem::path root = std::filesystem::path(marker).parent_path();
    std::filesystem::create_directories(root / "Data" / "Efficacy");
    return ::chdir(root.c_str()) == 0;
  }();
  if (!entered) return 0;
  StartFuzzEngine();
  folder.write("Data/Efficacy/fuzz.efc", data, size);
  const int nodesBefore = g_nodes.live;
  const int materialsBefore = g_materials.live;
  {
    game::EfficacySet set;
    const int loaded = set.Load("fuzz", 0, 0, nullptr, 0);
    if (!loaded && set.FrameCount() != 0) __builtin_trap();
    set.Show(1);
    for (int step = 0; step < 4 && set.Update(); ++step) {
    }
  }
  if (g_nodes.live != nodesBefore || g_materials.live != materialsBefore) __builtin_trap();
  return 0;
}
