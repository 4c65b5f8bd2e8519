// The sphere, bumpers, pre-processors and the general camera classes.
#include "library/latcamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "check_capture.h"

namespace {

using vkt::kCameraHalfPi;
using vkt::kCameraPi;
using vkt::kFullTurn;
using vkt::SPHEREDESC;

// Tolerance for the float comparisons in this file.
constexpr float kNear = 1e-5f;

// The arguments follow the SPHEREDESC field order: flags, centre, radius, theta, phi.
SPHEREDESC sphereDesc(int flags, float cx, float cy, float cz, float radius, float theta, float phi) {
  return SPHEREDESC{flags, {cx, cy, cz}, radius, theta, phi};
}

// Expects rows x, y, z and the translation of a 4x4 camera matrix.
void expectPose(const float* m, const float (&x)[3], const float (&y)[3], const float (&z)[3],
                const float (&t)[3]) {
  // The 16 floats are read as rows: 0 to 2 local x, 4 to 6 local y, 8 to 10 local z, 12 to 14 the
  // translation, and element 15 must be 1.
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(m[c], x[c], kNear) << "x row " << c;
    EXPECT_NEAR(m[4 + c], y[c], kNear) << "y row " << c;
    EXPECT_NEAR(m[8 + c], z[c], kNear) << "z row " << c;
    EXPECT_NEAR(m[12 + c], t[c], kNear) << "translation " << c;
  }
  EXPECT_NEAR(m[15], 1.0f, kNear);
}

float thetaAfterWrapping(float theta) {
  // A fresh sphere for each call keeps one wrap from affecting the next.
  vkt::CSphereSys sphere;
  sphere.SetTheta(theta);
  sphere.NormalizeRadian();
  return sphere.GeTheta();
}

TEST(SphereSys, AnglesWrapIntoOneTurn) {
  struct Case {
    float angle;
    float wrapped;
  };
  // Angles wrap into one turn by whole turns, with one exception: -kFullTurn lands on kFullTurn,
  // not on 0. Worked: -0.5 + 6.283185 = 5.783185, and -2 turns - 1 + 3 turns = one turn - 1.
  const Case cases[] = {
      {7.0f, 7.0f - kFullTurn},
      {-0.5f, -0.5f + kFullTurn},
      {-kFullTurn, kFullTurn},  // a negative exact turn gives the upper end
      {kFullTurn, 0.0f},
      {3.0f, 3.0f},
      {0.0f, 0.0f},
      {2.0f * kFullTurn + 1.0f, 2.0f * kFullTurn + 1.0f - 2.0f * kFullTurn},
      {-2.0f * kFullTurn - 1.0f, -2.0f * kFullTurn - 1.0f + 3.0f * kFullTurn},
  };
  for (const Case& c : cases) EXPECT_EQ(thetaAfterWrapping(c.angle), c.wrapped) << c.angle;
  EXPECT_NEAR(thetaAfterWrapping(-0.5f), 5.783185f, 1e-6f);
}

TEST(SphereSys, SetValueSetsOrAddsTheFlaggedFields) {
  vkt::CSphereSys sphere;
  const SPHEREDESC all = sphereDesc(15, 1, 2, 3, 10, 1.0f, 2.0f);
  // kSphereSet writes each flagged field. Flags 15 set the centre, radius, theta and phi.
  sphere.SetValue(&all, vkt::kSphereSet);
  float centre[3];
  float radius = 0;
  float theta = 0;
  float phi = 0;
  sphere.GetValue(centre, &radius, &theta, &phi);
  EXPECT_EQ(centre[2], 3.0f);
  EXPECT_EQ(radius, 10.0f);
  EXPECT_EQ(theta, 1.0f);
  EXPECT_EQ(phi, 2.0f);

  const SPHEREDESC thetaOnly = sphereDesc(vkt::kSphereTheta, 5, 5, 5, 5, 0.5f, 0.5f);
  // kSphereAdd adds only the flagged fields: theta 1.0 + 0.5 = 1.5, while phi and radius keep
  // their values.
  sphere.SetValue(&thetaOnly, vkt::kSphereAdd);
  EXPECT_EQ(sphere.GeTheta(), 1.5f);
  EXPECT_EQ(sphere.GetPhi(), 2.0f);
  EXPECT_EQ(sphere.GetRadius(), 10.0f);

  const SPHEREDESC centreOnly = sphereDesc(vkt::kSphereCenter, 1, 1, 1, 0, 0, 0);
  // The centre (1, 2, 3) plus (1, 1, 1) gives (2, 3, 4). Null output pointers in GetValue skip
  // those outputs.
  sphere.SetValue(&centreOnly, vkt::kSphereAdd);
  sphere.GetValue(centre, nullptr, nullptr, nullptr);
  EXPECT_EQ(centre[0], 2.0f);
  EXPECT_EQ(centre[2], 4.0f);

  sphere.SetValue(&all, 2);  // not a mode: nothing changes
  EXPECT_EQ(sphere.GeTheta(), 1.5f);

  // Flags 0 change nothing but the angles are still wrapped.
  sphere.SetTheta(7.0f);
  const SPHEREDESC none = sphereDesc(0, 9, 9, 9, 9, 9, 9);
  sphere.SetValue(&none, vkt::kSphereSet);
  EXPECT_EQ(sphere.GeTheta(), 7.0f - kFullTurn);
  EXPECT_EQ(sphere.GetRadius(), 10.0f);
  // A null descriptor must be accepted; nothing is checked but that the call returns.
  sphere.SetValue(nullptr, vkt::kSphereSet);
}

