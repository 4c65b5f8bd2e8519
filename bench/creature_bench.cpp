// A mixed creature advanced frame by frame: one morph part of 2,000 vertices whose packed
// keys carry normals, every frame between two keys, so that each frame unpacks two keys and
// blends them. Time per frame, and the heap allocations per frame, which must stay 0.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "allocation_count.h"
#include "engine/core/app_frame.h"
#include "engine/core/qx_core.h"
#include "game/components/mix_creature.h"
#include "platform/headless/headless.h"
#include "tools/formats/mcb_writer.h"
#include "tools/formats/save_bytes.h"

namespace {

constexpr int kColumns = 50;
constexpr int kRows = 40;  // 2,000 vertices
constexpr int kKeys = 16;
constexpr int kFrames = 60;

// A rippling sheet: key k lifts each vertex by a wave shifted by k; frame f shows key f / 4.
formats::McbModel rippleModel() {
  formats::McbModel model;
  model.name = "ripple";
  model.frames = kFrames;
  model.actions = {{0, kFrames - 1, 0, 0, kFrames - 1}};
  model.rootMovement.assign(kFrames, {0.0f, 0.0f, 0.0f});
  formats::McbMorphPart sheet;
  sheet.name = "sheet";
  sheet.keyNormalDivisor = 255;
  sheet.materials.resize(1);
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      formats::McbVertex vertex;
      vertex.uv[0] = static_cast<float>(column) / kColumns;
      vertex.uv[1] = static_cast<float>(row) / kRows;
      sheet.vertices.push_back(vertex);
    }
  for (int row = 0; row + 1 < kRows; ++row)
    for (int column = 0; column + 1 < kColumns; ++column) {
      const int corner = row * kColumns + column;
      sheet.faces.push_back({0, {corner, corner + 1, corner + kColumns}});
      sheet.faces.push_back({0, {corner + 1, corner + kColumns + 1, corner + kColumns}});
    }
  for (int key = 0; key < kKeys; ++key) {
    std::vector<formats::McbKeyVertex> vertices(sheet.vertices.size());
    for (std::size_t v = 0; v < vertices.size(); ++v) {
      const int column = static_cast<int>(v) % kColumns, row = static_cast<int>(v) / kColumns;
      vertices[v].position[0] = static_cast<float>(column);
      vertices[v].position[1] = static_cast<float>(row);
      vertices[v].position[2] = static_cast<float>((column + row + key) % 8) * 0.25f;
      vertices[v].normal[2] = 1.0f;
    }
    sheet.keys.push_back(vertices);
  }
  for (int frame = 0; frame < kFrames; ++frame) sheet.frameWeights.push_back(static_cast<float>(frame) / 4.0f + 0.125f);
  model.morph = {sheet};
  return model;
}

struct CreatureEngine {
  CreatureEngine() {
    platform::headless::install();
    QxAppRegisterWindowClass();
    started = QxEngineInit(1, "Creature benchmark", 640, 480, 16) == 1;
  }
  ~CreatureEngine() {
    QxEngineShutdown(1);
    QxEngineSetQuit(0);
    QxAppUnregisterWindowClass();
  }
  bool started = false;
};

void BM_PackedMorphCreatureFrameByFrame(benchmark::State& state) {
  CreatureEngine engine;
  if (!engine.started) {
    state.SkipWithError("the engine did not start");
    return;
  }
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "calvadrine-bench-creature";
  std::filesystem::create_directories(folder);
  formats::McbPacking packing;
  packing.morph = true;
  formats::saveBytes((folder / "ripple.MCB").string(), formats::mcbBinary(rippleModel(), packing));
  {
    game::CGCBMixCreature creature("ripple", 1, folder.string().c_str());
    if (creature.MorphNodes().size() != 1) {
      state.SkipWithError("the model did not load");
      return;
    }
    creature.Update(1);  // the first frame settles anything made on first use
    const long long before = bench_support::AllocationCount();
    for (auto _ : state) creature.Update(1);
    state.counters["allocations per frame"] =
        benchmark::Counter(static_cast<double>(bench_support::AllocationCount() - before) / static_cast<double>(state.iterations()));
    state.counters["vertices"] = kColumns * kRows;
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PackedMorphCreatureFrameByFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
