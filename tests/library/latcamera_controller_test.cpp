// The camera controller and its controller file "camcon.cc".
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "check_capture.h"
#include "library/latcamera.h"
#include "platform/message_box.h"

namespace fs = std::filesystem;

namespace {

// Tolerance for camera-matrix entries built from normalised directions.
constexpr float kNear = 1e-5f;

// Several controllers, both comment styles; written with CRLF line ends. Numbers are read
// where the loader stands, so a comment may close a block's last line but not stand between
// the records of a block.
constexpr const char* kCamcon = R"(# camera controllers of the battle
// id, default camera, default target, three parameters
BeginCamera
1 0 0 0 10 0 0 7 8 9
BeginKeyCamera 0 0 0
0 0 0 0
10 10 0 0 // along x
EndKeyCamera
BeginKeyTarget 0 0 0
0 10 10 0
EndKeyTarget # one target key
EndCamera

# a fixed eye over a moving target
BeginCamera
2 0 0 0 0 0 0 0 0 0
BeginKeyCamera 1 2 3
0 0 0 5
EndKeyCamera
BeginKeyTarget 0 0 0
0 0 0 0
4 10 0 0
8 10 10 0  # last leg
EndKeyTarget
EndCamera // the second

BeginCamera
1 9 9 9 9 9 9 0 0 0
BeginKeyCamera 0 0 0
0 1 1 1
3 1 1 1
EndKeyCamera
EndCamera
)";

// Each test gets its own temporary directory named from the process id and the test name, so
// concurrent runs and tests never share a file.
class ControllerFile : public ::testing::Test {
 protected:
  void SetUp() override {
    directory = fs::temp_directory_path() /
                ("kro-camcon-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(directory);
    // The sink records each message box's text in boxes instead of showing it; TearDown clears the
    // sink before the fixture that the lambda captures goes away.
    platform::setMessageBoxSink(
        [this](const std::string&, const std::string& text) { boxes.push_back(text); });
  }
  void TearDown() override {
    platform::setMessageBoxSink({});
    fs::remove_all(directory);
  }

  // Writes text (LF line ends become CR LF) as a file and returns its path.
  std::string write(const std::string& text, const std::string& name = "camcon.cc") {
    std::string crlf;
    for (char c : text) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    const fs::path path = directory / name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned. Binary mode keeps the CR LF bytes as written.
    std::ofstream(path, std::ios::binary) << crlf;
    return path.string();
  }

  // Plays the selected controller in steps of elapsed frames; returns the translation rows.
  std::vector<std::vector<float>> play(int elapsed) {
    std::vector<std::vector<float>> eyes;
    // While playing, each Update must return 1. Row 3 of the 4x4 matrix (m[12..14]) holds the eye
    // position. Once play ends, Update returns 0.
    while (controller.IsPlaying()) {
      EXPECT_EQ(controller.Update(elapsed), 1);
      const float* m = controller.GetCameraMatrix();
      eyes.push_back({m[12], m[13], m[14]});
    }
    EXPECT_EQ(controller.Update(elapsed), 0);
    return eyes;
  }

  void expectRows(const float (&x)[3], const float (&y)[3], const float (&z)[3]) {
    // Compares the first three entries of rows 0, 1 and 2, that is m[0..2], m[4..6] and m[8..10].
    const float* m = controller.GetCameraMatrix();
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(m[c], x[c], kNear) << "x row " << c;
      EXPECT_NEAR(m[4 + c], y[c], kNear) << "y row " << c;
      EXPECT_NEAR(m[8 + c], z[c], kNear) << "z row " << c;
    }
  }

  fs::path directory;
  std::vector<std::string> boxes;
  vkt::CCameraController controller;
};

