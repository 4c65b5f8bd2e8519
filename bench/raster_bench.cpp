// Fill rates of the software rasteriser on a 640 x 480 16-bit target with a 16-bit depth buffer
// and a 256 x 256 texture: a plain memory fill (the ceiling), two naive scalar span loops (the
// baselines), every span family over full-screen rows, and the anchor scene of 2000 textured
// triangles of about 300 pixels each. Rates are in pixels per second (items_per_second); the
// stipple families count every pixel of their rows although they draw half of them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "anchor_scene.h"
#include "engine/render/qx_soft_raster.h"
#include "platform/random.h"

namespace {

constexpr int kWidth = anchor::kWidth;
constexpr int kHeight = anchor::kHeight;
constexpr int kPixels = kWidth * kHeight;
constexpr int kTextureSide = anchor::kTextureSide;

// Target, depth buffer, a 256 x 256 texture (every 8th texel keyed in the keyed runs) with the
// shade table of a palette of 256 distinct colours, a colour ramp, and the same texture as 16-bit
// texels for the naive loops.
struct Scene {
  std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(kPixels, 0);
  std::vector<std::uint16_t> depth = std::vector<std::uint16_t>(kPixels, 0xFFFF);
  std::vector<std::uint8_t> texels = std::vector<std::uint8_t>(kTextureSide * kTextureSide);
  std::vector<std::uint16_t> shades = std::vector<std::uint16_t>(256 * 16);
  std::vector<std::uint16_t> shadesByLevel = std::vector<std::uint16_t>(kQxShadeByLevelSize);
  std::vector<std::uint16_t> ramp = std::vector<std::uint16_t>(256);
  std::vector<std::uint16_t> texture16 = std::vector<std::uint16_t>(kTextureSide * kTextureSide);
  QxSoftTexture texture;

  Scene() {
    platform::srand(7);
    for (std::uint8_t& t : texels) t = static_cast<std::uint8_t>(platform::rand() & 0xFF);
    for (int p = 0; p < 256; ++p)
      for (int level = 0; level < 16; ++level) {
        const int r = (p * 7 % 32) * level / 15, g = (p / 4) * level / 15, b = (p % 32) * level / 15;
        shades[p * 16 + level] = static_cast<std::uint16_t>(r << 11 | g << 5 | b);
      }
    for (int level = 0; level < 256; ++level) ramp[level] = static_cast<std::uint16_t>((level >> 3) * 0x0841);
    for (int i = 0; i < kTextureSide * kTextureSide; ++i) texture16[i] = shades[texels[i] * 16 + 15];
    texture.width = kTextureSide;
    texture.height = kTextureSide;
    texture.paletteSize = 256;
    QxSoftTextureSetShifts(texture);
    texture.texels = texels.data();
    texture.shadeTable = shades.data();
    QxSoftTextureOrderShades(texture, shadesByLevel.data());

    g_qxSoft = QxSoftDrawState{};
    QxSoftDrawState& s = g_qxSoft;
    s.target = reinterpret_cast<std::uint8_t*>(pixels.data());
    s.pitch = kWidth * 2;
    s.depth = depth.data();
    s.depthWidth = kWidth;
    s.bottom = kHeight - 1;
    s.screenWidth = kWidth;
    s.screenHeight = kHeight;
    s.texture = &texture;
    s.ramp = ramp.data();
  }
  void ClearDepth() { std::fill(depth.begin(), depth.end(), std::uint16_t{0xFFFF}); }
};

QxSoftVertex Corner(int sx, int sy, int depth, int shade, float u, float v, float z) {
  QxSoftVertex r;
  r.sx = sx;
  r.sy = sy;
  r.depth = depth;
  r.shade = shade;
  r.u = u;
  r.v = v;
  r.iu = static_cast<std::int32_t>(u * 255);
  r.iv = static_cast<std::int32_t>(v * 255);
  r.z = z;
  return r;
}

void Report(benchmark::State& state, std::int64_t pixelsPerIteration) {
  state.SetItemsProcessed(state.iterations() * pixelsPerIteration);
}

// ---- The ceiling ----
void MemoryFill(benchmark::State& state) {
  Scene scene;
  std::uint16_t value = 0;
  for (auto _ : state) {
    std::fill(scene.pixels.begin(), scene.pixels.end(), ++value);
    benchmark::DoNotOptimize(scene.pixels.data());
    benchmark::ClobberMemory();
  }
  Report(state, kPixels);
}
BENCHMARK(MemoryFill);

// ---- Naive scalar baselines over full rows ----
// Nearest texel at float (u, v) in texels, 16-bit depth from a float, compare and write.
void NaiveAffineRow(std::uint16_t* pixels, std::uint16_t* depth, const std::uint16_t* texture, float u, float v,
                    float du, float dv, float z, float dz) {
  for (int x = 0; x < kWidth; ++x) {
    const int tu = static_cast<int>(u) & (kTextureSide - 1);
    const int tv = static_cast<int>(v) & (kTextureSide - 1);
    const auto zi = static_cast<std::uint16_t>(z);
    if (zi < depth[x]) {
      depth[x] = zi;
      pixels[x] = texture[tv * kTextureSide + tu];
    }
    u += du;
    v += dv;
    z += dz;
  }
}

void NaiveAffine(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    state.PauseTiming();
    scene.ClearDepth();
    state.ResumeTiming();
    for (int row = 0; row < kHeight; ++row) {
      NaiveAffineRow(&scene.pixels[row * kWidth], &scene.depth[row * kWidth], scene.texture16.data(), 3.0f, row * 0.6f,
                     0.9f, 0.05f, 1000.0f + row, 20.0f);
    }
    benchmark::ClobberMemory();
  }
  Report(state, kPixels);
}
BENCHMARK(NaiveAffine);

