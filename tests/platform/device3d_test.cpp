/*
 * Checks the 3D interface on the headless display outside any scene: which devices it lists, when
 * it will create a device, how device states are stored and counted, how a viewport bounds its
 * clear, how a depth buffer must match its surface, and that lights and materials keep what they
 * are given. Each test starts from the fixture's 8 by 4 render target filled with zero, and builds
 * any device, viewport or depth buffer it needs itself.
 */
#include <gtest/gtest.h>

#include "platform/device3d.h"
#include "platform/device3d_states.h"
#include "platform/display.h"
#include "platform/headless/headless.h"

namespace {

using platform::Rect;
using platform::Result;

class Devices : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::install();
    ASSERT_EQ(platform::Display::open(nullptr, display), Result::Ok);
    ASSERT_EQ(display->openDirect3D(direct3d), Result::Ok);
    platform::SurfaceDesc desc;
    desc.width = 8;
    desc.height = 4;
    desc.renderTarget3d = true;
    ASSERT_EQ(display->createSurface(desc, target), Result::Ok);
    target->fill(nullptr, 0);
  }

  // Keeps the list in the fixture, so the returned reference points into storage that outlives the
  // call rather than into a temporary.
  const platform::DeviceInfo& hardwareDevice() {
    devices = direct3d->devices();
    return devices.front();
  }

  std::shared_ptr<platform::Display> display;
  std::shared_ptr<platform::Direct3D> direct3d;
  std::shared_ptr<platform::Surface> target;
  std::vector<platform::DeviceInfo> devices;
};

TEST_F(Devices, EnumerationListsDevicesWithTheirFormats) {
  const auto listed = direct3d->devices();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_TRUE(listed[0].hardware);
  EXPECT_FALSE(listed[1].hardware);
  // The hardware device offers 16-bit and 32-bit depth, while a default Guid lists no depth
  // formats.
  EXPECT_EQ(listed[0].caps.zBufferBitDepths, (std::vector<int>{16, 32}));
  EXPECT_EQ(direct3d->zBufferFormats(listed[0].guid).front(), platform::formats::Depth16);
  EXPECT_TRUE(direct3d->zBufferFormats(platform::Guid{}).empty());
}

TEST_F(Devices, ADeviceNeedsARenderTargetAndKeepsItsStates) {
  platform::SurfaceDesc plain;
  plain.width = plain.height = 4;
  std::shared_ptr<platform::Surface> notTarget;
  ASSERT_EQ(display->createSurface(plain, notTarget), Result::Ok);
  std::shared_ptr<platform::Device3D> device;
  // The plain surface lacks renderTarget3d and is refused; a default Guid names no listed device
  // and gets Unsupported.
  EXPECT_EQ(direct3d->createDevice(hardwareDevice().guid, notTarget, device), Result::InvalidArgument);
  EXPECT_EQ(direct3d->createDevice(platform::Guid{}, target, device), Result::Unsupported);
  ASSERT_EQ(direct3d->createDevice(hardwareDevice().guid, target, device), Result::Ok);

  namespace rs = platform::render_state;
  EXPECT_EQ(device->setRenderState(rs::ZEnable, 1), Result::Ok);
  EXPECT_EQ(device->renderState(rs::ZEnable), 1u);
  // 300 lies outside the render states and is refused.
  EXPECT_EQ(device->setRenderState(300, 1), Result::InvalidArgument);
  EXPECT_EQ(device->setTextureStageState(1, platform::stage_state::Address, 3), Result::Ok);
  EXPECT_EQ(device->textureStageState(1, platform::stage_state::Address), 3u);
  EXPECT_EQ(device->textureStageState(0, platform::stage_state::Address), platform::texture_address::Wrap);
  EXPECT_EQ(device->setTextureStageState(8, 1, 1), Result::InvalidArgument);
  EXPECT_EQ(device->setLightState(platform::light_state::Ambient, 0x4D4D4D), Result::Ok);
  EXPECT_EQ(device->lightState(platform::light_state::Ambient), 0x4D4D4Du);
  // Five setter calls ran above and two of them were refused, so the count includes refused calls
  // as well.
  EXPECT_EQ(device->stateCalls(), 5);
}

