// Scripted runs of the battle camera (the fixture of demo_run_fixture.h): the first hero's view
// kept level through a right click while he recovers from a blow, the hero kept in view while
// the slime comes up behind him after a run, his lunge and grab landing from the level view, and
// his killing shot with the slime falling in view, on both paths, and an aim cut short by
// Escape leaving nothing of the battle on the screens after it. The second hero's killing blow is
// run 9's, the defeat run 3's.
#include <gtest/gtest.h>

#include "demo_run_fixture.h"

namespace {

using namespace demo_testing;

// Run 15 (device path): the forest slime's blow; the right button clicked while the hero
// recovers, the mouse moved on to the command menu's run button: the view stays level and the
// menu opens once he has recovered. After his run the slime comes up behind him, between the
// camera and him, and stands at his back, see-through while it stands in the way, without
// blinking: he stays in view all the while. Turned round to it, he lunges and stuns it; in the
// next fight he grabs at it and wrests its club from it: each wins its fight.
TEST_F(DemoRun, ARightClickWaitsForTheRecoveryAndTheLungeAndGrabWinFromTheLevelView) {
  ASSERT_EQ(Run({"first_hero_recovery_run.txt", kRecoveryVictoryFrame + 25, RecoveryLungeGrabCapturedFrames(0), {}}),
            0);
  CheckRecoveryLungeGrabRun(0, "demo_", false);
}

// Run 20: run 15 on the software path, its hero choice first: the same fights, 31 frames later.
// Then the second hero, made the leader by the console, strikes the slime down in a further
// fight: the death camera looks at it through her see-through body (compared) and it falls
// (compared), in view in every fourth frame from the strike until it lies.
TEST_F(DemoRun, TheSlimeNeverHiddenAndTheLungeAndGrabWinFromTheLevelViewOnTheSoftwarePath) {
  constexpr long kLater = 31, kSlimeDiesFrame = 2052, kStrikeFrame = 2060, kFallFrame = 2192,
                 kSlimeLiesFrame = 2212;
  std::vector<long> frames = RecoveryLungeGrabCapturedFrames(kLater);
  for (long frame = kSlimeDiesFrame + 4; frame <= kSlimeLiesFrame; frame += 4) frames.push_back(frame);
  static_assert((kStrikeFrame - kSlimeDiesFrame) % 4 == 0 && (kFallFrame - kSlimeDiesFrame) % 4 == 0);
  ASSERT_EQ(Run({"software_first_hero_recovery_lunge_grab.txt", kSlimeLiesFrame + 5, frames, {"S"}}), 0);
  CheckRecoveryLungeGrabRun(kLater, "demo_soft_", true);
  EXPECT_TRUE(FrameMatches(kStrikeFrame, "demo_soft_second_hero_strike.png"));
  EXPECT_TRUE(FrameMatches(kFallFrame, "demo_soft_slime_falls.png"));
  for (long frame = kSlimeDiesFrame + 4; frame <= kSlimeLiesFrame; frame += 4)
    EXPECT_GT(DemoInkPixels(Frame(frame), nullptr, 0, 60, 640, 480, DemoSlimeAnyTint), 5000) << "frame " << frame;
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

// Run 21: run 16 up to its aim, the large circle up (compared with run 16's aim), cut short by
// Escape: the forest's encounter is lost, and neither the game-over picture nor the title after
// it shows the circle or anything else of the battle (both compared, and the circle's yellow
// looked for where it stood).
TEST_F(DemoRun, EscapeWhileAimingLeavesNothingOfTheBattleOnTheScreen) {
  constexpr long kAimFrame = 860, kGameOverFrame = 910, kTitleFrame = 1000;
  ASSERT_EQ(Run({"first_hero_aim_escaped.txt", kTitleFrame + 5, {kAimFrame, kGameOverFrame, kTitleFrame}, {}}), 0);
  EXPECT_TRUE(FrameMatches(kAimFrame, "demo_shot_aim.png"));
  EXPECT_TRUE(FrameMatches(kGameOverFrame, "demo_aim_escaped_game_over.png"));
  EXPECT_TRUE(FrameMatches(kTitleFrame, "demo_aim_escaped_title.png"));
  const auto circleYellow = [this](long frame) {
    return DemoInkPixels(Frame(frame), nullptr, kShotCircleX - 30, kShotCircleY - 30, kShotCircleX + 30,
                         kShotCircleY + 30, DemoMarkerYellow);
  };
  EXPECT_GT(circleYellow(kAimFrame), 100);
  EXPECT_EQ(circleYellow(kGameOverFrame), 0);
  EXPECT_EQ(circleYellow(kTitleFrame), 0);
}

// Run 19: run 16 on the software path, then the first hero's song special in a second battle:
// the song's camera swings round to his side (compared) and its blow knocks the slime over
// (compared); the hero in view in every tenth frame of the song's camera, the slime in every
// fourth frame from the blow until it lies, in the song's camera and then in the view behind
// him.
TEST_F(DemoRun, TheFirstHerosKillingShotAndSongOnTheSoftwarePath) {
  const DemoShotKillFrames at = {856, 896, 936, 968, 1040};
  constexpr long kSongFrame = 1600, kSongBlowFrame = 1620, kSongEndFrame = 1640, kSlimeLiesFrame = 1668;
  std::vector<long> frames = ShotKillCapturedFrames(at);
  for (long frame = kSongFrame; frame <= kSlimeLiesFrame; frame += 2) frames.push_back(frame);
  ASSERT_EQ(Run({"software_first_hero_shot_kill_song.txt", kSlimeLiesFrame + 5, frames, {"S"}}), 0);
  CheckShotKillRun(at, "demo_soft_", true);
  EXPECT_TRUE(FrameMatches(kSongFrame, "demo_soft_song_camera.png"));
  EXPECT_TRUE(FrameMatches(kSongBlowFrame, "demo_soft_song_blow.png"));
  for (long frame = kSongFrame; frame <= kSongEndFrame; frame += 10)
    EXPECT_GT(DemoInkPixels(Frame(frame), nullptr, 0, 0, 640, 480, DemoHeroBlue), 1200) << "frame " << frame;
  for (long frame = kSongFrame; frame <= kSlimeLiesFrame; frame += 4)
    EXPECT_GT(DemoInkPixels(Frame(frame), nullptr, 0, 0, 640, 480, DemoSlimeSeen), 2000) << "frame " << frame;
}

}  // namespace