// u/w, v/w and 1/w stepped linearly; a true divide every 16 pixels, linear between.
void NaivePerspectiveRow(std::uint16_t* pixels, std::uint16_t* depth, const std::uint16_t* texture, float uw, float vw,
                         float w, float duw, float dvw, float dw, float z, float dz) {
  constexpr int kSpan = 16;
  float u = uw / w, v = vw / w;
  for (int x = 0; x < kWidth; x += kSpan) {
    uw += duw * kSpan;
    vw += dvw * kSpan;
    w += dw * kSpan;
    const float u1 = uw / w, v1 = vw / w;
    const float du = (u1 - u) / kSpan, dv = (v1 - v) / kSpan;
    for (int i = 0; i < kSpan; ++i) {
      const int tu = static_cast<int>(u) & (kTextureSide - 1);
      const int tv = static_cast<int>(v) & (kTextureSide - 1);
      const auto zi = static_cast<std::uint16_t>(z);
      if (zi < depth[x + i]) {
        depth[x + i] = zi;
        pixels[x + i] = texture[tv * kTextureSide + tu];
      }
      u += du;
      v += dv;
      z += dz;
    }
    u = u1;
    v = v1;
  }
}

void NaivePerspective(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    state.PauseTiming();
    scene.ClearDepth();
    state.ResumeTiming();
    for (int row = 0; row < kHeight; ++row) {
      NaivePerspectiveRow(&scene.pixels[row * kWidth], &scene.depth[row * kWidth], scene.texture16.data(), 0.0f,
                          row * 0.5f, 1.0f, 0.9f, 0.0f, -0.0011f, 1000.0f + row, 20.0f);
    }
    benchmark::ClobberMemory();
  }
  Report(state, kPixels);
}
BENCHMARK(NaivePerspective);

// ---- The families over full-screen rows ----
// Two triangles covering the screen: a wall receding to the right (z -1 to -4), the texture
// repeated 2.5 times across and 1.9 times down, depth and light varying over it.
void DrawScreen(QxSoftTriangleFn family) {
  const QxSoftVertex topLeft = Corner(0, 0, 20000, 250, 0, 0, -1);
  const QxSoftVertex topRight = Corner(kWidth, 0, 50000, 120, 2.5f, 0, -4);
  const QxSoftVertex bottomLeft = Corner(0, kHeight, 21000, 200, 0, 1.9f, -1);
  const QxSoftVertex bottomRight = Corner(kWidth, kHeight, 51000, 90, 2.5f, 1.9f, -4);
  family(topLeft, topRight, bottomLeft);
  family(topRight, bottomRight, bottomLeft);
}

