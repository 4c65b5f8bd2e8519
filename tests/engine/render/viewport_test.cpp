/*
 * Checks viewport records. It covers the 16-slot pool and its handles, including the current
 * viewport made by display set-up, and how a rectangle reaches the device viewport. It also covers
 * the software colour buffer, attaching and losing cameras, clearing to the background colour, and
 * ambient light. SoftwareRendering selects the software renderer while it lives and must exist
 * before the engine session starts, so the software tests declare it first and use plain TEST
 * rather than the fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/display.h"
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/qx_render.h"
#include "engine/render/viewport.h"
#include "engine/scene/qx_scene.h"
#include "engine_session.h"
#include "platform/device3d_states.h"

namespace {

using testing_support::EngineSession;

// Software rendering for the lifetime of the object (select before the engine starts).
struct SoftwareRendering {
  // Renderer 0 is the software path; the destructor selects renderer 1 again so that later tests
  // run on the other path.
  SoftwareRendering() { QxEngineSelectRenderer(0); }
  ~SoftwareRendering() { QxEngineSelectRenderer(1); }
};

class Viewports : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine.started); }
  EngineSession engine;
};

TEST_F(Viewports, TheSeventeenthViewportIsFatal) {
  // The current viewport made by the display set-up takes the first of the 16 slots.
  ASSERT_EQ(g_viewports.live, 1);
  // Fifteen more viewports fit beside the current one. A handle holds the viewport kind in its top
  // byte and the slot in its low bits, so slot 15 gives 0x0400000F.
  QxHandle last = 0;
  for (int i = 0; i < 15; ++i) {
    last = QxViewportCreate(0, 0, 100, 100);
    ASSERT_NE(last, 0u) << i;
  }
  EXPECT_EQ(last, 0x0400000Fu);
  QxViewportDestroy(last);
  // The freed slot 15 is the only free one, so the next create reuses it and returns the same
  // handle.
  EXPECT_EQ(QxViewportCreate(10, 10, 50, 50), 0x0400000Fu);  // the freed slot is taken again
  EXPECT_TRUE(engine.boxes.boxes.empty());

  // With all 16 slots in use, create returns 0 and reports a fatal message.
  EXPECT_EQ(QxViewportCreate(0, 0, 100, 100), 0u);
  ASSERT_EQ(engine.boxes.boxes.size(), 1u);
  EXPECT_EQ(engine.boxes.boxes[0].caption, "Fatal message");
  EXPECT_EQ(engine.boxes.boxes[0].text, "No more viewport available. (VP01)");
  EXPECT_EQ(QxEngineIsReady(), 0);  // a fatal report shuts the engine down
}

TEST_F(Viewports, TheCurrentViewportOutlivesItsDestroy) {
  QxViewport* current = g_world->currentViewport;
  // 0x04000000 is slot 0, the current viewport, and 0 names the current viewport too; neither
  // destroy removes it.
  QxViewportDestroy(0x04000000);
  QxViewportDestroy(0);
  EXPECT_EQ(QxViewportLookup(0x04000000), current);
}

TEST_F(Viewports, ARectangleReachesTheDeviceViewport) {
  const QxHandle viewport = QxViewportCreate(0, 0, 100, 100);
  QxViewportSetRect(viewport, 10, 20, 300, 200);
  const QxViewport* record = QxViewportLookup(viewport);
  EXPECT_EQ(record->x, 10);
  EXPECT_EQ(record->height, 200);
  const platform::ViewportDesc& desc = record->device->viewport();
  EXPECT_EQ(desc.x, 10);
  EXPECT_EQ(desc.y, 20);
  EXPECT_EQ(desc.width, 300);
  EXPECT_EQ(desc.height, 200);
  // The clip volume stays -1 to 1 (width 2) whatever the pixel rectangle is.
  EXPECT_FLOAT_EQ(desc.clipX, -1.0f);  // the normalised clip volume
  EXPECT_FLOAT_EQ(desc.clipWidth, 2.0f);
  // The handle names a slot holding no viewport, so the call changes nothing.
  QxViewportSetRect(0x04000009, 1, 1, 1, 1);  // unknown: nothing
}

TEST(SoftwareViewports, AColourBufferIsAtMostTheScreen) {
  SoftwareRendering software;
  EngineSession engine;
  ASSERT_TRUE(engine.started);
  const QxHandle viewport = QxViewportCreate(0, 0, 320, 240);
  EXPECT_EQ(QxViewportLookup(viewport)->colourBuffer.size(), 320u * 240u);
  // The 800 x 600 request is cut to the 640 x 480 screen, and both the colour buffer and the
  // stored width follow the cut size.
  QxViewportSetRect(viewport, 0, 0, 800, 600);
  EXPECT_EQ(QxViewportLookup(viewport)->colourBuffer.size(), 640u * 480u);
  EXPECT_EQ(QxViewportLookup(viewport)->width, 640);
}

TEST_F(Viewports, CamerasAndTheirDestruction) {
  const QxHandle viewport = QxViewportCreate(0, 0, 320, 240);
  const QxNodeHandle camera = QxCameraCreate(0, 1.33f, 50, 0.86f, 2, 5000);
  QxViewportSetCamera(viewport, camera);
  // Handle 0 addresses the current viewport, so the camera is now attached to two viewports.
  QxViewportSetCamera(0, camera);
  EXPECT_EQ(QxViewportGetCamera(viewport), camera);
  EXPECT_EQ(QxViewportGetCurrentCamera(), camera);

  // Destroying the camera node detaches it from every viewport holding it, leaving both getters at
  // 0 and the record's camera null.
  QxNodeDestroy(camera);
  EXPECT_EQ(QxViewportGetCamera(viewport), 0u);
  EXPECT_EQ(QxViewportGetCurrentCamera(), 0u);
  EXPECT_EQ(QxViewportLookup(viewport)->camera, nullptr);

  // Handle 0 names the node under construction; a handle of no node removes the camera.
  QxNodeBegin(QX_NODE_CAMERA);
  QxViewportSetCamera(viewport, 0);
  const QxNodeHandle built = QxNodeCreate(0);
  EXPECT_EQ(QxViewportGetCamera(viewport), built);
  // 0x02000999 names no node, so the viewport's camera is removed rather than kept.
  QxViewportSetCamera(viewport, 0x02000999);
  EXPECT_EQ(QxViewportGetCamera(viewport), 0u);
}

TEST_F(Viewports, ClearingFillsTheRectangleWithTheBackground) {
  platform::Surface& back = *g_world->back;
  back.fill(nullptr, 0x1234);
  const QxHandle viewport = QxViewportCreate(100, 50, 20, 10);
  QxViewportSetBackground(viewport, 1.0f, 0.0f, 0.0f);
  QxViewportClear(viewport, 0, 0);  // nothing asked: nothing done
  EXPECT_EQ(back.pixelAt(100, 50), 0x1234u);

  QxViewportClear(viewport, 1, 0);
  // Only the 20 x 10 rectangle, x 100-119 and y 50-59, is filled; pixels just past it keep 0x1234.
  EXPECT_EQ(back.pixelAt(100, 50), 0xF800u);  // red in 5-6-5
  EXPECT_EQ(back.pixelAt(119, 59), 0xF800u);
  EXPECT_EQ(back.pixelAt(120, 59), 0x1234u);
  EXPECT_EQ(back.pixelAt(100, 60), 0x1234u);
}

TEST_F(Viewports, AmbientLight) {
  QxWorldSetAmbientLight(1.0f, 0.5f, 0.0f);
  EXPECT_FLOAT_EQ(g_world->ambient[1], 0.5f);
  // Each channel times 255 is truncated into 0x00RRGGBB, so 0.5 * 255 = 127.5 becomes 0x7F.
  EXPECT_EQ(g_world->device->lightState(platform::light_state::Ambient), 0x00FF7F00u);
}

TEST(SoftwareAmbient, TheLuminanceOfTheColour) {
  SoftwareRendering software;
  EngineSession engine;
  ASSERT_TRUE(engine.started);
  QxWorldSetAmbientLight(1.0f, 0.5f, 0.0f);
  // The software path keeps one luminance, 0.299 R + 0.587 G + 0.114 B: (1, 0.5, 0) gives 0.5925,
  // while the full colour stays in ambient.
  EXPECT_FLOAT_EQ(g_world->softwareAmbient, 0.299f + 0.587f * 0.5f);
  EXPECT_FLOAT_EQ(g_world->ambient[0], 1.0f);
}

}  // namespace
