/*
 * Turns colour functions into the demo's pictures. DemoPicture samples a function into bottom-up,
 * blue-first 24-bit pixels. DemoBitmap writes those pixels as a .BMP, and DemoTexture reduces them
 * to an 8-bit palette, trimming colour bits until the colours fit. DrawDemoWords renders a Big5
 * line through the platform font into a cropped ink mask. WithDemoLabels wraps a colour function
 * so that each label's mask and shadow are painted over it inside the label's box.
 */
#include "tools/demo/demo_pictures.h"

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "platform/font.h"
#include "platform/text_encoding.h"
#include "tools/demo/demo_files.h"

namespace demo {

formats::Picture DemoPicture(int width, int height, const DemoColours& colourAt) {
  formats::Picture picture;
  picture.width = width;
  picture.height = height;
  picture.bitsPerPixel = 24;
  // Three bytes per pixel, one triple for each call of colourAt.
  picture.pixels.reserve(static_cast<std::size_t>(width * height * 3));
  // Rows are stored from the bottom up, blue first.
  for (int row = height - 1; row >= 0; --row)
    for (int x = 0; x < width; ++x) {
      const DemoRgb c = colourAt(x, row);
      picture.pixels.insert(picture.pixels.end(), {c.b, c.g, c.r});
    }
  return picture;
}

std::vector<std::uint8_t> DemoBitmap(int width, int height, const DemoColours& colourAt) {
  return formats::bmpImage(DemoPicture(width, height, colourAt));
}

std::vector<std::uint8_t> DemoTexture(int width, int height, const DemoColours& colourAt) {
  const formats::Picture full = DemoPicture(width, height, colourAt);
  // Each pass clears `dropped` low bits of every channel; with 2 dropped the mask is 0xFC, so the
  // shades 0x7C to 0x7F become one colour.
  for (int dropped = 0; dropped < 8; ++dropped) {
    const std::uint8_t mask = static_cast<std::uint8_t>(0xFF << dropped);
    formats::Picture indexed;
    indexed.width = width;
    indexed.height = height;
    indexed.bitsPerPixel = 8;
    std::map<std::uint32_t, std::uint8_t> indexOf;
    // The scan stops once 257 distinct colours exist, since that pass can no longer fit a
    // 256-entry palette.
    for (std::size_t at = 0; at + 2 < full.pixels.size() && indexOf.size() <= 256; at += 3) {
      const std::array<std::uint8_t, 3> bgr = {static_cast<std::uint8_t>(full.pixels[at] & mask),
                                               static_cast<std::uint8_t>(full.pixels[at + 1] & mask),
                                               static_cast<std::uint8_t>(full.pixels[at + 2] & mask)};
      // The key packs blue into the low byte, green into the middle and red into the high byte, so
      // equal masked colours share one palette index.
      const std::uint32_t key = bgr[0] | bgr[1] << 8 | bgr[2] << 16;
      // A new colour takes the count before its insertion as its index: the first colour gets 0,
      // the second 1.
      auto [entry, added] = indexOf.try_emplace(key, static_cast<std::uint8_t>(indexOf.size()));
      // Palette entries are four bytes, blue, green, red and a zero.
      if (added && indexOf.size() <= 256) indexed.palette.insert(indexed.palette.end(), {bgr[0], bgr[1], bgr[2], 0});
      indexed.pixels.push_back(entry->second);
    }
    // The first pass whose colours fit is returned; later passes would only lose more detail.
    if (indexOf.size() <= 256) return formats::bmpImage(indexed);
  }
  return formats::bmpImage(full);  // not reached: one colour bit per channel leaves 8 colours
}

std::uint8_t DemoNoise(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // The top byte of the mixed hash is returned, so the same x, y and seed always give the same
  // value.
  return static_cast<std::uint8_t>(h >> 24);
}

DemoWords DrawDemoWords(std::string_view big5, int size) {
  platform::FontRequest request;
  request.face = Big5("新細明體");  // the interface's face, as the msoul texts name it
  request.height = -size;
  request.charset = platform::FontCharset::Big5;
  const std::unique_ptr<platform::Font> font = platform::Font::open(request);
  if (!font) return {};

  // Every inked pixel of the line, the pen's base line at y = 0.
  std::vector<std::pair<int, int>> dots;
  int pen = 0;
  std::size_t length = 0;
  // The step is the byte length of the character just read, and at least 1 so that a zero length
  // cannot stall the loop.
  for (std::size_t at = 0; at < big5.size(); at += std::max<std::size_t>(length, 1)) {
    const std::uint32_t code = platform::nextCharacterCode(big5.substr(at), platform::TextEncoding::Big5, length);
    const std::optional<platform::GlyphBitmap> glyph = font->glyph(code, 65536, 65536);
    if (!glyph) continue;
    for (int y = 0; y < glyph->boxHeight; ++y)
      for (int x = 0; x < glyph->boxWidth; ++x)
        if (glyph->pixel(x, y)) dots.emplace_back(pen + glyph->originX + x, y - glyph->originY);
    pen += glyph->advance;
  }
  if (dots.empty()) return {};

  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (const auto& [x, y] : dots) {
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
  DemoWords words;
  // For example, dots spanning x 2 to 9 and y -11 to 2 give a 8 x 14 mask, and dot (2, -11) lands
  // at index 0.
  words.width = right - left + 1;
  words.height = bottom - top + 1;
  words.ink.assign(static_cast<std::size_t>(words.width * words.height), 0);
  for (const auto& [x, y] : dots) words.ink[static_cast<std::size_t>((y - top) * words.width + x - left)] = 1;
  return words;
}

namespace {

// A label's words and where their ink starts in the picture.
struct DemoPlacedLabel {
  DemoLabel label;
  DemoWords words;
  int left = 0, top = 0;
};

constexpr DemoRgb kDemoWordInk{250, 240, 200};
constexpr DemoRgb kDemoWordShadow{20, 14, 8};
constexpr DemoRgb kDemoDarkWordInk{48, 30, 14};
constexpr DemoRgb kDemoDarkWordShadow{252, 246, 226};

}  // namespace

DemoColours WithDemoLabels(DemoColours colourAt, const std::vector<DemoLabel>& labels, int repeatEvery) {
  std::vector<DemoPlacedLabel> placed;
  for (const DemoLabel& label : labels) {
    DemoPlacedLabel entry{label, DrawDemoWords(label.big5, label.size)};
    // A centred label puts its ink in the middle of the box: a box at x 10 that is 100 wide,
    // holding ink 40 wide, gives left 40.
    entry.left = label.centred ? label.x + (label.width - entry.words.width) / 2 : label.x;
    entry.top = label.y + (label.height - entry.words.height) / 2;
    placed.push_back(std::move(entry));
  }
  return [colourAt = std::move(colourAt), placed = std::move(placed), repeatEvery](int x, int y) {
    // The row is folded so that each label repeats every repeatEvery rows, while colourAt still
    // receives the unfolded y.
    const int row = repeatEvery > 0 ? y % repeatEvery : y;
    for (const DemoPlacedLabel& entry : placed) {
      const DemoLabel& box = entry.label;
      // The test uses the label's box, so ink reaching beyond the box is clipped.
      if (x < box.x || row < box.y || x >= box.x + box.width || row >= box.y + box.height) continue;
      const int wx = x - entry.left, wy = row - entry.top;
      // Ink is tested before the shadow, and the shadow is the ink moved one pixel right and one
      // down. The first label whose box holds the pixel decides its colour.
      if (entry.words.InkAt(wx, wy)) return box.darkInk ? kDemoDarkWordInk : kDemoWordInk;
      if (entry.words.InkAt(wx - 1, wy - 1)) return box.darkInk ? kDemoDarkWordShadow : kDemoWordShadow;
    }
    return colourAt(x, y);
  };
}

}  // namespace demo
