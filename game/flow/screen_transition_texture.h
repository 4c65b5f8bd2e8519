// The screen grab made into the transition's texture: 16-bit screen pixels widened to 8-bit
// red, green and blue, shrunk by area averaging, and (for the software rasteriser, which
// takes only palette textures) reduced to 256 colours.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace game {

// Widens count pixels of display format 1 (5-6-5) or 3 (5-5-5) into r, g, b bytes, each field
// shifted to the top of its byte and its top bits repeated below. Any other format gives
// black and the debug text "Not supported pixel format !\n". False for an unsupported format.
bool ExpandScreenPixels(const std::uint16_t* pixels, int count, int format, std::uint8_t* rgb);

// Shrinks (or stretches) an r, g, b picture to width x height: every new pixel is the mean of
// the source area under it, rounded. Empty when a size is not positive.
std::vector<std::uint8_t> ResizeAreaAverage(const std::uint8_t* rgb, int sourceWidth, int sourceHeight, int width,
                                            int height);

// A picture reduced to the fixed 6 x 7 x 6 colour cube: one palette index per pixel and the
// palette's 256 r, g, b entries (the last four black).
struct PaletteTexture {
  std::vector<std::uint8_t> texels;
  std::array<std::uint8_t, 256 * 3> palette{};
};
PaletteTexture ReduceToPalette(const std::vector<std::uint8_t>& rgb);

}  // namespace game
