// Scripted runs of the battle camera (the fixture of demo_run_fixture.h): the first hero's view
// kept level through a right click while he recovers from a blow, the hero kept in view while
// the slime comes up behind him after a run, his lunge and grab landing from the level view, and
// his killing shot with the slime falling in view, on both paths, an aim cut short by Escape
// leaving nothing of the battle on the screens after it, on both paths, and Escape on the victory
// view or while the shot slime falls keeping what the fight won. The second hero's killing blow is run 9's, the defeat run 3's.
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

// Run 21: run 16 up to its aim, cut short by Escape: the forest's encounter is lost, and nothing
// of the battle, the circle neither, shows on the game-over picture, the title, or the next
// game's opening cut-scene and village, which the title's New game starts.
TEST_F(DemoRun, EscapeWhileAimingLeavesNothingOfTheBattleOnTheScreen) {
  constexpr DemoAimEscapedFrames at = {860, 910, 1000, 1072, 1370};
  ASSERT_EQ(Run({"first_hero_aim_escaped.txt", at.village + 15, AimEscapedCapturedFrames(at), {}}), 0);
  CheckAimEscapedRun(at, "demo_");
}

// Run 22: run 21 on the software path, its hero choice first (the title after the game over
// offers none).
TEST_F(DemoRun, EscapeWhileAimingLeavesNothingOfTheBattleOnTheScreenOnTheSoftwarePath) {
  constexpr DemoAimEscapedFrames at = {890, 940, 1030, 1102, 1400};
  ASSERT_EQ(Run({"software_first_hero_aim_escaped.txt", at.village + 15, AimEscapedCapturedFrames(at), {"S"}}), 0);
  CheckAimEscapedRun(at, "demo_soft_");
}

// Run 23: run 16 up to its shot, which brings the slime down: the fight is won, and Escape on its
// victory view (compared with run 16's) ends the battle, which stays won and gives what it won.
// The field after it, the village's entrance where the console started the battle, shows
// nothing of it: what a new game shows there (compared). The role page shows the leader at
// level 2 with experience 104 and money 220, where the fight lost to the Escape would have left
// 1, 95 and 200 (compared, the figures pixel by pixel); the record the game is then saved into
// holds them.
TEST_F(DemoRun, EscapeOnTheVictoryViewKeepsWhatTheFightWon) {
  constexpr long kVictoryFrame = 1040, kFieldFrame = 1120, kRoleFrame = 1170, kSavedFrame = 1300;
  ASSERT_EQ(Run({"first_hero_victory_escaped.txt",
                 kSavedFrame,
                 {kVictoryFrame, kFieldFrame - 10, kFieldFrame, kFieldFrame + 10, kRoleFrame - 10, kRoleFrame,
                  kRoleFrame + 10},
                 {}}),
            0);
  EXPECT_TRUE(FrameMatches(kVictoryFrame, "demo_shot_victory.png"));
  EXPECT_TRUE(FrameMatches(kFieldFrame, "demo_new_game_village.png"));
  EXPECT_TRUE(FramesMatch(kFieldFrame - 10, kFieldFrame + 10));
  ExpectTheRolePage(kRoleFrame, "demo_victory_escaped_role_page.png");
  constexpr int kLevelAttribute = 1, kExperienceAttribute = 2;
  const DemoSavedSlot slot(FileBytes("save/GhSave00.sav"));
  ASSERT_FALSE(slot.sections.empty()) << "no readable first record";
  EXPECT_EQ(slot.HeroAttribute(1, kLevelAttribute), 2);
  EXPECT_EQ(slot.HeroAttribute(1, kExperienceAttribute), 104);
  EXPECT_EQ(slot.PartyMoney(), 220);
}

// Run 24: run 16 up to its shot, which fells the slime: the death camera looks at it (compared
// with run 16's) and it is in view in every fourth frame until Escape, which comes while it falls
// (its death still playing, the fight's win test not yet run). The shot has decided the fight:
// the battle ends won and gives what the fight left to play gives. The field after it shows what
// a new game shows there (compared), and the role page the leader at level 2 with experience 104
// and money 220, as after run 23's Escape on the victory view (compared with its role page, the
// figures pixel by pixel), where the fight lost to the Escape would have left 1, 95 and 200.
TEST_F(DemoRun, EscapeWhileTheShotSlimeFallsKeepsWhatTheFightWon) {
  constexpr long kKilledFrame = 908, kEscapeFrame = 940, kFieldFrame = 1000, kRoleFrame = 1060;
  std::vector<long> frames = {kFieldFrame - 10, kFieldFrame, kFieldFrame + 10,
                              kRoleFrame - 10,  kRoleFrame,  kRoleFrame + 10};
  for (long frame = kKilledFrame; frame <= kEscapeFrame; frame += 4) frames.push_back(frame);
  ASSERT_EQ(Run({"first_hero_fall_escaped.txt", kRoleFrame + 15, frames, {}}), 0);
  EXPECT_TRUE(FrameMatches(kKilledFrame, "demo_shot_kill.png"));
  for (long frame = kKilledFrame; frame <= kEscapeFrame; frame += 4)
    EXPECT_GT(DemoInkPixels(Frame(frame), nullptr, 0, 0, 640, 480, DemoSlimeSeen), 15000) << "frame " << frame;
  EXPECT_TRUE(FrameMatches(kFieldFrame, "demo_new_game_village.png"));
  EXPECT_TRUE(FramesMatch(kFieldFrame - 10, kFieldFrame + 10));
  ExpectTheRolePage(kRoleFrame, "demo_victory_escaped_role_page.png");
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

