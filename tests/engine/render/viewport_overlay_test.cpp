/*
 * Checks how a viewport's overlay slot is drawn onto the back surface. The fixture builds a 40 x
 * 30 viewport at (100, 50) and a one-frame chain of size 10 x 8. It also builds a 10 x 8 surface
 * painted with a position-coded pattern and places all of these in overlay slot 3. It then fills
 * the back surface with a background value, so any pixel still holding it was not drawn. The tests
 * set offsets or stretch and read back corner pixels. Later tests check that clearing draws the
 * overlays and that restoring lost display surfaces refills only valid overlay surfaces from their
 * frame's pixels.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/display.h"
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/qx_render.h"
#include "engine/render/viewport.h"
#include "engine/scene/frame_chain.h"
#include "engine_session.h"
#include "platform/display.h"

namespace {

// Every pattern pixel is 0x100 or more, so this value can never be mistaken for a drawn pixel.
constexpr std::uint32_t kBackground = 0x0001;

// A viewport at (100, 50), 40 x 30, and a 10 x 8 frame whose pixel (x, y) is 0x100 + 16 y + x.
class Overlays : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.started);
    viewport = QxViewportCreate(100, 50, 40, 30);
    record = QxViewportLookup(viewport);
    // Here the frame gives only its 10 x 8 size; the pixels shown come from the surface painted
    // below, and only the display-loss test gives the frame pixel data of its own.
    const QxHandle chain = QxFrameChainAdd({QxFrame{10, 8, {}, {}}});
    platform::SurfaceDesc desc;
    desc.width = 10;
    desc.height = 8;
    ASSERT_EQ(g_world->display->createSurface(desc, surface), platform::Result::Ok);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) surface->setPixel(x, y, pixel(x, y));
    QxViewportOverlay& overlay = record->overlays[3];
    overlay.frame = QxFrameChainLookup(chain);
    overlay.surface = surface;
    overlay.surfaceValid = 1;
    // The fill runs after the overlay is set up, so each test starts from a uniform back surface.
    g_world->back->fill(nullptr, kBackground);
  }

  // Each value names its source position: (9, 7) gives 0x100 + 112 + 9 = 0x179, so a read-back
  // value shows which source pixel landed where.
  static std::uint32_t pixel(int x, int y) { return 0x100u + static_cast<std::uint32_t>(16 * y + x); }
  std::uint32_t backAt(int x, int y) const { return g_world->back->pixelAt(x, y); }
  QxViewportOverlay& overlay() { return record->overlays[3]; }

  testing_support::EngineSession engine;
  QxHandle viewport = 0;
  QxViewport* record = nullptr;
  std::shared_ptr<platform::Surface> surface;
};

TEST_F(Overlays, APlacedFrameSitsAtItsOffsets) {
  // Offsets count from the viewport origin, so source (0, 0) lands at (105, 54) and source (9, 7)
  // lands at (114, 61).
  overlay().xOffset = 5;
  overlay().yOffset = 4;
  QxViewportDrawOverlay(viewport, 3);
  EXPECT_EQ(backAt(105, 54), pixel(0, 0));
  EXPECT_EQ(backAt(114, 61), pixel(9, 7));
  EXPECT_EQ(backAt(115, 61), kBackground);
  EXPECT_EQ(backAt(104, 54), kBackground);
}

TEST_F(Overlays, AnOffsetBelowOneCutsTheFrameAtTheViewportEdge) {
  // With x offset -3, source columns 0 to 2 are dropped, and source column 9 lands at 100 + 6 =
  // 106.
  overlay().xOffset = -3;
  overlay().yOffset = 0;
  QxViewportDrawOverlay(viewport, 3);
  EXPECT_EQ(backAt(100, 50), pixel(3, 0));
  EXPECT_EQ(backAt(106, 57), pixel(9, 7));
  EXPECT_EQ(backAt(107, 57), kBackground);
  EXPECT_EQ(backAt(99, 50), kBackground);
}

TEST_F(Overlays, APlacedFrameStaysInsideTheViewport) {
  // The viewport's last column is 139 (100 + 40 - 1) and its last row is 79, so only source
  // columns 0-4 and rows 0-3 fit, and (139, 79) shows source (4, 3).
  overlay().xOffset = 35;  // 5 columns of room
  overlay().yOffset = 26;  // 4 rows of room
  QxViewportDrawOverlay(viewport, 3);
  EXPECT_EQ(backAt(139, 79), pixel(4, 3));
  EXPECT_EQ(backAt(140, 79), kBackground);
  EXPECT_EQ(backAt(139, 80), kBackground);
}

TEST_F(Overlays, AStretchedFrameCoversTheViewportFromItsCutSource) {
  // When stretched, the 5 x 8 source (columns 5-9, rows 0-7) is scaled over the whole 40 x 30
  // viewport, so its corners meet the viewport's corners.
  overlay().stretch = 1;
  overlay().xOffset = 5;  // the source runs from column 5 to the frame's edge
  overlay().yOffset = 0;
  QxViewportDrawOverlay(viewport, 3);
  EXPECT_EQ(backAt(100, 50), pixel(5, 0));
  EXPECT_EQ(backAt(139, 79), pixel(9, 7));
  EXPECT_EQ(backAt(140, 79), kBackground);
  EXPECT_EQ(backAt(99, 50), kBackground);
}

TEST_F(Overlays, ClearingDrawsTheOverlaysAfterwards) {
  QxViewportSetBackground(viewport, 0.0f, 0.0f, 1.0f);
  // The fill comes first and the slot 3 overlay is drawn over it at offset (0, 0), so the top-left
  // shows the pattern while (139, 79), outside the 10 x 8 frame, keeps the blue.
  QxViewportClear(viewport, 1, 1);
  EXPECT_EQ(backAt(100, 50), pixel(0, 0));
  EXPECT_EQ(backAt(139, 79), 0x001Fu);  // blue in 5-6-5

  // Empty slots, unknown slots and missing frames draw nothing.
  g_world->back->fill(nullptr, kBackground);
  // Slot 3 now has no frame, and slots 12 and -1 fall outside the overlay slots, so none of the
  // three calls below may touch the back surface.
  overlay().frame = nullptr;
  QxViewportDrawOverlay(viewport, 3);
  QxViewportDrawOverlay(viewport, 12);
  QxViewportDrawOverlay(viewport, -1);
  EXPECT_EQ(backAt(100, 50), kBackground);
}

}  // namespace

TEST_F(Overlays, ADisplayLossRefillsValidOverlaySurfacesFromTheirFrames) {
  QxFrame& frame = overlay().frame->frames.front();
  // Frame pixels are two bytes each, row-major with 10 per row. Each is the pattern plus 0x1000,
  // so restored values differ from what the surface already held.
  frame.pixels.resize(10 * 8 * 2);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) {
      const auto value = static_cast<std::uint16_t>(pixel(x, y) + 0x1000);
      std::memcpy(&frame.pixels[static_cast<std::size_t>(y * 10 + x) * 2], &value, 2);
    }
  std::shared_ptr<platform::Surface> invalid;
  platform::SurfaceDesc desc;
  desc.width = 10;
  desc.height = 8;
  ASSERT_EQ(g_world->display->createSurface(desc, invalid), platform::Result::Ok);
  // Slot 4 copies slot 3 but points at a second surface marked not valid; restoring must leave
  // that surface lost.
  record->overlays[4] = overlay();
  record->overlays[4].surface = invalid;
  record->overlays[4].surfaceValid = 0;

  g_world->display->loseSurfaces();
  ASSERT_TRUE(surface->isLost());
  EXPECT_EQ(QxDisplayRestoreSurfaces(), platform::Result::Ok);
  EXPECT_FALSE(surface->isLost());
  EXPECT_EQ(surface->pixelAt(0, 0), pixel(0, 0) + 0x1000);
  EXPECT_EQ(surface->pixelAt(9, 7), pixel(9, 7) + 0x1000);
  EXPECT_TRUE(invalid->isLost());  // only valid overlay surfaces are restored

  // Only 10 bytes remain against the 160 a 10 x 8 frame needs. Restoring still returns Ok and the
  // surface comes back reading 0 at (0, 0), not stale data.
  frame.pixels.resize(10);  // fewer pixels than the frame's size: nothing is read past them
  g_world->display->loseSurfaces();
  EXPECT_EQ(QxDisplayRestoreSurfaces(), platform::Result::Ok);
  EXPECT_FALSE(surface->isLost());
  EXPECT_EQ(surface->pixelAt(0, 0), 0u);
}
