// Billboards on the software path: a textured quad facing the camera at the node's origin.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/display_format.h"
#include "soft_pass_fixture.h"

namespace {

using soft_pass_test::SoftPass;

// An 8 x 8 texture: its upper four rows (v below 0.5) red, the lower four green.
QxHandle HalvesMaterial() {
  std::vector<std::uint8_t> texels(64);
  for (int i = 0; i < 64; ++i) texels[i] = i < 32 ? 1 : 2;
  std::vector<std::uint8_t> palette(256 * 3, 0);
  palette[3] = 255;  // entry 1 red
  palette[7] = 255;  // entry 2 green
  const float white[3] = {1, 1, 1};
  return QxMaterialCreateFromPixels(white, white, white, white, 10.0f, 8, texels.data(), palette.data(), 8, 8, 0, 0,
                                    0, 0);
}

QxNodeHandle Billboard(float z, float half) {
  QxNodeBegin(QX_NODE_BILLBOARD);
  QxBillboardPayload* billboard = QxNodeBillboard(g_nodeUnderConstruction);
  billboard->halfWidth = billboard->halfHeight = half;
  const QxNodeHandle node = QxNodeCreate(0);
  QxNodeSetMaterial(node, 0, HalvesMaterial());
  QxNodeTranslate(node, 0, 0, z, 0);
  return node;
}

TEST_F(SoftPass, ABillboardShowsItsTextureAtItsOrigin) {
  Billboard(-10, 2);
  Render();
  const std::uint32_t red = QxColorPackDisplay(255, 0, 0), green = QxColorPackDisplay(0, 255, 0);
  // Corners 0-3 take texture corners (1, 1), (0, 1), (0, 0), (1, 0): its top edge v = 1.
  EXPECT_EQ(Pixel(320, 200), green);
  EXPECT_EQ(Pixel(320, 280), red);
  EXPECT_EQ(Pixel(320, 100), background);  // 2 units at distance 10: 64 pixels each way
}

TEST_F(SoftPass, ABillboardOutsideTheClipDistancesIsNotDrawn) {
  const QxNodeHandle farAway = Billboard(-1500, 400);  // beyond the far distance of 1000
  Render();
  EXPECT_EQ(CountRow(240, background), 0);
  QxNodeSetVisible(farAway, 0);
  Billboard(-0.5f, 0.2f);  // nearer than the near distance of 1
  Render();
  EXPECT_EQ(CountRow(240, background), 0);
}

}  // namespace
