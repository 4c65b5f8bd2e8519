// Render option 5 on the software path keys the textures a node draws with.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/assets/texture.h"
#include "engine/core/pools.h"
#include "engine/render/material.h"
#include "soft_pass_fixture.h"

namespace soft_pass_test {
namespace {

// All four colour arguments get this grey, so the two test materials differ in their palette only.
const float kGrey[3] = {0.5f, 0.5f, 0.5f};

// A 2 x 2 material whose palette is white, then `second`, then white again.
QxHandle TwoColourMaterial(std::uint8_t second) {
  std::uint8_t palette[256 * 3];
  std::memset(palette, 255, sizeof palette);
  // Only entry 1 takes `second`: 0 makes it black, while 128 leaves the palette with no black
  // entry.
  std::memset(palette + 3, second, 3);
  // A 2 x 2 checker, so entry 1 is used by the texture.
  const std::uint8_t texels[4] = {0, 1, 1, 0};
  return QxMaterialCreateFromPixels(kGrey, kGrey, kGrey, kGrey, 1.0f, 8, texels, palette, 2, 2, 0, 0, 0, 0);
}

// -1 marks a material with no keyed entry.
std::int32_t KeyOf(QxHandle material) { return QxMaterialLookup(material)->first->soft.keyIndex; }

TEST_F(SoftPass, OptionFiveKeysTheBlackEntryOfEveryMaterialAndOffClearsIt) {
  const QxHandle withBlack = TwoColourMaterial(0);
  const QxHandle withoutBlack = TwoColourMaterial(128);
  const QxHandle mesh = Quad(0, 0, -4, 1);
  const QxHandle other = Quad(1, 0, -4, 1);
  QxNodeSetMaterial(mesh, -2, withBlack);
  QxNodeSetMaterial(other, -2, withoutBlack);

  // The option is set on the node, but the key lands on the material the node draws with.
  QxNodeSetRenderOption(mesh, 5, 1);
  EXPECT_GE(KeyOf(withBlack), 0);

  QxNodeSetRenderOption(other, 5, 1);
  EXPECT_EQ(KeyOf(withoutBlack), -1) << "no black entry: nothing becomes transparent";

  QxNodeSetRenderOption(mesh, 5, 0);
  EXPECT_EQ(KeyOf(withBlack), -1);
}

TEST_F(SoftPass, KeyingCountsEachMaterialOnce) {
  const QxHandle material = TwoColourMaterial(0);
  const QxHandle mesh = Quad(0, 0, -4, 1);
  QxNodeSetMaterial(mesh, -2, material);
  // The return counts materials keyed, not triangles.
  EXPECT_EQ(QxSoftSetColorKey(*QxNodeLookup(mesh), 1), 1) << "two triangles, one material";
  EXPECT_GE(KeyOf(material), 0);
}

}  // namespace
}  // namespace soft_pass_test
