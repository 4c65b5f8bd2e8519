// .LMP lightmap files: a checked header, then square pages of blue, green, red pixels.
#include "engine/assets/image_tags.h"
#include "engine/assets/qx_images.h"

namespace {
// Pages follow the tag, the two version bytes, the count and the header word.
constexpr std::uint64_t kPagesOffset = 14;
constexpr std::int32_t kHeaderWord = 8;
}  // namespace

std::optional<std::vector<QxLightMapPage>> QxLmpRead(const QxFileSpan& file) {
  std::uint8_t version[2] = {};
  std::int32_t count = 0, word = 0;
  // A successful read at 10 means the file has at least 14 bytes. Each page needs at least its
  // 4-byte size word, so count is capped at (size - 14)/4.
  if (!QxImageTagAt(file, 0, "LMP") || !file.read(4, version, sizeof version) || version[0] != 1 ||
      version[1] != 0 || !file.readI32(6, count) || !file.readI32(10, word) || word != kHeaderWord || count < 0 ||
      std::uint64_t(count) > (file.size() - kPagesOffset) / 4)
    return std::nullopt;

  std::vector<QxLightMapPage> pages(static_cast<std::size_t>(count));
  std::uint64_t offset = kPagesOffset;
  for (QxLightMapPage& page : pages) {
    std::int32_t size = 0;
    if (!file.readI32(offset, size) || size <= 0) return std::nullopt;
    offset += 4;
    const std::uint64_t rowBytes = 3 * std::uint64_t(size);
    // A page is size x size pixels of 3 bytes. The division checks that those bytes remain without
    // overflow, so size 64 needs 12288 bytes.
    if (rowBytes > (file.size() - offset) / std::uint64_t(size)) return std::nullopt;
    page.size = size;
    page.pixels.resize(rowBytes * std::uint64_t(size));
    if (!file.read(offset, page.pixels.data(), page.pixels.size())) return std::nullopt;
    offset += page.pixels.size();
  }
  return pages;
}
