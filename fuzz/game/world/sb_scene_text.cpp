// The text scene reader on arbitrary bytes: it stops or skips cleanly, keeps the scene's
// limits and only finite places, leaves no node under construction and frees every node it
// made.
#include <cstdint>
#include <filesystem>

#include "game/world/scene_data.h"
#include "headless_engine.h"
#include "scene_places.h"
#include "support/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzInputFolder folder;
  StartFuzzEngine();
  const std::string path = folder.write("fuzz.sbs", data, size);
  const int liveBefore = g_nodes.live;
  {
    const game::SceneData scene(std::filesystem::path(path).parent_path().string(), "fuzz.sbs");
    if (g_nodeUnderConstruction || scene.objects.size() > game::kSceneObjectLimit ||
        scene.cameras.size() > game::kSceneCameraLimit || scene.lights.size() > game::kSceneLightLimit ||
        !FuzzSceneKeepsFinitePlaces(scene))
      __builtin_trap();
  }
  if (g_nodes.live != liveBefore) __builtin_trap();
  return 0;
}
