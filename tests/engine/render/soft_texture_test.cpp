// Software texture records: addressing shifts, refused sizes, the usability check and the
// colour key.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/qx_soft_raster.h"
#include "soft_fixture.h"

namespace {

using namespace soft_test;

TEST(SoftTexture, ShiftsFollowTheSize) {
  struct Case {
    int width, height, uShift, vShift, widthShift;
  };
  for (const Case& c :
       {Case{1, 1, 16, 32, 0}, Case{256, 256, 8, 24, 8}, Case{16, 4, 12, 30, 4}, Case{2, 128, 15, 25, 1}}) {
    QxSoftTexture t;
    t.width = c.width;
    t.height = c.height;
    ASSERT_EQ(QxSoftTextureSetShifts(t), 1) << c.width << "x" << c.height;
    EXPECT_EQ(t.uShift, c.uShift);
    EXPECT_EQ(t.vShift, c.vShift);
    EXPECT_EQ(t.widthShift, c.widthShift);
  }
}

TEST(SoftTexture, SizesTheSpanLoopsCannotAddressAreRefused) {
  struct Case {
    int width, height;
  };
  for (const Case& c :
       {Case{0, 16}, Case{16, 0}, Case{12, 16}, Case{16, 100}, Case{512, 256}, Case{256, 512}, Case{-4, 4}}) {
    QxSoftTexture t;
    t.width = c.width;
    t.height = c.height;
    EXPECT_EQ(QxSoftTextureSetShifts(t), 0) << c.width << "x" << c.height;
  }
}

TEST(SoftTexture, UsableOnlyWithMatchingShiftsTablesAndTexelsInThePalette) {
  TestTexture texture(8, 8, 4);
  EXPECT_EQ(QxSoftTextureUsable(texture.record), 1);
  texture.texels[63] = 4;  // one past the palette: its shade entries do not exist
  EXPECT_EQ(QxSoftTextureUsable(texture.record), 0);
  texture.texels[63] = 3;
  texture.record.vShift = 30;
  EXPECT_EQ(QxSoftTextureUsable(texture.record), 0);
  texture.record.vShift = 29;
  texture.record.shadeTable = nullptr;
  EXPECT_EQ(QxSoftTextureUsable(texture.record), 0);
}

TEST(SoftTexture, ShadesByLevelAreTheTableOrderedByLightLevel) {
  TestTexture texture(4, 4, 16);
  texture.shades[3 * 16 + 7] = 0x1234;
  texture.shadesByLevel.assign(kQxShadeByLevelSize, 0xFFFF);
  texture.OrderShades();
  ASSERT_EQ(texture.record.shadeByLevel, texture.shadesByLevel.data());
  EXPECT_EQ(texture.shadesByLevel[7 * 256 + 3], 0x1234);
  for (int level = 0; level < 16; ++level)
    for (int entry = 0; entry < 256; ++entry) {
      const std::uint16_t expected = entry < 16 ? texture.shades[entry * 16 + level] : 0;
      ASSERT_EQ(texture.shadesByLevel[level * 256 + entry], expected) << "level " << level << " entry " << entry;
    }
  // Without a shade table, or with a palette the table cannot hold, there is nothing to order.
  texture.record.paletteSize = 257;
  texture.OrderShades();
  EXPECT_EQ(texture.record.shadeByLevel, nullptr);
  texture.record.paletteSize = 16;
  texture.record.shadeTable = nullptr;
  texture.OrderShades();
  EXPECT_EQ(texture.record.shadeByLevel, nullptr);
}

TEST(SoftTexture, KeyIsTheFirstEntryWhoseBrightestShadeMatches) {
  TestTexture texture(4, 4, 16);
  const std::uint16_t black = 0;
  texture.shades[5 * 16 + 15] = black;
  texture.shades[9 * 16 + 15] = black;
  texture.shades[2 * 16 + 3] = black;  // a darker level does not count
  QxSoftTextureSetKey(texture.record, 1, black);
  EXPECT_EQ(texture.record.keyIndex, 5);
  EXPECT_EQ(texture.record.keyLevelsFor, 5);
  // Entry 9 shares the key's shade at level 15 only; entry 2's black at level 3 is not the key's.
  EXPECT_EQ(texture.record.keyLevels, 0x7FFF);
  QxSoftTextureSetKey(texture.record, 0, black);
  EXPECT_EQ(texture.record.keyIndex, -1);
}

TEST(SoftTexture, KeyWithoutAMatchingEntryStaysAsItWas) {
  TestTexture texture(4, 4, 16);
  QxSoftTextureSetKey(texture.record, 1, 0);
  EXPECT_EQ(texture.record.keyIndex, -1);
  texture.record.keyIndex = 3;
  QxSoftTextureSetKey(texture.record, 1, 0);
  EXPECT_EQ(texture.record.keyIndex, 3);
}

TEST(SoftTexture, KeyLevelsAreThoseWhereNoOtherEntryHasTheKeysShade) {
  TestTexture texture(4, 4, 16);
  texture.record.keyIndex = 6;
  QxSoftTextureFindKeyLevels(texture.record);
  EXPECT_EQ(texture.record.keyLevels, 0xFFFF) << "every shade of the fixture is its own";
  texture.shades[0 * 16 + 0] = texture.shades[6 * 16 + 0];
  texture.shades[15 * 16 + 9] = texture.shades[6 * 16 + 9];
  texture.shades[6 * 16 + 4] = texture.shades[6 * 16 + 5];  // the key's own levels may repeat
  QxSoftTextureFindKeyLevels(texture.record);
  EXPECT_EQ(texture.record.keyLevels, 0xFFFF & ~(1 << 0) & ~(1 << 9));
  // Entries past the palette are never drawn, so they do not count.
  texture.record.paletteSize = 15;
  QxSoftTextureFindKeyLevels(texture.record);
  EXPECT_EQ(texture.record.keyLevels, 0xFFFF & ~(1 << 0));
  // A key outside the palette, or none, has no levels.
  for (int key : {-1, 15, 300}) {
    texture.record.keyIndex = key;
    QxSoftTextureFindKeyLevels(texture.record);
    EXPECT_EQ(texture.record.keyLevels, 0) << key;
    EXPECT_EQ(texture.record.keyLevelsFor, key);
  }
}

}  // namespace
