// The scripted run of the developer console's "GAME 1" on the demo: the medicine puzzle played to
// its end, failed and then solved, and the field back after each.
#include <gtest/gtest.h>

#include <cstdint>

#include "demo_run_fixture.h"

namespace {

using namespace demo_testing;

// The puzzle's panel, 640 x 120 at the bottom of the screen.
constexpr int kPanelTop = 360;
// Its light parchment laid over the field at half opacity: over the grass, whose blue lies far
// under its red and green, it keeps a blue no grass has, and its green is not under its red as
// the hero's yellow edges' is.
bool DemoPanelParchment(const std::uint8_t* rgb) {
  return rgb[0] > 130 && rgb[1] > 130 && rgb[2] > 90 && rgb[1] + 10 >= rgb[0];
}
// A round's result, written in blue on its line at the panel's foot.
bool DemoResultBlue(const std::uint8_t* rgb) { return rgb[2] > rgb[0] + 60 && rgb[2] > rgb[1] + 60; }
// A medicine picked, written in red in its cell.
bool DemoPickRed(const std::uint8_t* rgb) { return rgb[0] > rgb[1] + 60 && rgb[0] > rgb[2] + 60; }
// The prize's notice: a pale, warm window over the middle of the view (the elder's white edges
// behind it are greyer).
bool DemoNoticePale(const std::uint8_t* rgb) {
  return rgb[0] > 200 && rgb[1] > 190 && rgb[2] > 150 && rgb[0] > rgb[2] + 30;
}
constexpr int kNoticeLeft = 200, kNoticeTop = 100, kNoticeRight = 440, kNoticeBottom = 244;

// Run 28: "GAME 1" opens the puzzle's panel over the field (its texts compared pixel by pixel);
// six rounds of wrong picks, each picked medicine red and each round's result in blue, fail it:
// the panel goes, no prize's notice shows and the field is back. "GAME 1" again and its answer
// solve it: the prize's notice shows its name, and once it has gone the leader walks on.
TEST_F(DemoRun, TheConsolesGameOnePlaysTheMedicinePuzzleFailedThenSolved) {
  constexpr long kOpenFrame = 462, kFirstResultFrame = 505, kThirdResultFrame = 576, kFailedFrame = 700,
                 kSecondGamePicksFrame = 795, kPrizeFrame = 822, kStandingFrame = 850, kWalkedFrame = 900;
  ASSERT_EQ(Run({"medicine_puzzle_failed_solved.txt",
                 kWalkedFrame + 10,
                 {kOpenFrame - 12, kOpenFrame, kOpenFrame + 12, kFirstResultFrame, kThirdResultFrame, kFailedFrame,
                  kSecondGamePicksFrame, kPrizeFrame - 10, kPrizeFrame, kPrizeFrame + 10, kStandingFrame,
                  kWalkedFrame},
                 {}}),
            0);
  const auto inPanel = [this](long frame, bool (*ink)(const std::uint8_t*)) {
    return DemoInkPixels(Frame(frame), nullptr, 0, kPanelTop, 640, 480, ink);
  };
  const auto inNotice = [this](long frame) {
    return DemoInkPixels(Frame(frame), nullptr, kNoticeLeft, kNoticeTop, kNoticeRight, kNoticeBottom, DemoNoticePale);
  };

  // The puzzle opened: the prompt, the ten medicines and the empty boxes on the parchment.
  EXPECT_TRUE(FrameMatches(kOpenFrame, "demo_puzzle_open.png"));
  EXPECT_TRUE(FramesMatch(kOpenFrame - 12, kOpenFrame + 12));
  EXPECT_TRUE(RegionMatchesReference(kOpenFrame, "demo_puzzle_open.png", 0, kPanelTop, 640, 480))
      << "the puzzle's texts";
  EXPECT_GT(inPanel(kOpenFrame, DemoPanelParchment), 20000);
  // Each round's picks in red and its result in blue (the third round's compared).
  for (const long frame : {kFirstResultFrame, kThirdResultFrame}) {
    EXPECT_GT(inPanel(frame, DemoPickRed), 300) << "frame " << frame;
    EXPECT_GT(inPanel(frame, DemoResultBlue), 500) << "frame " << frame;
  }
  EXPECT_TRUE(FrameMatches(kThirdResultFrame, "demo_puzzle_result.png"));
  EXPECT_TRUE(RegionMatchesReference(kThirdResultFrame, "demo_puzzle_result.png", 0, kPanelTop, 640, 480))
      << "the third round's picks and result";
  // Failed: the field without the panel, and no prize.
  EXPECT_LT(inPanel(kFailedFrame, DemoPanelParchment), 500);
  EXPECT_EQ(inNotice(kFailedFrame), 0);
  // The second game's answer picked: solved, the prize's notice names it.
  EXPECT_GT(inPanel(kSecondGamePicksFrame, DemoPickRed), 300);
  EXPECT_TRUE(FrameMatches(kPrizeFrame, "demo_puzzle_prize.png"));
  EXPECT_TRUE(FramesMatch(kPrizeFrame - 10, kPrizeFrame + 10));
  EXPECT_GT(inNotice(kPrizeFrame), 20000);
  EXPECT_TRUE(RegionMatchesReference(kPrizeFrame, "demo_puzzle_prize.png", kNoticeLeft, kNoticeTop, kNoticeRight,
                                     kNoticeBottom))
      << "the prize's name";
  // Back in the field, which the leader walks.
  EXPECT_EQ(inNotice(kStandingFrame), 0);
  EXPECT_LT(inPanel(kStandingFrame, DemoPanelParchment), 500);
  EXPECT_FALSE(FramesMatch(kStandingFrame, kWalkedFrame)) << "the leader did not walk";
  EXPECT_TRUE(FrameMatches(kWalkedFrame, "demo_puzzle_walked_on.png"));
}

}  // namespace
