// Loading a full scene: 600 objects (each a 24-vertex, 12-triangle box with its own textured
// material, every tenth one a clone), in the binary form and in its text twin, on the headless
// engine with the hardware settings. Time per load, nodes and materials freed with the scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/app_frame.h"
#include "engine/core/qx_core.h"
#include "game/flow/game_services.h"
#include "game/world/scene_data.h"
#include "platform/headless/headless.h"
#include "tools/formats/binary_writer.h"
#include "tools/formats/scene_writer.h"

namespace {

// Each benchmark function builds its own engine and tears it down on return. The destructor undoes
// the constructor in reverse order, so the second benchmark starts the engine from the same state
// as the first.
struct SceneBenchEngine {
  SceneBenchEngine() {
    platform::headless::install();
    QxAppRegisterWindowClass();
    // `started` is true only when QxEngineInit returns 1. LoadScene checks it before timing
    // anything. Hardware3DValue is set after the init call and put back to 0 in the destructor.
    started = QxEngineInit(1, "Scene loading benchmark", 640, 480, 16) == 1;
    game::Hardware3DValue = 4'000'000;
  }
  ~SceneBenchEngine() {
    game::Hardware3DValue = 0;
    QxEngineShutdown(1);
    QxEngineSetQuit(0);
    QxAppUnregisterWindowClass();
  }
  bool started = false;
};

// Every index with index % 10 == 9 (9, 19, 29, ...) becomes a clone of the object just before it.
// A clone carries only a clone record: an identity 3 x 3 block and an offset of 50 in the second
// component. It has no material, matrix or geometry.
formats::SbObject BenchBox(int index) {
  formats::SbObject box;
  box.name = "box" + std::to_string(index);
  if (index % 10 == 9) {
    box.clone = formats::SbClone{index - 1, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 50, 0}};
    return box;
  }
  formats::SbMaterial material;
  // Eight texture names cycle, and objects sit on a grid 30 wide with 40 units between them. For
  // example, index 31 gets "stone7" at (40, 40, 0).
  material.texture = "stone" + std::to_string(index % 8);
  box.materials = {material};
  box.texCoords = true;
  box.matrix = formats::SbMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1, static_cast<float>(index % 30) * 40.0f,
                                 static_cast<float>(index / 30) * 40.0f, 0};
  // Faces 0 to 2 lie at -10 and faces 3 to 5 lie at +10 on axis face % 3. Bit 0 of the corner
  // picks the next axis and bit 1 the one after, and the same bits give the uv. For example, face
  // 1, corner 3 becomes (10, -10, 10) with uv (1, 1).
  for (int face = 0; face < 6; ++face) {
    const int axis = face % 3;
    const float side = face < 3 ? -10.0f : 10.0f;
    const int base = static_cast<int>(box.vertices.size());
    for (int corner = 0; corner < 4; ++corner) {
      formats::SbVertex vertex;
      vertex.position[static_cast<std::size_t>(axis)] = side;
      vertex.position[static_cast<std::size_t>((axis + 1) % 3)] = corner & 1 ? 10.0f : -10.0f;
      vertex.position[static_cast<std::size_t>((axis + 2) % 3)] = corner & 2 ? 10.0f : -10.0f;
      vertex.uv = {static_cast<float>(corner & 1), static_cast<float>(corner >> 1)};
      box.vertices.push_back(vertex);
    }
    // The quad is split along the corner 0 to 3 diagonal, giving 6 x 4 = 24 vertices and 12
    // triangles per box.
    box.faces.push_back({0, {base, base + 1, base + 3}});
    box.faces.push_back({0, {base, base + 3, base + 2}});
  }
  return box;
}

// The 600-object scene written in both forms into a folder of its own, entered for the run.
class BenchSceneFolder {
 public:
  // The folder name carries the process id, and both files are written by absolute path before the
  // working directory changes.
  BenchSceneFolder() : path_(std::filesystem::temp_directory_path() / ("calvadrine-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_ / "scenes");
    formats::SbScene scene;
    for (int i = 0; i < game::kSceneObjectLimit; ++i) scene.objects.push_back(BenchBox(i));
    formats::BinaryWriter text;
    text.bytes(formats::sbTextScene(scene));
    text.save((path_ / "scenes" / "field.sbs").string());
    formats::BinaryWriter binary;
    const auto bytes = formats::sbBinaryScene(scene);
    binary.bytes({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    binary.save((path_ / "scenes" / "field.sb").string());
    // The old working directory is saved so the destructor can return to it before deleting the
    // folder. Removal takes an error_code so a failure cannot throw out of the destructor.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~BenchSceneFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// The engine is declared before the folder, so the folder is destroyed first. The working
// directory is therefore restored before the engine shuts down.
void LoadScene(benchmark::State& state, const char* name) {
  SceneBenchEngine engine;
  BenchSceneFolder folder;
  if (!engine.started) {
    state.SkipWithError("the engine did not start");
    return;
  }
  for (auto _ : state) {
    // The relative ".\\scenes\\" path resolves inside the folder that BenchSceneFolder entered.
    // Each iteration loads and frees a whole scene.
    game::SceneData scene(".\\scenes\\", name);
    benchmark::DoNotOptimize(scene.objects.data());
    // A load that yields a different object count marks the run as failed rather than timing a
    // partial scene.
    if (scene.objects.size() != static_cast<std::size_t>(game::kSceneObjectLimit)) state.SkipWithError("not loaded");
  }
}

// The two benchmarks differ only in which of the two written files they load.
void BM_SceneLoadBinary(benchmark::State& state) { LoadScene(state, "field.sb"); }
void BM_SceneLoadText(benchmark::State& state) { LoadScene(state, "field.sbs"); }

BENCHMARK(BM_SceneLoadBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoadText)->Unit(benchmark::kMillisecond);

}  // namespace
