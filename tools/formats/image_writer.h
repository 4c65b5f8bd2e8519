// Builds the engine's image files: .LBI/.LBT raw images, .BMP bitmaps, .LBM mip-mapped
// textures, .LMP lightmaps and .LST/.LSI image lists, field by field, little-endian.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace formats {

// A picture as the formats store it: rows in stored order (the bottom row first for the
// bottom-up formats), each width x bitsPerPixel / 8 bytes, unpadded; `pixels` holds all of them.
struct Picture {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 8;  // 8 (palette indices) or 24 (blue, green, red)
  std::vector<std::uint8_t> palette;  // 8 bits: entries of blue, green, red, reserved; 256 are written, missing ones 0
  std::vector<std::uint8_t> pixels;
};

// Raw images: the tag ("LBI" or "LBT"), width, height, bit count, the palette at 8 bits, the rows.
std::vector<std::uint8_t> lbiImage(const Picture& picture);
std::vector<std::uint8_t> lbtImage(const Picture& picture);

struct BmpLayout {
  bool topDown = false;  // a negative height: the first stored row is the top one
  bool imageSizeField = true;  // false writes 0 as the image size
};
// A Windows bitmap with rows padded to 4 bytes and, at 8 bits, a 256-entry palette.
std::vector<std::uint8_t> bmpImage(const Picture& picture, BmpLayout layout = {});

struct LbmLayout {
  // Stored in the bitmap header in place of level 0's size (a damaged or hostile file).
  std::optional<int> statedWidth, statedHeight;
};
// A mip-mapped texture from its levels, level 0 first; bit count and palette come from level 0.
std::vector<std::uint8_t> lbmImage(const std::vector<Picture>& levels, LbmLayout layout = {});

struct LightMapPage {
  int size = 0;  // size x size pixels
  std::vector<std::uint8_t> pixels;  // rows of blue, green, red
};
std::vector<std::uint8_t> lmpFile(const std::vector<LightMapPage>& pages);

// An image list: images back to back behind their count and offset table. A stated count
// is stored in place of the number of images (the table still holds one entry per image).
std::vector<std::uint8_t> imageList(const std::vector<std::vector<std::uint8_t>>& images,
                                    std::optional<std::int32_t> statedCount = std::nullopt);

}  // namespace formats
