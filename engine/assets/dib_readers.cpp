// Raw images and standard bitmaps read into device-independent bitmaps.
#include <algorithm>
#include <cstring>

#include "engine/assets/image_tags.h"
#include "engine/assets/qx_images.h"

namespace {

// An LBI header holds a tag, then width, height and bits as 32-bit values at offsets 4, 8 and 12.
// The palette is 256 entries of 4 bytes.
constexpr std::uint64_t kLbiHeaderSize = 16;
constexpr std::uint64_t kPaletteSize = 1024;
constexpr std::uint64_t kBmpFileHeaderSize = 14;
constexpr std::uint64_t kBmpInfoHeaderSize = 40;

// Rows are rounded up to whole 32-bit words in 64-bit arithmetic. For example, width 3 at 24 bits
// gives (72 + 31) / 32 * 4 = 12 bytes.
std::size_t paddedStride(std::uint64_t width, int bitsPerPixel) {
  return static_cast<std::size_t>((width * static_cast<std::uint64_t>(bitsPerPixel) + 31) / 32 * 4);
}

// True when `rows` rows of `rowBytes` fit in `available` bytes (no overflow on the way).
bool rowsFit(std::uint64_t rowBytes, std::uint64_t rows, std::uint64_t available) {
  // Dividing the available bytes instead of multiplying rows by row size avoids overflow. Zero
  // rows always fit.
  return rows == 0 || rowBytes <= available / rows;
}

// Both helpers read little-endian values.
std::uint16_t halfAt(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}
std::uint32_t wordAt(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(halfAt(bytes)) | static_cast<std::uint32_t>(halfAt(bytes + 2)) << 16;
}

// Shared .BMP reading; `widthRule` refuses widths that are not a multiple of 4.
std::optional<QxDib> readBmp(const QxFileSpan& image, bool widthRule) {
  std::uint8_t fileHeader[kBmpFileHeaderSize];
  if (!image.read(0, fileHeader, sizeof fileHeader) || fileHeader[0] != 'B' || fileHeader[1] != 'M')
    return std::nullopt;
  const std::uint64_t pixelOffset = wordAt(fileHeader + 10);
  // The pixel offset must lie past both headers and within the file. Everything between the file
  // header and the pixels, meaning the info header plus any palette, is read into `info`.
  if (pixelOffset < kBmpFileHeaderSize + kBmpInfoHeaderSize || pixelOffset > image.size()) return std::nullopt;
  std::vector<std::uint8_t> info(pixelOffset - kBmpFileHeaderSize);
  if (!image.read(kBmpFileHeaderSize, info.data(), info.size())) return std::nullopt;

  const std::uint64_t headerSize = wordAt(&info[0]);
  const auto width = static_cast<std::int32_t>(wordAt(&info[4]));
  const auto height = static_cast<std::int32_t>(wordAt(&info[8]));
  const int bits = halfAt(&info[14]);
  const std::uint32_t compression = wordAt(&info[16]);
  const std::uint64_t imageSize = wordAt(&info[20]);
  const std::uint64_t coloursUsed = wordAt(&info[32]);
  // Only uncompressed 8-bit and 24-bit images with positive width are accepted. A negative height
  // denotes rows stored top-down.
  if (headerSize < kBmpInfoHeaderSize || headerSize > info.size() || (bits != 8 && bits != 24) ||
      compression != 0 || width <= 0 || height == 0 || (widthRule && width % 4 != 0))
    return std::nullopt;

  QxDib dib;
  dib.width = width;
  dib.height = height;
  dib.bitsPerPixel = bits;
  if (bits == 8) {
    // A colour count of 0 means 256. The palette starts right after the info header, at headerSize
    // within `info`, with 4 bytes per entry.
    if (coloursUsed > 256) return std::nullopt;
    dib.paletteCount = static_cast<int>(coloursUsed ? coloursUsed : 256);
    if (headerSize + 4 * std::uint64_t(dib.paletteCount) > info.size()) return std::nullopt;
    std::memcpy(dib.palette.data(), &info[headerSize], 4 * static_cast<std::size_t>(dib.paletteCount));
  }
  // The file must hold the bitmap's rows. Of them, the stated image size is copied (else
  // |height| rows of the width in whole bytes), never more than the bitmap holds; the rest stays 0.
  const std::uint64_t rows = height < 0 ? static_cast<std::uint64_t>(-std::int64_t{height}) : std::uint64_t(height);
  dib.stride = paddedStride(static_cast<std::uint64_t>(width), bits);
  // The subtraction cannot wrap because pixelOffset <= size was checked. For example, width 10 at
  // 8 bits gives stride 12, so height -5 needs 60 bytes.
  if (!rowsFit(dib.stride, rows, image.size() - pixelOffset)) return std::nullopt;
  // For the same image with image size 0, stated is 5 * 10 = 50 bytes, taken is min(50, 60) = 50,
  // and bytes 50 to 59 keep their zero.
  const std::uint64_t stated = imageSize ? imageSize : rows * ((std::uint64_t(bits) * width + 7) / 8);
  const std::uint64_t taken = std::min<std::uint64_t>(stated, dib.stride * rows);
  dib.bits.assign(dib.stride * rows, 0);
  if (!image.read(pixelOffset, dib.bits.data(), taken)) return std::nullopt;
  return dib;
}

}  // namespace

