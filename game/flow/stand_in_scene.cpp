/*
 * Builds a lit cube scene in the current viewport and turns it each frame. buildStandInScene sets
 * the background, camera, light and ambient light, builds the cube mesh and stores its node in
 * g_cube. renderStandInScene rotates that node and renders. buildStandInScene must run first,
 * because rendering turns whatever g_cube holds.
 */
#include "game/flow/stand_in_scene.h"

#include <cstdint>
#include <vector>

#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"

namespace game {

namespace {

// Set by buildStandInScene and turned by every renderStandInScene call.
QxNodeHandle g_cube = 0;

// A cube of side 2 with outward normals: per face its normal and two axes along it.
QxNodeHandle buildCube() {
  const float faces[6][3][3] = {
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
  };
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  std::vector<float> vertices;
  std::vector<std::int32_t> words;
  // Each face gives 4 vertices of 8 floats (position, normal, texture coordinates), 24 vertices in
  // all. The corner (-1,-1) of the +z face lands at (-1,-1,1) with texture coordinates (0,1). Each
  // face also gives two triangles that share the face's first and third corners.
  for (int face = 0; face < 6; ++face) {
    const auto& f = faces[face];
    for (const auto& c : corners) {
      for (int axis = 0; axis < 3; ++axis) vertices.push_back(f[0][axis] + c[0] * f[1][axis] + c[1] * f[2][axis]);
      vertices.insert(vertices.end(), {f[0][0], f[0][1], f[0][2], (c[0] + 1) / 2, (1 - c[1]) / 2});
    }
    const std::int32_t base = face * 4;
    words.insert(words.end(), {1, -1, 0, base, base + 1, base + 2, 1, -1, 0, base, base + 2, base + 3});
  }
  QxNodeBegin(QX_NODE_MESH);
  const QxNodeHandle cube = QxNodeCreate(0);
  // 24 vertices and 12 triangles, two for each of the 6 faces.
  QxMeshAppendGeometry(cube, vertices.data(), 24, words.data(), static_cast<int>(words.size()), 12, 1);
  QxMeshUpdateBounds(cube);
  return cube;
}

}  // namespace

void buildStandInScene() {
  QxViewportSetBackground(0, 0.1f, 0.15f, 0.2f);
  QxViewportSetCamera(0, QxCameraCreate(0, 1.33f, 50.0f, 0.86f, 1.0f, 1000.0f));
  const QxNodeHandle light = QxLightCreate(0, 1, 0.9f, nullptr);
  QxNodeRotate(light, 1, -30.0f, 0);
  QxNodeRotate(light, 0, -50.0f, 2);
  QxWorldSetAmbientLight(0.25f, 0.25f, 0.25f);
  g_cube = buildCube();
  QxNodeRotate(g_cube, 0, 25.0f, 0);
  QxNodeTranslate(g_cube, 0.0f, 0.0f, -12.0f, 2);
}

void renderStandInScene() {
  // Runs once per frame, so the spin speed depends on the frame rate.
  QxNodeRotate(g_cube, 1, 3.0f, 1);
  QxViewportRender(0, 1, 1);
}

}  // namespace game
