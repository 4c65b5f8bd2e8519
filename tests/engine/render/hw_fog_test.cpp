/*
 * Starts the engine once per case with a faked processor and faked device raster capabilities,
 * turns fog on, and checks which device states the fog path chose. With SSE2, table fog is used
 * where the device has it, its start given in world units with w-fog and as a depth fraction
 * without. Without SSE2, vertex fog with range fog is used where the device has it. Turning fog
 * off through QxHwApplyFog clears both enable flags and the packed background.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "engine/core/display.h"
#include "engine/core/world.h"
#include "engine/render/hw_fog.h"
#include "engine/render/viewport.h"
#include "engine/scene/qx_scene.h"
#include "engine_session.h"
#include "platform/cpu_id.h"
#include "platform/device3d.h"
#include "platform/device3d_states.h"
#include "platform/headless/headless.h"

namespace {

namespace rs = platform::render_state;
namespace ls = platform::light_state;
namespace caps = platform::raster_caps;

// Answers cpuid as an Intel processor. Leaf 0 spells the vendor across registers 1, 3 and 2, and
// any other leaf sets only bit 26 of register 3, the SSE2 flag, when sse2 is asked for.
bool intel(std::uint32_t leaf, platform::CpuIdRegisters& registers, bool sse2) {
  registers = {};
  if (leaf == 0) {
    std::memcpy(&registers[1], "Genu", 4);
    std::memcpy(&registers[3], "ineI", 4);
    std::memcpy(&registers[2], "ntel", 4);
  } else {
    registers[3] = sse2 ? 1u << 26 : 0u;
  }
  return true;
}
bool withSse2(std::uint32_t leaf, platform::CpuIdRegisters& registers) { return intel(leaf, registers, true); }
bool withoutSse2(std::uint32_t leaf, platform::CpuIdRegisters& registers) { return intel(leaf, registers, false); }

float floatOf(std::uint32_t bits) { return std::bit_cast<float>(bits); }

struct FogCase {
  const char* name;
  bool sse2;
  std::uint32_t rasterCaps;
  std::uint32_t tableMode;   // render state 35 afterwards
  float tableStart;          // render state 36 (when table fog is used)
  std::uint32_t vertexMode;  // light state 4
  std::uint32_t rangeFog;    // render state 48
};

// Fog from 100 to 300 through a camera clipping at 50 and 550.
TEST(HwFog, ThePathFollowsTheProcessorAndTheDevice) {
  // Without w-fog the table start becomes a depth fraction: (100 - 50) / (550 - 50) = 0.1.
  const FogCase cases[] = {
      {"table fog with w-fog", true, caps::FogTable | caps::WFog | caps::FogVertex, 3, 100.0f, 0, 0},
      {"table fog in depth", true, caps::FogTable | caps::FogVertex, 3, 0.1f, 0, 0},
      {"no table fog", true, caps::FogVertex, 0, 0.0f, 0, 0},
      {"vertex fog", false, caps::FogTable | caps::FogVertex, 0, 0.0f, 3, 1},
      {"no vertex fog", false, caps::FogTable, 0, 0.0f, 0, 0},
  };
  for (const FogCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::EngineSession session(1, [&c] {
      for (auto& driver : platform::headless::machine().drivers)
        for (auto& device : driver.devices) device.info.caps.rasterCaps = c.rasterCaps;
      // Set inside the start-up hook so the engine reads the fake processor while it starts. It is
      // cleared right after start-up so later sessions are not affected.
      platform::setCpuIdSource(c.sse2 ? withSse2 : withoutSse2);
    });
    platform::setCpuIdSource(nullptr);
    ASSERT_TRUE(session.started);
    QxViewportSetCamera(0, QxCameraCreate(0, 1.33f, 50.0f, 0.86f, 50.0f, 550.0f));
    QxWorldSetFogColor(1.0f, 0.5f, 0.0f);
    QxWorldEnableFog(1);
    QxWorldSetFogRange(100.0f, 300.0f);
    const platform::Device3D& device = *g_world->device;
    EXPECT_EQ(device.renderState(rs::FogEnable), 1u);
    // Colour (1, 0.5, 0) packs to 0xFF, 0x7F and 0x00 in x-r-g-b order, and the viewport
    // background takes the same value.
    EXPECT_EQ(device.renderState(rs::FogColour), 0x00FF7F00u);
    EXPECT_EQ(g_world->currentViewport->packedBackground, 0x00FF7F00u);
    EXPECT_EQ(device.renderState(rs::FogTableMode), c.tableMode);
    if (c.tableMode) {
      EXPECT_FLOAT_EQ(floatOf(device.renderState(rs::FogStart)), c.tableStart);
    }
    EXPECT_EQ(device.lightState(ls::FogMode), c.vertexMode);
    EXPECT_EQ(device.renderState(rs::RangeFogEnable), c.rangeFog);
    if (c.vertexMode) {
      // Vertex fog carries the end of the range, 300, unchanged.
      EXPECT_FLOAT_EQ(floatOf(device.lightState(ls::FogEnd)), 300.0f);
    }

    QxHwApplyFog(g_world->currentViewport, 0);
    EXPECT_EQ(device.renderState(rs::FogEnable), 0u);
    EXPECT_EQ(device.renderState(rs::RangeFogEnable), 0u);
    EXPECT_EQ(g_world->currentViewport->packedBackground, 0u);
  }
}

}  // namespace
