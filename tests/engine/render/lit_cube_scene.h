// The lit, textured cube scene that both render paths draw for their reference images.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"

namespace lit_cube_scene {

// A 64 x 64 texture of 8 x 8 squares in two colours, with a dark bar along its top rows so the
// faces' orientation shows.
inline QxHandle CheckerMaterial() {
  constexpr int kSide = 64;
  std::vector<std::uint8_t> texels(kSide * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) texels[y * kSide + x] = y < 6 ? 3 : ((x / 8 + y / 8) & 1) + 1;
  std::vector<std::uint8_t> palette(256 * 3, 0);
  const std::uint8_t colours[4][3] = {{0, 0, 0}, {230, 140, 40}, {240, 230, 200}, {60, 40, 120}};
  for (int entry = 0; entry < 4; ++entry)
    for (int channel = 0; channel < 3; ++channel) palette[entry * 3 + channel] = colours[entry][channel];
  const float white[3] = {1, 1, 1};
  const float black[3] = {0, 0, 0};
  return QxMaterialCreateFromPixels(white, white, black, black, 10.0f, 8, texels.data(), palette.data(), kSide,
                                    kSide, 0, 0, 0, 0);
}

// A cube of side 2 around the origin: four vertices and two triangles per face, outward
// normals, the texture once over each face.
inline QxNodeHandle Cube(QxHandle material) {
  // Each face: its normal and two axes along it (u to the right, v up, seen from outside).
  const float faces[6][3][3] = {
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
  };
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  std::vector<float> vertices;
  std::vector<std::int32_t> words;
  const auto slot = static_cast<std::int32_t>(material);
  for (int face = 0; face < 6; ++face) {
    const auto& f = faces[face];
    for (const auto& c : corners) {
      for (int axis = 0; axis < 3; ++axis) vertices.push_back(f[0][axis] + c[0] * f[1][axis] + c[1] * f[2][axis]);
      vertices.insert(vertices.end(), {f[0][0], f[0][1], f[0][2], (c[0] + 1) / 2, (1 - c[1]) / 2});
    }
    const std::int32_t base = face * 4;
    words.insert(words.end(), {1, slot, 0, base, base + 1, base + 2, 1, slot, 0, base, base + 2, base + 3});
  }
  QxNodeBegin(QX_NODE_MESH);
  const QxNodeHandle cube = QxNodeCreate(0);
  QxMeshAppendGeometry(cube, vertices.data(), 24, words.data(), static_cast<int>(words.size()), 12, 1);
  QxMeshUpdateBounds(cube);
  return cube;
}

// The cube turned and set 5.5 in front of the camera, lit from the upper left, on a dark
// blue background.
inline void Build() {
  QxViewportSetBackground(0, 0.1f, 0.15f, 0.2f);
  const QxNodeHandle cube = Cube(CheckerMaterial());
  QxNodeRotate(cube, 1, 35.0f, 0);
  QxNodeRotate(cube, 0, 25.0f, 2);
  QxNodeTranslate(cube, 0, 0, -5.5f, 2);
  QxNodeSetRenderOption(cube, 2, 1);  // perspective-correct texturing
  const QxNodeHandle light = QxLightCreate(0, 1, 0.9f, nullptr);
  QxNodeRotate(light, 1, -30.0f, 0);  // from the upper left, a little from the front
  QxNodeRotate(light, 0, -50.0f, 2);
  QxWorldSetAmbientLight(0.25f, 0.25f, 0.25f);
}

}  // namespace lit_cube_scene
