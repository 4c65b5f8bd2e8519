// The image button: its looks by rows, press and release anywhere, hovering, the press outside,
// disabling, auto-repeat, a button sized by its picture, and a button whose picture is missing.
#include <algorithm>
#include <array>

#include "game/interface/am_button.h"
#include "interface_fixture.h"

namespace {

using game::CAmButton;
using interface_test::RecordingWnd;

class AmButtonTest : public interface_test::ToolkitTest {
 protected:
  // A window at (0, 0) with a 40 x 20 button at (50, 50) on a picture of `rows` rows.
  CAmButton* button(int rows, int columns = 1) {
    grid("button", 40, 20, columns, rows);
    window = new RecordingWnd(1, nullptr);
    auto* made = new CAmButton("button", 40, 20, 9, 0, 0, window);
    made->MoveTo(50, 50);
    frame();
    return made;
  }
  int row(const CAmButton* made) const {
    int current = -1;
    QxSpriteGetFrame(made->Sprite(), nullptr, nullptr, &current);
    return current;
  }
  RecordingWnd* window = nullptr;
};

TEST_F(AmButtonTest, RowsDecideTheLook) {
  CAmButton* oneRow = button(1);
  EXPECT_EQ(QxSpriteGetAlpha(oneRow->Sprite()), 0.5f);
  EXPECT_EQ(oneRow->ShowPressed(), 1);
  EXPECT_EQ(QxSpriteGetAlpha(oneRow->Sprite()), 1.0f);
  EXPECT_EQ(oneRow->ShowReleased(), 1);
  EXPECT_EQ(QxSpriteGetAlpha(oneRow->Sprite()), 0.5f);
  EXPECT_EQ(oneRow->ShowReleased(), 0);  // not pressed

  struct Case {
    int rows, hoverRow, pressedRow;
  };
  for (const Case& c : {Case{2, 0, 1}, Case{3, 1, 2}, Case{4, 1, 2}}) {
    CAmButton* made = button(c.rows);
    moveTo(60, 60);
    EXPECT_EQ(row(made), c.hoverRow) << c.rows;
    press(60, 60);
    EXPECT_EQ(row(made), c.pressedRow) << c.rows;
    release(60, 60);
    EXPECT_EQ(row(made), 0) << c.rows;
    EXPECT_EQ(QxSpriteGetAlpha(made->Sprite()), 1.0f);
  }
}

TEST_F(AmButtonTest, AReleaseAnywhereCompletesAPressAndASecondPressOutsideIsReported) {
  CAmButton* made = button(3);
  press(60, 60);
  moveTo(300, 300);
  release(300, 300);
  press(60, 60);
  press(5, 5);  // outside, while still shown pressed
  frame();
  EXPECT_EQ(window->Ids(), std::vector<int>({game::AMM_BUTTONDOWN, game::AMM_BUTTONUP, game::AMM_BUTTONDOWN,
                                             game::AMM_PRESS_OUTSIDE}));
  EXPECT_EQ(window->received[0].sender, made);
}

TEST_F(AmButtonTest, HoveringReportsEnteringAndLeavingOnce) {
  CAmButton* made = button(3);
  made->SetHoverValue(42);
  moveTo(60, 60);
  moveTo(61, 61);
  moveTo(10, 10);
  moveTo(11, 11);
  frame();
  EXPECT_EQ(window->Ids(), std::vector<int>({game::AMM_MOUSEHOVER, game::AMM_MOUSELEAVE}));
  EXPECT_EQ(window->received[0].p1, 42);
}

TEST_F(AmButtonTest, ADisabledButtonVanishesAndIgnoresTheMouse) {
  CAmButton* made = button(2);
  made->SetDisabled(1);
  EXPECT_EQ(QxSpriteGetAlpha(made->Sprite()), 0.0f);
  EXPECT_EQ(made->ShowPressed(), 0);
  EXPECT_EQ(made->Click(), 0);
  moveTo(60, 60);
  click(60, 60);
  frame();
  EXPECT_TRUE(window->received.empty());
  made->SetDisabled(0);
  EXPECT_EQ(QxSpriteGetAlpha(made->Sprite()), 1.0f);
  EXPECT_EQ(made->Click(), 1);
  EXPECT_EQ(made->IsPressed(), 0);
}

TEST_F(AmButtonTest, AHeldRepeatingButtonRepeatsAfterElevenUpdatesThenOncePerTick) {
  CAmButton* made = button(2);
  made->SetAutoRepeat(1, 10.0);
  made->SetAutoRepeat(0, 99.0);  // changes nothing
  press(60, 60);
  for (int update = 0; update < 60; ++update) frame();  // two seconds at 30 updates a second
  release(60, 60);
  frame();
  const std::vector<int> ids = window->Ids();
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids.back(), game::AMM_BUTTONUP);
  const auto downs = std::count(ids.begin(), ids.end(), game::AMM_BUTTONDOWN);
  EXPECT_EQ(downs, 1 + 17);  // the press, then a repeat at update 12 and every third update after
}

TEST_F(AmButtonTest, ColumnsAnimateWhileEnabled) {
  CAmButton* made = button(1, 4);
  int column = -1;
  frame(3);  // a tenth of a second: the animation timer has a tick due
  QxSpriteGetFrame(made->Sprite(), nullptr, &column, nullptr);
  EXPECT_EQ(column, 3);
  made->SetDisabled(1);
  frame(3);
  QxSpriteGetFrame(made->Sprite(), nullptr, &column, nullptr);
  EXPECT_EQ(column, 3);
}

// Given no width, a button is as wide as its picture; its rows are the height given, or the whole
// picture without one. Its hit area is that size.
TEST_F(AmButtonTest, AButtonWithoutAWidthTakesItsSizeFromItsPicture) {
  grid("tab", 16, 20, 1, 2);  // 16 x 40
  window = new RecordingWnd(1, nullptr);
  struct Case {
    int height;
    int width, shownHeight, rows;
  };
  for (const Case& c : {Case{20, 16, 20, 2}, Case{0, 16, 40, 1}}) {
    auto* made = new CAmButton("tab", 0, c.height, 0, 0, 0, window);
    int spriteWidth = 0, spriteHeight = 0;
    QxSpriteGetSize(made->Sprite(), &spriteWidth, &spriteHeight);
    EXPECT_EQ((std::array<int, 5>{made->Width(), made->Height(), spriteWidth, spriteHeight, made->Rows()}),
              (std::array<int, 5>{c.width, c.shownHeight, c.width, c.shownHeight, c.rows}))
        << c.height;
    made->MoveTo(100, 100);
    EXPECT_TRUE(made->HitTest(116, 100 + c.shownHeight));
    EXPECT_FALSE(made->HitTest(117, 100));
    game::AmDelete(made);
  }
}

TEST_F(AmButtonTest, AButtonWithoutItsPictureBuildsAndIgnoresNothingElse) {
  window = new RecordingWnd(1, nullptr);
  auto* made = new CAmButton("no such picture", 40, 20, 0, 0, 0, window);
  frame();
  EXPECT_EQ(made->Rows(), 0);
  press(10, 10);
  release(10, 10);
  frame();
  EXPECT_EQ(window->Ids(), std::vector<int>({game::AMM_BUTTONDOWN, game::AMM_BUTTONUP}));
}

}  // namespace
