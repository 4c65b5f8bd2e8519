/*
 * Checks that CCameraPathFile turns a camera path text file into a fixed set of numbered camera
 * records. The fixture writes each text to a fresh file in a temporary folder, either by hand or
 * through formats::cameraPathText, and passes that path to the reader's constructor. The
 * TotalCamera count sets how many records exist, a camera block fills the record its name's number
 * picks, and records that no block reaches stay unloaded. Damaged blocks are dropped while later
 * good blocks still load, and a missing file gives an empty set.
 */
#include "game/world/camera_path_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_folder.h"
#include "tools/formats/camera_path_writer.h"

namespace {

using game::CCameraPathFile;

class CameraPathFileTest : public ::testing::Test {
 protected:
  // The post-increment names the files path0.sc, path1.sc and so on, so several files written in
  // one test never overwrite each other; the returned path is what the reader opens.
  std::string Write(const std::string& text) {
    return folder.write("path" + std::to_string(files++) + ".sc", std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  // Goes through the format writer, so the round-trip test exercises the writer and the reader
  // together.
  std::string Write(const formats::ScFile& file) { return Write(formats::cameraPathText(file)); }

  testing_support::TempFolder folder;
  int files = 0;
};

// Every field gets a distinct value, so a field read into the wrong place would show. Both parents
// are set: the carrier has position and rotation keys, while the aim parent has only a rotation
// key.
formats::ScCamera FullCamera() {
  formats::ScCamera camera;
  camera.name = "Camera02";
  camera.position = {1, 2, 3};
  camera.target = {4, 5, 6};
  camera.fieldOfView = 0.5f;
  camera.roll = 0.25f;
  camera.extra = {7, 8};
  camera.endValues = {9, 10};
  // The round-trip test expects the position track header's last frame to read back as 20, the
  // frame of this track's last key.
  camera.positionTrack.keys = {{0, {1, 2, 3}}, {20, {11, 12, 13}}};
  camera.fovTrack.keys = {{0, 0.7f}, {30, 0.9f}};
  camera.rollTrack.keys = {{5, 0.1f}};
  camera.targetTrack.keys = {{0, {4, 5, 6}}, {10, {0, 0, 0}}, {40, {1, 1, 1}}};
  formats::ScParent carrier;
  carrier.pivot = {100, 0, 0};
  carrier.position.keys = {{0, {0, 0, 0}}, {15, {10, 0, 0}}};
  carrier.rotation.keys = {{0, {0, 0, 1}, 0.0f}, {15, {0, 0, 1}, 1.5f}};
  // The round-trip test expects cameraParent to read back as 1 and targetParent as 2, so parent
  // entries are numbered from 1: camera parent first, then target parent.
  camera.cameraParent = carrier;
  formats::ScParent aim;
  aim.pivot = {0, 50, 0};
  aim.rotation.keys = {{3, {1, 0, 0}, 0.5f}};
  camera.targetParent = aim;
  return camera;
}

TEST_F(CameraPathFileTest, WrittenFileReadsBackWhole) {
  formats::ScFile file;
  file.cameras = {FullCamera()};
  // Three records but only one block. The two digits ending the name Camera02 pick record 1,
  // counting from 1, so records 0 and 2 stay unloaded.
  file.total = 3;
  const CCameraPathFile paths(Write(file).c_str());
  // Count follows the total, not the number of blocks in the file.
  ASSERT_EQ(paths.Count(), 3);
  EXPECT_FALSE(paths.Camera(0)->loaded);
  EXPECT_FALSE(paths.Camera(2)->loaded);
  const game::CameraPathRecord& c = *paths.Camera(1);
  ASSERT_TRUE(c.loaded);
  EXPECT_EQ(c.name, "Camera02");
  EXPECT_EQ(c.position, (std::array<float, 3>{1, 2, 3}));
  EXPECT_EQ(c.target, (std::array<float, 3>{4, 5, 6}));
  EXPECT_FLOAT_EQ(c.fieldOfView, 0.5f);
  EXPECT_FLOAT_EQ(c.roll, 0.25f);
  EXPECT_EQ(c.extra, (std::array<float, 2>{7, 8}));
  EXPECT_EQ(c.endValues, (std::array<std::int32_t, 2>{9, 10}));
  EXPECT_EQ(c.positionTrack.header.lastFrame, 20);
  ASSERT_EQ(c.positionTrack.KeyCount(), 2);
  EXPECT_EQ(c.positionTrack.keys[1].value, (std::array<float, 3>{11, 12, 13}));
  EXPECT_EQ(c.rollTrack.KeyCount(), 1);
  ASSERT_EQ(c.targetTrack.KeyCount(), 3);
  EXPECT_EQ(c.targetTrack.keys[2].frame, 40);
  EXPECT_EQ(c.cameraParent, 1);
  EXPECT_EQ(c.targetParent, 2);
  ASSERT_EQ(c.parents.size(), 2u);
  EXPECT_EQ(c.Parent(1)->pivot, (std::array<float, 3>{100, 0, 0}));
  EXPECT_EQ(c.Parent(1)->position.KeyCount(), 2);
  ASSERT_EQ(c.Parent(1)->rotation.KeyCount(), 2);
  EXPECT_FLOAT_EQ(c.Parent(1)->rotation.keys[1].angle, 1.5f);
  EXPECT_EQ(c.Parent(2)->pivot, (std::array<float, 3>{0, 50, 0}));
  EXPECT_EQ(c.Parent(2)->position.KeyCount(), 0);
  ASSERT_EQ(c.Parent(2)->rotation.KeyCount(), 1);
  EXPECT_EQ(c.Parent(2)->rotation.keys[0].axis, (std::array<float, 3>{1, 0, 0}));
  // Parent numbers run from 1 up to parents.size(), so 3 is past the two entries.
  EXPECT_EQ(c.Parent(3), nullptr);
  EXPECT_EQ(paths.Camera(3), nullptr);
  // Camera answers nullptr on both sides of the range 0 to Count() - 1.
  EXPECT_EQ(paths.Camera(-1), nullptr);
}

TEST_F(CameraPathFileTest, HandWrittenBlocks) {
  // Camera03 first fills record 2; lower-case keywords match; a camera closed by an unknown
  // word still lets the next block on the following line be read.
  const CCameraPathFile paths(Write("# scene cameras\n"
                                    "totalcamera 3\n"
                                    "BeginCamera Camera03\n"
                                    "0 0 0\n1 1 1\n0.8 0 0 0\n"
                                    "keypos\n0 10 2\n0 1 2 3\n10 4 5 6\n"
                                    "KeyFov\n0 30 2\n0 0.7\n30 0.9\n"
                                    "Finish here\n"
                                    "BeginCamera Camera01\n"
                                    "5 5 5\n6 6 6\n1 0 0 0\n"
                                    "EndCamera 1 2\n")
                                  .c_str());
  ASSERT_EQ(paths.Count(), 3);
  const game::CameraPathRecord& third = *paths.Camera(2);
  ASSERT_TRUE(third.loaded);
  // Of the four numbers on a block's third line, the first is the field of view.
  EXPECT_FLOAT_EQ(third.fieldOfView, 0.8f);
  ASSERT_EQ(third.positionTrack.KeyCount(), 2);
  EXPECT_EQ(third.positionTrack.keys[1].frame, 10);
  // A key header such as "0 30 2" gives the first frame, the last frame and the key count, in that
  // order.
  EXPECT_EQ(third.fovTrack.header.firstFrame, 0);
  EXPECT_EQ(third.fovTrack.header.lastFrame, 30);
  ASSERT_EQ(third.fovTrack.KeyCount(), 2);
  EXPECT_FLOAT_EQ(third.fovTrack.keys[0].value, 0.7f);
  EXPECT_FLOAT_EQ(third.fovTrack.keys[1].value, 0.9f);
  ASSERT_TRUE(paths.Camera(0)->loaded);
  EXPECT_EQ(paths.Camera(0)->position, (std::array<float, 3>{5, 5, 5}));
  // The two numbers after EndCamera become endValues.
  EXPECT_EQ(paths.Camera(0)->endValues, (std::array<std::int32_t, 2>{1, 2}));
  // No block is named with number 02, so record 1 is never filled.
  EXPECT_FALSE(paths.Camera(1)->loaded);
}

TEST_F(CameraPathFileTest, TargetParentAloneUsesTheFirstEntry) {
  const CCameraPathFile paths(Write("TotalCamera 1\nBeginCamera C01\n0 0 0\n0 0 0\n1 0 0 0\n"
                                    "TargetParent\n1 2 3\nKeyPos\n0 5 2\n0 0 0 0\n5 1 0 0\n"
                                    "EndCamera 0 0\n")
                                  .c_str());
  const game::CameraPathRecord& c = *paths.Camera(0);
  ASSERT_TRUE(c.loaded);
  // No CameraParent line, so cameraParent stays 0 and the lone TargetParent takes entry 1. The
  // KeyPos after its pivot line went to that parent's position track, as the two keys checked
  // below show.
  EXPECT_EQ(c.cameraParent, 0);
  EXPECT_EQ(c.targetParent, 1);
  EXPECT_EQ(c.Parent(1)->pivot, (std::array<float, 3>{1, 2, 3}));
  EXPECT_EQ(c.Parent(1)->position.KeyCount(), 2);
}

TEST_F(CameraPathFileTest, ExtraKeysArePassedOverAndTheCameraKept) {
  const CCameraPathFile paths(
      Write("TotalCamera 1\nBeginCamera Camera01\n0 0 0\n0 0 0\n1 0 0 0\n"
            "KeyFov\n0 30 1\n0 0.7\n30 0.9\n40 1.1\nKeyRoll\n0 0 1\n0 0.2\nEndCamera 0 0\n")
          .c_str());
  const game::CameraPathRecord& c = *paths.Camera(0);
  ASSERT_TRUE(c.loaded);
  // The KeyFov header announces one key, so only the first key line is kept. The two extra lines
  // are passed over until KeyRoll, and the camera still loads.
  EXPECT_EQ(c.fovTrack.KeyCount(), 1);
  ASSERT_EQ(c.rollTrack.KeyCount(), 1);
  EXPECT_FLOAT_EQ(c.rollTrack.keys[0].value, 0.2f);
}

// Damaged files: only the cameras read whole come through; the good Camera01 block is
// appended to each damaged text to show the reader carries on after the damage.
TEST_F(CameraPathFileTest, DamagedBlocksAreLeftOut) {
  // A block start with no EndCamera; each case appends its own ending or damage.
  const std::string start = "BeginCamera Camera02\n0 0 0\n0 0 0\n1 0 0 0\n";
  // The good block's position 5 5 5 is what the loop checks in record 0.
  const std::string good = "BeginCamera Camera01\n5 5 5\n0 0 0\n1 0 0 0\nEndCamera 0 0\n";
  struct Case {
    const char* what;
    std::string text;
    int count;
    bool firstLoaded;
    // Only the cases that expect record 1 loaded set this.
    bool secondLoaded = false;
  };
  // Some cases read less plainly. A block placed before TotalCamera is dropped, so record 0 stays
  // empty while the later Camera02 block fills record 1. The first TotalCamera wins over a second
  // one. A huge total is capped at kMaxCameras. Camera02 under a total of 1 is left out because
  // its number is above the count.
  const std::vector<Case> cases = {
      {"fewer keys than announced", "TotalCamera 2\n" + start + "KeyPos\n0 10 3\n0 1 1 1\nEndCamera 0 0\n" + good, 2, true},
      {"negative key count", "TotalCamera 2\n" + start + "KeyFov\n0 10 -4\nEndCamera 0 0\n" + good, 2, true},
      {"huge key count", "TotalCamera 2\n" + start + "KeyFov\n0 10 2000000000\n0 0.1\nEndCamera 0 0\n" + good, 2, true},
      {"number above the count", "TotalCamera 1\n" + start + "EndCamera 0 0\n" + good, 1, true},
      {"camera number zero", "TotalCamera 2\nBeginCamera Camera00\n0 0 0\n0 0 0\n1 0 0 0\nEndCamera 0 0\n" + good, 2, true},
      {"name without two digits", "TotalCamera 2\nBeginCamera CameraX\n0 0 0\n0 0 0\n1 0 0 0\nEndCamera 0 0\n" + good, 2,
       true},
      {"one-letter name", "TotalCamera 2\nBeginCamera 1\n0 0 0\n0 0 0\n1 0 0 0\nEndCamera 0 0\n" + good, 2, true},
      {"block before the count", good + "TotalCamera 2\n" + start + "EndCamera 0 0\n", 2, false, true},
      {"negative count", "TotalCamera -5\n" + good, 0, false},
      {"second count ignored", "TotalCamera 1\nTotalCamera 50\n" + good, 1, true},
      {"huge count capped", "TotalCamera 2147483647\n" + good, CCameraPathFile::kMaxCameras, true},
      {"file ending inside a block", "TotalCamera 2\n" + good + start + "KeyPos\n0 10 1\n0 1 1 1\n", 2, true},
      {"file ending inside the start values", "TotalCamera 2\n" + good + "BeginCamera Camera02\n0 0", 2, true},
      {"repeated target parent stays in entry 2",
       "TotalCamera 2\n" + start + "CameraParent\n1 1 1\nTargetParent\n2 2 2\nTargetParent\n3 3 3\nEndCamera 0 0\n" + good,
       2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CCameraPathFile paths(Write(c.text).c_str());
    ASSERT_EQ(paths.Count(), c.count);
    // With no records, Camera(0) would be nullptr, so nothing more is checked.
    if (c.count == 0) continue;
    EXPECT_EQ(paths.Camera(0)->loaded, c.firstLoaded);
    if (c.firstLoaded) {
      EXPECT_EQ(paths.Camera(0)->position, (std::array<float, 3>{5, 5, 5}));
    }
    if (c.count < 2) continue;
    const game::CameraPathRecord& second = *paths.Camera(1);
    EXPECT_EQ(second.loaded, c.secondLoaded);
    // Among the loaded second records, only the repeated-target-parent case has parents. Its later
    // TargetParent pivot 3 3 3 replaces entry 2 instead of adding a third entry.
    if (second.loaded && !second.parents.empty()) {
      EXPECT_EQ(second.parents.size(), 2u);
      EXPECT_EQ(second.Parent(2)->pivot, (std::array<float, 3>{3, 3, 3}));
      EXPECT_EQ(second.targetParent, 2);
    }
  }
}

TEST_F(CameraPathFileTest, MissingFileGivesAnEmptySet) {
  // The reader gets a path to a file that was never written.
  const CCameraPathFile paths((folder.path / "none.sc").string().c_str());
  EXPECT_EQ(paths.Count(), 0);
  EXPECT_EQ(paths.Camera(0), nullptr);
}

}  // namespace
