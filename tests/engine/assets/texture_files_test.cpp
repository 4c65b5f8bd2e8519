// Mip-mapped textures, lightmaps and image lists.
#include <cstring>

#include "asset_sandbox.h"
#include "engine/assets/qx_images.h"
#include "image_test_pictures.h"

namespace {

using assets_test::MemoryFile;
using assets_test::picture;

// Writes value little-endian: byte i takes bits 8i to 8i+7, so 0x10000000 becomes 00 00 00 10.
void putWord(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Levels of a mip-mapped texture: level 0 of the given size, each next one half as large.
std::vector<formats::Picture> levels(int width, int height, int bits, int count) {
  std::vector<formats::Picture> result;
  for (int k = 0; k < count; ++k) {
    // Sizes halve by shifting, so 16x8 with four levels gives 16x8, 8x4, 4x2 and 2x1.
    formats::Picture level = picture(width >> k, height >> k, bits);
    // Adding 50 per level wraps modulo 256, making every level's pixels differ from level 0's.
    for (auto& byte : level.pixels) byte = static_cast<std::uint8_t>(byte + 50 * k);  // tell levels apart
    result.push_back(std::move(level));
  }
  return result;
}

TEST(LbmTextures, LevelsAreReadThroughTheTableEachHalfTheLastOne) {
  for (int bits : {8, 24}) {
    const auto written = levels(16, 8, bits, 4);
    const MemoryFile file(formats::lbmImage(written));
    const auto header = QxLbmReadHeader(file.span());
    ASSERT_TRUE(header) << bits;
    EXPECT_EQ(header->levels.size(), 4u);
    EXPECT_EQ(header->bitsPerPixel, bits);
    // Only the 8-bit file carries a palette, and its entries must match those written for level 0.
    EXPECT_EQ(header->hasPalette, bits == 8);
    if (bits == 8) {
      EXPECT_TRUE(std::equal(written[0].palette.begin(), written[0].palette.end(), header->palette.begin()));
    }
    for (int k = 1; k < 4; ++k) {
      EXPECT_EQ(header->levelWidth(k), 16 >> k);
      EXPECT_EQ(header->levelHeight(k), 8 >> k);
      EXPECT_EQ(QxLbmReadLevel(file.span(), *header, k), written[static_cast<std::size_t>(k)].pixels) << k;
    }
    // With four levels the valid indices are 0 to 3, so both 4 and -1 yield nothing.
    EXPECT_FALSE(QxLbmReadLevel(file.span(), *header, 4)) << "no such level";
    EXPECT_FALSE(QxLbmReadLevel(file.span(), *header, -1));
  }
}

TEST(LbmTextures, DamagedFilesAreRefused) {
  const auto good = formats::lbmImage(levels(8, 8, 8, 2));
  // For this two-level file the level table at byte 28 holds two 8-byte entries, offset then size.
  // A BMP-style file header follows at 28 + 16, with the pixel offset at +10. The info header
  // starts 14 bytes on, with width at +4 and bits per pixel at +14.
  const std::size_t info = 28 + 16 + 14;
  auto with = [&](std::size_t offset, std::uint32_t value) {
    auto bytes = good;
    putWord(bytes, offset, value);
    return bytes;
  };
  struct Case {
    const char* why;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"wrong tag", with(0, 0x004D424D)},
      {"no levels", with(20, 0)},
      {"level table past the end", with(20, 0x10000000)},
      {"pixel offset leaves no room for the palette", with(28 + 16 + 10, 14 + 40 + 1000)},
      {"pixel offset below the file header", with(28 + 16 + 10, 3)},
      {"16 bits", with(info + 14, 16)},
      {"zero width", with(info + 4, 0)},
      {"cut inside the palette", std::vector<std::uint8_t>(good.begin(), good.begin() + 200)},
  };
  // Each damaged case must fail while the header is still being read, before any level is read.
  for (const Case& c : cases) EXPECT_FALSE(QxLbmReadHeader(MemoryFile(c.bytes).span())) << c.why;

  struct LevelCase {
    const char* why;
    std::vector<std::uint8_t> bytes;
  } levelCases[] = {
      {"level 1 past the end", with(28 + 8, 0x7FFFFFF0)},
      {"level 1 smaller than its pixels", with(28 + 12, 15)},
  };
  for (const LevelCase& c : levelCases) {
    const MemoryFile file(c.bytes);
    const auto header = QxLbmReadHeader(file.span());
    ASSERT_TRUE(header) << c.why;
    // Damage confined to level 1's entry still lets level 0 be read.
    EXPECT_TRUE(QxLbmReadLevel(file.span(), *header, 0)) << c.why;
    EXPECT_FALSE(QxLbmReadLevel(file.span(), *header, 1)) << c.why;
  }
}

std::vector<formats::LightMapPage> pages() {
  std::vector<formats::LightMapPage> result;
  for (int size : {2, 3}) {
    formats::LightMapPage page{size, {}};
    // Pages of size 2 and 3 hold size*size*3 bytes, 12 and 27. Each byte is i*size, truncated to 8
    // bits.
    for (int i = 0; i < size * size * 3; ++i) page.pixels.push_back(static_cast<std::uint8_t>(i * size));
    result.push_back(page);
  }
  return result;
}

TEST(LightMaps, PagesAreReadBackToBack) {
  auto bytes = formats::lmpFile(pages());
  // The lowercase tag must still be accepted.
  std::memcpy(bytes.data(), "lmp", 3);  // the tag compares case-blind
  const auto read = QxLmpRead(MemoryFile(bytes).span());
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ((*read)[i].size, pages()[i].size);
    EXPECT_EQ((*read)[i].pixels, pages()[i].pixels);
  }
}

