// Textures of the 3D device: the texture side of a surface made with the texture capability
// (SurfaceDesc::texture), in system memory (the copy a program keeps) or in video memory (the
// copy a device draws from, loaded from the system copy). The surface's pixel format, its
// palette (8-bit textures) and its source colour key are what the device samples.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/display_result.h"
#include "platform/surface.h"

namespace platform {

class Texture3D : public DisplayObject {
 public:
  // The texture of a texture surface; a surface without the texture capability answers
  // InvalidArgument.
  static Result create(std::shared_ptr<Surface> surface, std::shared_ptr<Texture3D>& out);

  explicit Texture3D(std::shared_ptr<Surface> surface);
  ~Texture3D();

  // The handle by which the device's call record names this texture (never 0).
  std::uint32_t handle() const { return handle_; }
  Surface& surface() const { return *surface_; }
  const std::shared_ptr<Surface>& surfacePointer() const { return surface_; }

  // Copies the pixels and the palette of a texture of the same size and format (the system
  // copy) into this one. SurfaceLost when either surface is lost, Busy while either is locked.
  Result load(const Texture3D& source);

 private:
  std::shared_ptr<Surface> surface_;
  std::uint32_t handle_;
};

}  // namespace platform
