// The whole software render pass (scene steps, clears, vertex transform and lighting, back
// faces, clipping, span families) on the anchor scene of the rasteriser benchmark: the same
// 2000 textured triangles of about 300 pixels, set in view space so that they project where
// the anchor scene draws them, in one mesh node lit by a directional light, on the 640 x 480
// headless display with one 256 x 256 texture. Time per frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "anchor_scene.h"
#include "engine/core/app_frame.h"
#include "engine/core/qx_core.h"
#include "engine/core/world.h"
#include "engine/render/qx_render.h"
#include "engine/render/soft_pass.h"
#include "engine/scene/qx_scene.h"
#include "platform/headless/headless.h"

namespace {

using anchor::kHeight;
using anchor::kTextureSide;
using anchor::kWidth;

// The engine on the headless display, drawing with the software rasteriser.
struct SoftwareEngine {
  SoftwareEngine() {
    platform::headless::install();
    QxAppRegisterWindowClass();
    QxEngineSelectRenderer(0);
    started = QxEngineInit(1, "Software pass benchmark", kWidth, kHeight, 16) == 1;
  }
  ~SoftwareEngine() {
    QxEngineShutdown(1);
    QxEngineSetQuit(0);  // the next run starts the engine again
    QxAppUnregisterWindowClass();
    QxEngineSelectRenderer(1);
  }
  bool started = false;
};

// A 256 x 256 texture of diagonal bands over a palette of mixed colours.
QxHandle AnchorMaterial() {
  std::vector<std::uint8_t> texels(kTextureSide * kTextureSide);
  for (int y = 0; y < kTextureSide; ++y)
    for (int x = 0; x < kTextureSide; ++x) texels[y * kTextureSide + x] = static_cast<std::uint8_t>(x ^ y);
  std::vector<std::uint8_t> palette(256 * 3);
  for (int entry = 0; entry < 256; ++entry) {
    palette[entry * 3] = static_cast<std::uint8_t>(entry * 7);
    palette[entry * 3 + 1] = static_cast<std::uint8_t>(entry * 13);
    palette[entry * 3 + 2] = static_cast<std::uint8_t>(entry);
  }
  const float white[3] = {1, 1, 1};
  const float black[3] = {0, 0, 0};
  return QxMaterialCreateFromPixels(white, white, black, black, 10.0f, 8, texels.data(), palette.data(), kTextureSide,
                                    kTextureSide, 0, 0, 0, 0);
}

// A view-space point that projects onto the screen point (sx, sy) at the depth's distance.
void Unproject(const anchor::Corner& corner, const float* p, float* out) {
  const float z = -(4.0f + 60.0f * static_cast<float>(corner.depth) / 65535.0f);
  const float w = p[11] * z + p[15];
  const float halfWidth = kWidth / 2.0f, halfHeight = kHeight / 2.0f;
  out[0] = ((corner.x - halfWidth) * w / halfWidth - p[8] * z - p[12]) / p[0];
  out[1] = ((halfHeight - corner.y) * w / halfHeight - p[9] * z - p[13]) / p[5];
  out[2] = z;
}

// The anchor triangles as one mesh, each turned to face the camera.
QxNodeHandle AnchorMesh(QxHandle material, const float* projection) {
  std::vector<float> vertices;
  std::vector<std::int32_t> words;
  for (const anchor::Triangle& t : anchor::triangles()) {
    float a[3], b[3], c[3];
    Unproject(t[0], projection, a);
    Unproject(t[1], projection, b);
    Unproject(t[2], projection, c);
    const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float facing = (e1[1] * e2[2] - e1[2] * e2[1]) * a[0] + (e1[2] * e2[0] - e1[0] * e2[2]) * a[1] +
                         (e1[0] * e2[1] - e1[1] * e2[0]) * a[2];
    const anchor::Corner* corners[3] = {&t[0], &t[1], &t[2]};
    const float* points[3] = {a, b, c};
    if (facing >= 0) {
      std::swap(corners[1], corners[2]);
      std::swap(points[1], points[2]);
    }
    const auto base = static_cast<std::int32_t>(vertices.size() / 8);
    for (int k = 0; k < 3; ++k)
      vertices.insert(vertices.end(), {points[k][0], points[k][1], points[k][2], 0, 0, 1, corners[k]->u, corners[k]->v});
    words.insert(words.end(), {1, static_cast<std::int32_t>(material), 0, base, base + 1, base + 2});
  }
  QxNodeBegin(QX_NODE_MESH);
  const QxNodeHandle mesh = QxNodeCreate(0);
  QxMeshAppendGeometry(mesh, vertices.data(), static_cast<int>(vertices.size() / 8), words.data(),
                       static_cast<int>(words.size()), static_cast<int>(words.size() / 6), 1);
  QxMeshUpdateBounds(mesh);
  return mesh;
}

void SoftPassAnchorScene(benchmark::State& state) {
  SoftwareEngine engine;
  if (!engine.started) {
    state.SkipWithError("the engine did not start");
    return;
  }
  const QxNodeHandle camera = QxCameraCreate(0, 4.0f / 3.0f, 50.0f, 0.86f, 1.0f, 1000.0f);
  QxCameraSetFieldOfView(camera, 4.0f / 3.0f, 90.0f);
  QxViewportSetCamera(0, camera);
  float projection[16];
  QxCameraGetProjection(camera, projection);
  AnchorMesh(AnchorMaterial(), projection);
  const QxNodeHandle light = QxLightCreate(0, 1, 0.8f, nullptr);
  QxNodeRotate(light, 0, 20.0f, 0);
  for (auto _ : state) QxSwRenderViewport(g_world->currentViewport, 1, 1);
  int triangles = 0, drawn = 0, vertices = 0;
  QxGetRenderStats(&triangles, &drawn, &vertices);
  state.counters["triangles"] = triangles;
  state.counters["drawn"] = drawn;
  state.counters["vertices"] = vertices;
}
BENCHMARK(SoftPassAnchorScene)->Unit(benchmark::kMillisecond);

}  // namespace
