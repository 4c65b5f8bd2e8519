// The blender of translucent image drawing.
#include <cstring>

#include "engine/core/surface_ops.h"
#include "engine/core/world.h"
#include "engine/twod/sprite_blend.h"
#include "engine/twod/sprite_image.h"

namespace {

// Locks both surfaces for one blend and unlocks them when it ends.
class LockedPair {
 public:
  // The target is locked first. If the source lock fails, the target is unlocked again, so a
  // failed pair holds no lock and locked() stays false.
  LockedPair(platform::Surface& target, platform::Surface& source) : target_(target), source_(source) {
    if (QxLockWaiting(target_, to, kQxSurfaceTries) != platform::Result::Ok) return;
    if (QxLockWaiting(source_, from, kQxSurfaceTries) != platform::Result::Ok) {
      target_.unlock();
      return;
    }
    locked_ = true;
  }
  // The source is unlocked before the target, the reverse of the locking order, and only when both
  // locks were taken.
  ~LockedPair() {
    if (!locked_) return;
    source_.unlock();
    target_.unlock();
  }
  LockedPair(const LockedPair&) = delete;
  LockedPair& operator=(const LockedPair&) = delete;
  bool locked() const { return locked_; }

  // Public so that QxBlendImage can read the pixel pointers and pitches of both locks.
  platform::Surface::Locked to, from;

 private:
  platform::Surface& target_;
  platform::Surface& source_;
  bool locked_ = false;
};

// Pixels are 16 bits; memcpy reads them without assuming that the row address is aligned.
std::uint16_t pixelAt(const std::uint8_t* row, int x) {
  std::uint16_t value;
  std::memcpy(&value, row + 2 * static_cast<std::ptrdiff_t>(x), 2);
  return value;
}
void setPixelAt(std::uint8_t* row, int x, std::uint16_t value) {
  std::memcpy(row + 2 * static_cast<std::ptrdiff_t>(x), &value, 2);
}

}  // namespace

QxBlendBand QxBlendBandOf(float alpha) {
  // Percent is truncated, not rounded. For example alpha 0.5 gives 50 (Half), 0.25 gives 25
  // (Quarter), 0.75 gives 75 (ThreeQuarters), 0.04 gives 4 (Nothing), and 0.6 gives 60 (Weighted).
  const int p = static_cast<int>(alpha * 100.0f);
  if (p <= 4) return QxBlendBand::Nothing;
  if (p > 45 && p < 55) return QxBlendBand::Half;
  if (p > 20 && p < 30) return QxBlendBand::Quarter;
  if (p > 70 && p < 80) return QxBlendBand::ThreeQuarters;
  return QxBlendBand::Weighted;
}

// Blends two 16-bit pixels packed in one word at once. After each shift, the mask drops bits that
// slid out of one channel into its neighbour. Half gives s/2 + d/2, Quarter gives d + s/4 - d/4
// (one quarter source), and ThreeQuarters gives s + d/4 - s/4. Any other band returns the
// destination unchanged.
std::uint32_t QxBlendPairFixed(QxBlendBand band, std::uint32_t s, std::uint32_t d, bool layout565) {
  const std::uint32_t half = layout565 ? 0x7BEF7BEFu : 0x3DEF3DEFu;
  const std::uint32_t quarter = layout565 ? 0x39E739E7u : 0x1CE71CE7u;
  switch (band) {
    case QxBlendBand::Half: return (s >> 1 & half) + (d >> 1 & half);
    case QxBlendBand::Quarter: return d + (s >> 2 & quarter) - (d >> 2 & quarter);
    case QxBlendBand::ThreeQuarters: return s + (d >> 2 & quarter) - (s >> 2 & quarter);
    default: return d;
  }
}