TEST_F(Devices, ViewportClearFillsItsRectangleOfTargetAndDepth) {
  std::shared_ptr<platform::Surface> depth;
  platform::SurfaceDesc z;
  z.kind = platform::SurfaceKind::ZBuffer;
  z.width = 8;
  z.height = 4;
  z.format = platform::formats::Depth16;
  ASSERT_EQ(display->createSurface(z, depth), Result::Ok);
  depth->fill(nullptr, 0);
  ASSERT_EQ(target->attachZBuffer(depth), Result::Ok);
  std::shared_ptr<platform::Device3D> device;
  ASSERT_EQ(direct3d->createDevice(hardwareDevice().guid, target, device), Result::Ok);
  std::shared_ptr<platform::Viewport3D> viewport;
  ASSERT_EQ(direct3d->createViewport(viewport), Result::Ok);
  EXPECT_EQ(viewport->setViewport(platform::ViewportDesc{0, 0, 4, 4}), Result::Failed);  // not on a device yet
  ASSERT_EQ(device->addViewport(viewport), Result::Ok);
  // The viewport covers x 2 to 5 and y 1 to 2; the clear below asks for the whole target, but only
  // that part changes.
  ASSERT_EQ(viewport->setViewport(platform::ViewportDesc{2, 1, 4, 2, -1, 1, 2, 2, 0, 1}), Result::Ok);

  const Rect everything{0, 0, 8, 4};
  ASSERT_EQ(viewport->clear({&everything, 1}, platform::clear_flag::Target | platform::clear_flag::ZBuffer,
                            0x00FF0000, 1.0f),
            Result::Ok);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 1 && y < 3;
      // The target's format was never set, and the test expects red packed as 5-6-5, 0xF800; depth
      // 1.0 is stored as 0xFFFF.
      EXPECT_EQ(target->pixelAt(x, y), inside ? 0xF800u : 0u) << x << "," << y;
      EXPECT_EQ(depth->pixelAt(x, y), inside ? 0xFFFFu : 0u) << x << "," << y;
    }
  ASSERT_EQ(device->deleteViewport(*viewport), Result::Ok);
  // Deleting the viewport detaches it from the device.
  EXPECT_EQ(viewport->device(), nullptr);
}

TEST_F(Devices, DepthBufferMustMatchItsSurface) {
  std::shared_ptr<platform::Surface> depth;
  platform::SurfaceDesc z;
  z.kind = platform::SurfaceKind::ZBuffer;
  z.width = 4;
  z.height = 4;
  ASSERT_EQ(display->createSurface(z, depth), Result::Ok);
  // The 4 by 4 depth buffer does not match the 8 by 4 target, so it is refused.
  EXPECT_EQ(target->attachZBuffer(depth), Result::InvalidArgument);
  z.format = platform::formats::Rgb565;
  // A depth buffer with a colour format is refused when it is created.
  EXPECT_EQ(display->createSurface(z, depth), Result::InvalidArgument);
}

TEST_F(Devices, LightsAndMaterialsHoldTheirDescriptions) {
  std::shared_ptr<platform::Light3D> light;
  ASSERT_EQ(direct3d->createLight(light), Result::Ok);
  platform::LightDesc desc;
  desc.type = platform::LightType::Spot;
  desc.range = 12.0f;
  light->set(desc);
  EXPECT_EQ(light->desc(), desc);
  std::shared_ptr<platform::Material3D> first, second;
  ASSERT_EQ(direct3d->createMaterial(first), Result::Ok);
  ASSERT_EQ(direct3d->createMaterial(second), Result::Ok);
  // Material handles are non-zero and differ from one material to the next.
  EXPECT_NE(first->handle(), 0u);
  EXPECT_NE(first->handle(), second->handle());
}

}  // namespace