// A positive height means rows are stored bottom-up, so with height 4, y 0 maps to stored row 3. A
// negative height maps y directly.
const std::uint8_t* QxDib::rowFromTop(int y) const {
  const std::size_t row = height > 0 ? static_cast<std::size_t>(height - 1 - y) : static_cast<std::size_t>(y);
  return bits.data() + row * stride;
}

std::optional<QxDib> QxImageReadLbi(const QxFileSpan& image) {
  std::int32_t width = 0, height = 0, bits = 0;
  // Both the "LBI" and "LBT" tags are read the same way. All three header fields must be readable,
  // and the width and height must be positive.
  if (!(QxImageTagAt(image, 0, "LBI") || QxImageTagAt(image, 0, "LBT")) || !image.readI32(4, width) ||
      !image.readI32(8, height) || !image.readI32(12, bits) || (bits != 8 && bits != 24) || width <= 0 ||
      height <= 0)
    return std::nullopt;

  QxDib dib;
  dib.width = width;
  dib.height = height;
  dib.bitsPerPixel = bits;
  std::uint64_t pixelOffset = kLbiHeaderSize;
  // An 8-bit image always carries a full 256-entry palette of 1024 bytes after the header. The
  // pixels follow the palette.
  if (bits == 8) {
    dib.paletteCount = 256;
    if (!image.read(pixelOffset, dib.palette.data(), kPaletteSize)) return std::nullopt;
    pixelOffset += kPaletteSize;
  }
  // Stored rows are unpadded; bitmap rows are padded to 4 bytes, so each row is copied apart.
  const std::uint64_t rowBytes = std::uint64_t(width) * static_cast<std::uint64_t>(bits / 8);
  if (!rowsFit(rowBytes, static_cast<std::uint64_t>(height), image.size() - pixelOffset)) return std::nullopt;
  std::vector<std::uint8_t> stored(rowBytes * static_cast<std::uint64_t>(height));
  if (!image.read(pixelOffset, stored.data(), stored.size())) return std::nullopt;
  dib.stride = paddedStride(static_cast<std::uint64_t>(width), bits);
  dib.bits.assign(dib.stride * static_cast<std::size_t>(height), 0);
  // For width 3 at 24 bits, 9 stored bytes are copied into each 12-byte row and 3 padding bytes
  // stay 0. The height is positive, so rowFromTop treats the first stored row as the bottom one.
  for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row)
    std::memcpy(&dib.bits[row * dib.stride], &stored[row * rowBytes], rowBytes);
  return dib;
}

// Only QxImageReadBmp enforces the width-multiple-of-4 rule.
std::optional<QxDib> QxImageReadBmp(const QxFileSpan& image) { return readBmp(image, true); }
std::optional<QxDib> QxBmpRead(const QxFileSpan& image) { return readBmp(image, false); }

// A failed read or an unmatched tag yields Unknown. "LBI" and "LBT" are reported as distinct
// formats even though QxImageReadLbi reads both.
QxImageFormat QxImageFormatAt(const QxFileSpan& image) {
  char start[2];
  if (image.read(0, start, sizeof start) && start[0] == 'B' && start[1] == 'M') return QxImageFormat::Bmp;
  if (QxImageTagAt(image, 0, "LBI")) return QxImageFormat::Lbi;
  if (QxImageTagAt(image, 0, "LBT")) return QxImageFormat::Lbt;
  if (QxImageTagAt(image, 0, "LBM")) return QxImageFormat::Lbm;
  return QxImageFormat::Unknown;
}