TEST(SphereSys, RadiusLimits) {
  vkt::CSphereSys sphere;
  // SetRadius turns 0 and negative values into 0.00001. SetValue with kSphereRadius keeps 0 as
  // given, so the two paths differ.
  sphere.SetRadius(0.0f);
  EXPECT_EQ(sphere.GetRadius(), 0.00001f);
  sphere.SetRadius(-4.0f);
  EXPECT_EQ(sphere.GetRadius(), 0.00001f);
  const SPHEREDESC zero = sphereDesc(vkt::kSphereRadius, 0, 0, 0, 0, 0, 0);
  sphere.SetValue(&zero, vkt::kSphereSet);
  EXPECT_EQ(sphere.GetRadius(), 0.0f);
}

TEST(SphereSys, PointsOnTheSphere) {
  vkt::CSphereSys sphere;
  const SPHEREDESC level = sphereDesc(15, 0, 0, 0, 10, 0, kCameraHalfPi);
  sphere.SetValue(&level, vkt::kSphereSet);
  float p[3];
  // With theta 0 and phi pi/2 the point is (10, 0, 0). With phi 0 it is (0, 0, 10), so phi is
  // measured from +z.
  sphere.GetValueD(p);
  EXPECT_NEAR(p[0], 10.0f, kNear);
  EXPECT_NEAR(p[1], 0.0f, kNear);
  EXPECT_NEAR(p[2], 0.0f, kNear);
  sphere.SetPhi(0.0f);
  sphere.GetValueD(p);
  EXPECT_NEAR(p[0], 0.0f, kNear);
  EXPECT_NEAR(p[2], 10.0f, kNear);

  // SetValueD makes a point the sphere's point; a heading below +x wraps to the upper range.
  const float c[3] = {1, 1, 1};
  sphere.SetCenter(c);
  const float below[3] = {1, -9, 1};
  // The offset (0, -10, 0) from the centre (1, 1, 1) gives radius 10, phi pi/2 and theta 3pi/2,
  // not -pi/2.
  sphere.SetValueD(below);
  EXPECT_NEAR(sphere.GetRadius(), 10.0f, kNear);
  EXPECT_NEAR(sphere.GeTheta(), 3.0f * kCameraHalfPi, kNear);
  EXPECT_NEAR(sphere.GetPhi(), kCameraHalfPi, kNear);
  sphere.GetValueD(p);
  EXPECT_NEAR(p[1], -9.0f, kNear);

  // The centre itself: radius 0, angles kept, and the point is the centre.
  sphere.SetValueD(c);
  EXPECT_EQ(sphere.GetRadius(), 0.0f);
  EXPECT_NEAR(sphere.GeTheta(), 3.0f * kCameraHalfPi, kNear);
  sphere.GetValueD(p);
  EXPECT_EQ(p[0], 1.0f);
  EXPECT_EQ(p[1], 1.0f);
  EXPECT_EQ(p[2], 1.0f);
}

