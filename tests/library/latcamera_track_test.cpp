// Camera tracks played through their per-frame procedures.
#include <gtest/gtest.h>

#include <vector>

#include "check_capture.h"
#include "library/latcamera.h"

namespace {

using vkt::CAMERATRACKDESC;
using vkt::kCameraHalfPi;

// Tolerance for the pose comparisons in this file.
constexpr float kNear = 1e-5f;

// What the procedures below saw and what they do.
std::vector<int> framesSeen;
int lastFrame = 0;  // the procedure ends the track after this frame (0: never)
// The turn that levelOrbit writes on frame 1.
float turnToSet = 0.0f;

// Records each frame number it receives. It returns 1 to continue, and returns 0 at frame
// lastFrame to end the track.
int recordFrames(float*, int frame, float*, float*, float*, float*, float*) {
  framesSeen.push_back(frame);
  return lastFrame == 0 || frame < lastFrame ? 1 : 0;
}

// Frame 1 sets the start values: centre (0, 0, 0), radius 10, level, heading +x.
int levelOrbit(float*, int frame, float* center, float* radius, float* theta, float* phi, float* turn) {
  // Only frame 1 writes values; later frames change nothing.
  framesSeen.push_back(frame);
  if (frame == 1) {
    center[0] = center[1] = center[2] = 0.0f;
    *radius = 10.0f;
    *theta = 0.0f;
    *phi = kCameraHalfPi;
    *turn = turnToSet;
  }
  return 1;
}

class Tracks : public ::testing::Test {
 protected:
  // The procedures are free functions that share these globals, so each test clears them first.
  void SetUp() override {
    framesSeen.clear();
    lastFrame = 0;
    turnToSet = 0.0f;
  }
  // The descriptor fields in order are id, type, frame count and procedure.
  void add(int id, int type, int frames, vkt::CameraTrackProc proc) {
    const CAMERATRACKDESC d{id, type, frames, proc};
    track.AddTrack(&d);
  }

  vkt::CCameraTrack track;
  float m[16] = {};
};

TEST_F(Tracks, AFrameLimitStopsBeforeTheLimitFrame) {
  add(7, 1, 3, recordFrames);
  EXPECT_EQ(track.Flip(0, m), 0);  // nothing selected
  ASSERT_EQ(track.SelectTrack(7), 1);
  EXPECT_EQ(track.IsPlaying(), 1);
  // With a limit of 3, frames 1 and 2 play. The third Update returns 0 without calling the
  // procedure, so framesSeen is {1, 2}.
  EXPECT_EQ(track.Update(0, m), 1);
  EXPECT_EQ(track.Update(0, m), 1);
  EXPECT_EQ(track.Update(0, m), 0);
  EXPECT_EQ(track.IsPlaying(), 0);
  EXPECT_EQ(framesSeen, (std::vector<int>{1, 2}));

  // After Reset, play starts again at frame 1.
  track.Reset();  // plays again from frame 1
  EXPECT_EQ(track.Update(0, m), 1);
  EXPECT_EQ(framesSeen.back(), 1);
}

TEST_F(Tracks, WithoutALimitTheProcedureEndsTheTrack) {
  add(1, 2, 0, recordFrames);
  lastFrame = 4;
  track.SelectTrack(1);
  int frames = 0;
  while (track.Update(0, m)) ++frames;
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(framesSeen, (std::vector<int>{1, 2, 3, 4}));
  // Ended by its procedure, the track stays idle until selected again.
  track.Reset();
  // IsPlaying reads 1 after Reset, yet Update returns 0 without calling the procedure. Only
  // SelectTrack starts the track again.
  EXPECT_EQ(track.IsPlaying(), 1);
  EXPECT_EQ(track.Update(0, m), 0);
  EXPECT_EQ(framesSeen.size(), 4u);
  track.SelectTrack(1);
  EXPECT_EQ(track.Update(0, m), 1);
}

TEST_F(Tracks, ClearFlipStopsTheTrack) {
  add(1, 1, 0, recordFrames);
  track.SelectTrack(1);
  track.Update(0, m);
  track.ClearFlip();
  EXPECT_EQ(track.IsPlaying(), 0);
  EXPECT_EQ(track.Update(0, m), 0);
}

TEST_F(Tracks, TableKeepsFirstDescriptorsAndProtectsTheSelectedOne) {
  add(5, 1, 2, recordFrames);
  // The second descriptor for id 5 is dropped, so the frame limit stays 2.
  add(5, 2, 9, levelOrbit);  // ignored: id 5 is taken
  add(6, 1, 0, recordFrames);
  // GetTrackType returns -1 while nothing is selected and the selected id, 5, afterwards.
  EXPECT_EQ(track.GetTrackType(), -1);
  EXPECT_EQ(track.SelectTrack(99), 0);
  EXPECT_EQ(track.IsPlaying(), 0);
  ASSERT_EQ(track.SelectTrack(5), 1);
  EXPECT_EQ(track.GetTrackType(), 5);
  track.Update(0, m);
  EXPECT_EQ(track.Update(0, m), 0);  // frame limit 2 from the first descriptor
  EXPECT_EQ(framesSeen, (std::vector<int>{1}));

  // RemoveTrack refuses the selected track and unknown ids. A removed id can no longer be
  // selected, and AddTrack(nullptr) must be accepted.
  EXPECT_EQ(track.RemoveTrack(5), 0);  // selected, even though it no longer plays
  EXPECT_EQ(track.RemoveTrack(42), 0);
  EXPECT_EQ(track.RemoveTrack(6), 1);
  EXPECT_EQ(track.SelectTrack(6), 0);
  track.AddTrack(nullptr);
}

TEST_F(Tracks, OrbitTrackLooksFromTheSphereAtTheCentre) {
  add(1, 1, 0, levelOrbit);
  track.SelectTrack(1);
  ASSERT_EQ(track.Update(0, m), 1);
  // Type 1 puts the eye at centre + radius along +x, (10, 0, 0). Local z points back from the
  // centre to the eye.
  const float expected[16] = {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 10, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], kNear) << i;
}