TEST_F(ControllerFile, LoadsEveryControllerInFileOrder) {
  ASSERT_EQ(controller.LoadController(write(kCamcon).c_str()), 1);
  std::vector<int> ids = {42};
  // The 42 survives, so the ids are appended in file order, including the repeated id 1.
  controller.GetCameraControlID(&ids);
  EXPECT_EQ(ids, (std::vector<int>{42, 1, 2, 1}));

  // Five entries go in but three come out, so the data call replaces the vector's contents. In
  // these blocks c_frame equals the largest last key frame of the two lists: 10, 8, and 8 for the
  // third (3 against the 8 it keeps from the block before).
  std::vector<vkt::CONTROL_INFO> data(5);
  controller.GetCameraControlData(&data);
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(data[0].name, "NULL");
  EXPECT_EQ(data[0].c_frame, 10);
  EXPECT_EQ(data[0].param[0], 7.0f);
  EXPECT_EQ(data[0].param[2], 9.0f);
  ASSERT_EQ(data[0].camera_keys.size(), 2u);
  EXPECT_EQ(data[0].camera_keys[1].frame, 10);
  EXPECT_EQ(data[0].camera_keys[1].position[0], 10.0f);
  ASSERT_EQ(data[0].target_keys.size(), 1u);
  EXPECT_EQ(data[0].target_keys[0].position[1], 10.0f);
  EXPECT_EQ(data[1].c_frame, 8);
  EXPECT_EQ(data[1].camera_keys.size(), 1u);
  EXPECT_EQ(data[1].target_keys.size(), 3u);
  EXPECT_EQ(data[1].target_keys[2].position[1], 10.0f);
  // The third block has no target keys of its own: it keeps those of the block before it.
  EXPECT_EQ(data[2].camera_keys.size(), 2u);
  EXPECT_EQ(data[2].target_keys.size(), 3u);
  EXPECT_EQ(data[2].c_frame, 8);

  // A second load appends again.
  ASSERT_EQ(controller.LoadController(write(kCamcon).c_str()), 1);
  ids.clear();
  controller.GetCameraControlID(&ids);
  EXPECT_EQ(ids.size(), 6u);
  // A well-formed file raises no message box.
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ControllerFile, PlaysTheCameraKeysFrameByFrame) {
  controller.LoadController(write(kCamcon).c_str());
  EXPECT_EQ(controller.GetControllerID(), -1);
  EXPECT_EQ(controller.IsPlaying(), 0);
  ASSERT_EQ(controller.SelectController(1), 1);  // the first controller with id 1
  EXPECT_EQ(controller.GetControllerID(), 1);
  // Frames 0, 4 and 8 are shown; frame 12 passes the length 10.
  const auto eyes = play(4);
  ASSERT_EQ(eyes.size(), 3u);
  EXPECT_NEAR(eyes[0][0], 0.0f, kNear);
  EXPECT_NEAR(eyes[1][0], 4.0f, kNear);
  EXPECT_NEAR(eyes[2][0], 8.0f, kNear);
  // The last pose looks from (8, 0, 0) at (10, 10, 0).
  const float* m = controller.GetCameraMatrix();
  // Row 2 is (eye - target) normalised: (8 - 10, 0 - 10, 0) / sqrt(4 + 100).
  EXPECT_NEAR(m[8], -2.0f / std::sqrt(104.0f), kNear);
  EXPECT_NEAR(m[9], -10.0f / std::sqrt(104.0f), kNear);

  // Selecting again restarts from frame 0, and play stops once the frame reaches the length, so
  // frame 10 is never shown.
  ASSERT_EQ(controller.SelectController(1), 1);
  const auto halves = play(5);
  ASSERT_EQ(halves.size(), 2u);  // frames 0 and 5; the pose of frame 10 is never shown
  EXPECT_NEAR(halves[1][0], 5.0f, kNear);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ControllerFile, PlaysTheTargetKeysOverTheirOwnList) {
  controller.LoadController(write(kCamcon).c_str());
  ASSERT_EQ(controller.SelectController(2), 1);
  for (int frame = 0; frame < 8; ++frame) {
    ASSERT_EQ(controller.Update(1), 1);
    const float* m = controller.GetCameraMatrix();
    EXPECT_NEAR(m[14], 5.0f, kNear);  // the one camera key holds
    // The target at this frame, seen from (0, 0, 5): row 2 points from it back to the eye.
    const float tx = frame <= 4 ? 2.5f * frame : 10.0f;
    const float ty = frame <= 4 ? 0.0f : 2.5f * (frame - 4);
    const float length = std::sqrt(tx * tx + ty * ty + 25.0f);
    EXPECT_NEAR(m[8], -tx / length, kNear) << frame;
    EXPECT_NEAR(m[9], -ty / length, kNear) << frame;
    EXPECT_NEAR(m[10], 5.0f / length, kNear) << frame;
  }
  // Eight single-frame updates reach the length 8, which ends play.
  EXPECT_EQ(controller.IsPlaying(), 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ControllerFile, LookAtOrientations) {
  const char* file = R"(BeginCamera
10 0 0 0 0 0 0 0 0 0
BeginKeyCamera 0 0 0
0 0 0 0
2 0 0 0
EndKeyCamera
BeginKeyTarget 0 0 0
0 10 0 0
EndKeyTarget
EndCamera
BeginCamera
11 0 0 0 0 0 0 0 0 0
BeginKeyTarget 0 0 0
0 0 0 5
EndKeyTarget
EndCamera
BeginCamera
12 0 0 0 0 0 0 0 0 0
BeginKeyTarget 0 0 0
0 0 0 -5
EndKeyTarget
EndCamera
)";
  controller.LoadController(write(file).c_str());
  controller.SelectController(10);
  controller.Update(1);
  // The eye sits at the origin looking along +x. Row 2 points back, row 1 is world +z, and row 0
  // completes the basis as (0, -1, 0).
  expectRows({0, -1, 0}, {0, 0, 1}, {-1, 0, 0});
  controller.SelectController(11);  // straight up
  controller.Update(1);
  expectRows({1, 0, 0}, {0, -1, 0}, {0, 0, -1});
  controller.SelectController(12);  // straight down
  controller.Update(1);
  expectRows({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  EXPECT_EQ(controller.GetCameraMatrix()[12], 0.0f);
}

TEST_F(ControllerFile, ACameraBlockWithoutKeysUsesItsDefaultsAndFailsTheLengthCheck) {
  CheckCapture checks;
  // The block has no key lists, so one key at frame 0 is built from each default position. The
  // length of 0 then trips the c_frame check.
  controller.LoadController(write("BeginCamera\n3 1 2 3 4 5 6 0 0 0\nEndCamera\n").c_str());
  std::vector<vkt::CONTROL_INFO> data;
  controller.GetCameraControlData(&data);
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].id, 3);
  EXPECT_EQ(data[0].c_frame, 0);
  ASSERT_EQ(data[0].camera_keys.size(), 1u);
  EXPECT_EQ(data[0].camera_keys[0].frame, 0);
  EXPECT_EQ(data[0].camera_keys[0].position[2], 3.0f);
  EXPECT_EQ(data[0].target_keys[0].position[0], 4.0f);
  EXPECT_EQ(checks.reports, (std::vector<std::string>{"latcamera: ci.c_frame>0"}));

  // Played, it shows its one pose and stops.
  ASSERT_EQ(controller.SelectController(3), 1);
  EXPECT_EQ(controller.Update(1), 1);
  EXPECT_EQ(controller.IsPlaying(), 0);
  // Row 3's x is the default camera x of 1.
  EXPECT_EQ(controller.GetCameraMatrix()[12], 1.0f);
}