TEST(SphereSys, DescriptorConversionsKeepValuesAsGiven) {
  vkt::CSphereSys sphere;
  // Assigning a SPHEREDESC copies the raw values. Theta 9 is not wrapped, radius 0 is not clamped,
  // and phi -1 is kept.
  sphere = sphereDesc(0, 1, 2, 3, 0, 9.0f, -1.0f);  // flags ignored, nothing wrapped
  EXPECT_EQ(sphere.GetRadius(), 0.0f);
  EXPECT_EQ(sphere.GeTheta(), 9.0f);
  EXPECT_EQ(sphere.GetPhi(), -1.0f);
  const SPHEREDESC back = sphere;
  EXPECT_EQ(back.center[1], 2.0f);
  EXPECT_EQ(back.theta, 9.0f);
  vkt::CSphereSys copy;
  copy = sphere;
  EXPECT_EQ(copy.GetPhi(), -1.0f);
}

TEST(CameraBumpers, MovementBecomesAngleDeltasWhileAButtonIsHeld) {
  vkt::CCameraBumperA bumper;
  EXPECT_EQ(bumper.GetContent().flags, 0);
  bumper.SetInputPrecision(0.01f);
  // With no button held, Update only records the position (100, 60) and returns 0.
  EXPECT_EQ(bumper.Update(100, 60, 0), 0);
  // dx = 10 and dy = 50 - 60 = -10, times 0.01 precision, give theta 0.1 and phi 0.1. The y
  // difference is negated.
  EXPECT_EQ(bumper.Update(110, 50, 1), 1);
  SPHEREDESC d = bumper.GetContent();
  EXPECT_EQ(d.flags, 12);
  EXPECT_NEAR(d.theta, 0.1f, 1e-6f);
  EXPECT_NEAR(d.phi, 0.1f, 1e-6f);

  // Without a button: no content, but the position is remembered.
  EXPECT_EQ(bumper.Update(200, 0, 0), 0);
  EXPECT_NEAR(bumper.GetContent().theta, 0.1f, 1e-6f);
  EXPECT_EQ(bumper.Update(210, 0, 1), 1);
  EXPECT_NEAR(bumper.GetContent().theta, 0.1f, 1e-6f);
  EXPECT_EQ(bumper.GetContent().phi, 0.0f);

  vkt::CCameraBumperFL reversed;
  reversed.SetInputPrecision(0.01f);
  reversed.Update(100, 60, 0);
  reversed.Update(110, 50, 1);
  // The FL bumper gives the same movement with both signs flipped.
  EXPECT_NEAR(reversed.GetContent().theta, -0.1f, 1e-6f);
  EXPECT_NEAR(reversed.GetContent().phi, -0.1f, 1e-6f);

  vkt::CCameraBumper base;
  // The base bumper never produces content, even with a button held.
  EXPECT_EQ(base.Update(5, 5, 1), 0);
}

TEST(CameraPreProcess, FlipAngleCancelsOnlyAPhiChangeLeavingTheBand) {
  vkt::CSphereSys sphere;
  sphere.SetPhi(2.4f);
  vkt::CCamFlipAngle flip(0.5f, 2.5f);
  SPHEREDESC up = sphereDesc(12, 0, 0, 0, 0, 0.3f, 0.2f);
  // The sphere's phi is 2.4. Adding 0.2 gives 2.6, outside [0.5, 2.5], so only phi is zeroed and
  // theta 0.3 survives. Subtracting 0.2 gives 2.2, which is inside, so it is kept.
  flip.Operate(&sphere, &up);
  EXPECT_EQ(up.phi, 0.0f);
  EXPECT_EQ(up.theta, 0.3f);
  SPHEREDESC down = sphereDesc(12, 0, 0, 0, 0, 0.3f, -0.2f);
  flip.Operate(&sphere, &down);
  EXPECT_EQ(down.phi, -0.2f);

  vkt::CCamFlipAngle unset;  // band [0, 0]: every non-zero phi is outside
  SPHEREDESC any = down;
  unset.Operate(&sphere, &any);
  EXPECT_EQ(any.phi, 0.0f);
  // With the band [0, 3], 2.2 is inside again.
  unset.SetFlipAngle(0.0f, 3.0f);
  any = down;
  unset.Operate(&sphere, &any);
  EXPECT_EQ(any.phi, -0.2f);

  vkt::CCameraPPX nothing;
  any = up;
  // CCameraPPX leaves the descriptor unchanged.
  nothing.Operate(&sphere, &any);
  EXPECT_EQ(any.theta, 0.3f);
}

