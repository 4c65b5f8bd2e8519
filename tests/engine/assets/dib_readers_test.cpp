/*
 * Checks the image readers against pictures built by the formats writers: the LBI and LBT reader,
 * the two BMP readers, and reading through a package member. Each test builds file bytes with a
 * formats helper, serves them through MemoryFile as a file span, and reads them into a QxDib. Rows
 * are compared as shown from the top against rows as stored, so bottom-up and top-down bitmaps are
 * checked the same way. The damaged-file tests patch one little-endian header field of a good file
 * and expect the readers to return nothing.
 */
#include <cstring>

#include "asset_sandbox.h"
#include "engine/assets/qx_images.h"
#include "image_test_pictures.h"
#include "tools/formats/qxo_writer.h"

namespace {

using assets_test::MemoryFile;
using assets_test::picture;
using assets_test::storedRow;

// Writes `value` as four bytes, low byte first, at `offset`; for example 16 at offset 12 gives
// bytes 10 00 00 00. There is no bounds check, so `offset + 4` must stay within `bytes`.
void putWord(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The row of a bitmap shown at line y from the top, as bytes of the picture's width.
std::vector<std::uint8_t> shownRow(const QxDib& dib, int y) {
  // rowFromTop hides the bitmap's row order. The length is width times bytes per pixel and leaves
  // out any padding: width 5 at 24 bits gives 15 bytes, not the stride.
  const std::uint8_t* row = dib.rowFromTop(y);
  return {row, row + static_cast<std::size_t>(dib.width * dib.bitsPerPixel / 8)};
}

// The MemoryFile temporary lives until the end of the full expression, so the file is still open
// while the reader uses the span.
std::optional<QxDib> readLbi(const std::vector<std::uint8_t>& bytes) { return QxImageReadLbi(MemoryFile(bytes).span()); }

// The stored rows run top first, but the bitmap is bottom-up. For this two-row picture, stored row
// 0 becomes shown row 1 and also fills the first four bytes of `bits`.
TEST(LbiImages, FirstStoredRowBecomesTheBottomRow) {
  const formats::Picture p = picture(4, 2, 8);
  const auto dib = readLbi(formats::lbiImage(p));
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->width, 4);
  EXPECT_EQ(dib->height, 2) << "a positive height: bottom-up";
  EXPECT_EQ(dib->paletteCount, 256);
  EXPECT_TRUE(std::equal(p.palette.begin(), p.palette.end(), dib->palette.begin()));
  EXPECT_EQ(std::vector<std::uint8_t>(dib->bits.begin(), dib->bits.begin() + 4), storedRow(p, 0));
  EXPECT_EQ(shownRow(*dib, 1), storedRow(p, 0));
  EXPECT_EQ(shownRow(*dib, 0), storedRow(p, 1));
}

// memcpy copies all four bytes of the tag, terminator included. "LBIX" therefore puts a letter
// where the zero byte must be, and "LB" puts the zero one byte too early.
TEST(LbiImages, TagIsLbiOrLbtWithAZeroByteInAnyCase) {
  struct Case {
    const char tag[5];
    bool accepted;
  } cases[] = {{"LBI", true}, {"LBT", true}, {"lbi", true}, {"LbT", true},
               {"LBIX", false}, {"LBM", false}, {"LB", false}, {"BMP", false}};
  for (const Case& c : cases) {
    auto bytes = formats::lbiImage(picture(4, 1, 24));
    std::memcpy(bytes.data(), c.tag, 4);
    EXPECT_EQ(readLbi(bytes).has_value(), c.accepted) << c.tag;
  }
}

// The file length is a 16-byte header plus the raw pixels. Shown row y is stored row 2 - y of the
// three.
TEST(LbiImages, TwentyFourBitPixelsFollowTheHeaderWithoutPalette) {
  const formats::Picture p = picture(4, 3, 24);
  const auto bytes = formats::lbtImage(p);
  ASSERT_EQ(bytes.size(), 16u + p.pixels.size());
  const auto dib = readLbi(bytes);
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->bitsPerPixel, 24);
  EXPECT_EQ(dib->paletteCount, 0);
  for (int y = 0; y < 3; ++y) EXPECT_EQ(shownRow(*dib, y), storedRow(p, 2 - y));
}

