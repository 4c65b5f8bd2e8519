// Scripted runs of the battle camera (the fixture of demo_run_fixture.h): the first hero's view
// kept level through a right click while he recovers from a blow, the hero kept in view while
// the slime comes up behind him after a run, and the first hero's killing shot with the slime
// falling in view, on both paths. The second hero's killing blow is run 9's, the defeat run 3's.
#include <gtest/gtest.h>

#include "demo_run_fixture.h"

namespace {

using namespace demo_testing;

// The night sky over the battle's field.
bool DemoSkyBlack(const std::uint8_t* rgb) { return rgb[0] < 20 && rgb[1] < 20 && rgb[2] < 20; }

// Run 15: the forest slime's blow; the right button clicked while the hero recovers, the mouse
// moved on to the command menu's run button: the view stays level and the menu opens once he has
// recovered. After his run the slime comes up behind him, between the camera and him, and stands
// at his back, see-through while it stands in the way, without blinking: he stays in view all
// the while.
TEST_F(DemoRun, ARightClickWaitsForTheHerosRecoveryAndTheSlimeBehindHimNeverHidesHim) {
  constexpr long kRecoveringFrame = 705, kMenuFrame = 712, kBehindFrame = 900, kLastFrame = 1000;
  std::vector<long> frames = {kRecoveringFrame, kMenuFrame - 4, kMenuFrame, kMenuFrame + 4, kBehindFrame - 10,
                              kBehindFrame + 20};
  // The slime crosses into the line of sight at about frame 825 and turns see-through a third of
  // a second later; from then on it stands there and holds its look.
  constexpr long kStandingBehindFrame = 840;
  std::vector<long> approach;
  for (long frame = kStandingBehindFrame; frame <= kLastFrame; frame += 2) approach.push_back(frame);
  frames.insert(frames.end(), approach.begin(), approach.end());
  ASSERT_EQ(Run({"first_hero_recovery_run.txt", kLastFrame + 5, frames, {}}), 0);
  EXPECT_TRUE(FrameMatches(kMenuFrame, "demo_recovery_menu.png"));
  EXPECT_TRUE(FramesMatch(kMenuFrame - 4, kMenuFrame + 4));
  EXPECT_TRUE(FrameMatches(kBehindFrame, "demo_slime_behind_after_run.png"));
  EXPECT_TRUE(FramesMatch(kBehindFrame - 10, kBehindFrame + 20));
  // The view level: the sky fills the top of the frame right of the slime, while he recovers
  // with the mouse moved and once the menu is open; a view tipped down shows none.
  for (const long frame : {kRecoveringFrame, kMenuFrame})
    EXPECT_GT(DemoInkPixels(Frame(frame), nullptr, 400, 60, 640, 150, DemoSkyBlack), 18000) << "frame " << frame;
  // The hero in view, much of him, in every second frame while the slime stands behind him: seen
  // through the see-through slime, whose green lies over his blue. A slime that turned solid
  // again for a moment (the blinking of a body at the line of sight's edge) would hide him.
  for (const long frame : approach)
    EXPECT_GT(DemoInkPixels(Frame(frame), nullptr, 0, 0, 640, 480, DemoHeroSeen), 2500) << "frame " << frame;
}

// Run 16: the first hero, the herbs handed over, shoots the forest slime down (device path). The
// experience the console set before the battle and the slime's take him to his next level: after
// the result the level-up window shows his new values under their words (compared pixel by
// pixel).
TEST_F(DemoRun, TheFirstHerosKillingShotAndTheSlimesFallAreInView) {
  const DemoShotKillFrames at = {860, 908, 948, 984, 1040};
  constexpr long kLevelUpFrame = 1260;
  std::vector<long> frames = ShotKillCapturedFrames(at);
  frames.insert(frames.end(), {kLevelUpFrame - 10, kLevelUpFrame, kLevelUpFrame + 10});
  ASSERT_EQ(Run({"first_hero_shot_kill.txt", kLevelUpFrame + 15, frames, {}}), 0);
  CheckShotKillRun(at, "demo_", false);
  EXPECT_TRUE(FrameMatches(kLevelUpFrame, "demo_level_up.png"));
  EXPECT_TRUE(FramesMatch(kLevelUpFrame - 10, kLevelUpFrame + 10));
  EXPECT_TRUE(RegionMatchesReference(kLevelUpFrame, "demo_level_up.png", 204, 99, 436, 349));
}

// Run 19: run 16 on the software path, then the first hero's song special in a second battle:
// the song's camera swings round to his side (compared) and its blow knocks the slime over
// (compared); the slime and the hero in view in every tenth frame of the song's camera.
TEST_F(DemoRun, TheFirstHerosKillingShotAndSongOnTheSoftwarePath) {
  const DemoShotKillFrames at = {856, 896, 936, 968, 1040};
  constexpr long kSongFrame = 1600, kSongBlowFrame = 1620, kSongEndFrame = 1640;
  std::vector<long> frames = ShotKillCapturedFrames(at);
  for (long frame = kSongFrame; frame <= kSongEndFrame; frame += 10) frames.push_back(frame);
  ASSERT_EQ(Run({"software_first_hero_shot_kill_song.txt", kSongEndFrame + 5, frames, {"S"}}), 0);
  CheckShotKillRun(at, "demo_soft_", true);
  EXPECT_TRUE(FrameMatches(kSongFrame, "demo_soft_song_camera.png"));
  EXPECT_TRUE(FrameMatches(kSongBlowFrame, "demo_soft_song_blow.png"));
  for (long frame = kSongFrame; frame <= kSongEndFrame; frame += 10) {
    EXPECT_GT(DemoInkPixels(Frame(frame), nullptr, 0, 0, 640, 480, DemoHeroBlue), 1200) << "frame " << frame;
    EXPECT_GT(DemoInkPixels(Frame(frame), nullptr, 0, 0, 640, 480, DemoSlimeSeen), 2000) << "frame " << frame;
  }
}

}  // namespace