// The camera of the worked example: eye on a sphere of radius 10 around the origin, level.
class FollowCamera : public ::testing::Test {
 protected:
  // SetOrgAngle is called before Initialize. Initialize returns 1 when given a bumper and a full
  // starting descriptor.
  void SetUp() override {
    bumper.SetInputPrecision(0.01f);
    camera.SetOrgAngle(kCameraHalfPi, kCameraPi);
    const SPHEREDESC start = sphereDesc(15, 0, 0, 0, 10, 0, kCameraHalfPi);
    ASSERT_EQ(camera.Initialize(&bumper, &start), 1);
  }

  vkt::CCameraBumperA bumper;
  vkt::CCameraFC camera;
};

TEST_F(FollowCamera, LooksFromTheSphereAtTheCentreOnceUnlocked) {
  // While unlocked, both Update forms return 0, even with a button held. Lock(1) must come first.
  EXPECT_EQ(camera.Update(), 0);
  EXPECT_EQ(camera.Update(0, 0, 1), 0);
  camera.Lock(1);
  EXPECT_EQ(camera.Lock(), 1);
  EXPECT_EQ(camera.Update(), 1);
  // The eye sits at (10, 0, 0), the level point of theta 0. Local z points from the centre to the
  // eye.
  expectPose(camera.GetCameraMatrix(), {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {10, 0, 0});
}

TEST_F(FollowCamera, MouseTurnsTheEyeAndAPreProcessorVetoesPhi) {
  camera.Lock(1);
  EXPECT_EQ(camera.Update(100, 100, 0), 0);
  // Turn a quarter of the way round: theta + pi/2 puts the eye on +y.
  EXPECT_EQ(camera.Update(100 + 157, 100, 1), 1);
  // The returned pointer stays valid and shows later updates: m is read again after the Update
  // further down.
  const float* m = camera.GetCameraMatrix();
  EXPECT_NEAR(m[12], 0.0f, 0.01f);
  EXPECT_NEAR(m[13], 10.0f, 0.01f);
  EXPECT_NEAR(m[9], 1.0f, 0.01f);  // local z still points from the centre to the eye

  vkt::CCamFlipAngle band(kCameraHalfPi - 0.1f, kCameraHalfPi + 0.1f);
  camera.SetPreProcessItem(&band);
  // From (257, 100), the move (+10, -50) adds 0.1 to theta and 0.5 to phi. pi/2 + 0.5 lies outside
  // the band, so phi is dropped, the eye stays level, and its azimuth becomes pi/2 + 0.1.
  EXPECT_EQ(camera.Update(257 + 10, 100 - 50, 1), 1);  // phi +0.5 would leave the band
  EXPECT_NEAR(m[14], 0.0f, 1e-4f);                      // still level
  EXPECT_NEAR(std::atan2(m[13], m[12]), kCameraHalfPi + 0.1f, 0.01f);
}

TEST_F(FollowCamera, FollowsTheObjectMatrix) {
  camera.Lock(1);
  camera.Update();
  float object[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
  // An object at x 5 puts the eye at 5 + 10 = 15. Repeating the same matrix returns 0, and
  // changing y to 2 returns 1.
  EXPECT_EQ(camera.Update(0, object), 1);
  EXPECT_EQ(camera.Update(0, object), 0);
  const float* m = camera.GetCameraMatrix();
  EXPECT_NEAR(m[12], 15.0f, kNear);
  EXPECT_NEAR(m[1], 1.0f, kNear);  // orientation kept
  object[13] = 2.0f;
  EXPECT_EQ(camera.Update(0, object), 1);
  EXPECT_NEAR(m[13], 2.0f, kNear);

  // After clearing, the position given to SetObjPos is followed, so the eye's z becomes 1.
  camera.ClearObjPos();
  const float p[3] = {0, 0, 1};
  camera.SetObjPos(p);
  camera.Update();
  EXPECT_NEAR(m[14], 1.0f, kNear);
}

TEST_F(FollowCamera, RadiusChangesOnlyWhileLocked) {
  // Before Lock, SetRadius has no effect and the eye stays at 10. While locked, set 4 and add 1
  // give 5, and mode 2 is ignored. Each change shows only after the next Update.
  camera.SetRadius(4.0f, vkt::kSphereSet);
  camera.Lock(1);
  camera.Update();
  EXPECT_NEAR(camera.GetCameraMatrix()[12], 10.0f, kNear);
  camera.SetRadius(4.0f, vkt::kSphereSet);
  camera.SetRadius(1.0f, vkt::kSphereAdd);
  camera.SetRadius(100.0f, 2);
  EXPECT_NEAR(camera.GetCameraMatrix()[12], 10.0f, kNear);  // not rebuilt yet
  camera.Update();
  EXPECT_NEAR(camera.GetCameraMatrix()[12], 5.0f, kNear);
}

TEST(CameraInput, AMissingBumperIsReported) {
  CheckCapture checks;
  vkt::CCameraFC follow;
  // CCameraFC checks the lock before the bumper, so nothing is reported while unlocked. Reports
  // then come from the locked FC Update, FC SetInputPrecision, the FL Update (which checks the
  // bumper before the lock) and FCEx SetInputPrecision: four in all.
  EXPECT_EQ(follow.Update(1, 1, 1), 0);  // unlocked: the lock is tested first
  EXPECT_TRUE(checks.reports.empty());
  follow.Lock(1);
  EXPECT_EQ(follow.Update(1, 1, 1), 0);
  follow.SetInputPrecision(0.5f);
  vkt::CCameraFL look;
  EXPECT_EQ(look.Update(1, 1, 1), 0);  // unlocked, but the bumper is tested first
  vkt::CCameraFCEx matrixCamera;
  matrixCamera.SetInputPrecision(0.5f);
  EXPECT_EQ(checks.reports.size(), 4u);
  for (const std::string& report : checks.reports) EXPECT_EQ(report, "latcamera: _bumper");
}

TEST(CameraInput, InitializeOfFollowKeepsTheOldBumperWhenGivenNone) {
  vkt::CCameraBumperA bumper;
  const SPHEREDESC start = sphereDesc(15, 0, 0, 0, 10, 0, kCameraHalfPi);
  vkt::CCameraFC follow;
  follow.SetInputBumper(&bumper);
  // Initialize with a null bumper keeps the previous one in CCameraFC but clears it in CCameraFL.
  follow.Initialize(nullptr, &start);
  EXPECT_EQ(follow.GetInputBumper(), &bumper);
  vkt::CCameraFL look;
  look.SetInputBumper(&bumper);
  look.Initialize(nullptr, &start);
  EXPECT_EQ(look.GetInputBumper(), nullptr);
  follow.SetInputPrecision(0.25f);
  follow.Lock(1);
  follow.Update(0, 0, 0);
  // SetInputPrecision is forwarded to the bumper: 4 px × 0.25 = 1.0.
  follow.Update(4, 0, 1);
  EXPECT_NEAR(bumper.GetContent().theta, 1.0f, 1e-6f);
}

TEST(LookOutCamera, StandsAtTheCentreAndTurnsWithReversedMouse) {
  vkt::CCameraBumperFL bumper;
  bumper.SetInputPrecision(0.01f);
  vkt::CCameraFL camera;
  camera.SetOrgAngle(-kCameraHalfPi, -kCameraPi);
  const SPHEREDESC start = sphereDesc(15, 1, 2, 3, 10, 0, kCameraHalfPi);
  // Flags 15 put the centre at (1, 2, 3), where this camera stands.
  camera.Initialize(&bumper, &start);
  camera.Lock(1);
  camera.Update(50, 50, 0);
  // The first button-held Update builds the matrix even without movement. The pose keeps the
  // translation at the centre (1, 2, 3).
  EXPECT_EQ(camera.Update(50, 50, 1), 1);  // no movement, but the matrix is built
  expectPose(camera.GetCameraMatrix(), {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {1, 2, 3});
  // Moving left by 157 turns theta by +1.57 with the reversed bumper.
  EXPECT_EQ(camera.Update(50 - 157, 50, 1), 1);
  const float* m = camera.GetCameraMatrix();
  // After the quarter turn, local x is about (-1, 0, 0), while the position stays at the centre.
  EXPECT_NEAR(m[0], -1.0f, 0.01f);
  EXPECT_NEAR(m[12], 1.0f, kNear);
  // Update() and Update(3) return 0 for this camera.
  EXPECT_EQ(camera.Update(), 0);  // the base update
  EXPECT_EQ(camera.Update(3), 0);
}

TEST(MatrixCameras, FCExHoldsTheGivenMatrix) {
  float m[16] = {};
  m[0] = 2.0f;
  m[15] = 1.0f;
  vkt::CCameraFCEx camera;
  vkt::CCameraBumperA bumper;
  // Initialize with a matrix stores the bumper as well.
  EXPECT_EQ(camera.Initialize(&bumper, m), 1);
  EXPECT_EQ(camera.GetInputBumper(), &bumper);
  EXPECT_EQ(camera.Update(1, 2, 1), 1);
  // The held matrix comes back unchanged, element 5 included, so it is not normalised.
  EXPECT_EQ(camera.Update(0, m), 1);
  EXPECT_EQ(camera.GetCameraMatrix()[0], 2.0f);
  EXPECT_EQ(camera.GetCameraMatrix()[5], 0.0f);
}

TEST(MatrixCameras, LCIsTheOriginTimesTheObject) {
  vkt::CCameraLC camera;
  const float pos[3] = {1, 2, 3};
  // The origin's x row (0, 1, 0) and y row (-1, 0, 0) show a quarter turn for theta pi/2. The
  // translation is pos.
  EXPECT_EQ(camera.Initialize(pos, kCameraHalfPi, 0.0f), 1);
  expectPose(camera.GetOrgMatrix(), {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, 2, 3});

  float object[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
  EXPECT_EQ(camera.Update(object), 0);  // unlocked
  camera.Lock(1);
  EXPECT_EQ(camera.Lock(), 1);
  // The camera is the origin times the object: translation (1 + 10, 2, 3) = (11, 2, 3). A repeated
  // object returns 0, but the no-argument Update returns 1.
  EXPECT_EQ(camera.Update(object), 1);
  EXPECT_EQ(camera.Update(object), 0);
  expectPose(camera.GetCameraMatrix(), {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {11, 2, 3});
  EXPECT_EQ(camera.Update(), 1);

  camera.ClearObjMatrix();
  camera.Update();
  // After ClearObjMatrix the next Update leaves element 0 at 0.
  EXPECT_EQ(camera.GetCameraMatrix()[0], 0.0f);

  float origin[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The matrix overload of Initialize replaces the origin outright.
  camera.Initialize(origin);
  EXPECT_EQ(camera.GetOrgMatrix()[12], 0.0f);
}

TEST(MatrixCameras, LCOriginPositionRadiusAndTheta) {
  vkt::CCameraLC camera;
  const float zero[3] = {0, 0, 0};
  camera.Initialize(zero, 0.0f, 0.0f);
  const float p[3] = {3, 4, 0};
  // Mode 4 sets, mode 8 adds and mode 2 does nothing. Setting radius 5 at (3, 4), where the
  // distance is already 5, keeps the point. Adding 5 makes it 10, giving (6, 8).
  camera.SetOrgPos(p, 4);
  camera.SetOrgRadius(5.0f, 4);
  const float* origin = camera.GetOrgMatrix();
  EXPECT_NEAR(origin[12], 3.0f, kNear);
  EXPECT_NEAR(origin[13], 4.0f, kNear);
  camera.SetOrgRadius(5.0f, 8);
  EXPECT_NEAR(origin[12], 6.0f, kNear);
  EXPECT_NEAR(origin[13], 8.0f, kNear);
  EXPECT_NEAR(camera.GetOrgRaidus(), 10.0f, kNear);
  camera.SetOrgRadius(5.0f, 2);
  EXPECT_NEAR(camera.GetOrgRaidus(), 10.0f, kNear);
  // Adding (3, 4) to (6, 8) gives x 9.
  camera.SetOrgPos(p, 8);
  EXPECT_NEAR(origin[12], 9.0f, kNear);

  camera.SetOrgTheta(1.0f, 4);
  camera.SetOrgPhi(1.0f, 8);
  EXPECT_EQ(origin[0], 1.0f);
  // Adding pi/2 to theta turns the axes in the origin's own frame, so the translation stays at x
  // 9.
  camera.SetOrgTheta(kCameraHalfPi, 8);
  EXPECT_NEAR(origin[1], 1.0f, kNear);
  EXPECT_NEAR(origin[12], 9.0f, kNear);  // turned in its own frame

  CheckCapture checks;
  camera.SetOrgPos(zero, 4);
  // At the origin there is no direction to scale along. The one report comes from this call, and x
  // stays 0.
  camera.SetOrgRadius(5.0f, 4);  // no direction to scale along
  EXPECT_EQ(origin[12], 0.0f);
  EXPECT_EQ(checks.reports.size(), 1u);
}

}  // namespace