TEST(LightMaps, DamagedFilesAreRefused) {
  const auto good = formats::lmpFile(pages());
  auto with = [&](std::size_t offset, std::vector<std::uint8_t> patch) {
    auto bytes = good;
    // Patches overwrite bytes in place from offset, so a shorter patch keeps the rest of the word,
    // for example the page count's upper bytes under {3}.
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
  };
  struct Case {
    const char* why;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"version 1, 1", with(4, {1, 1})},
      {"version 2, 0", with(4, {2, 0})},
      {"word 9 instead of 8", with(10, {9})},
      {"wrong tag", with(0, {'L', 'B', 'M'})},
      {"more pages than the file holds", with(6, {3})},
      {"page count near 2^31", with(6, {0xFF, 0xFF, 0xFF, 0x7F})},
      {"negative page count", with(6, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"page size 0", with(14, {0})},
      {"page size whose square overflows", with(14, {0xFF, 0xFF, 0xFF, 0x7F})},
      {"last pixel missing", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
  };
  // Every damaged case must make the whole read fail, not return the pages read before the fault.
  for (const Case& c : cases) EXPECT_FALSE(QxLmpRead(MemoryFile(c.bytes).span())) << c.why;
}

class ImageLists : public assets_test::AssetSandbox {
 protected:
  // A list of `count` images: .BMP, .LBT and .LBM in turn, each a little different.
  static std::vector<std::uint8_t> list(int count) {
    std::vector<std::vector<std::uint8_t>> images;
    for (int i = 0; i < count; ++i) {
      // Image i is 1 + i rows high, so an image's height shows which one was read. Its format
      // cycles with i % 3.
      formats::Picture p = picture(4, 1 + i, 8);
      if (i % 3 == 0) images.push_back(formats::bmpImage(p));
      if (i % 3 == 1) images.push_back(formats::lbtImage(p));
      if (i % 3 == 2) images.push_back(formats::lbmImage({p}));
    }
    return formats::imageList(images);
  }
};

TEST_F(ImageLists, TwoDigitsAtTheEndOfTheBaseNameAddressTheImage) {
  write("Texture/Fire.LST", list(8));
  // The last two characters of the base name are taken as the number: "fire07" opens Fire.LST,
  // case-blind, at image 7.
  const auto image = QxListImageOpen(".\\texture\\fire07.lst");
  ASSERT_TRUE(image);
  // 7 % 3 is 1, so image 7 was written as an LBT.
  EXPECT_EQ(QxImageFormatAt(image->image), QxImageFormat::Lbt);
  const auto dib = QxImageReadLbi(image->image);
  ASSERT_TRUE(dib);
  // Image 7 was written 1 + 7 = 8 rows high.
  EXPECT_EQ(dib->height, 8) << "the eighth image";

  const QxImageFormat expected[] = {QxImageFormat::Bmp, QxImageFormat::Lbt, QxImageFormat::Lbm};
  for (int i = 0; i < 6; ++i) {
    const auto other = QxListImageOpen(".\\texture\\fire0" + std::to_string(i) + ".lst");
    ASSERT_TRUE(other) << i;
    EXPECT_EQ(QxImageFormatAt(other->image), expected[i % 3]) << i;
  }
  write("Texture/Fire.LST", list(7));
  // Seven images allow the numbers 0 to 6.
  EXPECT_FALSE(QxListImageOpen(".\\texture\\fire07.lst")) << "a number not below the count";
}

// A count larger than the offset table: each number is checked only for its own entry and image.
TEST_F(ImageLists, ACountLargerThanTheTableStillServesTheImagesTheListHolds) {
  const std::vector<std::vector<std::uint8_t>> images = {formats::lbtImage(picture(4, 1, 24)),
                                                         formats::bmpImage(picture(4, 2, 24))};
  write("Texture/Fire.LST", formats::imageList(images, 0x7FFFFFFF));
  const auto first = QxListImageOpen(".\\texture\\fire00.lst");
  const auto second = QxListImageOpen(".\\texture\\fire01.lst");
  // The huge count does not stop images 0 and 1, whose table entries and data lie inside the file.
  ASSERT_TRUE(first && second);
  EXPECT_EQ(QxImageFormatAt(first->image), QxImageFormat::Lbt);
  EXPECT_EQ(QxImageFormatAt(second->image), QxImageFormat::Bmp);
  EXPECT_EQ(QxBmpRead(second->image)->height, 2);
  // Number 99's table entry would lie past the end of the file (122 bytes).
  EXPECT_FALSE(QxListImageOpen(".\\texture\\fire99.lst"));
}

TEST_F(ImageLists, NamesWithoutTwoDigitsOrListsWithoutThemFail) {
  write("7.lsi", list(8));
  write(".lsi", list(8));
  write("fireab.lsi", list(8));
  // "7" is too short to hold two digits.
  EXPECT_FALSE(QxListImageOpen("7.lsi")) << "a base name shorter than two characters";
  EXPECT_TRUE(QxListImageOpen("07.lsi")) << "two digits name image 7 of \".lsi\"";
  // "re" are not digits, so "fire.lsi" names no image.
  EXPECT_FALSE(QxListImageOpen("fire.lsi"));
  EXPECT_FALSE(QxListImageOpen("smoke01.lsi")) << "no list file";
}

TEST(ImageListFrames, CountsAndOffsetsAreCheckedAgainstTheFile) {
  const auto good = formats::imageList({formats::lbtImage(picture(4, 1, 8)), formats::lbtImage(picture(4, 2, 8))});
  auto with = [&](std::size_t offset, std::uint32_t value) {
    auto bytes = good;
    putWord(bytes, offset, value);
    return bytes;
  };
  // Two images allow the numbers 0 and 1 only.
  EXPECT_TRUE(QxListImageAt(MemoryFile(good).span(), 1));
  EXPECT_FALSE(QxListImageAt(MemoryFile(good).span(), 2));
  EXPECT_FALSE(QxListImageAt(MemoryFile(good).span(), -1));
  // 0xFFFFFFFF read as a signed count is -1.
  EXPECT_FALSE(QxListImageAt(MemoryFile(with(4, 0xFFFFFFFF)).span(), 0)) << "negative count";
  // The word at offset 12 is image 1's entry in the offset table.
  EXPECT_FALSE(QxListImageAt(MemoryFile(with(12, 0x7FFFFFFF)).span(), 1)) << "offset past the end";
  // An image beginning exactly at the file's end has no bytes to read.
  EXPECT_FALSE(QxListImageAt(MemoryFile(with(12, static_cast<std::uint32_t>(good.size()))).span(), 1))
      << "an image starting at the end";
  // 0xFFFFFFF0 read as signed is -16.
  EXPECT_FALSE(QxListImageAt(MemoryFile(with(12, 0xFFFFFFF0)).span(), 1)) << "negative offset";
  const MemoryFile wrongOffset(with(12, 9));
  // Offset 9 lies inside the file, so QxListImageAt accepts it. Only the attempt to read an image
  // there fails.
  const auto inside = QxListImageAt(wrongOffset.span(), 1);
  ASSERT_TRUE(inside);
  EXPECT_FALSE(QxImageReadLbi(*inside)) << "an offset to no image finds nothing to read";
}

}  // namespace
