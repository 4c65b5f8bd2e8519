// Scripted runs of the battle camera (the fixture of demo_run_fixture.h): the first hero's view
// kept level through a right click while he recovers from a blow, the hero kept in view while
// the slime comes up behind him after a run, and the first hero's killing shot with the slime
// falling in view. The second hero's killing blow is run 9's.
#include <gtest/gtest.h>

#include "demo_run_fixture.h"

namespace {

using namespace demo_testing;

// The first hero's blue.
bool DemoHeroBlue(const std::uint8_t* rgb) { return rgb[2] > rgb[0] + 40 && rgb[2] > rgb[1] + 30; }
// The night sky over the battle's field.
bool DemoSkyBlack(const std::uint8_t* rgb) { return rgb[0] < 20 && rgb[1] < 20 && rgb[2] < 20; }
// The forest slime's green.
bool DemoSlimeGreen(const std::uint8_t* rgb) { return rgb[1] > rgb[0] + 40 && rgb[1] > rgb[2] + 30; }

// Run 15: the forest slime's blow; the right button clicked while the hero recovers, the mouse
// moved on to the command menu's run button: the view stays level and the menu opens once he has
// recovered. After his run the slime comes up behind him, between the camera and him, and stands
// at his back: the camera looks over it at him, and he stays in view all the while.
TEST_F(DemoRun, ARightClickWaitsForTheHerosRecoveryAndTheSlimeBehindHimNeverHidesHim) {
  constexpr long kRecoveringFrame = 705, kMenuFrame = 712, kBehindFrame = 900, kLastFrame = 1000;
  std::vector<long> frames = {kRecoveringFrame, kMenuFrame - 4, kMenuFrame, kMenuFrame + 4, kBehindFrame - 10,
                              kBehindFrame + 20};
  std::vector<long> approach;
  for (long frame = 820; frame <= kLastFrame; frame += 10) approach.push_back(frame);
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
  // The hero in view, much of him, in every tenth frame of the slime's approach.
  for (const long frame : approach)
    EXPECT_GT(DemoInkPixels(Frame(frame), nullptr, 0, 0, 640, 480, DemoHeroBlue), 8000) << "frame " << frame;
}

// Run 16: the first hero, the herbs handed over, shoots the forest slime down. The death camera
// looks at it from beside him, no longer from behind his back: the slime and he in view while
// it dies in slow motion, and as it tips over. (The camera turns down after the creature step
// by step: no two frames of the death show the same picture.) The experience the console set
// before the battle and the slime's take him to his next level: after the result the level-up
// window shows his new values under their words (compared pixel by pixel).
TEST_F(DemoRun, TheFirstHerosKillingShotAndTheSlimesFallAreInView) {
  constexpr long kKilledFrame = 923, kFallFrame = 971, kLevelUpFrame = 1260;
  ASSERT_EQ(Run({"first_hero_shot_kill.txt",
                 kLevelUpFrame + 15,
                 {kKilledFrame, kFallFrame, kLevelUpFrame - 10, kLevelUpFrame, kLevelUpFrame + 10},
                 {}}),
            0);
  EXPECT_TRUE(FrameMatches(kKilledFrame, "demo_shot_kill.png"));
  EXPECT_TRUE(FrameMatches(kFallFrame, "demo_shot_slime_falls.png"));
  EXPECT_TRUE(FrameMatches(kLevelUpFrame, "demo_level_up.png"));
  EXPECT_TRUE(FramesMatch(kLevelUpFrame - 10, kLevelUpFrame + 10));
  EXPECT_TRUE(RegionMatchesReference(kLevelUpFrame, "demo_level_up.png", 204, 99, 436, 349));
  // The slime fills the middle of the view, and the hero stands beside it, not before it.
  const platform::Image killed = Frame(kKilledFrame);
  EXPECT_GT(DemoInkPixels(killed, nullptr, 160, 120, 480, 360, DemoSlimeGreen), 40000);
  EXPECT_GT(DemoInkPixels(killed, nullptr, 0, 0, 640, 480, DemoHeroBlue), 3000);
  EXPECT_LT(DemoInkPixels(killed, nullptr, 160, 120, 480, 360, DemoHeroBlue), 1000);
}

}  // namespace