TEST_F(Tracks, ATurnRollsAboutTheCameraAxis) {
  turnToSet = kCameraHalfPi;
  add(1, 1, 0, levelOrbit);
  track.SelectTrack(1);
  ASSERT_EQ(track.Update(0, m), 1);
  // x becomes the old y row, y the old -x row.
  const float expected[16] = {0, 0, 1, 0, 0, -1, 0, 0, 1, 0, 0, 0, 10, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], kNear) << i;
}

TEST_F(Tracks, LookOutTrackStandsAtTheCentre) {
  add(1, 2, 0, recordFrames);
  const float centre[3] = {1, 2, 3};
  track.SetCenterPos(centre);
  // Type 2 stands at the centre (1, 2, 3) and looks outward along the angles.
  track.SetRadius(0.0f);
  track.SetAngleTheta(0.0f);
  track.SetAnglePhi(kCameraHalfPi);
  track.SelectTrack(1);
  ASSERT_EQ(track.Update(0, m), 1);
  // Local -z points along (theta, phi): +x.
  const float expected[16] = {0, -1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 1, 2, 3, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], kNear) << i;
}

TEST_F(Tracks, AnUnknownTrackTypeIsReported) {
  CheckCapture checks;
  add(1, 3, 0, recordFrames);
  track.SelectTrack(1);
  for (float& v : m) v = 5.0f;
  // With unknown type 3 the call still returns 1. The matrix filled with 5s is rewritten, with
  // element 0 at 1 and the translation at 0, and one report is made.
  EXPECT_EQ(track.Update(0, m), 1);
  EXPECT_EQ(m[0], 1.0f);
  EXPECT_EQ(m[12], 0.0f);
  ASSERT_EQ(checks.reports.size(), 1u);
  EXPECT_EQ(checks.reports[0], "latcamera: 0");
}

TEST_F(Tracks, ATrackWithoutAProcedureEndsAtOnce) {
  add(1, 1, 0, nullptr);
  track.SelectTrack(1);
  // A null procedure makes the first Update return 0 and stops play.
  EXPECT_EQ(track.Update(0, m), 0);
  EXPECT_EQ(track.IsPlaying(), 0);
}

TEST_F(Tracks, CopiesOwnTheirTable) {
  add(1, 1, 0, recordFrames);
  // The copy does not see id 2, added later. Assignment then brings the current table across.
  vkt::CCameraTrack copy = track;
  add(2, 1, 0, recordFrames);
  EXPECT_EQ(copy.SelectTrack(2), 0);
  EXPECT_EQ(copy.SelectTrack(1), 1);
  copy = track;
  EXPECT_EQ(copy.SelectTrack(2), 1);
}

}  // namespace