void Family(benchmark::State& state, QxSoftTriangleFn family, bool depth, bool keyed) {
  Scene scene;
  scene.texture.keyIndex = keyed ? 8 : -1;
  QxSoftTextureFindKeyLevels(scene.texture);
  if (keyed) {
    for (std::size_t i = 0; i < scene.texels.size(); i += 8) scene.texels[i] = 8;
  }
  for (auto _ : state) {
    if (depth) {
      state.PauseTiming();
      scene.ClearDepth();
      state.ResumeTiming();
    }
    DrawScreen(family);
    benchmark::ClobberMemory();
  }
  Report(state, kPixels);
}

BENCHMARK_CAPTURE(Family, Perspective, QxSoftTriPerspective, true, false);
BENCHMARK_CAPTURE(Family, PerspectiveStipple, QxSoftTriPerspectiveStipple, true, false);
BENCHMARK_CAPTURE(Family, PerspectiveKey, QxSoftTriPerspectiveKey, true, true);
BENCHMARK_CAPTURE(Family, PerspectiveKeyStipple, QxSoftTriPerspectiveKeyStipple, true, true);
BENCHMARK_CAPTURE(Family, Affine, QxSoftTriAffine, true, false);
BENCHMARK_CAPTURE(Family, AffineNoDepth, QxSoftTriAffineNoDepth, false, false);
BENCHMARK_CAPTURE(Family, AffineStipple, QxSoftTriAffineStipple, true, false);
BENCHMARK_CAPTURE(Family, AffineStippleNoDepth, QxSoftTriAffineStippleNoDepth, false, false);
BENCHMARK_CAPTURE(Family, AffineKey, QxSoftTriAffineKey, true, true);
BENCHMARK_CAPTURE(Family, AffineKeyNoDepth, QxSoftTriAffineKeyNoDepth, false, true);
BENCHMARK_CAPTURE(Family, AffineKeyStipple, QxSoftTriAffineKeyStipple, true, true);
BENCHMARK_CAPTURE(Family, AffineKeyStippleNoDepth, QxSoftTriAffineKeyStippleNoDepth, false, true);
BENCHMARK_CAPTURE(Family, Ramp, QxSoftTriRamp, true, false);
BENCHMARK_CAPTURE(Family, RampNoDepth, QxSoftTriRampNoDepth, false, false);
BENCHMARK_CAPTURE(Family, RampStipple, QxSoftTriRampStipple, true, false);
BENCHMARK_CAPTURE(Family, RampStippleNoDepth, QxSoftTriRampStippleNoDepth, false, false);

// ---- The anchor scene ----
// The shared scene of anchor_scene.h drawn by the family the software path uses by default
// (affine, depth-tested).
struct AnchorTriangle {
  QxSoftVertex a, b, c;
};

std::vector<AnchorTriangle> AnchorTriangles() {
  std::vector<AnchorTriangle> triangles;
  for (const anchor::Triangle& t : anchor::triangles()) {
    QxSoftVertex corners[3];
    for (int k = 0; k < 3; ++k) {
      const anchor::Corner& c = t[static_cast<std::size_t>(k)];
      corners[k] = Corner(static_cast<int>(c.x), static_cast<int>(c.y), c.depth, c.shade, c.u, c.v, -2);
    }
    triangles.push_back({corners[0], corners[1], corners[2]});
  }
  return triangles;
}

void AnchorScene(benchmark::State& state, QxSoftTriangleFn family) {
  Scene scene;
  const std::vector<AnchorTriangle> triangles = AnchorTriangles();
  for (auto _ : state) {
    state.PauseTiming();
    scene.ClearDepth();
    state.ResumeTiming();
    for (const AnchorTriangle& t : triangles) family(t.a, t.b, t.c);
    benchmark::ClobberMemory();
  }
  state.counters["triangles"] = static_cast<double>(triangles.size());
  state.counters["pixels"] = anchor::coveredPixels(anchor::triangles());
}
BENCHMARK_CAPTURE(AnchorScene, Affine, QxSoftTriAffine)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnchorScene, Perspective, QxSoftTriPerspective)->Unit(benchmark::kMillisecond);

}  // namespace
