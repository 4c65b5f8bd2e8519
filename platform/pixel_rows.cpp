/*
 * Fills and copies rows of 1- to 4-byte pixels. Each public function switches on the pixel size to
 * a template that loads and stores pixels through memcpy, so unaligned rows and 3-byte pixels need
 * no special handling. Any size other than 1, 2 or 3 takes the 4-byte path. Keyed copies leave a
 * destination pixel alone when its source value falls in the inclusive key range.
 */
#include "platform/pixel_rows.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace platform {
namespace {

// The pixel type of a size: 3-byte pixels travel in the low bytes of a 32-bit value.
template <int Bytes>
using RowPixel =
    std::conditional_t<Bytes == 1, std::uint8_t, std::conditional_t<Bytes == 2, std::uint16_t, std::uint32_t>>;

template <int Bytes>
RowPixel<Bytes> loadRowPixel(const std::uint8_t* at) {
  RowPixel<Bytes> value = 0;
  // Only Bytes bytes are copied into the zeroed value, so a 3-byte pixel fills the low three bytes
  // of the uint32 on a little-endian host.
  std::memcpy(&value, at, Bytes);
  return value;
}

template <int Bytes>
void storeRowPixel(std::uint8_t* at, RowPixel<Bytes> value) {
  std::memcpy(at, &value, Bytes);
}

template <int Bytes>
void fillRowOf(std::uint8_t* row, int count, RowPixel<Bytes> value) {
  for (int i = 0; i < count; ++i) storeRowPixel<Bytes>(row + i * Bytes, value);
}

// Every destination pixel is written, its own value where the key holds: a select the compiler
// turns into vector compares and blends.
template <int Bytes>
void copyKeyedRowOf(std::uint8_t* __restrict destination, const std::uint8_t* __restrict source, int count,
                    RowPixel<Bytes> low, RowPixel<Bytes> high) {
  for (int i = 0; i < count; ++i) {
    const RowPixel<Bytes> value = loadRowPixel<Bytes>(source + i * Bytes);
    const RowPixel<Bytes> kept = loadRowPixel<Bytes>(destination + i * Bytes);
    storeRowPixel<Bytes>(destination + i * Bytes, value < low || value > high ? value : kept);
  }
}

template <int Bytes>
void copyMappedRowOf(std::uint8_t* __restrict destination, const std::uint8_t* __restrict source, const int* columns,
                     int count, bool keyed, std::uint32_t low, std::uint32_t high) {
  for (int i = 0; i < count; ++i) {
    // columns[i] is a pixel index, not a byte offset. The value is widened to uint32 so that one
    // comparison serves every pixel size.
    const std::uint32_t value = loadRowPixel<Bytes>(source + static_cast<std::ptrdiff_t>(columns[i]) * Bytes);
    if (!keyed || value < low || value > high)
      storeRowPixel<Bytes>(destination + i * Bytes, static_cast<RowPixel<Bytes>>(value));
  }
}

}  // namespace

void fillPixelRow(std::uint8_t* row, int count, int bytesPerPixel, std::uint32_t pixel) {
  switch (bytesPerPixel) {
    // Single-byte pixels take a plain memset; a negative count writes nothing here, and nothing on
    // the looping paths either.
    case 1: std::memset(row, static_cast<int>(pixel & 0xFF), static_cast<std::size_t>(std::max(count, 0))); break;
    case 2: fillRowOf<2>(row, count, static_cast<std::uint16_t>(pixel)); break;
    case 3: fillRowOf<3>(row, count, pixel); break;
    default: fillRowOf<4>(row, count, pixel); break;
  }
}

void copyPixelRowKeyed(std::uint8_t* destination, const std::uint8_t* source, int count, int bytesPerPixel,
                       std::uint32_t low, std::uint32_t high) {
  // A key no pixel of this size can hold keys nothing; one reaching past the largest value
  // ends there, so that the comparisons fit the pixel type.
  const std::uint32_t largest = bytesPerPixel >= 4 ? 0xFFFFFFFFu : (1u << (8 * bytesPerPixel)) - 1;
  // An empty or unreachable key becomes a plain copy of the row.
  if (low > high || low > largest) {
    std::memcpy(destination, source, static_cast<std::size_t>(std::max(count, 0) * bytesPerPixel));
    return;
  }
  high = std::min(high, largest);
  switch (bytesPerPixel) {
    case 1:
      copyKeyedRowOf<1>(destination, source, count, static_cast<std::uint8_t>(low), static_cast<std::uint8_t>(high));
      break;
    case 2:
      copyKeyedRowOf<2>(destination, source, count, static_cast<std::uint16_t>(low),
                        static_cast<std::uint16_t>(high));
      break;
    // 3-byte pixels are compared as uint32, so low and high need no narrowing.
    case 3: copyKeyedRowOf<3>(destination, source, count, low, high); break;
    default: copyKeyedRowOf<4>(destination, source, count, low, high); break;
  }
}

void copyPixelRowMapped(std::uint8_t* destination, const std::uint8_t* source, const int* columns, int count,
                        int bytesPerPixel, bool keyed, std::uint32_t low, std::uint32_t high) {
  switch (bytesPerPixel) {
    case 1: copyMappedRowOf<1>(destination, source, columns, count, keyed, low, high); break;
    case 2: copyMappedRowOf<2>(destination, source, columns, count, keyed, low, high); break;
    case 3: copyMappedRowOf<3>(destination, source, columns, count, keyed, low, high); break;
    default: copyMappedRowOf<4>(destination, source, columns, count, keyed, low, high); break;
  }
}

}  // namespace platform
