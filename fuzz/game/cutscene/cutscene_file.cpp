// Cut-scene files in both forms: the first byte chooses the binary (even) or the text (odd)
// form, the rest is the file. The player loads it, plays a few frames and rewinds; a refused
// file leaves the player empty, and deleting the player leaves no engine node behind.
#include <cstdint>
#include <filesystem>

#include "engine/core/pools.h"
#include "game/cutscene/scene_player.h"
#include "game/world/headless_engine.h"
#include "support/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const FuzzInputFolder folder;
  StartFuzzEngine();
  const int binary = data[0] % 2 == 0 ? 1 : 0;
  const std::string path = folder.write(binary ? "fuzz.spb" : "fuzz.sp", data + 1, size - 1);
  const std::string directory = std::filesystem::path(path).parent_path().string();
  const int liveBefore = g_nodes.live;
  {
    game::ScenePlayer player(640, 480, nullptr, 0);
    const int loaded = player.Load("fuzz", directory.c_str(), binary);
    if (loaded == -2 || (loaded == -1 && !player.Actors().empty())) __builtin_trap();
    if (player.Actors().size() != player.Tracks().size()) __builtin_trap();
    for (int tick = 0; tick < 4; ++tick) player.Tick();
    player.Rewind();
  }
  if (g_nodes.live != liveBefore) __builtin_trap();
  return 0;
}
