// The mouse-driven orbit camera and the step-wise delta generator.
#include <gtest/gtest.h>

#include <cmath>

#include "check_capture.h"
#include "library/latcamera.h"

namespace {

using vkt::kCameraHalfPi;
using vkt::kCameraPi;
using vkt::kFullTurn;
using vkt::SPHEREDESC;

// Tolerance for the float comparisons in this file; poses built from sine and cosine are rarely
// exact, so most checks use EXPECT_NEAR.
constexpr float kNear = 1e-5f;

// A 4x4 target matrix turned by angle about z at (x, y, z).
struct Target {
  // The rotation goes into the upper-left 2x2 block and the position into elements 12 to 14. Every
  // other element is whatever NormalizeMatrix44 leaves there.
  Target(float x, float y, float z, float angle = 0.0f) {
    vkt::NormalizeMatrix44(m);
    // Elements 0 and 1 are the local x axis (cos, sin) and elements 4 and 5 the local y axis
    // (-sin, cos). With angle kCameraHalfPi, local x points along world +y.
    m[0] = std::cos(angle);
    m[1] = std::sin(angle);
    m[4] = -std::sin(angle);
    m[5] = std::cos(angle);
    m[12] = x;
    m[13] = y;
    m[14] = z;
  }
  float m[16];
};

// Each test starts from a default-constructed CLCTCamera, a target at (3, 4, 0) with no turn, and
// a zeroed output matrix.
class MouseCamera : public ::testing::Test {
 protected:
  // A level camera 10 away from its target, looking along dir.
  void start(float dirX, float dirY, float phi = kCameraHalfPi) {
    // Flags 15 set the centre, radius, theta and phi together. The forced Update with -1 fills out
    // with the starting pose before the test's own steps run. ASSERT in this void helper returns
    // only from the helper, not from the calling test.
    const float dir[3] = {dirX, dirY, 0};
    const SPHEREDESC desc{15, {0, 0, 0}, 10.0f, 0.0f, phi};
    ASSERT_EQ(camera.InitCamera(dir, nullptr, &desc), 1);
    ASSERT_EQ(camera.Update(-1, target.m, out), 1);
  }
  // Moves the mouse by (dx, dy) with a button held, from a fresh position.
  void drag(int dx, int dy) {
    // The button-up message fixes the starting position, so the second message moves by exactly
    // (dx, dy). The y coordinate is subtracted, so a positive dy lowers the screen coordinate.
    camera.GetMouseMessage(1000, 1000, 0);
    camera.GetMouseMessage(1000 + dx, 1000 - dy, 1);
  }

