/*
 * Tests QxViewportProject on the fixture's current viewport, and the mouse position calls. The
 * projection cases check a centred point, points behind, beside and above the camera, and a point
 * on the near plane in both output units. Unit 2 gives pixels with y growing downwards, and unit 1
 * gives window coordinates.
 */
#include "engine/render/viewport.h"
#include "hw_fixture.h"
#include "platform/headless/headless.h"

namespace {

// The current viewport (640 x 480) looks from the origin down -z; clip distances 1 and 1000.
class Projection : public hw_test::HwScene {};

TEST_F(Projection, ACentredPointLandsInTheMiddle) {
  const float point[3] = {0.0f, 0.0f, -10.0f};
  float out[3] = {};
  ASSERT_EQ(QxViewportProject(0, point, out, 2, 1), 1);
  // A point straight ahead lands at the centre of 640 x 480, at pixel 320, 240, with a depth
  // between 0 and 1.
  EXPECT_FLOAT_EQ(out[0], 320.0f);
  EXPECT_FLOAT_EQ(out[1], 240.0f);
  EXPECT_GT(out[2], 0.0f);
  EXPECT_LT(out[2], 1.0f);
  ASSERT_EQ(QxViewportProject(0, point, out, 1, 0), 1);
  EXPECT_NEAR(out[0], 0.0f, 1e-6f);  // the default window -1, -1, 2, 2 gives the device coordinates
}

TEST_F(Projection, PointsOutsideTheWindowOrBehindTheCameraAreNotInView) {
  const float behind[3] = {0.0f, 0.0f, 10.0f};
  const float aside[3] = {100.0f, 0.0f, -10.0f};
  const float above[3] = {0.0f, 0.5f, -10.0f};
  float out[3] = {};
  EXPECT_EQ(QxViewportProject(0, behind, out, 2, 0), 0);
  EXPECT_EQ(QxViewportProject(0, aside, out, 2, 0), 0);
  EXPECT_GT(out[0], 640.0f);  // written before the test
  ASSERT_EQ(QxViewportProject(0, above, out, 2, 0), 1);
  EXPECT_LT(out[1], 240.0f);  // y grows downwards
  // Only units 1 and 2 project here. Unit 3 returns 0.
  EXPECT_EQ(QxViewportProject(0, above, out, 3, 0), 0);
  EXPECT_EQ(QxViewportProject(0x0400000Fu, above, out, 2, 0), 0);
}

TEST_F(Projection, TheNearPlaneCountsInPixelsButNotInWindowUnits) {
  const float onNear[3] = {0.0f, 0.0f, -1.0f};
  float out[3] = {};
  // A point exactly at distance 1 is out of view in window units but in view in pixels.
  EXPECT_EQ(QxViewportProject(0, onNear, out, 1, 1), 0);
  EXPECT_EQ(QxViewportProject(0, onNear, out, 2, 1), 1);
}

TEST_F(Projection, TheMousePositionIsStoredAndMovesThePointer) {
  EXPECT_EQ(QxMouseSetPosition(12, 34), 1);
  int x = 0, y = 0;
  // Either coordinate pointer may be null, and the other one is still filled.
  QxMouseGetPosition(&x, nullptr);
  QxMouseGetPosition(nullptr, &y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 34);
  int px = 0, py = 0;
  // The headless platform records the cursor move made by QxMouseSetPosition.
  platform::headless::lastCursorPosition(px, py);
  EXPECT_EQ(px, 12);
  EXPECT_EQ(py, 34);
  EXPECT_EQ(QxWorldGet(), g_world);
}

}  // namespace
