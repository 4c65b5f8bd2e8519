/*
 * Sets up the 3D device on a display whose primary and back surfaces already exist. It picks a
 * rendering device that matches the driver's 3D flag, then creates and attaches a depth buffer
 * when a depth format is found. After that it creates the device on the back surface and picks a
 * texture format. Finally it builds the default viewport, lights, default material and render
 * states. The helpers record their choices in g_display, and later steps read them back.
 * QxDisplaySetupDevice runs the steps in order, and each failure shows an error box and returns 0,
 * leaving release to its caller.
 */
#include <cfloat>
#include <cmath>

#include "engine/core/display.h"
#include "engine/core/display_format.h"
#include "engine/core/display_setup.h"
#include "engine/core/display_state.h"
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/viewport.h"
#include "platform/device3d_states.h"

namespace {

using platform::Result;

int fail(const char* message) {
  // Returns 0 so that every failure path can be written as `return fail(...)`.
  QxErrorBox("%s", message);
  return 0;
}

// The first hardware device when the driver has 3D hardware, else the first emulated one.
int chooseDevice(platform::Direct3D& direct3d) {
  // The device table is rebuilt on each call. Devices beyond kMaxDevices are dropped.
  g_display.deviceCount = 0;
  for (const platform::DeviceInfo& info : direct3d.devices()) {
    if (g_display.deviceCount >= QxDisplayState::kMaxDevices) break;
    QxDeviceEntry& entry = g_display.devices[g_display.deviceCount++];
    entry.info = info;
    entry.hardware = info.hardware ? 1 : 0;
    // A device that lists no depth-buffer bit depths is marked as having none, and
    // QxDisplaySetupDevice then skips the depth buffer entirely.
    entry.zBuffer = info.caps.zBufferBitDepths.empty() ? 0 : 1;
  }
  // Takes the first entry whose hardware flag equals the driver's 3D flag. With a 3D driver that
  // is the first hardware device; without one, it is the first non-hardware device. It returns -1
  // when no entry matches, and the caller reports that as an error.
  for (int i = 0; i < g_display.deviceCount; ++i)
    if (g_display.devices[i].hardware == (g_display.driverHas3d ? 1 : 0)) return i;
  return -1;
}

// The 16-bit depth format, else the first of 32, 24, 16 and 8 bits; null when none.
const platform::PixelFormat* chooseZFormat(platform::Direct3D& direct3d, const platform::Guid& device) {
  g_display.zFormatCount = 0;
  for (const platform::PixelFormat& format : direct3d.zBufferFormats(device))
    if (format.flags == platform::pixel_flag::ZBuffer && g_display.zFormatCount < QxDisplayState::kMaxZFormats)
      g_display.zFormats[g_display.zFormatCount++] = format;
  // This is the order of preference. For example, with only 24- and 32-bit formats listed, the
  // 32-bit one is returned.
  for (int bits : {16, 32, 24, 16, 8})
    for (int i = 0; i < g_display.zFormatCount; ++i)
      if (g_display.zFormats[i].depthBits == bits) return &g_display.zFormats[i];
  // A null result lets the caller go on without a depth buffer rather than fail.
  return nullptr;
}

// A texture format of the display's depth (else 8-bit palette) without alpha, luminance,
// bump or compressed layout; at 16 bits it must have the display's layout.
bool chooseTextureFormat(const platform::Device3D& device) {
  using namespace platform::pixel_flag;
  // The display's own depth is tried first, then 8 bits. On a 32-bit display, a plain 32-bit
  // format wins; failing that, a palette-indexed 8-bit one.
  for (int bits : {g_qx.displayBitsPerPixel, 8}) {
    for (const platform::PixelFormat& format : device.textureFormats()) {
      if (format.bitsPerPixel != bits || (format.flags & (AlphaPixels | Luminance | BumpMap | FourCc))) continue;
      // At 16 bits, the masks must give the same code as the display. For example, both must be
      // 5-6-5 with red on top, which is code 1.
      if (bits == 16 && QxPixelFormatCode16(format) != g_qx.pixelFormatCode) continue;
      if (bits == 8 && !(format.flags & PaletteIndexed8)) continue;
      g_display.textureFormat = format;
      // The texture code is the 16-bit code at 16 bits, 6 at 24 bits, 7 at 32 bits and 0 for the
      // 8-bit palette format.
      g_display.textureCode = QxTextureFormatCode(format);
      return true;
    }
  }
  return false;
}

void createLights(QxWorld& world) {
  // Every slot gets its own record with the same white directional light pointing along +z, and no
  // slot is counted as in use yet. If a device light cannot be created, the record is kept with a
  // null light and only its description set.
  world.deviceLightCount = 0;
  platform::LightDesc desc;
  desc.type = platform::LightType::Directional;
  desc.colour = {1.0f, 1.0f, 1.0f, 1.0f};
  desc.position = {0.0f, 0.0f, 0.0f};
  desc.direction = {0.0f, 0.0f, 1.0f};
  // This is the largest range whose square still fits in a float.
  desc.range = std::sqrt(FLT_MAX);
  desc.falloff = 1.0f;
  desc.attenuation0 = 0.0f;
  desc.attenuation1 = 1.0f;
  desc.attenuation2 = 0.0f;
  desc.umbra = 1.5707957f;
  desc.penumbra = 2.0944f;
  desc.active = true;
  for (auto& slot : world.deviceLights) {
    slot = std::make_unique<QxDeviceLight>();
    slot->desc = desc;
    if (world.direct3d->createLight(slot->light) == Result::Ok) slot->light->set(desc);
  }
  // The companions are created after the lights, one fresh record per companion slot.
  QxDisplayCreateLightCompanions(world);
}

void readDeviceCaps(const platform::DeviceCaps& caps) {
  // Multi-texturing needs at least two simultaneous textures and the modulate operation. Without
  // it, stageCount stays 1, and setRenderStates then configures stage 0 only.
  g_display.multiTexture = caps.maxSimultaneousTextures >= 2 && caps.textureOpModulate ? 1 : 0;
  g_display.stageCount =
      g_display.multiTexture ? std::min(caps.maxSimultaneousTextures, platform::Device3D::kStages) : 1;
  // Lightmap blending needs a zero source blend and a source-colour destination blend.
  g_display.lightmapBlend = caps.sourceBlendZero && caps.destBlendSourceColour ? 1 : 0;
  // Any linear mip capability takes precedence over nearest-point; with neither, mip filtering is
  // off.
  if (caps.mipLinear || caps.linearMipNearest || caps.linearMipLinear)
    g_display.mipFilter = QxMipFilter::Linear;
  else if (caps.mipNearest)
    g_display.mipFilter = QxMipFilter::Point;
  else
    g_display.mipFilter = QxMipFilter::None;
  // Alpha testing is enabled only when the device can compare greater-or-equal, which is the
  // function setRenderStates uses.
  g_display.alphaTest = caps.alphaCompareGreaterEqual ? 1 : 0;
}

void createDefaultMaterial(QxWorld& world) {
  // The packed colour is the diffuse colour in 0xAARRGGBB form: 0.8 × 255 = 204 = 0xCC for each
  // channel, and alpha 1.0 gives 0xFF. If the device material cannot be created, the record is
  // still stored, with a null material.
  auto material = std::make_unique<QxDeviceMaterial>();
  material->desc.diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
  material->desc.ambient = {0.4f, 0.4f, 0.4f, 1.0f};
  material->desc.specular = material->desc.emissive = {0.0f, 0.0f, 0.0f, 1.0f};
  material->desc.power = 30.0f;
  material->desc.rampSize = 32;
  material->packedColour = 0xFFCCCCCC;
  material->opacity = 255;
  if (world.direct3d->createMaterial(material->material) == Result::Ok) material->material->set(material->desc);
  world.defaultMaterial = std::move(material);
}

void setRenderStates(platform::Device3D& device, bool zBuffer) {
  using namespace platform;
  namespace rs = render_state;
  namespace ss = stage_state;
  device.setRenderState(rs::ShadeMode, shade_mode::Gouraud);
  device.setRenderState(rs::TexturePerspective, 1);
  // Depth testing and depth writes follow whether a depth buffer was actually attached.
  device.setRenderState(rs::ZEnable, zBuffer ? 1 : 0);
  device.setRenderState(rs::ZWriteEnable, zBuffer ? 1 : 0);
  device.setRenderState(rs::ZFunction, compare::LessEqual);
  device.setRenderState(rs::FillMode, fill_mode::Solid);
  device.setRenderState(rs::DitherEnable, 1);
  device.setRenderState(rs::SpecularEnable, 0);
  device.setRenderState(rs::Antialias, 0);
  device.setRenderState(rs::FogEnable, 0);
  device.setRenderState(rs::FogColour, 0);
  if (g_display.alphaTest) {
    device.setRenderState(rs::AlphaTestEnable, 1);
    // With alpha testing on, pixels whose alpha is below 8 are discarded.
    device.setRenderState(rs::AlphaReference, 8);
    device.setRenderState(rs::AlphaFunction, compare::GreaterEqual);
  }
  device.setRenderState(rs::AlphaBlendEnable, 0);
  device.setRenderState(rs::ColourKeyEnable, 1);
  // The blend factors are set while blending is off, so switching AlphaBlendEnable on later gives
  // source-alpha blending.
  device.setRenderState(rs::SourceBlend, blend::SourceAlpha);
  device.setRenderState(rs::DestinationBlend, blend::InverseSourceAlpha);
  for (int stage = 0; stage < g_display.stageCount; ++stage) {
    device.setTextureStageState(stage, ss::MinFilter, texture_filter::Linear);
    device.setTextureStageState(stage, ss::MagFilter, texture_filter::Linear);
    device.setTextureStageState(stage, ss::Address, texture_address::Wrap);
    // Stage 0 multiplies the texture colour by the diffuse colour and takes alpha from the diffuse
    // colour alone. Every later stage up to stageCount is disabled.
    if (stage == 0) {
      device.setTextureStageState(0, ss::ColourOperation, stage_operation::Modulate);
      device.setTextureStageState(0, ss::ColourArgument1, stage_argument::Texture);
      device.setTextureStageState(0, ss::ColourArgument2, stage_argument::Diffuse);
      device.setTextureStageState(0, ss::AlphaOperation, stage_operation::SelectArgument1);
      device.setTextureStageState(0, ss::AlphaArgument1, stage_argument::Diffuse);
    } else {
      device.setTextureStageState(stage, ss::ColourOperation, stage_operation::Disable);
      device.setTextureStageState(stage, ss::AlphaOperation, stage_operation::Disable);
    }
  }
}

}  // namespace

