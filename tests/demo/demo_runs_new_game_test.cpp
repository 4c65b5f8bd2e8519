// Scripted runs of what a game leaves behind and what the next stage or battle starts from: the
// village as a new game first shows it, the plate working again after the forest and back, and
// an item handed over shown by its own picture in two battles in a row.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "demo_run_fixture.h"

namespace {

using namespace demo_testing;

// The stone of the plate's post.
bool DemoPostStone(const std::uint8_t* rgb) {
  return rgb[0] > 50 && rgb[0] < 220 && std::abs(rgb[0] - rgb[1]) <= 16 && std::abs(rgb[1] - rgb[2]) <= 16;
}

// Run 17: the village as the new game first shows it, the house north of the entrance among what
// the settings' view range keeps; the view turned to the west, the leader walks onto the plate,
// which raises the post. The developer console takes him to the forest and back to the
// entrance, which shows what the new game showed there (and the stage's banner). Turned to the
// west again he walks up to the plate, the post standing beyond it, and on onto it: the plate
// sinks the post again. The main window's Quit opens the title, whose New game starts a second
// game: its opening cut-scene shows what the first game's showed, no stage's banner over it (its
// corner compared pixel by pixel).
TEST_F(DemoRun, ANewGameShowsTheHouseAndThePlateWorksAgainAfterTheForestAndBack) {
  constexpr long kNewGameFrame = 405, kBackFrame = 805, kBeforeFrame = 974, kSunkFrame = 1100;
  constexpr long kFirstOpeningFrame = 110, kSecondOpeningFrame = 1338;
  ASSERT_EQ(Run({"new_game_plate_forest_and_back.txt",
                 kSecondOpeningFrame + 15,
                 {kFirstOpeningFrame, kNewGameFrame - 10, kNewGameFrame, kNewGameFrame + 10, kBackFrame,
                  kBeforeFrame - 10, kBeforeFrame, kBeforeFrame + 10, kSunkFrame - 30, kSunkFrame, kSunkFrame + 30,
                  kSecondOpeningFrame, kSecondOpeningFrame + 8},
                 {}}),
            0);
  EXPECT_TRUE(FrameMatches(kNewGameFrame, "demo_new_game_village.png"));
  EXPECT_TRUE(FramesMatch(kNewGameFrame - 10, kNewGameFrame + 10));
  EXPECT_TRUE(FramesMatch(kNewGameFrame, kBackFrame));
  EXPECT_TRUE(FrameMatches(kBeforeFrame, "demo_plate_post_standing_again.png"));
  EXPECT_TRUE(FramesMatch(kBeforeFrame - 10, kBeforeFrame + 10));
  EXPECT_TRUE(FrameMatches(kSunkFrame, "demo_plate_post_sunk_again.png"));
  EXPECT_TRUE(FramesMatch(kSunkFrame - 30, kSunkFrame + 30));
  // The house's brick, at the upper left of the new game's view.
  const auto brick = [](const std::uint8_t* rgb) { return rgb[0] > 120 && rgb[1] < 110 && rgb[2] < 80 && rgb[0] > rgb[1] + 40; };
  EXPECT_GT(DemoInkPixels(Frame(kNewGameFrame), nullptr, 0, 0, 200, 120, brick), 10000) << "no house";
  // The post's stone: standing beyond the plate before, nothing of it above its sunk top after.
  EXPECT_GT(DemoInkPixels(Frame(kBeforeFrame), nullptr, 380, 0, 600, 268, DemoPostStone), 5000) << "no post standing";
  EXPECT_LT(DemoInkPixels(Frame(kSunkFrame), nullptr, 380, 0, 600, 268, DemoPostStone), 100) << "the post still stands";
  EXPECT_GT(DemoInkPixels(Frame(kSunkFrame), nullptr, 430, 260, 540, 310, DemoPostStone), 1000) << "no sunk post";
  // Both openings as the title's New game shows one; where a banner stands, the top of the view
  // round x 600, not a pixel differs.
  for (const long frame : {kFirstOpeningFrame, kSecondOpeningFrame, kSecondOpeningFrame + 8})
    EXPECT_TRUE(FrameMatches(frame, "demo_opening_cutscene.png")) << frame;
  EXPECT_TRUE(RegionsMatch(kFirstOpeningFrame, kSecondOpeningFrame, 400, 0, 640, 48));
}

// Run 18: the sword handed over through the main window; the developer console starts the
// story's slime battle, whose first hero's item box shows the sword's own picture with its
// count, and again once the command menu's item window has opened and closed; the battle won,
// the next battle's item box shows it too. The three boxes are compared pixel by pixel.
TEST_F(DemoRun, TheSwordHandedOverShowsInTheItemBoxOfTwoBattlesInARow) {
  constexpr long kFirstBoxFrame = 690, kBoxBackFrame = 768, kNextBoxFrame = 1170;
  ASSERT_EQ(Run({"sword_handed_over_two_battles.txt",
                 kNextBoxFrame + 15,
                 {kFirstBoxFrame, kFirstBoxFrame + 5, kBoxBackFrame, kNextBoxFrame - 8, kNextBoxFrame,
                  kNextBoxFrame + 8},
                 {}}),
            0);
  EXPECT_TRUE(FrameMatches(kFirstBoxFrame, "demo_sword_item_box.png"));
  EXPECT_TRUE(FramesMatch(kFirstBoxFrame, kFirstBoxFrame + 5));
  EXPECT_TRUE(FrameMatches(kNextBoxFrame, "demo_sword_item_box_next_battle.png"));
  EXPECT_TRUE(FramesMatch(kNextBoxFrame - 8, kNextBoxFrame + 8));
  for (const long frame : {kFirstBoxFrame, kBoxBackFrame, kNextBoxFrame})
    EXPECT_TRUE(RegionMatchesReference(frame, "demo_sword_item_box.png", 0, 0, kDemoItemBoxRight, kDemoItemBoxBottom))
        << frame;
}

}  // namespace
