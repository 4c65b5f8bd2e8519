// .LBM mip-mapped textures: a level table and bitmap headers before the levels' pixels.
#include "engine/assets/image_tags.h"
#include "engine/assets/qx_images.h"

namespace {
// The level table holds 8-byte entries of offset and size, and it follows the tag and the header
// words at 20 and 24.
constexpr std::uint64_t kLevelTableOffset = 28;
constexpr std::uint64_t kBmpFileHeaderSize = 14;
constexpr std::uint64_t kBmpInfoHeaderSize = 40;
constexpr std::uint64_t kPaletteSize = 1024;
}  // namespace

std::optional<QxLbmImage> QxLbmReadHeader(const QxFileSpan& image) {
  std::int32_t count = 0, paletteFlag = 0;
  // A successful read at 24 means the file has at least 28 bytes, so the subtraction cannot wrap.
  // The count is capped to the entries that fit, so a 100-byte file allows (100-28)/8 = 9 levels
  // before the vector is sized.
  if (!QxImageTagAt(image, 0, "LBM") || !image.readI32(20, count) || !image.readI32(24, paletteFlag) ||
      count <= 0 || std::uint64_t(count) > (image.size() - kLevelTableOffset) / 8)
    return std::nullopt;

  QxLbmImage header;
  header.levels.resize(static_cast<std::size_t>(count));
  for (std::size_t k = 0; k < header.levels.size(); ++k) {
    if (!image.readU32(kLevelTableOffset + 8 * k, header.levels[k].offset) ||
        !image.readU32(kLevelTableOffset + 8 * k + 4, header.levels[k].size))
      return std::nullopt;
  }
  // The bitmap file header serves only for the size of the info block that follows it.
  const std::uint64_t fileHeader = kLevelTableOffset + 8 * std::uint64_t(count);
  // The BMP info header follows the 14-byte BMP file header, which sits right after the level
  // table.
  const std::uint64_t info = fileHeader + kBmpFileHeaderSize;
  std::uint32_t pixelOffset = 0;
  std::uint8_t bitCount[2] = {};
  std::int32_t width = 0, height = 0;
  header.hasPalette = paletteFlag != 0;
  const std::uint64_t needed = kBmpInfoHeaderSize + (header.hasPalette ? kPaletteSize : 0);
  // pixelOffset counts from the BMP file header. The gap after that 14-byte header must hold the
  // 40-byte info header, plus the 1024-byte palette when the palette flag is set.
  if (!image.readU32(fileHeader + 10, pixelOffset) || pixelOffset < kBmpFileHeaderSize ||
      pixelOffset - kBmpFileHeaderSize < needed || !image.readI32(info + 4, width) ||
      !image.readI32(info + 8, height) || !image.read(info + 14, bitCount, sizeof bitCount))
    return std::nullopt;
  // The bit count is a little-endian 16-bit field; only 8 and 24 bits per pixel are accepted.
  const int bits = bitCount[0] | bitCount[1] << 8;
  if ((bits != 8 && bits != 24) || width <= 0 || height <= 0) return std::nullopt;
  // The palette is read from directly after the info header.
  if (header.hasPalette && !image.read(info + kBmpInfoHeaderSize, header.palette.data(), kPaletteSize))
    return std::nullopt;
  header.width = width;
  header.height = height;
  header.bitsPerPixel = bits;
  return header;
}

std::optional<std::vector<std::uint8_t>> QxLbmReadLevel(const QxFileSpan& image, const QxLbmImage& header,
                                                        int level) {
  if (level < 0 || static_cast<std::size_t>(level) >= header.levels.size()) return std::nullopt;
  const std::uint64_t width = static_cast<std::uint64_t>(header.levelWidth(level));
  const std::uint64_t height = static_cast<std::uint64_t>(header.levelHeight(level));
  // bits/8 gives 1 or 3 bytes per pixel and rows are packed without padding, so a width of 10 at
  // 24 bits makes a 30-byte row.
  const std::uint64_t rowBytes = width * static_cast<std::uint64_t>(header.bitsPerPixel / 8);
  const QxLbmLevel& stored = header.levels[static_cast<std::size_t>(level)];
  // Testing by division avoids overflow. The stored size must cover rowBytes*height, and a larger
  // size is allowed because only those bytes are read.
  if (rowBytes == 0 || height == 0 || rowBytes > stored.size / height) return std::nullopt;
  // part rejects a stored offset or length that runs past the end of the span.
  const auto pixels = image.part(stored.offset, rowBytes * height);
  if (!pixels) return std::nullopt;
  std::vector<std::uint8_t> rows(rowBytes * height);
  if (!pixels->read(0, rows.data(), rows.size())) return std::nullopt;
  return rows;
}
