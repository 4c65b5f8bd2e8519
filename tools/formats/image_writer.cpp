#include "tools/formats/image_writer.h"

#include <string_view>

#include "tools/formats/binary_writer.h"

namespace formats {
namespace {

constexpr std::size_t kPaletteSize = 1024;

void append(BinaryWriter& out, const std::uint8_t* bytes, std::size_t count) {
  out.bytes(std::string_view(reinterpret_cast<const char*>(bytes), count));
}
void append(BinaryWriter& out, const std::vector<std::uint8_t>& bytes) { append(out, bytes.data(), bytes.size()); }

// The 256-entry palette, cut or padded with zero entries.
void palette(BinaryWriter& out, const Picture& picture) {
  std::vector<std::uint8_t> entries(picture.palette);
  entries.resize(kPaletteSize, 0);
  append(out, entries);
}

std::size_t rowBytes(const Picture& picture) {
  return static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.bitsPerPixel / 8);
}

std::vector<std::uint8_t> rawImage(const Picture& picture, std::string_view tag) {
  BinaryWriter out;
  out.fixedText(tag, 4).i32(picture.width).i32(picture.height).i32(picture.bitsPerPixel);
  if (picture.bitsPerPixel == 8) palette(out, picture);
  append(out, picture.pixels);
  return out.data();
}

// The 40-byte bitmap info header.
void infoHeader(BinaryWriter& out, const Picture& picture, std::int32_t height, std::uint32_t imageSize) {
  out.u32(40).i32(picture.width).i32(height).u16(1).u16(static_cast<std::uint16_t>(picture.bitsPerPixel));
  out.u32(0).u32(imageSize).i32(2835).i32(2835).u32(0).u32(0);
}

std::size_t headersSize(const Picture& picture) { return 14 + 40 + (picture.bitsPerPixel == 8 ? kPaletteSize : 0); }

}  // namespace

std::vector<std::uint8_t> lbiImage(const Picture& picture) { return rawImage(picture, "LBI"); }
std::vector<std::uint8_t> lbtImage(const Picture& picture) { return rawImage(picture, "LBT"); }

std::vector<std::uint8_t> bmpImage(const Picture& picture, BmpLayout layout) {
  const std::size_t stored = rowBytes(picture);
  const std::size_t padded = (stored + 3) / 4 * 4;
  const std::size_t imageSize = padded * static_cast<std::size_t>(picture.height);
  const std::size_t pixelOffset = headersSize(picture);
  BinaryWriter out;
  out.bytes("BM").u32(static_cast<std::uint32_t>(pixelOffset + imageSize)).u32(0);
  out.u32(static_cast<std::uint32_t>(pixelOffset));
  infoHeader(out, picture, layout.topDown ? -picture.height : picture.height,
             layout.imageSizeField ? static_cast<std::uint32_t>(imageSize) : 0);
  if (picture.bitsPerPixel == 8) palette(out, picture);
  for (std::size_t row = 0; row < static_cast<std::size_t>(picture.height); ++row) {
    append(out, picture.pixels.data() + row * stored, stored);
    out.fixedText({}, padded - stored);
  }
  return out.data();
}

std::vector<std::uint8_t> lbmImage(const std::vector<Picture>& levels, LbmLayout layout) {
  const Picture& first = levels.front();
  const std::size_t tableEnd = 28 + 8 * levels.size();
  const std::size_t pixelOffset = headersSize(first);
  BinaryWriter out;
  out.fixedText("LBM", 4).fixedText({}, 16).i32(static_cast<std::int32_t>(levels.size()));
  out.i32(first.bitsPerPixel == 8 ? 1 : 0);
  std::size_t offset = tableEnd + pixelOffset;
  for (const Picture& level : levels) {
    out.u32(static_cast<std::uint32_t>(offset)).u32(static_cast<std::uint32_t>(level.pixels.size()));
    offset += level.pixels.size();
  }
  out.bytes("BM").u32(static_cast<std::uint32_t>(offset - tableEnd)).u32(0).u32(static_cast<std::uint32_t>(pixelOffset));
  const Picture stated{layout.statedWidth.value_or(first.width), 0, first.bitsPerPixel, {}, {}};
  infoHeader(out, stated, layout.statedHeight.value_or(first.height), static_cast<std::uint32_t>(first.pixels.size()));
  if (first.bitsPerPixel == 8) palette(out, first);
  for (const Picture& level : levels) append(out, level.pixels);
  return out.data();
}

std::vector<std::uint8_t> lmpFile(const std::vector<LightMapPage>& pages) {
  BinaryWriter out;
  out.fixedText("LMP", 4).u8(1).u8(0).i32(static_cast<std::int32_t>(pages.size())).i32(8);
  for (const LightMapPage& page : pages) {
    out.i32(page.size);
    append(out, page.pixels);
  }
  return out.data();
}

std::vector<std::uint8_t> imageList(const std::vector<std::vector<std::uint8_t>>& images,
                                    std::optional<std::int32_t> statedCount) {
  BinaryWriter out;
  out.fixedText("LST", 4).i32(statedCount.value_or(static_cast<std::int32_t>(images.size())));
  std::size_t offset = 8 + 4 * images.size();
  for (const auto& image : images) {
    out.u32(static_cast<std::uint32_t>(offset));
    offset += image.size();
  }
  for (const auto& image : images) append(out, image);
  return out.data();
}

}  // namespace formats