  vkt::CLCTCamera camera;
  Target target{3, 4, 0};
  // Zeroed so a test can tell whether Update wrote to it.
  float out[16] = {};
};

// Without InitCamera, Update and GetLCTCenter return 0, a drag leaves no pending movement, and out
// stays zero.
TEST_F(MouseCamera, DoesNothingBeforeInitCamera) {
  float centre[3];
  EXPECT_EQ(camera.Update(-1, target.m, out), 0);
  EXPECT_EQ(camera.GetLCTCenter(centre, target.m), 0);
  drag(100, 0);
  EXPECT_EQ(camera.GetBumperX(), 0.0f);
  EXPECT_EQ(out[0], 0.0f);
}

TEST_F(MouseCamera, PlacesTheEyeOnTheSphereBehindTheHeading) {
  start(1, 0);
  // Local z points from the centre to the eye, x to the right, y up.
  const float expected[16] = {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 13, 4, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(out[i], expected[i], kNear) << i;
  EXPECT_NEAR(camera.GetLCTRadius(), 10.0f, kNear);
  EXPECT_NEAR(camera.GetLCTAnglePhi(), kCameraHalfPi, kNear);

  vkt::CLCTCamera turned;
  // The heading (0, 2, 0) gives theta = pi/2 whatever its length, so the eye sits at (3, 4 + 10) =
  // (3, 14). The looser 1e-4 tolerance absorbs the trigonometry.
  const float dir[3] = {0, 2, 0};
  const SPHEREDESC desc{15, {0, 0, 0}, 10.0f, 0.0f, kCameraHalfPi};
  turned.InitCamera(dir, nullptr, &desc);
  EXPECT_NEAR(turned.GetLCTAngleTheta(), kCameraHalfPi, kNear);
  turned.Update(-1, target.m, out);
  EXPECT_NEAR(out[12], 3.0f, 1e-4f);
  EXPECT_NEAR(out[13], 14.0f, 1e-4f);
}

TEST_F(MouseCamera, CentreOffsetLivesInTheTargetFrame) {
  const float dir[3] = {1, 0, 0};
  const float offset[3] = {1, 0, 2};
  const SPHEREDESC desc{15, {0, 0, 0}, 10.0f, 0.0f, kCameraHalfPi};
  // The offset (1, 0, 2) is read in the target's frame. Turned a quarter turn, local x is world
  // +y, so the centre is (5, 5, 0) + (0, 1, 2) = (5, 6, 2).
  camera.InitCamera(dir, offset, &desc);
  const Target turnedTarget(5, 5, 0, kCameraHalfPi);
  float centre[3];
  ASSERT_EQ(camera.GetLCTCenter(centre, turnedTarget.m), 1);
  EXPECT_NEAR(centre[0], 5.0f, kNear);
  EXPECT_NEAR(centre[1], 6.0f, kNear);
  EXPECT_NEAR(centre[2], 2.0f, kNear);
}

TEST_F(MouseCamera, MousePrecisionIsClampedIntoItsRange) {
  start(1, 0);
  // 100 px at the default 0.006 per pixel gives 0.6. SetMousePrecision(2.0) gives 1.0 (0.01 per
  // pixel) and -1.0 gives 0.1 (0.001 per pixel), so both extremes are clamped.
  drag(100, 0);
  EXPECT_NEAR(camera.GetBumperX(), 0.6f, kNear);  // 0.006 by default
  // Clearing zeroes the pending movement, so the next drag is measured on its own.
  camera.ClearMouseBumper();
  EXPECT_EQ(camera.GetBumperX(), 0.0f);
  camera.SetMousePrecision(2.0f);
  drag(100, 0);
  EXPECT_NEAR(camera.GetBumperX(), 1.0f, kNear);
  camera.ClearMouseBumper();
  camera.SetMousePrecision(-1.0f);
  drag(100, 0);
  EXPECT_NEAR(camera.GetBumperX(), 0.1f, kNear);
}

TEST_F(MouseCamera, FirstMessageWithAButtonHeldDoesNotJump) {
  start(1, 0);
  // A button-held message with no earlier position only records that position. The next message,
  // 10 px further, yields 10 × 0.006 = 0.06.
  camera.GetMouseMessage(300, 200, 1);
  EXPECT_EQ(camera.GetBumperX(), 0.0f);
  camera.GetMouseMessage(310, 200, 1);
  EXPECT_NEAR(camera.GetBumperX(), 0.06f, kNear);
}

TEST_F(MouseCamera, MovementDrainsOverFramesAndActsOneFrameLater) {
  start(1, 0);
  // From here 100 px gives a pending 0.1.
  camera.SetMousePrecision(0.0f);  // 0.001 per pixel
  drag(100, 0);                    // pending x = 0.1
  // The first Update takes a step of 0.02 off the pending 0.1, leaving 0.08, but theta stays at 0
  // and the call returns 0. The second Update applies that stored 0.02 and computes the next step,
  // 0.01 + 0.0064, from the remaining 0.08. A rightward drag lowers theta, so 0 - 0.02 wraps to
  // kFullTurn - 0.02.
  EXPECT_EQ(camera.Update(0, target.m, out), 0);  // the step is computed, not yet applied
  EXPECT_NEAR(camera.GetBumperX(), 0.08f, kNear);
  EXPECT_NEAR(camera.GetLCTAngleTheta(), 0.0f, kNear);
  EXPECT_EQ(camera.Update(0, target.m, out), 1);
  EXPECT_NEAR(camera.GetLCTAngleTheta(), kFullTurn - 0.02f, kNear);
  EXPECT_NEAR(camera.GetBumperX(), 0.08f - (0.01f + 0.0064f), kNear);

  // A small remainder drains in one step: 0.010025 is not below 0.005.
  camera.ClearMouseBumper();
  // At 0.001 per pixel, 5 px leaves 0.005 pending. The whole remainder goes in one step, so
  // GetBumperX compares exactly equal to zero.
  drag(5, 0);
  camera.Update(0, target.m, out);
  EXPECT_EQ(camera.GetBumperX(), 0.0f);
}

TEST_F(MouseCamera, VerticalMovementTiltsThePhiWay) {
  start(1, 0);
  camera.SetMousePrecision(0.0f);
  // An upward drag raises phi. After the same two Update calls it is 0.03 above level, where the
  // first step is only computed and the second applies it.
  drag(0, 100);  // pending y = 0.1: the step is 0.01 + 0.02
  camera.Update(0, target.m, out);
  camera.Update(0, target.m, out);
  EXPECT_NEAR(camera.GetLCTAnglePhi(), kCameraHalfPi + 0.03f, kNear);
}

TEST_F(MouseCamera, WithoutASmoothLevelMovementNeverDrains) {
  start(1, 0);
  // At smooth level 3 the pending amount stays bit-for-bit equal through five frames. Each Update
  // returns 0 and theta is not touched.
  camera.SetSmoothLevel(3);
  drag(100, 0);
  const float pending = camera.GetBumperX();
  for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(camera.Update(0, target.m, out), 0);
  EXPECT_EQ(camera.GetBumperX(), pending);
  EXPECT_NEAR(camera.GetLCTAngleTheta(), 0.0f, kNear);
}

TEST_F(MouseCamera, RecomputesWhenTheTargetMovesOrWhenForced) {
  start(1, 0);
  // -1 is a sentinel: an Update(0) with no mouse movement and an unmoved target must not write
  // out. A first argument of -1 forces a rebuild, and a target moved by one unit in y also
  // triggers one.
  out[12] = -1.0f;
  EXPECT_EQ(camera.Update(0, target.m, out), 0);
  EXPECT_EQ(out[12], -1.0f);
  EXPECT_EQ(camera.Update(-1, target.m, out), 1);
  EXPECT_NEAR(out[12], 13.0f, kNear);
  Target moved(3, 5, 0);
  EXPECT_EQ(camera.Update(0, moved.m, out), 1);
  EXPECT_NEAR(out[13], 5.0f, kNear);
}

// Two cameras alternate with targets at different places. Each reports a recompute on every frame:
// with the last position shared, each call finds the other camera's target stored as the last one.
TEST_F(MouseCamera, TheLastTargetPositionIsSharedByAllMouseCameras) {
  start(1, 0);
  vkt::CLCTCamera other;
  const float dir[3] = {1, 0, 0};
  const SPHEREDESC desc{15, {0, 0, 0}, 10.0f, 0.0f, kCameraHalfPi};
  other.InitCamera(dir, nullptr, &desc);
  Target elsewhere(-7, 0, 0);
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(other.Update(0, elsewhere.m, out), 1);
    EXPECT_EQ(camera.Update(0, target.m, out), 1);
  }
}

TEST_F(MouseCamera, RestrictedPhiCancelsOnlyThePhiStep) {
  start(1, 0);
  // Worked phi values: 1.5708 + 0.25 = 1.8208 is refused while theta +0.1 still applies. 1.5708 -
  // 0.25 = 1.3208 is accepted. A further -0.1, to 1.2208, is refused.
  camera.SetRestrictAngle(0.3f, 0.2f);
  // Flags 12 with kSphereAdd add the theta and phi deltas to the sphere; the zero centre and
  // radius are not involved.
  SPHEREDESC step{12, {0, 0, 0}, 0, 0.1f, 0.25f};
  camera.Operate(&step, vkt::kSphereAdd, target.m, out);
  EXPECT_NEAR(camera.GetLCTAnglePhi(), kCameraHalfPi, kNear);
  EXPECT_NEAR(camera.GetLCTAngleTheta(), 0.1f, kNear);
  step = SPHEREDESC{12, {0, 0, 0}, 0, 0.0f, -0.25f};
  camera.Operate(&step, vkt::kSphereAdd, target.m, out);
  EXPECT_NEAR(camera.GetLCTAnglePhi(), kCameraHalfPi - 0.25f, kNear);
  step = SPHEREDESC{12, {0, 0, 0}, 0, 0.0f, -0.1f};
  camera.Operate(&step, vkt::kSphereAdd, target.m, out);
  EXPECT_NEAR(camera.GetLCTAnglePhi(), kCameraHalfPi - 0.25f, kNear);
}

TEST_F(MouseCamera, ATurnFacesTheTargetToTheCameraHeading) {
  start(1, 0);
  Target hero(3, 4, 0, 1.0f);
  SPHEREDESC step{12, {0, 0, 0}, 0, 0.5f, 0.0f};
  // Operate with a descriptor also turns the target in place, to theta minus three half turns: 0.5
  // - 4.712 = -4.212. Only its rotation changes; the position (3, 4) stays exact.
  camera.Operate(&step, vkt::kSphereAdd, hero.m, out);
  // The hero turns to theta less the target row of the angle table (three half turns).
  const float facing = 0.5f - 3.0f * kCameraHalfPi;
  EXPECT_NEAR(hero.m[0], std::cos(facing), kNear);
  EXPECT_NEAR(hero.m[1], std::sin(facing), kNear);
  EXPECT_EQ(hero.m[12], 3.0f);
  EXPECT_EQ(hero.m[13], 4.0f);
  // Without a descriptor the target is left alone.
  Target still(3, 4, 0, 1.0f);
  camera.Operate(nullptr, vkt::kSphereAdd, still.m, out);
  EXPECT_NEAR(still.m[0], std::cos(1.0f), kNear);
}

// Expected eye height = target z 1 + raise + radius × cos(phi). For phi 0 that is 1 + 0 + 2 = 3.
// For phi 2.5 the centre rises by (2.5 - 1.5708) × 20 ≈ 18.58, and the radius is 6.
TEST(MouseCameraTilt, RadiusShrinksAndCentreRisesWithTheTilt) {
  struct Case {
    float phi;
    float radius;
    float raise;
  };
  const Case cases[] = {
      {kCameraHalfPi, 10.0f, 0.0f},
      {0.0f, 2.0f, 0.0f},  // straight down on the target
      {2.5f, 6.0f, (2.5f - kCameraHalfPi) * 20.0f},  // the radius is capped at 0.6 pi
  };
  for (const Case& c : cases) {
    vkt::CLCTCamera camera;
    const float dir[3] = {1, 0, 0};
    const SPHEREDESC desc{15, {0, 0, 0}, 10.0f, 0.0f, c.phi};
    camera.InitCamera(dir, nullptr, &desc);
    Target target(0, 0, 1);
    float out[16];
    ASSERT_EQ(camera.Update(-1, target.m, out), 1);
    EXPECT_NEAR(camera.GetLCTRadius(), c.radius, 1e-4f) << c.phi;
    EXPECT_NEAR(out[14], 1.0f + c.raise + c.radius * std::cos(c.phi), 1e-4f) << c.phi;
  }
}

TEST(MouseCameraAxes, LockCameraAxisIsNotSupported) {
  // CheckCapture collects the reports for inspection. The call must produce exactly one report,
  // with this text.
  CheckCapture checks;
  vkt::CLCTCamera camera;
  camera.LockCameraAxis(1, 1);
  ASSERT_EQ(checks.reports.size(), 1u);
  EXPECT_EQ(checks.reports[0], "latcamera: 0");
}

TEST(MouseCameraCopies, CopiesHaveTheirOwnSphere) {
  vkt::CLCTCamera camera;
  const float dir[3] = {1, 0, 0};
  const SPHEREDESC desc{15, {0, 0, 0}, 10.0f, 0.0f, kCameraHalfPi};
  camera.InitCamera(dir, nullptr, &desc);
  // Copy construction and assignment each give a separate sphere. Operate on the copy leaves the
  // original's theta at 0, and assignment then brings the 0.5 across.
  vkt::CLCTCamera copy = camera;
  SPHEREDESC step{12, {0, 0, 0}, 0, 0.5f, 0.0f};
  Target target(0, 0, 0);
  float out[16];
  copy.Operate(&step, vkt::kSphereAdd, target.m, out);
  EXPECT_NEAR(copy.GetLCTAngleTheta(), 0.5f, kNear);
  EXPECT_NEAR(camera.GetLCTAngleTheta(), 0.0f, kNear);
  camera = copy;
  EXPECT_NEAR(camera.GetLCTAngleTheta(), 0.5f, kNear);
}

TEST(LCTBumper, DeltasComeAfterTheHoldTime) {
  vkt::CLCTBumper bumper;
  SPHEREDESC out{};
  // Before Initialize, Flip returns 0.
  EXPECT_EQ(bumper.Flip(0, &out), 0);
  bumper.Initialize(0.5f, 2, 0.0f, 0.0f);
  // GetShiftVector returns the operation value, 0.5, given to Initialize.
  EXPECT_EQ(bumper.GetShiftVector(3, 4), 0.5f);
  // With hold 2 the pattern is one idle call, four calls that write a delta, then none. The last
  // delta is theta -1.5 and phi 2.0, which match -(3 × 0.5) and 4 × 0.5.
  const int expected[] = {0, 1, 1, 1, 1, 0, 0};
  for (int call = 0; call < 7; ++call) EXPECT_EQ(bumper.Flip(0, &out), expected[call]) << call;
  EXPECT_EQ(out.flags, 12);
  EXPECT_EQ(out.theta, -1.5f);
  EXPECT_EQ(out.phi, 2.0f);

  // With value 1.0 and shift (1, 1), one idle call comes first, then theta -1.0.
  bumper.SetOpValue(1.0f);
  bumper.GetShiftVector(1, 1);
  bumper.Flip(0, &out);
  EXPECT_EQ(bumper.Flip(0, &out), 1);
  EXPECT_EQ(out.theta, -1.0f);
}

// With a hold time of 0, none of ten Flip calls writes a delta.
TEST(LCTBumper, WithoutAHoldTimeNoDeltaComes) {
  vkt::CLCTBumper bumper;
  bumper.Initialize(0.5f, 0, 0.0f, 0.0f);
  bumper.GetShiftVector(3, 4);
  SPHEREDESC out{};
  for (int call = 0; call < 10; ++call) EXPECT_EQ(bumper.Flip(0, &out), 0);
}

}  // namespace
