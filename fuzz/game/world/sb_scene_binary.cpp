// The binary scene reader on arbitrary bytes: a damaged file is refused whole, every table
// it keeps holds what its records promise (its places finite), and every node it made is freed
// again.
#include <cstdint>
#include <filesystem>

#include "game/world/scene_data.h"
#include "headless_engine.h"
#include "scene_places.h"
#include "support/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzInputFolder folder;
  StartFuzzEngine();
  const std::string path = folder.write("fuzz.sb", data, size);
  const int liveBefore = g_nodes.live;
  {
    const game::SceneData scene(std::filesystem::path(path).parent_path().string(), "fuzz.sb");
    if (g_nodeUnderConstruction || scene.objects.size() > game::kSceneObjectLimit ||
        scene.cameras.size() > game::kSceneCameraLimit || scene.lights.size() > game::kSceneLightLimit ||
        !FuzzSceneKeepsFinitePlaces(scene))
      __builtin_trap();
    for (const game::SceneMorph& morph : scene.morphs)
      if (morph.frameCount < 1 || morph.frameInterval < 0 ||
          morph.frames.size() != static_cast<std::size_t>(morph.frameCount) *
                                      static_cast<std::size_t>(morph.vertexCount) * (morph.texCoordFlag ? 5u : 3u))
        __builtin_trap();
  }
  if (g_nodes.live != liveBefore) __builtin_trap();
  return 0;
}
