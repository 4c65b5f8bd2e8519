/*
 * Each 16-bit pixel is split into its red, green and blue fields by the layout its format code
 * selects. The 3 x 3 neighbourhood of every box pixel is summed with the request's kernel weights,
 * and the average is packed back into the same layout. TextPixelView reads and writes at byte
 * offsets from the pitch, so any locked surface can be used.
 */
#include "game/interface/smooth_text_filter.h"

#include <algorithm>
#include <cstring>

namespace game {
namespace {

struct SmoothChannels {
  int r = 0, g = 0, b = 0;
};

struct SmoothLayout {
  int redShift, greenBits;
};

SmoothLayout smoothLayoutOf(int pixelFormat) {
  return pixelFormat <= 2 ? SmoothLayout{11, 6} : SmoothLayout{10, 5};
}

SmoothChannels smoothUnpack(std::uint16_t pixel, SmoothLayout layout) {
  return {pixel >> layout.redShift & 0x1F, pixel >> 5 & ((1 << layout.greenBits) - 1), pixel & 0x1F};
}

std::uint16_t smoothPack(SmoothChannels c, SmoothLayout layout) {
  const int greenMax = (1 << layout.greenBits) - 1;
  // Clamping keeps each channel inside its own field, so an average below zero or above the
  // field's maximum (possible with negative kernel weights) cannot spill into its neighbour's
  // bits.
  return static_cast<std::uint16_t>(std::clamp(c.r, 0, 0x1F) << layout.redShift |
                                    std::clamp(c.g, 0, greenMax) << 5 | std::clamp(c.b, 0, 0x1F));
}

}  // namespace

std::uint16_t TextPixelView::at(int x, int y) const {
  std::uint16_t value;
  std::memcpy(&value, pixels + static_cast<std::ptrdiff_t>(y) * pitch + static_cast<std::ptrdiff_t>(x) * 2, 2);
  return value;
}

void TextPixelView::set(int x, int y, std::uint16_t value) const {
  std::memcpy(pixels + static_cast<std::ptrdiff_t>(y) * pitch + static_cast<std::ptrdiff_t>(x) * 2, &value, 2);
}

int FilterSmoothText(const TextFilterRequest& request) {
  if (request.pixelFormat < 1 || request.pixelFormat > 4) return 0;
  const TextPixelView& box = request.text;
  const TextPixelView& target = request.target;
  // This is the only bounds check on the target: once the whole box fits, every (boxX + i, boxY +
  // j) written below lies inside it.
  if (request.boxX < 0 || request.boxY < 0 || request.boxX + box.width > target.width ||
      request.boxY + box.height > target.height)
    return 0;
  const SmoothLayout layout = smoothLayoutOf(request.pixelFormat);
  const SmoothChannels blend = smoothUnpack(request.blendColour, layout);
  const TextPixelView& background = request.background;

  for (int j = 0; j < box.height; ++j) {
    for (int i = 0; i < box.width; ++i) {
      const int outX = request.boxX + i, outY = request.boxY + j;
      if (request.overBackground &&
          !background.contains(request.backgroundX + i, request.backgroundY + j)) {
        target.set(outX, outY, request.key);
        continue;
      }
      SmoothChannels sum;
      int total = 0, textWeight = 0;
      for (int dj = -1; dj <= 1; ++dj) {
        for (int di = -1; di <= 1; ++di) {
          const int ni = i + di, nj = j + dj;
          // Neighbours outside the box add neither weight nor colour, so a corner pixel averages
          // over only 4 of the 9 cells (16 + 4 + 4 + 1 = 25 with the default kernel).
          if (!box.contains(ni, nj)) continue;
          const int weight = request.kernel[static_cast<std::size_t>((dj + 1) * 3 + di + 1)];
          total += weight;
          const std::uint16_t pixel = box.at(ni, nj);
          SmoothChannels under;
          if (pixel != request.key) {
            under = smoothUnpack(pixel, layout);
            textWeight += weight;
          } else if (!request.overBackground) {
            under = blend;
          } else if (const int bx = request.backgroundX + ni, by = request.backgroundY + nj;
                     background.contains(bx, by)) {
            under = smoothUnpack(background.at(bx, by), layout);
          } else {
            continue;  // nothing under it, though its weight counts
          }
          sum.r += weight * under.r;
          sum.g += weight * under.g;
          sum.b += weight * under.b;
        }
      }
      // The share of text weight decides. An inner pixel with the default kernel has total 36;
      // with only one diagonal neighbour as text, textWeight is 1 and the share about 0.028, drawn
      // at threshold 0 but keyed at 0.05. With no text near at all the pixel is always keyed.
      if (textWeight == 0 || total <= 0 ||
          static_cast<float>(textWeight) / static_cast<float>(total) < request.threshold) {
        target.set(outX, outY, request.key);
        continue;
      }
      // Integer division rounds each channel down: a red sum of 500 over total 36 gives 13.
      target.set(outX, outY, smoothPack({sum.r / total, sum.g / total, sum.b / total}, layout));
    }
  }
  return 1;
}

}  // namespace game
