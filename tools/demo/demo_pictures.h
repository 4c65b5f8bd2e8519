// Pictures the builder draws: 24-bit pictures from a colour function, stored as the formats
// the engine reads, and the words drawn into them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/formats/image_writer.h"

namespace demo {

struct DemoRgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

using DemoColours = std::function<DemoRgb(int, int)>;

// A 24-bit picture; colourAt(x, y) with y = 0 the top row.
formats::Picture DemoPicture(int width, int height, const DemoColours& colourAt);

// The picture as a bottom-up .BMP file.
std::vector<std::uint8_t> DemoBitmap(int width, int height, const DemoColours& colourAt);

// A texture: an 8-bit .BMP whose palette holds the picture's colours (the software path reads
// only 8-bit textures). A picture of more than 256 colours loses low colour bits until it fits.
std::vector<std::uint8_t> DemoTexture(int width, int height, const DemoColours& colourAt);

// A small repeatable noise value 0..255 of a pixel and a seed, for textured surfaces.
std::uint8_t DemoNoise(int x, int y, int seed);

// One line of Big5 text as the game's fonts draw it: the interface's traditional-Chinese face
// at `size` pixels to the em, 1-bit glyphs (no smoothing, so one font file gives the same
// pixels on every run), cropped to its ink. Empty when no font is installed.
struct DemoWords {
  int width = 0, height = 0;
  std::vector<std::uint8_t> ink;  // width x height, rows top to bottom, 1 where a glyph has ink

  bool InkAt(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && ink[static_cast<std::size_t>(y * width + x)];
  }
};
DemoWords DrawDemoWords(std::string_view big5, int size);

// Words to draw into a picture: the text in a box, centred in it or set at its left edge and
// centred upright. Words on a light picture are dark.
struct DemoLabel {
  std::string big5;
  int size = 14;
  int x = 0, y = 0, width = 0, height = 0;
  bool centred = true;
  bool darkInk = false;
};

// colourAt with the labels drawn over it: a light ink with a dark shadow below and right, or a
// dark ink with a light one; `repeatEvery` > 0 repeats every label that many rows further down
// (a button's states).
DemoColours WithDemoLabels(DemoColours colourAt, const std::vector<DemoLabel>& labels, int repeatEvery = 0);

}  // namespace demo
