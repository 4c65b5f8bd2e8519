// Textures converted into each texture format, and colours packed for them.
#include "texture_fixture.h"

namespace {

using texture_test::systemPixel;
namespace pf = platform::formats;

// Checks each device texture format in kFormats three ways: the code the format gets, how
// QxColorPackTexture packs colours for it, and how images and raw pixels become texels in it.
// Every test first calls useTextureFormat, because g_display's format at load time decides the
// conversion. The loop test releases each texture before switching format. Without that, the next
// load of "stone" would share the record already converted, since the same name shares one record.
class TextureFormats : public texture_test::TextureSession {};

struct FormatCase {
  platform::PixelFormat format;
  int code;
  // Packed values of (255,255,255), (255,0,0) and (0,0,255); for example, Rgb565 red keeps its
  // five top bits, giving 0xF800.
  std::uint32_t white, red, blue;  // QxColorPackTexture of white, pure red, pure blue
};

// Each row's code equals its position, and the tests below pick the palette, Rgb888 and Xrgb8888
// rows by codes 0, 6 and 7.
const FormatCase kFormats[] = {
    {pf::Palette8, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
    {pf::Rgb565, 1, 0xFFFF, 0xF800, 0x001F},
    {pf::Bgr565, 2, 0xFFFF, 0x001F, 0xF800},
    {pf::Rgb555, 3, 0x7FFF, 0x7C00, 0x001F},
    {pf::Bgr555, 4, 0x7FFF, 0x001F, 0x7C00},
    {pf::Argb4444, 5, 0xFFFF, 0xFF00, 0xF00F},
    {pf::Rgb888, 6, 0xFFFFFF, 0xFF0000, 0x0000FF},
    {pf::Xrgb8888, 7, 0xFFFFFF, 0xFF0000, 0x0000FF},
};

TEST_F(TextureFormats, ColoursArePackedForEachCode) {
  for (const FormatCase& c : kFormats) {
    useTextureFormat(c.format);
    // An assert rather than an expect, since every packed value in the row is checked under that
    // code.
    ASSERT_EQ(g_display.textureCode, c.code);
    EXPECT_EQ(QxColorPackTexture(255, 255, 255), c.white) << c.code;
    EXPECT_EQ(QxColorPackTexture(255, 0, 0), c.red) << c.code;
    EXPECT_EQ(QxColorPackTexture(0, 0, 255), c.blue) << c.code;
  }
}

TEST_F(TextureFormats, PaletteTexturesBecomeTexelsOfEachFormat) {
  writeLbt("stone", 4, 2);
  // Texel (0, 0) is palette entry 1: blue 1, green 254, red 0.
  for (const FormatCase& c : kFormats) {
    useTextureFormat(c.format);
    QxTextureRecord* texture = QxTextureLoad("stone", 0, 0, 0, 0);
    ASSERT_NE(texture, nullptr) << c.code;
    EXPECT_EQ(texture->paletteCount, 256);
    // The palette format keeps index 1 itself, and the 24-bit and 32-bit formats are spelled out.
    // Xrgb8888 texels carry 0xFF in the top byte, which QxColorPackTexture does not give (its
    // white is 0xFFFFFF).
    const std::uint32_t expected = c.code == 0   ? 1u
                                   : c.code == 6 ? 0x00FE01u
                                   : c.code == 7 ? 0xFF00FE01u
                                                 : QxColorPackTexture(0, 254, 1);
    EXPECT_EQ(systemPixel(*texture, 0, 0), expected) << c.code;
    // Only the palette format keeps the palette, both in the record and on the system surface.
    if (c.code == 0) {
      EXPECT_EQ(texture->palette[1], (platform::Rgb{0, 254, 1}));
      EXPECT_EQ(texture->system[0]->surface().palette()[1], (platform::Rgb{0, 254, 1}));
    }
    QxTextureRelease(texture);
  }
}

TEST_F(TextureFormats, TrueColourImagesNeedADirectColourFormat) {
  formats::Picture picture = assets_test::picture(4, 2, 24);
  picture.pixels[0] = 0xFF;  // first pixel: blue 255, green 8, red 15
  write("texture/sky.bmp", formats::bmpImage(picture));
  useTextureFormat(pf::Palette8);
  // A 24-bit image has no palette to give, so the palette format loads nothing.
  EXPECT_EQ(QxTextureLoad("sky", 0, 0, 0, 0), nullptr);
  useTextureFormat(pf::Rgb565);
  QxTextureRecord* texture = QxTextureLoad("sky", 0, 0, 0, 0);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->paletteCount, 0);
  // BMP pixel bytes are stored blue, green, red, so red is byte 2 and green byte 1.
  EXPECT_EQ(systemPixel(*texture, 0, 0), QxColorPackTexture(picture.pixels[2], picture.pixels[1], 0xFF));
}

TEST_F(TextureFormats, StoredRowsRunFromTheTopRowDown) {
  const formats::Picture picture = writeLbt("stone", 4, 2);
  useTextureFormat(pf::Palette8);
  const QxTextureRecord* texture = QxTextureLoad("stone", 0, 0, 0, 0);
  ASSERT_NE(texture, nullptr);
  // Texel (x, y) is stored entry y * 4 + x, so row 0 of the surface is the file's first stored
  // row.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(systemPixel(*texture, x, y), picture.pixels[static_cast<std::size_t>(y * 4 + x)]) << x << "," << y;
}

TEST_F(TextureFormats, TexturesFromPixelsAreResidentAtOnce) {
  useTextureFormat(pf::Rgb565);
  const std::uint8_t palette[6] = {255, 0, 0, 0, 0, 255};
  const std::uint8_t texels[4] = {0, 1, 1, 0};
  // Entry 0 is pure red and entry 1 pure blue, so texel (1, 0) packs to 0x001F. The key colour
  // 255,0,0 packs to 0xF800 in both fields of the colour key.
  QxTextureRecord* texture = QxTextureFromPixels8(texels, palette, 2, 2, 2, 1, 255, 0, 0);
  ASSERT_NE(texture, nullptr);
  EXPECT_STREQ(texture->name, "");
  // Built from pixels, the texture gets exactly one device surface straight away, with no load
  // step.
  ASSERT_EQ(texture->device.size(), 1u);
  EXPECT_EQ(texture->device[0]->surface().pixelAt(1, 0), 0x001Fu);
  EXPECT_EQ(texture->device[0]->surface().colourKey(), (platform::ColourKey{0xF800, 0xF800}));
  const std::uint8_t rgb[3] = {0, 255, 0};
  // With zero key arguments, no colour key is set.
  QxTextureRecord* green = QxTextureFromPixels24(rgb, 1, 1, 0, 0, 0, 0);
  ASSERT_NE(green, nullptr);
  EXPECT_EQ(green->device[0]->surface().pixelAt(0, 0), 0x07E0u);
  EXPECT_FALSE(green->device[0]->surface().colourKey());
  const std::uint16_t pixels[2] = {0x1234, 0x4321};
  QxTextureRecord* copied = QxTextureFromPixels16(pixels, 2, 1, 0, 0, 0, 0);
  ASSERT_NE(copied, nullptr);
  // 16-bit pixels are copied unchanged into a 16-bit format.
  EXPECT_EQ(copied->device[0]->surface().pixelAt(1, 0), 0x4321u);
  useTextureFormat(pf::Xrgb8888);
  EXPECT_EQ(QxTextureFromPixels16(pixels, 2, 1, 0, 0, 0, 0), nullptr) << "16-bit pixels into a 32-bit format";
}

}  // namespace
