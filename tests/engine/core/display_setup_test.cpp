/*
 * Starts the engine display on a headless machine described through DisplaySession and checks the
 * set-up along its failure and success paths. A table pairs each set-up message with the machine
 * change or injected fault that causes it, and one test runs every entry, requiring that message,
 * then the world message, and no leftover display objects, windows or viewports. Further tests
 * vary drivers, desktop pixel layouts, modes and depth formats and read the engine's choices back
 * from g_display and g_world; the last ones check the lights, material, render states and viewport
 * a successful set-up leaves.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>

#include "display_session.h"
#include "engine/core/display.h"
#include "engine/core/display_format.h"
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/viewport.h"
#include "platform/device3d_states.h"

namespace {

using platform::DisplayCall;
using platform::Result;
using testing_support::DisplaySession;

// ---- Every set-up error, each caused by the failure it names ----

struct FailureCase {
  const char* message;
  int fullScreen;
  std::function<void(DisplaySession&)> cause;
};

// Fails one call of `call` after letting `skip` of them through.
void inject(DisplayCall call, int skip = 0) { platform::injectDisplayFault(call, Result::Failed, 1, skip); }

const FailureCase kFailures[] = {
    {"Fail to query DirectDraw4 object", 1,
     [](DisplaySession&) { inject(DisplayCall::OpenDisplay, 1); }},  // the driver probe opens it first
    {"No more to support 8-bit color depth in Qxorin System", 0,
     [](DisplaySession& s) {
       s.driver().desktop.bitsPerPixel = 8;
       s.driver().desktopFormat = platform::formats::Palette8;
     }},
    {"Fail to set fullscreen mode", 1, [](DisplaySession&) { inject(DisplayCall::SetCooperativeLevel); }},
    {"Fail to set display mode", 1, [](DisplaySession&) { inject(DisplayCall::SetDisplayMode); }},
    {"Fail to create frame buffers", 1, [](DisplaySession&) { inject(DisplayCall::CreateFlippingChain); }},
    {"Fail to query Direct3D3 object", 1, [](DisplaySession&) { inject(DisplayCall::OpenDirect3D); }},
    {"Fail to get Direct3D hardware rendering device", 1,
     [](DisplaySession& s) { s.driver().devices.erase(s.driver().devices.begin()); }},
    {"Fail to get Direct3D software rendering device", 1,
     [](DisplaySession& s) {
       // The primary driver has no 3D hardware and only a hardware device; it is chosen by
       // index 0 while a second driver offers 3D.
       s.addDriver(true);
       s.driver().caps.hardware3d = false;
       s.driver().devices.pop_back();
       QxDisplaySelectDriver(0);
     }},
    {"Fail to create Z Buffer", 1, [](DisplaySession&) { inject(DisplayCall::CreateZBuffer); }},
    {"Fail to attach Z Buffer to rendering surface", 1, [](DisplaySession&) { inject(DisplayCall::AttachZBuffer); }},
    {"Fail to create Direct3D device", 1, [](DisplaySession&) { inject(DisplayCall::CreateDevice); }},
    {"Fail to search a proper texture format", 1,
     [](DisplaySession& s) {
       // Only these two formats are offered, and neither is found proper for the 16-bit display.
       s.driver().devices[0].textureFormats = {platform::formats::Argb4444, platform::formats::Argb8888};
     }},
    {"Fail to create default viewport", 1, [](DisplaySession&) { inject(DisplayCall::CreateViewport); }},
};

TEST(DisplaySetupFailures, EachShowsItsMessageThenTheWorldMessageAndLeavesNothing) {
  for (const FailureCase& failure : kFailures) {
    SCOPED_TRACE(failure.message);
    {
      DisplaySession session;
      // Each case starts from the default driver choice; the cause may pick one itself.
      QxDisplaySelectDriver(-1);
      failure.cause(session);
      QxEngineSelectRenderer(1);
      // Re-enumerates so the drivers changed by the cause are seen.
      g_display.driverCount = 0;
      EXPECT_EQ(QxEngineInit(failure.fullScreen, "Display test", 640, 480, 16), 0);
      EXPECT_EQ(session.texts(),
                (std::vector<std::string>{failure.message, "Can't create the game world (W01)"}));
      EXPECT_EQ(session.boxes.boxes.front().caption, "Error message");
      EXPECT_EQ(QxEngineIsReady(), 0);
      EXPECT_EQ(g_world, nullptr);
      // Nothing made before the failure is left alive.
      EXPECT_EQ(platform::liveDisplayObjects(), 0);
      EXPECT_EQ(platform::firstWindow(), 0u);
      EXPECT_EQ(g_viewports.live, 0);
    }
  }
}

TEST(DisplaySetupFailures, NoDriverAtAllIsReportedBeforeAnythingIsMade) {
  DisplaySession session;
  session.machine().drivers.clear();
  g_display.driverCount = 0;
  // A world made directly, without the engine start, so the hardware set-up can be called on its
  // own.
  QxWorld* world = QxWorldAlloc("no drivers", 0, 0, 640, 480);
  EXPECT_EQ(QxDisplaySetupHardware(world), 0);
  EXPECT_EQ(session.texts(), (std::vector<std::string>{"None of graphics cards supports DirectX"}));
  EXPECT_EQ(world->display, nullptr);
  QxWorldDelete(world);
  // The engine's own start falls back to the software path, which fails without a message.
  EXPECT_EQ(QxEngineInit(1, "Display test", 640, 480, 16), 0);
  EXPECT_EQ(session.texts().back(), "Can't create the game world (W01)");
  EXPECT_EQ(session.texts().size(), 2u);
}

TEST(DisplaySetupFailures, WindowThatCannotBeMadeIsReported) {
  DisplaySession session;
  platform::headless::refuseWindows(true);
  EXPECT_FALSE(session.start(0));
  EXPECT_EQ(session.texts(),
            (std::vector<std::string>{"Can't create a graphics window", "Can't create the game world (W01)"}));
  EXPECT_EQ(platform::liveDisplayObjects(), 0);
  // Turned back off because the refusal is platform-wide.
  platform::headless::refuseWindows(false);
}

TEST(DisplaySetupFailures, WindowedSurfaceFailuresQuietlySwitchToFullScreen) {
  for (DisplayCall call : {DisplayCall::CreatePrimary, DisplayCall::CreateOffscreen, DisplayCall::CreateClipper}) {
    DisplaySession session;
    inject(call);
    ASSERT_TRUE(session.start(0));
    EXPECT_TRUE(session.boxes.boxes.empty());
    // The engine switches to full screen with flipping and draws into the primary's back buffer.
    EXPECT_EQ(g_qx.fullScreen, 1);
    EXPECT_EQ(g_display.flipping, 1);
    EXPECT_EQ(g_world->back, g_world->primary->backBuffer());
  }
}

TEST(DisplaySetupFailures, SoftwarePathFailsWithoutAMessageOfItsOwn) {
  DisplaySession session;
  inject(DisplayCall::SetDisplayMode);
  EXPECT_FALSE(session.start(1, 0));
  EXPECT_EQ(session.texts(), (std::vector<std::string>{"Can't create the game world (W01)"}));
  EXPECT_EQ(platform::liveDisplayObjects(), 0);
}

// ---- Drivers ----

TEST(DisplayDrivers, EnumerationCopiesNamesBoundedAndSkipsDriversThatFail) {
  DisplaySession session;
  // Longer than the fixed fields hold: the name is cut to 31 characters and the description to 63.
  session.driver().info.name = std::string(40, 'n');
  session.driver().info.description = std::string(100, 'd');
  session.addDriver(false);
  session.addDriver(true);
  inject(DisplayCall::GetCaps, 1);  // the second driver's capabilities cannot be read
  int count = 0;
  EXPECT_EQ(QxDisplayEnumDrivers(&count), 1);
  // Three drivers on the machine, one skipped because its capabilities cannot be read.
  ASSERT_EQ(count, 2);
  EXPECT_EQ(std::strlen(g_display.drivers[0].name), 31u);
  EXPECT_EQ(std::strlen(g_display.drivers[0].description), 63u);
  // The primary is listed without a GUID and an added driver with one.
  EXPECT_EQ(g_display.drivers[0].hasGuid, 0);
  EXPECT_EQ(g_display.drivers[1].hasGuid, 1);
  EXPECT_EQ(g_display.drivers[1].has3d, 1);

  for (int i = 0; i < 3; ++i) session.addDriver(true);
  EXPECT_EQ(QxDisplayEnumDrivers(&count), 1);
  // With six drivers on the machine the test expects only 3 listed.
  EXPECT_EQ(count, 3);
}

TEST(DisplayDrivers, IndexBeyondTheDriversTakesThePrimaryAndStaysWindowed) {
  DisplaySession session;
  // Index 2 on a one-driver machine falls back to the primary, which allows the windowed start.
  ASSERT_TRUE(session.start(0, 1, 2));
  EXPECT_EQ(g_display.driverIndex, 0);
  EXPECT_EQ(g_qx.fullScreen, 0);
  EXPECT_EQ(g_world->display->cooperativeLevel(), platform::CooperativeLevel::Normal);
}

TEST(DisplayDrivers, ASecondDriverForcesFullScreen) {
  DisplaySession session;
  session.addDriver(true);
  // Choosing the added, non-primary driver makes the start full screen although windowed was
  // asked.
  ASSERT_TRUE(session.start(0, 1, 1));
  EXPECT_EQ(g_display.driverIndex, 1);
  EXPECT_EQ(g_qx.fullScreen, 1);
}

TEST(DisplayDrivers, FirstThreeDDriverIsChosenByDefault) {
  DisplaySession session;
  session.driver().caps.hardware3d = false;
  session.addDriver(true);
  // With no driver index given, the first driver with 3D hardware is taken.
  ASSERT_TRUE(session.start(1));
  EXPECT_EQ(g_display.driverIndex, 1);
  EXPECT_EQ(g_qx.hardwareRendering, 1);
  EXPECT_EQ(g_world->driverHas3d, 1);
}

TEST(DisplayDrivers, ChosenDriverWithout3DSelectsSoftwareRendering) {
  DisplaySession session;
  session.driver().caps.hardware3d = false;
  session.addDriver(true);
  // Index 0 picks the primary without 3D, so rendering falls to the software device.
  ASSERT_TRUE(session.start(1, 1, 0));
  EXPECT_EQ(g_display.driverIndex, 0);
  EXPECT_EQ(g_qx.hardwareRendering, 0);
  EXPECT_EQ(g_display.devices[g_display.deviceIndex].hardware, 0);
}

// ---- Pixel layouts, modes and depth buffers ----

TEST(DisplayFormats, EachDesktopLayoutGivesItsCodeAndShifts) {
  struct Case {
    platform::PixelFormat format;
    int code, red, green, blue, alpha;
    std::uint32_t packedRed;
  };
  using namespace platform::formats;
  // Argb4444 packs red 255 as 0xFF00: the red nibble 0x0F00 plus a full alpha nibble at shift 12.
  const Case cases[] = {
      {Rgb565, 1, 11, 5, 0, 0, 0xF800},  {Bgr565, 2, 0, 5, 11, 0, 0x001F},  {Rgb555, 3, 10, 5, 0, 0, 0x7C00},
      {Bgr555, 4, 0, 5, 10, 0, 0x001F},  {Argb4444, 5, 8, 4, 0, 12, 0xFF00}, {Xrgb8888, 6, 16, 8, 0, 0, 0xFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    DisplaySession session;
    session.driver().desktopFormat = c.format;
    // The desktop depth matches the layout, so the windowed start uses it.
    session.driver().desktop.bitsPerPixel = c.format.bitsPerPixel;
    ASSERT_TRUE(session.start(0));
    EXPECT_EQ(QxDisplayGetPixelFormat(), c.code);
    EXPECT_EQ(g_display.redShift, c.red);
    EXPECT_EQ(g_display.greenShift, c.green);
    EXPECT_EQ(g_display.blueShift, c.blue);
    EXPECT_EQ(g_display.alphaShift, c.alpha);
    EXPECT_EQ(QxColorPackDisplay(255, 0, 0), c.packedRed);
    EXPECT_EQ(g_world->back->format(), c.format);
  }
}

TEST(DisplayFormats, TextureFormatFollowsTheDisplayOrFallsBackToPalette) {
  {
    DisplaySession session;
    ASSERT_TRUE(session.start(1));
    EXPECT_EQ(g_display.textureFormat, platform::formats::Rgb565);
    EXPECT_EQ(g_display.textureCode, 1);
  }
  {
    DisplaySession session;
    // No offered texture format matches this 16-bit layout, so textures fall back to the 8-bit
    // palette, code 0.
    session.driver().format16 = platform::formats::Bgr565;  // no texture of this layout
    ASSERT_TRUE(session.start(1));
    EXPECT_EQ(g_display.textureFormat, platform::formats::Palette8);
    EXPECT_EQ(g_display.textureCode, 0);
  }
}

TEST(DisplayModes, UnlistedFullScreenModeFallsBack) {
  {
    DisplaySession session;
    session.driver().modes = {{640, 480, 16}, {1024, 768, 16}};
    // 800x600 is not listed, so the start falls back to 640x480x16.
    ASSERT_TRUE(session.start(1, 1, -1, 800, 600, 16));
    EXPECT_EQ(g_world->display->currentMode(), (platform::DisplayMode{640, 480, 16}));
    EXPECT_EQ(g_world->displayWidth, 640);
    EXPECT_EQ(g_world->back->width(), 640);
  }
  {
    DisplaySession session;
    session.driver().modes = {{640, 480, 8}, {1024, 768, 16}};
    // The software start takes the 640x480 mode at 8 bits, giving pixel format code 0.
    ASSERT_TRUE(session.start(1, 0));
    EXPECT_EQ(g_world->display->currentMode(), (platform::DisplayMode{640, 480, 8}));
    EXPECT_EQ(QxDisplayGetPixelFormat(), 0);
  }
}

TEST(DisplayModes, FullScreenRaisesTheDepthToSixteen) {
  DisplaySession session;
  // Asked for 8 bits in full screen, the start sets a 16-bit mode.
  ASSERT_TRUE(session.start(1, 1, -1, 640, 480, 8));
  EXPECT_EQ(g_world->display->currentMode(), (platform::DisplayMode{640, 480, 16}));
}

TEST(DepthBuffer, DeviceWithoutDepthRunsWithZOff) {
  DisplaySession session;
  // A device listing no depth bit counts gets no depth buffer, and both depth render states stay
  // off.
  session.driver().devices[0].info.caps.zBufferBitDepths.clear();
  ASSERT_TRUE(session.start(1));
  EXPECT_EQ(g_world->zBuffer, nullptr);
  EXPECT_EQ(g_world->zBufferPresent, 0);
  EXPECT_EQ(g_world->device->renderState(platform::render_state::ZEnable), 0u);
  EXPECT_EQ(g_world->device->renderState(platform::render_state::ZWriteEnable), 0u);
}

TEST(DepthBuffer, SixteenBitsFirstThenThirtyTwo) {
  {
    DisplaySession session;
    ASSERT_TRUE(session.start(1));
    ASSERT_NE(g_world->zBuffer, nullptr);
    EXPECT_EQ(g_world->zBuffer->format(), platform::formats::Depth16);
    EXPECT_EQ(g_world->back->zBuffer(), g_world->zBuffer);
    EXPECT_EQ(g_world->zBufferInVideoMemory, 1);
    EXPECT_EQ(g_world->device->renderState(platform::render_state::ZEnable), 1u);
  }
  {
    DisplaySession session;
    // With no 16-bit format, 24 bits is passed over and 32 taken.
    session.driver().devices[0].zBufferFormats = {platform::formats::Depth24, platform::formats::Depth32};
    ASSERT_TRUE(session.start(1));
    EXPECT_EQ(g_world->zBuffer->format(), platform::formats::Depth32);
  }
}

// ---- What a successful set-up leaves ----

TEST(DeviceSetup, LightsMaterialStatesAndDefaultViewport) {
  DisplaySession session;
  ASSERT_TRUE(session.start(1));
  QxWorld& world = *g_world;
  EXPECT_EQ(world.deviceLightCount, 0);
  // All 64 device lights are made at start although none is counted in use.
  for (int i = 0; i < 64; ++i) {
    ASSERT_NE(world.deviceLights[i], nullptr);
    ASSERT_NE(world.deviceLights[i]->light, nullptr);
    ASSERT_NE(world.deviceLightCompanions[i], nullptr);
  }
  const platform::LightDesc& light = world.deviceLights[63]->light->desc();
  EXPECT_EQ(light.type, platform::LightType::Directional);
  EXPECT_EQ(light.direction, (platform::Vector3{0, 0, 1}));
  EXPECT_FLOAT_EQ(light.range, std::sqrt(FLT_MAX));
  EXPECT_FLOAT_EQ(light.attenuation1, 1.0f);
  EXPECT_FLOAT_EQ(light.umbra, 1.5707957f);
  EXPECT_FLOAT_EQ(light.penumbra, 2.0944f);
  EXPECT_FLOAT_EQ(world.deviceLightCompanions[0]->direction[2], 1.0f);

  ASSERT_NE(world.defaultMaterial, nullptr);
  // 0xCC is 204 = 0.8 x 255, matching the 0.8 diffuse below, with full alpha.
  EXPECT_EQ(world.defaultMaterial->packedColour, 0xFFCCCCCCu);
  EXPECT_EQ(world.defaultMaterial->opacity, 255);
  EXPECT_EQ(world.defaultMaterial->material->desc().diffuse, (platform::ColourValue{0.8f, 0.8f, 0.8f, 1.0f}));
  EXPECT_FLOAT_EQ(world.defaultMaterial->desc.power, 30.0f);
  EXPECT_EQ(world.defaultMaterial->desc.rampSize, 32);

  platform::Device3D& device = *world.device;
  namespace rs = platform::render_state;
  namespace ss = platform::stage_state;
  EXPECT_FLOAT_EQ(world.ambient[0], 0.3f);
  // Ambient 0.3 per channel gives 0x4C in each byte: 0.3 x 255 = 76.5, cut to 76.
  EXPECT_EQ(device.lightState(platform::light_state::Ambient), 0x4C4C4Cu);
  EXPECT_EQ(device.renderState(rs::ShadeMode), platform::shade_mode::Gouraud);
  EXPECT_EQ(device.renderState(rs::ZFunction), platform::compare::LessEqual);
  EXPECT_EQ(device.renderState(rs::AlphaTestEnable), 1u);
  EXPECT_EQ(device.renderState(rs::AlphaReference), 8u);
  EXPECT_EQ(device.renderState(rs::ColourKeyEnable), 1u);
  EXPECT_EQ(device.renderState(rs::DestinationBlend), platform::blend::InverseSourceAlpha);
  EXPECT_EQ(device.renderState(rs::TextureMapBlend), platform::texture_blend::Modulate);
  EXPECT_EQ(device.textureStageState(0, ss::ColourOperation), platform::stage_operation::Modulate);
  EXPECT_EQ(device.textureStageState(0, ss::AlphaArgument1), platform::stage_argument::Diffuse);
  EXPECT_EQ(g_display.stageCount, 2);
  EXPECT_EQ(device.textureStageState(1, ss::ColourOperation), platform::stage_operation::Disable);
  EXPECT_EQ(device.textureStageState(1, ss::MinFilter), platform::texture_filter::Linear);
  EXPECT_EQ(g_display.mipFilter, QxMipFilter::Linear);
  EXPECT_EQ(g_display.lightmapBlend, 1);
  EXPECT_EQ(g_display.gammaPresent, 1);
  EXPECT_EQ(g_display.gamma, platform::GammaRamp::identity());
  EXPECT_EQ(g_display.indexBuffer.size(), 6144u);
  EXPECT_EQ(g_display.vertexBuffer.size(), 32768u);

  ASSERT_NE(world.currentViewport, nullptr);
  // The default viewport's handle finds the current viewport.
  EXPECT_EQ(QxViewportLookup(0x04000000), world.currentViewport);
  const platform::ViewportDesc& rect = world.currentViewport->device->viewport();
  EXPECT_EQ(rect, (platform::ViewportDesc{0, 0, 640, 480, -1, 1, 2, 2, 0, 1}));
}

TEST(DeviceSetup, CapabilitiesChooseStagesMipsAndAlphaTest) {
  DisplaySession session;
  platform::DeviceCaps& caps = session.driver().devices[0].info.caps;
  caps.maxSimultaneousTextures = 3;
  caps.textureOpModulate = false;
  caps.mipLinear = caps.linearMipNearest = caps.linearMipLinear = false;
  caps.alphaCompareGreaterEqual = false;
  caps.destBlendSourceColour = false;
  // Three textures are allowed but without modulate one stage is used; without linear mips the
  // filter is point; without the greater-or-equal compare the alpha test is off; without the
  // source-colour destination blend lightmap blending is off.
  ASSERT_TRUE(session.start(1));
  EXPECT_EQ(g_display.multiTexture, 0);
  EXPECT_EQ(g_display.stageCount, 1);
  EXPECT_EQ(g_display.mipFilter, QxMipFilter::Point);
  EXPECT_EQ(g_display.lightmapBlend, 0);
  EXPECT_EQ(g_world->device->renderState(platform::render_state::AlphaTestEnable), 0u);
}

TEST(DeviceSetup, SoftwarePathMakesNoDeviceObjects) {
  DisplaySession session;
  ASSERT_TRUE(session.start(1, 0, -1, 800, 600));
  QxWorld& world = *g_world;
  EXPECT_EQ(world.displayWidth, 640);  // the software path caps the size
  EXPECT_EQ(world.direct3d, nullptr);
  EXPECT_EQ(world.device, nullptr);
  EXPECT_EQ(world.deviceLights[0], nullptr);
  // The light companions are made even though no device lights are.
  EXPECT_NE(world.deviceLightCompanions[63], nullptr);
  EXPECT_FLOAT_EQ(world.softwareAmbient, 0.3f);
  EXPECT_EQ(world.defaultMaterial, nullptr);
  // The default material is made like an untextured pool material, in the software form.
  const QxMaterial* material = world.softwareDefaultMaterial.get();
  ASSERT_NE(material, nullptr);
  EXPECT_FLOAT_EQ(material->ambient[0], 0.5f);
  EXPECT_FLOAT_EQ(material->emissive[2], 0.8f);
  EXPECT_FLOAT_EQ(material->power, 40.0f);
  EXPECT_STREQ(material->name, "NULL");
  EXPECT_EQ(material->frameCount, 0);
  EXPECT_FLOAT_EQ(material->soft.ambientPeak, 0.5f);
  EXPECT_NE(material->soft.ramp[255], 0);  // the ramp is built for the display's format
  // The 0.8 diffuse gives 204 in each channel, packed for the display layout.
  EXPECT_EQ(material->soft.diffusePixel, QxColorPackDisplay(204, 204, 204));
  EXPECT_EQ(material->device.material, nullptr);
  ASSERT_NE(world.currentViewport, nullptr);
  EXPECT_EQ(world.currentViewport->colourBuffer.size(), 640u * 480u);
  // The software path fills no index buffer.
  EXPECT_TRUE(g_display.indexBuffer.empty());
}

TEST(DeviceSetup, ShutdownReleasesEveryDisplayObject) {
  {
    DisplaySession session;
    ASSERT_TRUE(session.start(1));
    EXPECT_GT(platform::liveDisplayObjects(), 0);
  }
  // Counted after the session's destructor has shut the engine down.
  EXPECT_EQ(platform::liveDisplayObjects(), 0);
}

}  // namespace
