// The filter behind the smoothed text drawing: every pixel of a text box becomes the weighted
// average, over its 3 x 3 neighbourhood, of the text pixels and of what lies under the others
// (a background picture or one blend colour), or the key colour where too little text is near.
// Pixels are 16-bit values of the display format: codes 1 and 2 are 5-6-5 (red in bits 11-15,
// green 5-10, blue 0-4), codes 3 and 4 are 5-5-5 (red 10-14, green 5-9, blue 0-4).
#pragma once

#include <array>
#include <cstdint>

namespace game {

// Rows of 16-bit pixels, `pitch` bytes apart.
struct TextPixelView {
  std::uint8_t* pixels = nullptr;
  int pitch = 0;
  int width = 0, height = 0;

  std::uint16_t at(int x, int y) const;
  void set(int x, int y, std::uint16_t value) const;
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

struct TextFilterRequest {
  TextPixelView text;    // the box: the key colour where there is no text
  TextPixelView target;  // the box's pixel (i, j) goes to (boxX + i, boxY + j)
  int boxX = 0, boxY = 0;
  std::uint16_t key = 0;
  int pixelFormat = 1;
  std::array<int, 9> kernel{1, 4, 1, 4, 16, 4, 1, 4, 1};  // row by row
  float threshold = 0.0f;  // the share of text weight a pixel's neighbourhood needs
  // Under the non-text pixels: the blend colour, or, with a background, the background pixel
  // at (backgroundX + i, backgroundY + j); box rows or columns outside it become the key.
  bool overBackground = false;
  std::uint16_t blendColour = 0;
  TextPixelView background;
  int backgroundX = 0, backgroundY = 0;
};

// 1 when the box was filtered into the target; 0 (nothing drawn) for a pixel format other than
// codes 1 to 4 or a box that starts left of or above the target or reaches past it.
int FilterSmoothText(const TextFilterRequest& request);

}  // namespace game
