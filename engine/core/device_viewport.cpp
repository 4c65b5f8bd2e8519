/*
 * Builds and releases the per-viewport state of both renderers: a device viewport with its
 * rectangle on the 3D path, and a colour buffer on the software path. It also sets background
 * colours, destroys viewports and sets the ambient light level. Colours arrive as floats from 0 to
 * 1. channel clamps them to 0..255; packRgb packs them as 0xRRGGBB for the device, while the
 * software path packs them through the display format.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/display.h"
#include "engine/core/display_format.h"
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/viewport.h"
#include "platform/device3d_states.h"

namespace {

// A colour channel 0..1 as 0..255 (values outside are held at the ends).
std::uint32_t channel(float value) {
  // The negated comparison also maps NaN to 0. Values are truncated, so 0.5 gives 127.
  if (!(value > 0.0f)) return 0;
  return value >= 1.0f ? 255u : static_cast<std::uint32_t>(value * 255.0f);
}

std::uint32_t packRgb(float r, float g, float b) { return channel(r) << 16 | channel(g) << 8 | channel(b); }

void clearOverlays(QxViewport& viewport) {
  // Every overlay slot goes back to a default record.
  for (QxViewportOverlay& overlay : viewport.overlays) overlay = QxViewportOverlay{};
}

}  // namespace

int QxDeviceViewportCreate(QxViewport* viewport, int x, int y, int width, int height) {
  // Needs a world with both Direct3D and a device.
  if (!viewport || !g_world || !g_world->direct3d || !g_world->device) return 0;
  std::shared_ptr<platform::Viewport3D> device;
  if (g_world->direct3d->createViewport(device) != platform::Result::Ok) return 0;
  if (g_world->device->addViewport(device) != platform::Result::Ok) return 0;
  viewport->device = device;
  // The viewport starts with the -1..1 clip volume. If setting its rectangle fails, it is taken
  // off the device and dropped, so the record keeps no device part.
  if (!QxDeviceViewportSetRect(viewport, x, y, width, height, 0)) {
    g_world->device->deleteViewport(*device);
    viewport->device.reset();
    return 0;
  }
  std::fill(std::begin(viewport->background), std::end(viewport->background), 0.0f);
  viewport->packedBackground = 0;
  clearOverlays(*viewport);
  return 1;
}

int QxDeviceViewportSetRect(QxViewport* viewport, int x, int y, int width, int height, int pixelClip) {
  if (!viewport || !viewport->device) return 0;
  platform::ViewportDesc desc;
  desc.x = x;
  desc.y = y;
  desc.width = width;
  desc.height = height;
  // In pixel mode, the clip volume spans 0..width by 0..height; for example, width 640 gives a
  // clip width of 640.0. Otherwise it spans -1..1 with the top edge at y = 1.
  if (pixelClip) {
    desc.clipX = 0.0f;
    desc.clipY = 0.0f;
    desc.clipWidth = static_cast<float>(width);
    desc.clipHeight = static_cast<float>(height);
  } else {
    desc.clipX = -1.0f;
    desc.clipY = 1.0f;
    desc.clipWidth = 2.0f;
    desc.clipHeight = 2.0f;
  }
  desc.minZ = 0.0f;
  desc.maxZ = 1.0f;
  return viewport->device->setViewport(desc) == platform::Result::Ok ? 1 : 0;
}

int QxSoftViewportCreate(QxViewport* viewport, int x, int y, int width, int height) {
  if (!viewport) return 0;
  viewport->x = x;
  viewport->width = width;
  // In half-height mode, y and height are halved (480 becomes 240). The buffer then holds width ×
  // height pixels, with negative sizes counted as zero.
  viewport->y = g_qx.softwareHalfHeight ? y / 2 : y;
  viewport->height = g_qx.softwareHalfHeight ? height / 2 : height;
  viewport->colourBuffer.assign(
      static_cast<std::size_t>(std::max(viewport->width, 0)) * static_cast<std::size_t>(std::max(viewport->height, 0)),
      0);
  viewport->packedBackground = 0;
  return 1;
}

int QxSoftViewportResize(QxViewport* viewport, int x, int y, int width, int height) {
  // The size is clamped before building, so 800 × 600 becomes 640 × 480. The background is also
  // reset to 0.
  return QxSoftViewportCreate(viewport, x, y, std::min(width, 640), std::min(height, 480));
}

void QxViewportSetBackground(QxHandle handle, float r, float g, float b) {
  // Ignored until the engine is ready. For example, (1, 0.5, 0) packs to 0xFF7F00 on the hardware
  // path; on the software path, the same 0..255 channels go through the display format.
  if (!g_qx.ready) return;
  QxViewport* viewport = QxViewportLookup(handle);
  if (!viewport) return;
  viewport->background[0] = r;
  viewport->background[1] = g;
  viewport->background[2] = b;
  viewport->packedBackground = g_qx.hardwareRendering
                                   ? packRgb(r, g, b)
                                   : QxColorPackDisplay(static_cast<int>(channel(r)), static_cast<int>(channel(g)),
                                                        static_cast<int>(channel(b)));
}

void QxViewportReleaseDevice(QxViewport* viewport) {
  if (!viewport) return;
  if (viewport->device) {
    // The device viewport is removed from its device only while it is still attached to one.
    // Either way, the record drops its reference.
    if (platform::Device3D* device = viewport->device->device()) device->deleteViewport(*viewport->device);
    viewport->device.reset();
  }
  viewport->colourBuffer.clear();
  // Releases the buffer's memory, not just its contents.
  viewport->colourBuffer.shrink_to_fit();
  for (QxViewportOverlay& overlay : viewport->overlays) {
    overlay.surface.reset();
    overlay.surfaceValid = 0;
  }
}

void QxViewportDestroy(QxHandle handle) {
  if (handle == 0) return;
  QxViewport* viewport = QxViewportLookup(handle);
  // Handle 0 and the world's current viewport are left alone, so this function never destroys the
  // current viewport.
  if (!viewport || (g_world && viewport == g_world->currentViewport)) return;
  QxViewportReleaseDevice(viewport);
  viewport->camera = nullptr;
  clearOverlays(*viewport);
  g_viewports.vacate(viewport->slot);
  // The record is freed, and its handle must not be used afterwards.
  delete viewport;
}

void QxDisplaySetAmbientColor(float r, float g, float b) {
  if (!g_world) return;
  g_world->ambient[0] = r;
  g_world->ambient[1] = g;
  g_world->ambient[2] = b;
  // The world keeps the float colour, and the device receives the packed form only when a device
  // exists.
  if (g_world->device) g_world->device->setLightState(platform::light_state::Ambient, packRgb(r, g, b));
}

void QxDisplaySetAmbientLuminance(float r, float g, float b) {
  if (!g_world) return;
  // Uses the BT.601 luma weights, which sum to 1, so a grey level passes through unchanged: 0.3
  // grey gives 0.3.
  g_world->softwareAmbient = 0.299f * r + 0.587f * g + 0.114f * b;
}
