// Automap tests: the headless engine in a scratch working folder with the automap's pictures
// ("portal", "mypos", "automap") written as .BMP files, ground meshes built from triangles,
// and the manual clock for the redraw timer.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/scene/qx_scene.h"
#include "engine/twod/qx_sprites.h"
#include "engine_session.h"
#include "platform/clock.h"
#include "temp_folder.h"
#include "tools/formats/image_writer.h"

namespace automap_test {

// A flat 24-bit picture.
inline std::vector<std::uint8_t> FlatBitmap(int width, int height, std::array<std::uint8_t, 3> bgr) {
  formats::Picture picture;
  picture.width = width;
  picture.height = height;
  picture.bitsPerPixel = 24;
  for (int i = 0; i < width * height; ++i) picture.pixels.insert(picture.pixels.end(), bgr.begin(), bgr.end());
  return formats::bmpImage(picture);
}

// A mesh node of the triangles over the (x, y) points at height 0.
inline QxNodeHandle GroundMesh(const std::vector<std::array<float, 2>>& points,
                               const std::vector<std::array<int, 3>>& triangles) {
  QxNodeBegin(QX_NODE_MESH);
  const QxNodeHandle mesh = QxNodeCreate(0);
  std::vector<float> vertices;
  for (const auto& p : points) vertices.insert(vertices.end(), {p[0], p[1], 0, 0, 0, 1, 0, 0});
  std::vector<std::int32_t> words;
  for (const auto& t : triangles) words.insert(words.end(), {kQxPrimitiveTriangle, -1, 0, t[0], t[1], t[2]});
  QxMeshAppendGeometry(mesh, vertices.data(), static_cast<int>(points.size()), words.data(),
                       static_cast<int>(words.size()), static_cast<int>(triangles.size()), 1);
  return mesh;
}

// A square of ground of 3 x 3 units from (0, 0) with a hole of one unit in its middle.
inline QxNodeHandle GroundWithHole(float unit = 100.0f) {
  std::vector<std::array<float, 2>> points = {{0, 0}, {3, 0}, {3, 3}, {0, 3}, {1, 1}, {2, 1}, {2, 2}, {1, 2}};
  for (auto& p : points) p = {p[0] * unit, p[1] * unit};
  return GroundMesh(points,
                    {{0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}});
}

class AutomapTest : public ::testing::Test {
 protected:
  AutomapTest() {
    folder.write("portal.bmp", FlatBitmap(12, 12, {0, 200, 0}));
    folder.write("mypos.bmp", FlatBitmap(16, 128, {200, 200, 200}));
    folder.write("automap.bmp", FlatBitmap(140, 140, {90, 90, 90}));
  }

  // Lets the automap's redraw timer (10 per second) fall due.
  static void PassRedrawTime() { platform::advanceManualClock(platform::performanceFrequency() / 5); }

  // The 16-bit pixel of a sprite's first image.
  static std::uint16_t PixelOf(QxSpriteHandle sprite, int x, int y) {
    const auto* pixels = static_cast<const std::uint8_t*>(QxSpriteFrameLock(sprite, 0));
    if (!pixels) return 0xDEAD;
    const std::uint8_t* p = pixels + y * QxSpriteGetLockPitch() + 2 * x;
    const auto value = static_cast<std::uint16_t>(p[0] | p[1] << 8);
    QxSpriteFrameUnlock(sprite, 0);
    return value;
  }

  static constexpr std::uint16_t kBlue565 = 0x001F;
  static constexpr std::uint16_t kFill565 = 0x0008;  // blue 64
  static constexpr std::uint16_t kWhite565 = 0xFFFF;

  testing_support::TempFolder folder{true};
  testing_support::EngineSession session;
};

}  // namespace automap_test
