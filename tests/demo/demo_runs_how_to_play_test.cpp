// Scripted runs of what a newcomer is told in the README's "How to play": the automap Tab shows,
// on both paths, and a talk's question and the cut-scene after it played with the keys. Each run
// ends with status 0; its stable frames are compared with the project's renderings, and what is
// small beside their allowance is looked for where it is drawn.
#include <gtest/gtest.h>

#include "demo_run_fixture.h"
#include "game/world/automap_clip.h"
#include "game/world/automap_core.h"

namespace {

using namespace demo_testing;

// The automap's dark blue fill laid over the night sky.
bool DemoAutomapOverSky(const std::uint8_t* rgb) { return rgb[2] > rgb[0] + 15 && rgb[2] > rgb[1] + 15 && rgb[0] < 40; }

int DemoAutomapPixels(const platform::Image& frame) {
  constexpr int left = game::AutomapCore::kPictureOriginX, top = game::AutomapCore::kPictureOriginY;
  return DemoInkPixels(frame, nullptr, left, top, left + game::kAutomapPictureSize, top + game::kAutomapPictureSize,
                       DemoAutomapOverSky);
}

// The automap's picture in the frames of runs 26 and 27: as the leader stands, still standing a
// little later, once he has walked west, in the close view and once hidden.
struct DemoAutomapShown {
  int standing, stillStanding, walked, closeView, hidden;
};

// Runs 26 and 27: the view raised to the sky, Tab shows only the ground the leader has come near,
// a small patch round him; walking west it grows. Tab again shows the close view, the ground
// round him filling most of the map; a third Tab hides the map.
void CheckTheAutomap(const DemoAutomapShown& shown) {
  EXPECT_GT(shown.standing, 100) << "no patch where he stands";
  EXPECT_LT(shown.standing, 400) << "more than the ground near him";
  EXPECT_EQ(shown.stillStanding, shown.standing);
  EXPECT_GT(shown.walked, shown.standing + 150) << "the patch did not grow as he walked";
  EXPECT_LT(shown.walked, 1000) << "more than the ground walked";
  EXPECT_GT(shown.closeView, 8000);
  EXPECT_EQ(shown.hidden, 0);
}

TEST_F(DemoRun, TabShowsTheGroundWalkedThenTheCloseViewThenNoneOnTheDevicePath) {
  ASSERT_EQ(Run({"automap_walked_ground.txt", 660, {410, 450, 540, 620, 650}, {}}), 0);
  const auto at = [this](long frame) { return DemoAutomapPixels(Frame(frame)); };
  CheckTheAutomap({at(410), at(450), at(540), at(620), at(650)});
}

TEST_F(DemoRun, TabShowsTheGroundWalkedThenTheCloseViewThenNoneOnTheSoftwarePath) {
  ASSERT_EQ(Run({"software_automap_walked_ground.txt", 690, {440, 480, 570, 650, 680}, {"S"}}), 0);
  const auto at = [this](long frame) { return DemoAutomapPixels(Frame(frame)); };
  CheckTheAutomap({at(440), at(480), at(570), at(650), at(680)});
}

// The talk's answers: white, and yellow for the one marked; "yes" in the row above "no".
bool DemoAnswerWhite(const std::uint8_t* rgb) { return rgb[0] > 200 && rgb[1] > 200 && rgb[2] > 200; }
bool DemoAnswerYellow(const std::uint8_t* rgb) { return rgb[0] > 200 && rgb[1] > 200 && rgb[2] < 80; }
constexpr int kDemoAnswersLeft = 40, kDemoAnswersRight = 80, kDemoYesTop = 336, kDemoNoTop = 357, kDemoAnswerHeight = 20;

int DemoAnswerInk(const platform::Image& frame, int top, bool (*ink)(const std::uint8_t*)) {
  return DemoInkPixels(frame, nullptr, kDemoAnswersLeft, top, kDemoAnswersRight, top + kDemoAnswerHeight, ink);
}

// Run 25: run 2's talk and cut-scene with the keys, on the software path. The elder's question
// opens with neither answer marked; Down marks "yes" and Enter takes it: the elder thanks the
// hero as run 2's click on "yes" has him do. The cut-scene "meet" after the talk is one the
// story waits on: Escape pressed as its line types skips nothing, the line stays until it is
// clicked; Escape at its question likewise, and "yes" starts the slime's battle, as in run 2.
TEST_F(DemoRun, TheKeysAnswerATalkAndEscapeLeavesAWaitedCutScenesLineUntilClicked) {
  constexpr long kChoiceFrame = 640, kMarkedFrame = 690, kThanksFrame = 722, kMeetFrame = 770, kLineFrame = 896,
                 kBeforeLineClickFrame = 900, kQuestionFrame = 996, kBeforeAnswerFrame = 1020, kBattleFrame = 1213;
  ASSERT_EQ(Run({"software_talk_keys_meet_escape.txt",
                 kBattleFrame + 5,
                 {kChoiceFrame, kMarkedFrame, kThanksFrame, kMeetFrame, kLineFrame, kBeforeLineClickFrame,
                  kQuestionFrame, kBeforeAnswerFrame, kBattleFrame},
                 {"S"}}),
            0);
  EXPECT_TRUE(FrameMatches(kChoiceFrame, "demo_soft_talk_choice.png"));
  const platform::Image choice = Frame(kChoiceFrame), marked = Frame(kMarkedFrame);
  for (const int top : {kDemoYesTop, kDemoNoTop}) {
    EXPECT_GT(DemoAnswerInk(choice, top, DemoAnswerWhite), 40) << "an answer not shown at " << top;
    EXPECT_EQ(DemoAnswerInk(choice, top, DemoAnswerYellow), 0) << "an answer marked before any key";
  }
  EXPECT_GT(DemoAnswerInk(marked, kDemoYesTop, DemoAnswerYellow), 40) << "Down did not mark \"yes\"";
  EXPECT_EQ(DemoAnswerInk(marked, kDemoNoTop, DemoAnswerYellow), 0) << "Down marked \"no\"";
  EXPECT_TRUE(FrameMatches(kThanksFrame, "demo_soft_talk_thanks.png"));
  EXPECT_TRUE(FrameMatches(kMeetFrame, "demo_soft_meet_cutscene.png"));
  EXPECT_TRUE(FrameMatches(kLineFrame, "demo_soft_meet_line.png"));
  EXPECT_TRUE(FramesMatch(kLineFrame, kBeforeLineClickFrame));
  EXPECT_TRUE(FrameMatches(kQuestionFrame, "demo_soft_meet_question.png"));
  EXPECT_TRUE(FramesMatch(kQuestionFrame, kBeforeAnswerFrame));
  EXPECT_TRUE(FrameMatches(kBattleFrame, "demo_soft_battle_start.png"));
}

}  // namespace