TEST_F(ControllerFile, KeysOutOfOrderShowADataErrorAndHoldTheKey) {
  const char* file = R"(BeginCamera
5 0 0 0 0 0 0 0 0 0
BeginKeyCamera 0 0 0
10 1 0 0
5 2 0 0
20 3 0 0
EndKeyCamera
BeginKeyTarget 0 0 0
0 0 9 0
EndKeyTarget
EndCamera
)";
  controller.LoadController(write(file).c_str());
  controller.SelectController(5);
  controller.Update(1);
  ASSERT_EQ(boxes.size(), 1u);
  // Frames 10, 5 and 20 do not increase, which raises one message box; the pose holds the first
  // key's x of 1.
  EXPECT_EQ(boxes[0], "camera data error(owner) (0)");
  EXPECT_EQ(controller.GetCameraMatrix()[12], 1.0f);
}

TEST_F(ControllerFile, AFailedSelectionStopsPlay) {
  controller.LoadController(write(kCamcon).c_str());
  controller.SelectController(2);
  controller.Update(1);
  // A failed selection keeps the previous id but stops play, so later updates return 0.
  EXPECT_EQ(controller.SelectController(77), 0);
  EXPECT_EQ(controller.GetControllerID(), 2);
  EXPECT_EQ(controller.IsPlaying(), 0);
  EXPECT_EQ(controller.Update(1), 0);
}

TEST_F(ControllerFile, AMissingFileIsReported) {
  CheckCapture checks;
  EXPECT_EQ(controller.LoadController((directory / "absent.cc").string().c_str()), 0);
  std::vector<int> ids;
  controller.GetCameraControlID(&ids);
  EXPECT_TRUE(ids.empty());
  ASSERT_FALSE(checks.reports.empty());
  // Loading fails before any block is read, and the last report is the file-open check.
  EXPECT_EQ(checks.reports.back(), "latcamera: flm.IsOpen()");
}

TEST_F(ControllerFile, CopiesOwnTheirTableAndPlayState) {
  controller.LoadController(write(kCamcon).c_str());
  controller.SelectController(1);
  vkt::CCameraController copy = controller;
  EXPECT_EQ(copy.GetControllerID(), 1);
  // The copy starts at the original's play state and advances alone: frames 0 and then 4 give x 4,
  // while the original's first update is still at frame 0.
  EXPECT_EQ(copy.Update(4), 1);
  EXPECT_EQ(copy.Update(4), 1);
  EXPECT_NEAR(copy.GetCameraMatrix()[12], 4.0f, kNear);
  EXPECT_EQ(controller.Update(4), 1);
  EXPECT_NEAR(controller.GetCameraMatrix()[12], 0.0f, kNear);

  vkt::CCameraController other;
  other = controller;
  // Loading into the original after the assignment leaves the other object's three ids unchanged.
  controller.LoadController(write(kCamcon).c_str());
  std::vector<int> ids;
  other.GetCameraControlID(&ids);
  EXPECT_EQ(ids.size(), 3u);
}

}  // namespace
