/*
 * Copies a sprite's first image out to a SavedPicture and back through the sprite frame lock, and
 * cross-fades two 16-bit pictures. In the locked sprite, rows are the lock pitch in bytes apart;
 * in a SavedPicture they are packed at its width. CrossFadePixels splits each pixel into red,
 * green and blue fields and moves each field part of the way towards the second picture, reading
 * each step from tables built once per call.
 */
#include "game/flow/world_map_pixels.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/twod/qx_sprites.h"

namespace game {
namespace {

// The blend of one channel worked on its packed field: widened by `shift` (3 for 5 bits, 2
// for 6), a + (b - a) n / d truncates towards zero and packing drops the shift again, so the
// field moves by floor(trunc(delta << shift x n / d) >> shift) for a field delta in [-63, 63].
struct WorldMapFieldSteps {
  // 127 entries hold the deltas -63..63, the widest range a 6-bit field can differ by; At shifts
  // the delta by 63 to index them.
  std::array<int, 127> step{};
  int At(int delta) const { return step[static_cast<std::size_t>(delta + 63)]; }
};

WorldMapFieldSteps MakeWorldMapFieldSteps(int shift, int numerator, int denominator) {
  WorldMapFieldSteps steps;
  for (int delta = -63; delta <= 63; ++delta) {
    // With shift 3 and 1/2, delta 1 gives 8 x 1 / 2 = 4 and delta -1 gives -4, both divided with
    // truncation towards zero.
    const int widened = delta * (1 << shift) * numerator / denominator;
    // The right shift floors, so 4 >> 3 = 0 but -4 >> 3 = -1: half a step upwards is dropped,
    // while half a step downwards moves one whole field step.
    steps.step[static_cast<std::size_t>(delta + 63)] = widened >> shift;
  }
  return steps;
}

}  // namespace

SavedPicture SaveSpritePixels(QxHandle sprite) {
  SavedPicture picture;
  const auto* pixels = static_cast<const std::uint8_t*>(QxSpriteFrameLock(sprite, 0));
  // A failed lock returns the empty picture without calling unlock.
  if (!pixels) return picture;
  QxSpriteGetSize(sprite, &picture.width, &picture.height);
  const int pitch = QxSpriteGetLockPitch();
  // The pitch is in bytes and each pixel takes 2, so the width is capped at pitch / 2 pixels (a
  // pitch of 1280 allows at most 640) and no row copy reads past its locked row. A negative height
  // becomes 0.
  picture.width = std::clamp(picture.width, 0, pitch / 2);
  picture.height = std::max(picture.height, 0);
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(picture.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width),
                pixels + static_cast<std::ptrdiff_t>(y) * pitch, static_cast<std::size_t>(picture.width) * 2);
  QxSpriteFrameUnlock(sprite, 0);
  return picture;
}

void RestoreSpritePixels(QxHandle sprite, const SavedPicture& picture) {
  auto* pixels = static_cast<std::uint8_t*>(QxSpriteFrameLock(sprite, 0));
  if (!pixels) return;
  int width = 0, height = 0;
  QxSpriteGetSize(sprite, &width, &height);
  const int pitch = QxSpriteGetLockPitch();
  // Only the smallest of the sprite width, the row capacity and the saved width is copied, so a
  // picture saved at another size neither overruns the sprite nor reads past a saved row.
  width = std::min({width, pitch / 2, picture.width});
  height = std::min(height, picture.height);
  for (int y = 0; y < height; ++y)
    std::memcpy(pixels + static_cast<std::ptrdiff_t>(y) * pitch,
                picture.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width),
                static_cast<std::size_t>(width) * 2);
  QxSpriteFrameUnlock(sprite, 0);
}

bool PixelFormatIs555(int format) { return format == 3 || format == 4; }

void CrossFadePixels(std::uint16_t* first, int firstPitch, int firstWidth, int firstHeight,
                     const std::uint16_t* second, int secondPitch, int secondWidth, int secondHeight, int numerator,
                     int denominator, bool is555) {
  // A null picture or a denominator of zero or less leaves the first picture untouched, and no
  // table divides by zero.
  if (!first || !second || denominator <= 0) return;
  const int width = std::min(firstWidth, secondWidth), height = std::min(firstHeight, secondHeight);
  // The tables are built once here, so each pixel needs only lookups: shift 3 serves 5-bit fields
  // and shift 2 the 6-bit green of 5-6-5.
  const WorldMapFieldSteps five = MakeWorldMapFieldSteps(3, numerator, denominator);
  const WorldMapFieldSteps six = MakeWorldMapFieldSteps(2, numerator, denominator);
  const WorldMapFieldSteps& green = is555 ? five : six;
  const int redShift = is555 ? 10 : 11;
  const unsigned greenMask = is555 ? 31u : 63u;
  for (int y = 0; y < height; ++y) {
    std::uint16_t* a = first + static_cast<std::ptrdiff_t>(y) * firstPitch;
    const std::uint16_t* b = second + static_cast<std::ptrdiff_t>(y) * secondPitch;
    for (int x = 0; x < width; ++x) {
      const unsigned pa = a[x], pb = b[x];
      if (pa == pb) {
        if (is555) a[x] = static_cast<std::uint16_t>(pa & 0x7FFF);  // packing leaves the top bit clear
        continue;
      }
      const int ra = static_cast<int>((pa >> redShift) & 31), rb = static_cast<int>((pb >> redShift) & 31);
      const int ga = static_cast<int>((pa >> 5) & greenMask), gb = static_cast<int>((pb >> 5) & greenMask);
      const int ba = static_cast<int>(pa & 31), bb = static_cast<int>(pb & 31);
      // With numerator 1 of 2 in 5-6-5, green going from 10 to 20 has delta 10, and 10 x 4 / 2 =
      // 20 >> 2 = 5, giving 15. When numerator <= denominator, each step lies between 0 and its
      // delta, so every field stays in range.
      const int r = ra + five.At(rb - ra), g = ga + green.At(gb - ga), blue = ba + five.At(bb - ba);
      a[x] = static_cast<std::uint16_t>(r << redShift | g << 5 | blue);
    }
  }
}

}  // namespace game