// Needs world.display and world.back already made, and g_display's width, height and driverHas3d
// already set. It returns 1 when the device is fully set up.
int QxDisplaySetupDevice(QxWorld& world) {
  if (world.display->openDirect3D(world.direct3d) != Result::Ok) return fail("Fail to query Direct3D3 object");
  g_display.deviceIndex = chooseDevice(*world.direct3d);
  if (g_display.deviceIndex < 0)
    return fail(g_display.driverHas3d ? "Fail to get Direct3D hardware rendering device"
                                      : "Fail to get Direct3D software rendering device");
  // This reference into g_display.devices stays valid because nothing below rebuilds the device
  // table.
  const QxDeviceEntry& device = g_display.devices[g_display.deviceIndex];

  if (device.zBuffer) {
    if (const platform::PixelFormat* format = chooseZFormat(*world.direct3d, device.info.guid)) {
      platform::SurfaceDesc desc;
      desc.kind = platform::SurfaceKind::ZBuffer;
      desc.width = g_display.width;
      desc.height = g_display.height;
      desc.format = *format;
      // The depth buffer has the display's size. It is placed in video memory for a hardware
      // device and in system memory otherwise.
      desc.memory = device.hardware ? platform::MemoryPlace::Video : platform::MemoryPlace::System;
      if (world.display->createSurface(desc, world.zBuffer) != Result::Ok) return fail("Fail to create Z Buffer");
      if (world.back->attachZBuffer(world.zBuffer) != Result::Ok)
        return fail("Fail to attach Z Buffer to rendering surface");
      world.zBufferPresent = g_display.zBuffer = 1;
      // Records where the surface reports it actually landed, not where it was requested.
      world.zBufferInVideoMemory = g_display.zBufferInVideoMemory = world.zBuffer->inVideoMemory() ? 1 : 0;
    }
  }

  // The depth buffer is attached before the device is created on the back surface.
  if (world.direct3d->createDevice(device.info.guid, world.back, world.device) != Result::Ok)
    return fail("Fail to create Direct3D device");
  if (!chooseTextureFormat(*world.device)) return fail("Fail to search a proper texture format");

  world.driverHas3d = g_display.driverHas3d;
  // The default viewport covers the whole display. A null lookup means it could not be created.
  QxViewport* viewport = QxViewportLookup(QxViewportCreate(0, 0, g_display.width, g_display.height));
  if (!viewport) return fail("Fail to create default viewport");
  world.currentViewport = viewport;

  // readDeviceCaps must run before setRenderStates, because it fills stageCount and alphaTest,
  // which setRenderStates reads.
  createLights(world);
  readDeviceCaps(device.info.caps);
  // With a device present, this grey packs to 0x4C4C4C, since 0.3 × 255 = 76.5, truncated to 76.
  QxDisplaySetAmbientColor(0.3f, 0.3f, 0.3f);
  createDefaultMaterial(world);
  setRenderStates(*world.device, g_display.zBuffer != 0);
  QxDisplaySetupGamma(world);
  world.device->setRenderState(platform::render_state::TextureMapBlend, platform::texture_blend::Modulate);
  world.device->setTransform(platform::TransformKind::View, platform::identityMatrix());
  // The index and vertex buffers are zero-filled once here and emptied again by QxDisplayRelease.
  g_display.indexBuffer.assign(6144, 0);
  g_display.vertexBuffer.assign(32768, 0);
  return 1;
}
