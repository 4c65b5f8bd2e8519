// A 640 x 480 drawing target with its depth buffer, a texture whose shade table encodes
// (texel, level) in each pixel, and a ramp that encodes the light level, for the software
// rasteriser's tests.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/qx_soft_raster.h"

namespace soft_test {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr std::uint16_t kBackground = 0x0BEE;
constexpr std::uint16_t kFar = 0xFFFF;

// Shade-table pixel of (texel, level) and ramp pixel of a light level.
constexpr std::uint16_t ShadePixel(int texel, int level) {
  return static_cast<std::uint16_t>(0x4000 | texel << 4 | level);
}
constexpr std::uint16_t RampPixel(int level) { return static_cast<std::uint16_t>(0x8000 | level); }
constexpr bool IsShadePixel(std::uint16_t p) { return (p & 0xF000) == 0x4000; }
constexpr int TexelOf(std::uint16_t p) { return (p >> 4) & 0xFF; }
constexpr int LevelOf(std::uint16_t p) { return p & 15; }

// The software texture of a canvas: width x height texels, a palette of `palette` entries.
// Whoever changes `shades` afterwards calls OrderShades.
struct TestTexture {
  std::vector<std::uint8_t> texels;
  std::vector<std::uint16_t> shades;
  std::vector<std::uint16_t> shadesByLevel = std::vector<std::uint16_t>(kQxShadeByLevelSize);
  QxSoftTexture record;

  TestTexture(int width, int height, int palette = 256) : texels(width * height), shades(palette * 16) {
    for (int p = 0; p < palette; ++p)
      for (int level = 0; level < 16; ++level) shades[p * 16 + level] = ShadePixel(p, level);
    record.width = width;
    record.height = height;
    record.paletteSize = palette;
    QxSoftTextureSetShifts(record);
    record.texels = texels.data();
    record.shadeTable = shades.data();
    OrderShades();
  }
  void OrderShades() { QxSoftTextureOrderShades(record, shadesByLevel.data()); }
  std::uint8_t& At(int column, int row) { return texels[(row << record.widthShift) + column]; }
};

// Owns the target and depth buffer and points g_qxSoft at them: full-screen viewport,
// identity-like projection with the near plane at z = -1 and the far plane at z = -100.
struct Canvas {
  std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(kWidth * kHeight, kBackground);
  std::vector<std::uint16_t> depth = std::vector<std::uint16_t>(kWidth * kHeight, kFar);
  std::vector<std::uint16_t> ramp = std::vector<std::uint16_t>(256);
  TestTexture texture{16, 16};

  Canvas() {
    for (int level = 0; level < 256; ++level) ramp[level] = RampPixel(level);
    for (int row = 0; row < 16; ++row)
      for (int column = 0; column < 16; ++column)
        texture.At(column, row) = static_cast<std::uint8_t>(row * 16 + column);
    g_qxSoft = QxSoftDrawState{};
    QxSoftDrawState& s = g_qxSoft;
    s.target = reinterpret_cast<std::uint8_t*>(pixels.data());
    s.pitch = kWidth * 2;
    s.depth = depth.data();
    s.depthWidth = kWidth;
    s.bottom = kHeight - 1;
    s.screenWidth = kWidth;
    s.screenHeight = kHeight;
    s.xs = kWidth / 2.0f;
    s.ys = kHeight / 2.0f;
    s.xo = kWidth / 2.0f + 0.5f;
    s.yo = kHeight / 2.0f + 0.5f;
    SetFrustum(1.0f, 100.0f);
    s.texture = &texture.record;
    s.ramp = ramp.data();
  }

  // A perspective projection of 90 degrees each way (x and y divided by -z) and the six
  // planes that go with it.
  static void SetFrustum(float nearZ, float farZ) {
    QxSoftDrawState& s = g_qxSoft;
    float* p = s.projection;
    for (int i = 0; i < 16; ++i) p[i] = 0;
    p[0] = 1;
    p[5] = 1;
    p[10] = -farZ / (farZ - nearZ);
    p[11] = -1;
    p[14] = -farZ * nearZ / (farZ - nearZ);
    s.planes[0] = {nearZ, 0, 0, -1};  // z <= -near
    s.planes[1] = {-farZ, 0, 0, 1};   // z >= -far
    s.planes[2] = {0, 1, 0, -1};      // x >= z
    s.planes[3] = {0, -1, 0, -1};     // -x >= z
    s.planes[4] = {0, 0, 1, -1};      // y >= z
    s.planes[5] = {0, 0, -1, -1};     // -y >= z
  }

  std::uint16_t& Pixel(int x, int y) { return pixels[y * kWidth + x]; }
  std::uint16_t& Depth(int x, int y) { return depth[y * kWidth + x]; }
  int CountDrawn() const {
    int n = 0;
    for (std::uint16_t p : pixels) n += p != kBackground;
    return n;
  }
};

// A screen-space vertex; iu and iv follow u and v.
inline QxSoftVertex Vertex(int sx, int sy, int depth = 1000, int shade = 255, float u = 0, float v = 0, float z = -1) {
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

}  // namespace soft_test