// a and b are sixteenths. Red and blue are scaled together in one product and green separately,
// each product masked back to its channel. For example alpha 0.6 gives a = 9 and b = 6, so the
// weights add up to 15/16, not 16/16.
std::uint16_t QxBlendWeighted(std::uint16_t s, std::uint16_t d, int a, int b, bool layout565) {
  const std::uint32_t redBlue = layout565 ? 0xF81Fu : 0x7C1Fu;
  const std::uint32_t green = layout565 ? 0x07E0u : 0x03E0u;
  const auto ua = static_cast<std::uint32_t>(a), ub = static_cast<std::uint32_t>(b);
  return static_cast<std::uint16_t>((ua * (s & redBlue) >> 4 & redBlue) + (ua * (s & green) >> 4 & green) +
                                    (ub * (d & redBlue) >> 4 & redBlue) + (ub * (d & green) >> 4 & green));
}

void QxBlendImage(platform::Surface& target, const platform::Rect& to, platform::Surface& source,
                  const platform::Rect& from, float alpha, bool keyed, std::uint32_t key, bool mirror) {
  // The size comes from the destination alone; callers pass source and destination rectangles of
  // equal size.
  const int width = to.width(), height = to.height();
  const QxBlendBand band = QxBlendBandOf(alpha);
  // Only 16-bit display and surfaces are blended; any other depth, an empty rectangle or alpha of
  // 4% or less draws nothing.
  if (g_qx.displayBitsPerPixel != 16 || width < 1 || height < 1 || band == QxBlendBand::Nothing ||
      target.format().bitsPerPixel != 16 || source.format().bitsPerPixel != 16)
    return;
  LockedPair pair(target, source);
  if (!pair.locked()) return;
  // Pixel format codes 1 and 2 select the layout565 masks; any other code uses the alternative
  // masks.
  const bool layout565 = g_qx.pixelFormatCode == 1 || g_qx.pixelFormatCode == 2;
  // Weights in sixteenths, truncated; these are used only by the Weighted band.
  const int a = static_cast<int>(alpha * 16.0f), b = static_cast<int>((1.0f - alpha) * 16.0f);
  const auto keyPixel = static_cast<std::uint16_t>(key);

  for (int row = 0; row < height; ++row) {
    const std::uint8_t* sourceRow = pair.from.pixels + static_cast<std::size_t>(from.top + row) * pair.from.pitch;
    std::uint8_t* targetRow = pair.to.pixels + static_cast<std::size_t>(to.top + row) * pair.to.pitch;
    // With mirror, i = 0 reads the source's rightmost column, from.right - 1.
    const auto sourceAt = [&](int i) { return pixelAt(sourceRow, mirror ? from.right - 1 - i : from.left + i); };
    if (band == QxBlendBand::Weighted) {
      for (int i = 0; i < width; ++i) {
        const std::uint16_t s = sourceAt(i);
        if (keyed && s == keyPixel) continue;
        setPixelAt(targetRow, to.left + i, QxBlendWeighted(s, pixelAt(targetRow, to.left + i), a, b, layout565));
      }
      continue;
    }
    // Two pixels a word; an odd last one alone in the low half.
    for (int i = 0; i < width; i += 2) {
      const bool two = i + 1 < width;
      const std::uint16_t s0 = sourceAt(i), s1 = two ? sourceAt(i + 1) : 0;
      const bool key0 = keyed && s0 == keyPixel, key1 = two && keyed && s1 == keyPixel;
      // A word is skipped when every pixel it holds is the key; when only one half is the key,
      // that half keeps its old destination pixel below.
      if (key0 && (key1 || !two)) continue;
      const std::uint16_t d0 = pixelAt(targetRow, to.left + i), d1 = two ? pixelAt(targetRow, to.left + i + 1) : 0;
      const std::uint32_t blended = QxBlendPairFixed(band, std::uint32_t{s1} << 16 | s0,
                                                     std::uint32_t{d1} << 16 | d0, layout565);
      setPixelAt(targetRow, to.left + i, key0 ? d0 : static_cast<std::uint16_t>(blended));
      if (two) setPixelAt(targetRow, to.left + i + 1, key1 ? d1 : static_cast<std::uint16_t>(blended >> 16));
    }
  }
}
