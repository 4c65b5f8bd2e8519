// Drawing an image onto the back surface or into its target image: clipped to the target,
// then copied (opaque, colour-keyed, stretched, mirrored) or blended.
#include <algorithm>

#include "engine/core/surface_ops.h"
#include "engine/core/world.h"
#include "engine/twod/sprite_blend.h"
#include "engine/twod/sprite_image.h"
#include "engine/twod/sprite_pixels.h"

namespace {

using platform::Rect;

// Alpha at or above this counts as fully opaque, so values rounded just below 1 still take the
// plain copy.
constexpr float kOpaque = 1.0f - 0.000001f;

// Cuts equally large rectangles so that every source pixel lies inside the source surface
// (with `mirror` the destination's left edge maps to the source's right edge).
void trimToSource(Rect& from, Rect& to, int sourceWidth, int sourceHeight, bool mirror) {
  // The rectangles are expected to be the same size. For example, from.left -3 and from.right 102
  // on a 100-wide source give cutLeft 3 and cutRight 2. Without mirror, to.left rises by 3 and
  // to.right falls by 2; with mirror the two cuts are swapped between the edges.
  const int cutLeft = std::max(0, -from.left), cutRight = std::max(0, from.right - sourceWidth);
  from.left += cutLeft;
  from.right -= cutRight;
  to.left += mirror ? cutRight : cutLeft;
  to.right -= mirror ? cutLeft : cutRight;
  const int cutTop = std::max(0, -from.top), cutBottom = std::max(0, from.bottom - sourceHeight);
  from.top += cutTop;
  to.top += cutTop;
  from.bottom -= cutBottom;
  to.bottom -= cutBottom;
}

// A left-right mirrored copy, stretched to the destination by the nearest source pixel.
void blitMirrored(platform::Surface& target, const Rect& to, platform::Surface& source, const Rect& from,
                  bool keyed) {
  // Surfaces of different pixel formats, or an empty rectangle, draw nothing.
  if (target.format() != source.format() || to.empty() || from.empty()) return;
  platform::Surface::Locked destination, origin;
  if (QxLockWaiting(target, destination, kQxSurfaceTries) != platform::Result::Ok) return;
  if (QxLockWaiting(source, origin, kQxSurfaceTries) != platform::Result::Ok) {
    target.unlock();
    return;
  }
  const int bytes = platform::bytesPerPixel(source.format());
  // The key is an inclusive low..high range, used only when keyed is asked for and the source
  // surface has a key.
  const platform::ColourKey key = source.colourKey().value_or(platform::ColourKey{});
  const bool useKey = keyed && source.colourKey().has_value();
  const Rect visible{std::max(to.left, 0), std::max(to.top, 0), std::min(to.right, target.width()),
                     std::min(to.bottom, target.height())};
  for (int y = visible.top; y < visible.bottom; ++y) {
    // Nearest source row: the destination offset is scaled by from.height / to.height, with the
    // product in 64 bits so that large sizes do not overflow int.
    const int sy = from.top + static_cast<int>(std::int64_t{y - to.top} * from.height() / to.height());
    if (sy < 0 || sy >= source.height()) continue;
    const std::uint8_t* sourceRow = origin.pixels + static_cast<std::size_t>(sy) * origin.pitch;
    std::uint8_t* targetRow = destination.pixels + static_cast<std::size_t>(y) * destination.pitch;
    for (int x = visible.left; x < visible.right; ++x) {
      // Mirrored nearest column: x = to.left reads from.right - 1, and columns run leftward from
      // there.
      const int sx = from.right - 1 - static_cast<int>(std::int64_t{x - to.left} * from.width() / to.width());
      if (sx < 0 || sx >= source.width()) continue;
      const std::uint32_t pixel = QxPixelRead(sourceRow, sx, bytes);
      if (!useKey || pixel < key.low || pixel > key.high) QxPixelWrite(targetRow, x, bytes, pixel);
    }
  }
  source.unlock();
  target.unlock();
}

}  // namespace

