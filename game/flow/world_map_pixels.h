// The world map's pictures as plain 16-bit pixels: copying a sprite image's pixels out and
// back through the sprite frame lock, and the cross-fade of two pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/qx_core.h"

namespace game {

// A copy of one sprite image's pixels, rows packed.
struct SavedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> pixels;
};

// Copies image 0 of the sprite row by row; an empty picture when it cannot be locked.
SavedPicture SaveSpritePixels(QxHandle sprite);
// Puts the pixels back into image 0 of the sprite, within both sizes.
void RestoreSpritePixels(QxHandle sprite, const SavedPicture& picture);

// The field layout of a display pixel format: formats 3 and 4 are 5-5-5, the rest 5-6-5 (the
// other formats only swap red and blue, which a per-channel blend does not see).
bool PixelFormatIs555(int format);

// Fades the first picture towards the second, pixel by pixel within the smaller of the two
// sizes: each channel, widened to 8 bits by shifting it to the top of its byte, becomes
// a + (b - a) x numerator / denominator (0 <= numerator <= denominator), packed back.
// firstPitch and secondPitch are row lengths in pixels.
void CrossFadePixels(std::uint16_t* first, int firstPitch, int firstWidth, int firstHeight,
                     const std::uint16_t* second, int secondPitch, int secondWidth, int secondHeight, int numerator,
                     int denominator, bool is555);

}  // namespace game
