// "environment.dat" on arbitrary bytes: the scene environment reads what lies in the file,
// or keeps its defaults, and frees its effects again.
#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "game/world/scene_environment.h"
#include "headless_engine.h"
#include "support/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzInputFolder folder;
  static const bool entered = [] {
    const std::string marker = folder.write("marker", nullptr, 0);
    return ::chdir(std::filesystem::path(marker).parent_path().c_str()) == 0;
  }();
  if (!entered) return 0;
  StartFuzzEngine();
  folder.write("environment.dat", data, size);
  const int liveBefore = g_nodes.live;
  {
    game::SceneEnvironment environment("field01.sb");
    environment.SetEffects(0xF);
    environment.Drift().Render();
    environment.Rain().Tick(0.0f);
  }
  if (g_nodes.live != liveBefore) __builtin_trap();
  return 0;
}