void QxImageDraw(QxImage& image, float alpha, int mirror, int keyed) {
  if (!image.surface) return;
  platform::Surface* target = nullptr;
  int targetWidth = 0, targetHeight = 0;
  // A target image still alive takes the drawing; once it has expired, drawing falls back to the
  // back surface. A target without a surface, or no back surface, leaves target null and nothing
  // is drawn.
  if (const QxImagePtr redirect = image.target.lock()) {
    target = redirect->surface.get();
    targetWidth = redirect->width;
    targetHeight = redirect->height;
  } else if (g_world && g_world->back) {
    target = g_world->back.get();
    targetWidth = g_world->displayWidth;
    targetHeight = g_world->displayHeight;
  }
  if (!target) return;
  platform::Surface& source = *image.surface;
  const bool opaque = alpha >= kOpaque;
  const std::uint32_t flags = keyed ? platform::blit_flag::KeySource : 0;
  Rect from = image.source, to = image.destination;

  if (!image.scaled && !mirror) {
    // Unscaled and unmirrored, source and destination map one to one, so the same cut is taken
    // from both; for example to.left -10 moves both lefts by 10.
    const int cutLeft = std::max(0, -to.left), cutTop = std::max(0, -to.top);
    const int cutRight = std::max(0, to.right - targetWidth), cutBottom = std::max(0, to.bottom - targetHeight);
    to = Rect{to.left + cutLeft, to.top + cutTop, to.right - cutRight, to.bottom - cutBottom};
    from = Rect{from.left + cutLeft, from.top + cutTop, from.right - cutRight, from.bottom - cutBottom};
    trimToSource(from, to, source.width(), source.height(), false);
    if (to.empty()) return;
    if (opaque)
      QxBlitWaiting(*target, to, source, from, flags, kQxSurfaceTries);
    else
      QxBlendImage(*target, to, source, from, alpha, keyed != 0, image.colourKey, false);
    return;
  }

  if (to.empty() || from.empty()) return;
  // Source pixels per destination pixel; for example a 32-wide source on a 64-wide destination
  // gives 0.5, so a to.left of -10 cuts 5 source columns.
  const float sx = image.scaled ? static_cast<float>(from.width()) / static_cast<float>(to.width()) : 1.0f;
  const float sy = image.scaled ? static_cast<float>(from.height()) / static_cast<float>(to.height()) : 1.0f;
  const auto cut = [](float ratio, int pixels) { return static_cast<int>(ratio * static_cast<float>(pixels)); };
  if (to.left < 0) {
    (mirror ? from.right : from.left) += (mirror ? -1 : 1) * cut(sx, -to.left);
    to.left = 0;
  }
  if (to.right > targetWidth) {
    (mirror ? from.left : from.right) += (mirror ? 1 : -1) * cut(sx, to.right - targetWidth);
    to.right = targetWidth;
  }
  if (to.top < 0) {
    from.top += cut(sy, -to.top);
    to.top = 0;
  }
  if (to.bottom > targetHeight) {
    from.bottom -= cut(sy, to.bottom - targetHeight);
    to.bottom = targetHeight;
  }
  if (to.empty() || from.empty()) return;
  // A scaled image is always copied, whatever the alpha; only an unscaled mirrored image reaches
  // the blend below.
  if (opaque || image.scaled) {
    if (mirror)
      blitMirrored(*target, to, source, from, keyed != 0);
    else
      QxBlitWaiting(*target, to, source, from, flags, kQxSurfaceTries);
    return;
  }
  // Trimmed as mirrored, so the edge cuts land on the opposite sides before the mirrored blend.
  trimToSource(from, to, source.width(), source.height(), true);
  if (!to.empty()) QxBlendImage(*target, to, source, from, alpha, keyed != 0, image.colourKey, true);
}
