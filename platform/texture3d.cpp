/*
 * Pairs a texture-capable surface with a handle drawn from a shared atomic counter that starts at
 * 1. load copies another texture's pixel rows and palette into this one by locking both surfaces,
 * so the surface checks for lost and locked state apply.
 */
#include "platform/texture3d.h"

#include <atomic>
#include <cstring>

namespace platform {
namespace {

std::atomic<std::uint32_t> nextTextureHandle{1};

}  // namespace

Result Texture3D::create(std::shared_ptr<Surface> surface, std::shared_ptr<Texture3D>& out) {
  out.reset();
  // Both a null surface and a surface without the texture capability answer InvalidArgument and
  // leave out empty.
  if (!surface || !surface->texture()) return Result::InvalidArgument;
  out = std::make_shared<Texture3D>(std::move(surface));
  return Result::Ok;
}

Texture3D::Texture3D(std::shared_ptr<Surface> surface) : surface_(std::move(surface)), handle_(nextTextureHandle++) {}

Texture3D::~Texture3D() = default;

Result Texture3D::load(const Texture3D& source) {
  if (Result fault = takeDisplayFault(DisplayCall::LoadTexture); fault != Result::Ok) return fault;
  Surface& to = *surface_;
  Surface& from = *source.surface_;
  // Loading a texture into itself succeeds at once, which also avoids locking one surface twice,
  // since that would answer Busy.
  if (&to == &from) return Result::Ok;
  if (to.width() != from.width() || to.height() != from.height() || !(to.format() == from.format()))
    return Result::InvalidArgument;
  Surface::Locked target, origin;
  if (Result result = to.lock(target); result != Result::Ok) return result;
  // If the source cannot be locked, the destination is unlocked again so that no surface stays
  // locked.
  if (Result result = from.lock(origin); result != Result::Ok) {
    to.unlock();
    return result;
  }
  // Only the pixel bytes of each row are copied, because the two pitches may differ.
  const auto rowBytes = static_cast<std::size_t>(to.width() * bytesPerPixel(to.format()));
  for (int y = 0; y < to.height(); ++y)
    std::memcpy(target.pixels + static_cast<std::size_t>(y) * target.pitch,
                origin.pixels + static_cast<std::size_t>(y) * origin.pitch, rowBytes);
  from.unlock();
  to.unlock();
  to.setPalette(from.palette());
  return Result::Ok;
}

}  // namespace platform