// Most of these widths give rows that are not a multiple of four bytes; width 1 at 8 bits is one
// byte, which pads to a stride of 4.
TEST(LbiImages, OddRowLengthsAreRepaddedForTheBitmap) {
  for (int bits : {8, 24}) {
    for (int width : {1, 2, 3, 5, 7}) {
      const formats::Picture p = picture(width, 3, bits);
      const auto dib = readLbi(formats::lbiImage(p));
      ASSERT_TRUE(dib) << width << "x" << bits;
      EXPECT_EQ(dib->stride % 4, 0u);
      EXPECT_GE(dib->stride, static_cast<std::size_t>(width * bits / 8));
      for (int y = 0; y < 3; ++y) EXPECT_EQ(shownRow(*dib, y), storedRow(p, 2 - y)) << width << "x" << bits;
    }
  }
}

// Each case copies the good file and patches one field, at the offset its label names. A height of
// 0xFFFFFFFE reads as -2.
TEST(LbiImages, DamagedHeadersAndShortFilesAreRefused) {
  const auto good = formats::lbiImage(picture(4, 2, 8));
  auto with = [&](std::size_t offset, std::uint32_t value) {
    auto bytes = good;
    putWord(bytes, offset, value);
    return bytes;
  };
  struct Case {
    const char* why;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"16 bits", with(12, 16)},
      {"zero width", with(4, 0)},
      {"negative height", with(8, 0xFFFFFFFE)},
      {"height beyond the file", with(8, 0x7FFFFFFF)},
      {"width beyond the file", with(4, 0x7FFFFFFF)},
      {"last pixel missing", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
      {"palette cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 500)},
      {"header cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 12)},
  };
  for (const Case& c : cases) EXPECT_FALSE(readLbi(c.bytes)) << c.why;
}

// QxImageReadBmp accepts width 8 but refuses width 6. QxBmpRead reads the same width-6 bytes.
TEST(BmpImages, TwoDImagesNeedAWidthThatIsAMultipleOfFour) {
  for (int bits : {8, 24}) {
    const formats::Picture wide = picture(8, 2, bits);
    const auto dib = QxImageReadBmp(MemoryFile(formats::bmpImage(wide)).span());
    ASSERT_TRUE(dib) << bits;
    EXPECT_EQ(shownRow(*dib, 0), storedRow(wide, 1));

    const formats::Picture narrow = picture(6, 2, bits);
    const MemoryFile file(formats::bmpImage(narrow));
    EXPECT_FALSE(QxImageReadBmp(file.span())) << bits;
    const auto any = QxBmpRead(file.span());  // the texture readers' form takes any width
    ASSERT_TRUE(any) << bits;
    EXPECT_EQ(shownRow(*any, 0), storedRow(narrow, 1));
    EXPECT_EQ(shownRow(*any, 1), storedRow(narrow, 0));
  }
}

// The negative height marks the bitmap as top-down, so shown row y is stored row y. Sixteen rows
// of four bytes need no padding, which gives 64 bytes.
TEST(BmpImages, TopDownBitmapWithoutImageSizeReadsEveryRow) {
  const formats::Picture p = picture(4, 16, 8);
  const auto dib = QxImageReadBmp(MemoryFile(formats::bmpImage(p, {.topDown = true, .imageSizeField = false})).span());
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->height, -16);
  ASSERT_EQ(dib->bits.size(), 16u * 4);
  for (int y = 0; y < 16; ++y) EXPECT_EQ(shownRow(*dib, y), storedRow(p, y));
}

// Offset 34 is the BMP image-size field. A huge value still yields exactly the pixels. A value of
// 4 copies only the first stored row, which is the bottom row as shown.
TEST(BmpImages, StatedImageSizeNeverReachesPastTheBitmap) {
  const formats::Picture p = picture(4, 2, 8);
  auto bytes = formats::bmpImage(p);
  putWord(bytes, 34, 0x7FFFFFFF);
  const auto large = QxImageReadBmp(MemoryFile(bytes).span());
  ASSERT_TRUE(large);
  EXPECT_EQ(large->bits, p.pixels);
  putWord(bytes, 34, 4);  // only the first row is copied; the rest stays 0
  const auto small = QxImageReadBmp(MemoryFile(bytes).span());
  ASSERT_TRUE(small);
  EXPECT_EQ(shownRow(*small, 1), storedRow(p, 0));
  EXPECT_EQ(shownRow(*small, 0), std::vector<std::uint8_t>(4, 0));
}

// Here `with` can patch two bytes, for the signature and the bit count. 'M' | 'B' << 8 puts the
// signature letters in reversed order.
TEST(BmpImages, DamagedFilesAreRefused) {
  const auto good = formats::bmpImage(picture(4, 2, 8));
  auto with = [&](std::size_t offset, std::uint32_t value, int bytesWide = 4) {
    auto bytes = good;
    for (int i = 0; i < bytesWide; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
  };
  struct Case {
    const char* why;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"not BM", with(0, 'M' | 'B' << 8, 2)},
      {"pixel offset inside the headers", with(10, 40)},
      {"pixel offset past the end", with(10, 0x10000)},
      {"info header larger than its block", with(14, 2000)},
      {"more than 256 colours", with(46, 300)},
      {"compressed", with(30, 1)},
      {"16 bits", with(28, 16, 2)},
      {"zero height", with(22, 0)},
      {"negative width", with(18, 0xFFFFFFFC)},
      {"rows cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
      {"header cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 13)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(QxBmpRead(MemoryFile(c.bytes).span())) << c.why;
    EXPECT_FALSE(QxImageReadBmp(MemoryFile(c.bytes).span())) << c.why;
  }
}

// Offset 46 is the colours-used count. Sixteen entries of four bytes are the 64 palette bytes
// compared here, and the rest must be zero.
TEST(BmpImages, PaletteOfTheColoursUsed) {
  formats::Picture p = picture(4, 1, 8);
  auto bytes = formats::bmpImage(p);
  putWord(bytes, 46, 16);  // 16 colours used: the rest of the stored palette is not part of it
  const auto dib = QxBmpRead(MemoryFile(bytes).span());
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->paletteCount, 16);
  EXPECT_TRUE(std::equal(p.palette.begin(), p.palette.begin() + 64, dib->palette.begin()));
  EXPECT_TRUE(std::all_of(dib->palette.begin() + 64, dib->palette.end(), [](std::uint8_t b) { return b == 0; }));
}

class PackagedImages : public assets_test::AssetSandbox {};

// Both members hold the same picture, so the two readers must produce equal bits. Afterwards,
// shrinking the first entry's stated size must make the LBI reader fail, because its read stays
// inside the member's span.
TEST_F(PackagedImages, ReadersStayInsideTheMember) {
  const formats::Picture p = picture(4, 2, 8);
  auto bytes = formats::qxoPackage({{"a.lbi", formats::lbiImage(p)}, {"b.bmp", formats::bmpImage(p)}});
  write("ui.qxo", bytes);
  QxPackageOpenImage("ui");
  std::string extension;
  const int a = QxPackageFind(kQxPackageImage, "a", extension, kQxAssetImage);
  const int b = QxPackageFind(kQxPackageImage, "b", extension, kQxAssetImage);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  const auto lbi = QxImageReadLbi(*QxPackageMember(kQxPackageImage, a));
  const auto bmp = QxImageReadBmp(*QxPackageMember(kQxPackageImage, b));
  ASSERT_TRUE(lbi);
  ASSERT_TRUE(bmp);
  EXPECT_EQ(lbi->bits, bmp->bits);

  // The first member's entry now claims one byte less: its last pixel lies outside it,
  // even though the file goes on with the next member.
  putWord(bytes, 16 + 40, static_cast<std::uint32_t>(formats::lbiImage(p).size() - 1));
  write("ui.qxo", bytes);
  QxPackageOpenImage("ui");
  EXPECT_FALSE(QxImageReadLbi(*QxPackageMember(kQxPackageImage, QxPackageFind(kQxPackageImage, "a", extension, kQxAssetImage))));
}

}  // namespace
