// Surfaces in the device's texture format: plain, mip-mapped and render targets.
#include "engine/assets/texture.h"
#include "engine/core/display_state.h"
#include "engine/core/world.h"

namespace {

// Needs a world with a display. Uses the display's texture format, video or system memory by
// video, and 3D render-target use only when both renderTarget and video are set.
std::shared_ptr<platform::Surface> create(int width, int height, int video, bool renderTarget) {
  if (!g_world || !g_world->display) return nullptr;
  platform::SurfaceDesc desc;
  desc.width = width;
  desc.height = height;
  desc.format = g_display.textureFormat;
  desc.memory = video ? platform::MemoryPlace::Video : platform::MemoryPlace::System;
  desc.renderTarget3d = renderTarget && video;
  desc.texture = true;
  std::shared_ptr<platform::Surface> surface;
  if (g_world->display->createSurface(desc, surface) != platform::Result::Ok) return nullptr;
  return surface;
}

void applyKey(platform::Surface& surface, int keyFlag, std::uint32_t keyValue) {
  if (keyFlag) surface.setColourKey(platform::ColourKey{keyValue, keyValue});
}

}  // namespace

std::shared_ptr<platform::Surface> QxSurfaceCreate(int width, int height, int video, int keyFlag,
                                                   std::uint32_t keyValue) {
  auto surface = create(width, height, video, false);
  if (surface) applyKey(*surface, keyFlag, keyValue);
  return surface;
}

// Each level halves both sides by shifting. 256×64 with 3 levels gives 256×64, 128×32 and 64×16.
// Any failed level returns an empty chain, and the earlier levels are dropped.
std::vector<std::shared_ptr<platform::Surface>> QxSurfaceCreateMipmapped(int width, int height, int video, int keyFlag,
                                                                         std::uint32_t keyValue, int levels) {
  std::vector<std::shared_ptr<platform::Surface>> chain;
  for (int level = 0; level < levels; ++level) {
    auto surface = QxSurfaceCreate(width >> level, height >> level, video, keyFlag, keyValue);
    if (!surface) return {};
    chain.push_back(std::move(surface));
  }
  return chain;
}

std::shared_ptr<platform::Texture3D> QxTextureInterface(std::shared_ptr<platform::Surface> surface) {
  std::shared_ptr<platform::Texture3D> texture;
  if (platform::Texture3D::create(std::move(surface), texture) != platform::Result::Ok) return nullptr;
  return texture;
}

// A depth buffer is added only for video-memory targets when the world has one. It matches the
// world's depth buffer in format and memory place. If creating or attaching it fails, the function
// returns null.
std::shared_ptr<platform::Surface> QxSurfaceCreateRenderTarget(int width, int height, int video, int keyFlag,
                                                               std::uint32_t keyValue) {
  auto surface = create(width, height, video, true);
  if (!surface) return nullptr;
  applyKey(*surface, keyFlag, keyValue);
  if (!video || !g_world->zBuffer) return surface;
  platform::SurfaceDesc depth;
  depth.kind = platform::SurfaceKind::ZBuffer;
  depth.width = width;
  depth.height = height;
  depth.format = g_world->zBuffer->format();
  depth.memory = g_world->zBuffer->inVideoMemory() ? platform::MemoryPlace::Video : platform::MemoryPlace::System;
  std::shared_ptr<platform::Surface> zBuffer;
  if (g_world->display->createSurface(depth, zBuffer) != platform::Result::Ok ||
      surface->attachZBuffer(zBuffer) != platform::Result::Ok)
    return nullptr;
  return surface;
}
