// Image rectangles, colour keys, fills, pixel tests and locks.
#include "engine/twod/sprite_image.h"

#include "engine/core/display_format.h"
#include "engine/core/surface_ops.h"
#include "engine/core/world.h"
#include "engine/twod/sprite_pixels.h"
#include "engine/twod/sprite_surfaces.h"

namespace {

// For example a 32-pixel-wide source with a 64-pixel-wide destination sets scaled, and QxImageDraw
// then takes its stretched path.
void updateScaled(QxImage& image) {
  image.scaled = image.destination.width() != image.source.width() ||
                 image.destination.height() != image.source.height();
}

}  // namespace

void QxImageSetTarget(QxImage& image, const QxImagePtr& target) { image.target = target; }

void QxImageSetSourceRect(QxImage& image, const platform::Rect* rect) {
  image.source = rect ? *rect : platform::Rect{0, 0, image.width, image.height};
  updateScaled(image);
}

void QxImageSetDestRect(QxImage& image, const platform::Rect* rect) {
  image.destination = rect ? *rect : platform::Rect{0, 0, image.width, image.height};
  updateScaled(image);
}

void QxImageSetColorKey(QxImage& image, int r, int g, int b) {
  // The packed value is stored even without a surface, so QxImageIsKeyPixel still compares against
  // it.
  image.colourKey = QxColorPackDisplay(r, g, b);
  // Low and high of the key range are the same value, so only that one colour is transparent.
  if (image.surface) image.surface->setColourKey(platform::ColourKey{image.colourKey, image.colourKey});
}

void QxImageFill(QxImage& image, int r, int g, int b) {
  if (!image.surface) return;
  const std::uint32_t pixel = QxColorPackDisplay(r, g, b);
  QxFillWaiting(*image.surface, image.surface->bounds(), pixel, kQxSurfaceTries);
  // A table entry's system-memory twin is filled as well, so copying the twin back after a surface
  // loss keeps the fill.
  if (const QxSurfaceEntry* entry = QxSurfaceTableAt(image.surfaceIndex); entry && entry->twin)
    QxFillWaiting(*entry->twin, entry->twin->bounds(), pixel, kQxSurfaceTries);
}

bool QxImageIsKeyPixel(QxImage& image, int x, int y) {
  platform::Surface* surface = image.surface.get();
  // A point outside the surface reads as the key, so hit tests beyond the edge report "nothing
  // there".
  if (!surface || x < 0 || y < 0 || x >= surface->width() || y >= surface->height()) return true;
  platform::Surface::Locked locked;
  if (QxLockWaiting(*surface, locked, kQxSurfaceTries) != platform::Result::Ok) return true;
  // The row starts y × pitch bytes into the locked pixels; the bytes per pixel come from the
  // surface's own format.
  const std::uint32_t pixel = QxPixelRead(locked.pixels + static_cast<std::size_t>(y) * locked.pitch, x,
                                          platform::bytesPerPixel(surface->format()));
  // The surface is unlocked before the comparison, so every path that locked it also unlocks it.
  surface->unlock();
  return pixel == image.colourKey;
}

std::uint8_t* QxImageLock(QxImage& image) {
  platform::Surface::Locked locked;
  if (!image.surface || QxLockWaiting(*image.surface, locked, kQxSurfaceTries) != platform::Result::Ok)
    return nullptr;
  // The pitch is kept in the engine's global state for the caller that writes into the pixels.
  // QxImageUnlock resets it to 0, so each successful lock is expected to be paired with an unlock.
  g_qx.spriteLockPitch = locked.pitch;
  return locked.pixels;
}

void QxImageUnlock(QxImage& image) {
  if (image.surface) image.surface->unlock();
  g_qx.spriteLockPitch = 0;
}
