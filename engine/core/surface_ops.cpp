/*
 * Wraps surface blit, fill and lock in a loop that repeats each call while the surface answers
 * StillDrawing, and returns the last platform result. It also fills a plain surface description
 * from the surface's own accessors.
 */
#include "engine/core/surface_ops.h"

namespace {

template <typename Call>
platform::Result repeatWhileDrawing(Call call, int maxTries = 0) {
  platform::Result result;
  int tries = 0;
  do {
    result = call();
    ++tries;
  } while (result == platform::Result::StillDrawing && (maxTries <= 0 || tries < maxTries));
  return result;
}

}  // namespace

platform::Result QxBlitWaiting(platform::Surface& destination, const platform::Rect& to, platform::Surface& source,
                               const platform::Rect& from, std::uint32_t flags, int maxTries) {
  return repeatWhileDrawing([&] { return destination.blit(&to, source, &from, flags); }, maxTries);
}

platform::Result QxFillWaiting(platform::Surface& surface, const platform::Rect& area, std::uint32_t pixel,
                               int maxTries) {
  return repeatWhileDrawing([&] { return surface.fill(&area, pixel); }, maxTries);
}

platform::Result QxLockWaiting(platform::Surface& surface, platform::Surface::Locked& locked, int maxTries) {
  return repeatWhileDrawing([&] { return surface.lock(locked); }, maxTries);
}

platform::SurfaceDesc QxSurfaceGetDesc(const platform::Surface& surface) {
  platform::SurfaceDesc desc;
  desc.kind = surface.kind();
  desc.width = surface.width();
  desc.height = surface.height();
  desc.format = surface.format();
  // Memory is reported only as video or system, and `withBackBuffer` is true whenever the surface
  // has an attached back buffer.
  desc.memory = surface.inVideoMemory() ? platform::MemoryPlace::Video : platform::MemoryPlace::System;
  desc.renderTarget3d = surface.renderTarget3d();
  desc.texture = surface.texture();
  desc.withBackBuffer = surface.backBuffer() != nullptr;
  return desc;
}
