// Software textures: texels with shade tables in the display's layout, and the rasteriser's view.
#include "engine/core/world.h"
#include "engine/render/qx_render.h"
#include "texture_fixture.h"

namespace {

// Passing 0 makes SetUp select the software renderer before the session starts.
class SoftwareTextures : public texture_test::TextureSession {
 protected:
  SoftwareTextures() : TextureSession(0) {}
};

TEST_F(SoftwareTextures, ShadeTablesHoldSixteenLevelsOfEachEntry) {
  writeLbt("stone", 8, 4);
  const QxTextureRecord* texture = QxTextureLoad("stone", 0, 0, 0, 0);
  ASSERT_NE(texture, nullptr);
  // The expected shades below are built with QxColorMake under this display layout.
  ASSERT_EQ(g_qx.pixelFormatCode, 1);
  const QxSoftTexture& view = texture->soft;
  EXPECT_EQ(QxSoftTextureUsable(view), 1);
  // A width of 8 gives a shift of 3.
  EXPECT_EQ(view.widthShift, 3);
  EXPECT_EQ(view.uShift, 13);
  EXPECT_EQ(view.vShift, 30);
  EXPECT_EQ(view.keyIndex, -1);
  EXPECT_EQ(view.paletteSize, 256);
  // Entry 200: blue 200, green 55, red 100.
  const std::uint16_t* shades = view.shadeTable + 200 * 16;
  EXPECT_EQ(shades[15], QxColorMake(100, 55, 200));
  EXPECT_EQ(shades[0], 0);
  EXPECT_EQ(shades[7], QxColorMake(100 * 7 / 15, 55 * 7 / 15, 200 * 7 / 15));
  ASSERT_NE(view.shadeByLevel, nullptr) << "the loader orders the shades by level for the span loops";
  // The level-major copy is indexed level * 256 + entry, here 7 * 256 + 200 = 1992.
  EXPECT_EQ(view.shadeByLevel[7 * 256 + 200], shades[7]);
  EXPECT_EQ(view.texels[1], 8) << "texel 1 is 7 x 1 + 1";
}

TEST_F(SoftwareTextures, SizesTheRasteriserCannotAddressAreRefused) {
  writeLbt("odd", 6, 8);
  writeLbt("wide", 512, 2);
  writeLbt("fine", 256, 1);
  EXPECT_EQ(QxTextureLoad("odd", 0, 0, 0, 0), nullptr);
  EXPECT_EQ(QxTextureLoad("wide", 0, 0, 0, 0), nullptr);
  EXPECT_NE(QxTextureLoad("fine", 0, 0, 0, 0), nullptr);
  write("texture/sky.lbt", formats::lbtImage(assets_test::picture(4, 4, 24)));
  EXPECT_EQ(QxTextureLoad("sky", 0, 0, 0, 0), nullptr) << "24-bit images have no palette";
  // Only "fine" loaded, so the refusals left no record behind.
  EXPECT_EQ(QxTextureCount(), 1);
}

TEST_F(SoftwareTextures, TheKeyIsTheFirstEntryOfTheKeyColourOrNone) {
  formats::Picture picture = picture8(4, 4);
  for (int entry : {5, 9}) {  // two entries of pure black
    for (int c = 0; c < 3; ++c) picture.palette[static_cast<std::size_t>(4 * entry + c)] = 0;
  }
  picture.pixels[0] = 9;
  write("texture/keyed.lbt", formats::lbtImage(picture));
  write("texture/unkeyed.lbt", formats::lbtImage(picture8(4, 4)));
  // A second argument of 1 asks for pure black to be the transparent key.
  const QxTextureRecord* keyed = QxTextureLoad("keyed", 1, 0, 0, 0);
  ASSERT_NE(keyed, nullptr);
  EXPECT_EQ(keyed->soft.keyIndex, 5);
  EXPECT_EQ(keyed->soft.keyLevelsFor, 5) << "the key's unique levels are found with it";
  // Texel 0 named entry 9, and the loader moves it to entry 5, the first black one.
  EXPECT_EQ(keyed->soft.texels[0], 5) << "a repeated colour maps to its first entry";
  const QxTextureRecord* unmatched = QxTextureLoad("unkeyed", 1, 0, 0, 0);
  ASSERT_NE(unmatched, nullptr);
  EXPECT_EQ(unmatched->soft.keyIndex, -1) << "no entry is pure black, so none is transparent";
}

TEST_F(SoftwareTextures, TexturesFromPixelsKeepTheirIndices) {
  const std::uint8_t palette[6] = {10, 20, 30, 10, 20, 30};
  const std::uint8_t texels[4] = {1, 0, 0, 1};
  const QxTextureRecord* texture = QxSoftTextureFromPixels8(texels, palette, 2, 2, 2, 1, 10, 20, 30);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->soft.texels[0], 1) << "no merging of repeated colours";
  // Key colour 10,20,30 matches entry 0 first.
  EXPECT_EQ(texture->soft.keyIndex, 0);
  EXPECT_EQ(texture->soft.keyLevelsFor, 0);
  EXPECT_EQ(texture->soft.keyLevels, 0) << "entry 1 has the key's colour at every level";
  EXPECT_EQ(QxSoftTextureUsable(texture->soft), 1);
  EXPECT_EQ(QxSoftTextureFromPixels8(texels, palette, 2, 3, 2, 0, 0, 0, 0), nullptr);
  // Device builders refuse while the software renderer is selected.
  EXPECT_EQ(QxTextureFromPixels8(texels, palette, 2, 2, 2, 0, 0, 0, 0), nullptr) << "device builders refuse";
}

}  // namespace
