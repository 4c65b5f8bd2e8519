// The scroll bar: layout and thumb placement, arrow steps over sub-steps, the thumb drag and
// its past-half rule, paging, range changes, and the bars that cannot scroll.
#include "game/interface/am_button.h"
#include "game/interface/am_drag.h"
#include "game/interface/am_scroll_bar.h"
#include "interface_fixture.h"

namespace {

using game::CAmScrollBar;
using interface_test::RecordingWnd;

class AmScrollBarTest : public interface_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    grid("arrow", 18, 22, 1, 3);
    grid("thumb", 18, 14, 1, 1);
    game::ScrollBarStyle style;
    style.orientation = 0;
    style.backImage = style.forwardImage = "arrow";
    style.thumbImage = "thumb";
    style.buttonWidth = 18;
    style.buttonHeight = 22;
    style.thumbWidth = 18;
    style.thumbHeight = 14;
    style.trackInset = 2;
    style.trackExtension = 3;
    vertical = game::AddScrollBarStyle(style);
    window = new RecordingWnd(1, nullptr);
  }
  // A vertical bar of length 100 at (300, 100): back arrow 300..318 x 100..122, forward arrow
  // from y 222, thumb 18 x 14 travelling 91 pixels from y 120.
  CAmScrollBar* bar(int positions, int length = 100) {
    auto* made = new CAmScrollBar(0, vertical, length, window);
    made->MoveTo(300, 100);
    made->SetRange(positions);
    frame();
    return made;
  }
  int thumbY(const CAmScrollBar* made) const {
    int x = 0, y = 0;
    made->Thumb()->GetScreenPosition(&x, &y);
    return y;
  }
  // The (p1, p2) of each message of one id the window received.
  std::vector<std::pair<int, int>> reports(int id) const {
    std::vector<std::pair<int, int>> found;
    for (const interface_test::Received& message : window->received)
      if (message.id == id) found.emplace_back(static_cast<int>(message.p1), static_cast<int>(message.p2));
    return found;
  }

  int vertical = 0;
  RecordingWnd* window = nullptr;
};

TEST_F(AmScrollBarTest, PartsAreLaidOutAndTheThumbFollowsThePosition) {
  CAmScrollBar* made = bar(5);
  EXPECT_EQ(made->TrackLength(), 91);
  const game::AmRect forward = made->ForwardButton()->GetScreenRect();
  EXPECT_EQ(std::vector<int>({forward.left, forward.top}), std::vector<int>({300, 222}));
  EXPECT_EQ(thumbY(made), 120);
  EXPECT_EQ(made->Thumb()->Depth(), made->Depth() + 2);
  made->SetPosition(2);
  EXPECT_EQ(thumbY(made), 100 + 20 + 10 * 91 / 20);
  made->SetPosition(4);
  EXPECT_EQ(thumbY(made), 100 + 20 + 91);
  made->SetPosition(2);
  made->SetRange(10);  // keeps the share of the range
  EXPECT_EQ(made->Position(), 4);
  EXPECT_EQ(made->Positions(), 10);
}

TEST_F(AmScrollBarTest, AHeldForwardArrowStepsOnePositionOverFiveUpdates) {
  CAmScrollBar* made = bar(5);
  press(309, 230);
  frame();  // the press reaches the bar: stepping starts
  for (int update = 0; update < 5; ++update) frame();
  EXPECT_EQ(reports(game::AMM_SCROLL_NEXTSTEP),
            (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 0}}));
  EXPECT_EQ(made->Position(), 1);
  for (int update = 0; update < 20; ++update) frame();  // still held: it repeats
  EXPECT_GE(made->Position(), 2);
  release(309, 230);
}

TEST_F(AmScrollBarTest, OneSubStepAnUpdateWhateverTheFrames) {
  CAmScrollBar* made = bar(5);
  made->SetPosition(3);
  click(309, 105);  // the back arrow
  frame();
  game::AmUpdateWindows(3);
  EXPECT_EQ(made->SubStep(), -1);
  EXPECT_EQ(reports(game::AMM_SCROLL_PREVSTEP), (std::vector<std::pair<int, int>>{{3, -1}}));
}

TEST_F(AmScrollBarTest, AThumbReleasedPastHalfAPositionGoesOnToTheNext) {
  CAmScrollBar* made = bar(5);
  press(305, 125);
  moveTo(305, 126);  // the drag starts
  moveTo(305, 163);  // 37 pixels down the track: position 1 and 3 of 5 sub-steps
  frame();
  EXPECT_EQ(made->State(), CAmScrollBar::kThumbDragged);
  EXPECT_EQ(reports(game::AMM_SCROLLING).back(), (std::pair<int, int>{1, 3}));
  release(305, 163);
  frame();
  EXPECT_EQ(reports(game::AMM_SCROLLING).back(), (std::pair<int, int>{2, 0}));
  EXPECT_EQ(made->State(), CAmScrollBar::kIdle);
  EXPECT_EQ(thumbY(made), 100 + 20 + 10 * 91 / 20);
}

TEST_F(AmScrollBarTest, PagingStopsAtBothEnds) {
  CAmScrollBar* made = bar(5);
  made->SetPageSteps(3, -1);
  struct Case {
    int y, position;
  };
  for (const Case& c : {Case{180, 3}, Case{215, 4}, Case{150, 1}, Case{130, 0}}) {
    click(305, c.y);
    EXPECT_EQ(made->Position(), c.position) << c.y;
  }
  click(330, 180);  // beside the track: nothing
  frame();
  EXPECT_EQ(reports(game::AMM_SCROLLING), (std::vector<std::pair<int, int>>{{3, 0}, {4, 0}, {1, 0}, {0, 0}}));
}

TEST_F(AmScrollBarTest, BarsThatCannotScrollAreDisabled) {
  CAmScrollBar* single = bar(1);
  EXPECT_EQ(single->IsDisabled(), 1);
  EXPECT_EQ(QxSpriteGetAlpha(single->ForwardButton()->Sprite()), 0.0f);
  click(309, 230);
  frame();
  frame();
  EXPECT_TRUE(window->received.empty());
  // A track shorter than the thumb has room for one position only.
  CAmScrollBar* cramped = bar(5, 5);
  EXPECT_LE(cramped->TrackLength(), 0);
  EXPECT_EQ(cramped->Positions(), 1);
  EXPECT_EQ(cramped->IsDisabled(), 1);
  // An unregistered style gives a bar without parts.
  auto* unstyled = new CAmScrollBar(0, 999, 100, window);
  unstyled->SetRange(5);
  unstyled->OnLButtonDown(1, 1);
  unstyled->Update(1);
  EXPECT_EQ(unstyled->Thumb(), nullptr);
  EXPECT_EQ(unstyled->Positions(), 1);
  EXPECT_EQ(unstyled->IsDisabled(), 1);
}

}  // namespace
