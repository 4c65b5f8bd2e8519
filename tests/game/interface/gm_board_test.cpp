// The menu board with smoothed text over its picture and the game's mouse cursor, on the
// headless engine with the menu agency as the target of the engine's mouse.
#include <algorithm>
#include <utility>

#include "engine/core/qx_display.h"
#include "engine/render/qx_render.h"
#include "engine/twod/qx_sprites.h"
#include "game/interface/gm_board.h"
#include "game/interface/menu_agency.h"
#include "interface_fixture.h"
#include "reference_image.h"

namespace {

using interface_test::Rgb;

class GmBoardTest : public interface_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // The engine's mouse reaches the agency for the whole test; TearDown sets the target back to
    // null before the agency member is destroyed, so no message can reach a dead object.
    game::SetMenuInputTarget(&agency);
    picture("boardback", 300, 60, [](int x, int y) {
      // The outer two pixels form a frame. Inside, red rises with the row and blue with each ten
      // columns, so pixel (50, 10) is {50, 50, 95}.
      if (x < 2 || y < 2 || x >= 298 || y >= 58) return Rgb{200, 170, 90};
      return Rgb{static_cast<std::uint8_t>(40 + y), 50, static_cast<std::uint8_t>(90 + x / 10)};
    });
  }
  void TearDown() override {
    game::SetMenuInputTarget(nullptr);
    ToolkitTest::TearDown();
  }
  // Pixels of the overlay that are not the key colour.
  static int inkedPixels(QxHandle sprite, int width, int height) {
    const auto* pixels = static_cast<const std::uint8_t*>(QxSpriteFrameLock(sprite, 0));
    // The -1 keeps a sprite that could not be locked apart from an overlay with nothing drawn on
    // it.
    if (!pixels) return -1;
    const int pitch = QxSpriteGetLockPitch();
    const auto key = static_cast<std::uint16_t>(QxColorMake(0, 0, 255));
    int inked = 0;
    // Each row starts pitch bytes after the last and is read as 16-bit pixels, compared with the
    // key colour built by the engine.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (reinterpret_cast<const std::uint16_t*>(pixels + y * pitch)[x] != key) ++inked;
    QxSpriteFrameUnlock(sprite, 0);
    return inked;
  }

  game::CMenuAgency agency;
};

TEST_F(GmBoardTest, ABoardWithSmoothedTextMatchesItsReference) {
  game::CGMBoard board("boardback", 300, 60, 3);
  ASSERT_NE(board.Image(), 0u);
  board.SetFaceName("Arial");
  board.MoveTo(170, 200);
  // The overlay sits one step above the layer's depth: 50 here gives the overlay 51, as checked
  // below.
  board.SetLayer(0, 0, 50);
  ASSERT_EQ(board.DrawText(12, 38, "Loading the field...", 255, 240, 200), 1);
  ASSERT_NE(board.Overlay(), 0u);
  int depth = 0;
  QxSpriteGetDrawPosition(board.Overlay(), nullptr, nullptr, &depth);
  EXPECT_EQ(depth, 51);
  EXPECT_GT(inkedPixels(board.Overlay(), 300, 60), 0);

  QxSpriteDrawAll(0, 1);
  ASSERT_EQ(QxWorldPresent(), 0);
  EXPECT_TRUE(testing_support::MatchesReference(platform::headless::lastFrame(), "gm_board.png", 8, 40));

  // ClearText(0) blanks the overlay but keeps its sprite. ClearText(1) below deletes it, leaving
  // Overlay() at 0.
  board.ClearText(0);
  EXPECT_EQ(inkedPixels(board.Overlay(), 300, 60), 0);
  // Above the font's height the smoothed drawing refuses; the plain engine text draws instead.
  board.DrawText(4, 10, "top", 255, 255, 255);
  EXPECT_GT(inkedPixels(board.Overlay(), 300, 60), 0);
  board.ClearText(1);
  EXPECT_EQ(board.Overlay(), 0u);
  // With no text, DrawText draws nothing and reports 0.
  EXPECT_EQ(board.DrawText(4, 30, nullptr, 0, 0, 0), 0);
}

TEST_F(GmBoardTest, TheBoardHitsInsideItsEdgesAndKeepsItsPlaceAcrossPictures) {
  game::CGMBoard board("boardback", 300, 60, 3);
  board.MoveTo(100, 100);
  board.SetLayer(2, 3, 40);
  // The board covers 300 x 60 from (100, 100), but the left edge misses: x = 100 misses, 101 hits,
  // and the far column x = 399 hits while 400 misses.
  EXPECT_EQ(board.HitTest(101, 101), 1);
  EXPECT_EQ(board.HitTest(100, 130), 0);
  EXPECT_EQ(board.HitTest(399, 159), 1);
  EXPECT_EQ(board.HitTest(400, 130), 0);
  // A font size of zero falls back to 18.
  board.SetFontSize(0);
  EXPECT_EQ(board.FontSize(), 18);
  board.SetFaceName(std::string(300, 'f').c_str());
  // A face name of 300 characters is cut to 127.
  EXPECT_EQ(board.FaceName().size(), 127u);

  // A missing picture is refused and the old image kept, so `before` still holds the first sprite.
  EXPECT_EQ(board.SetImage("missing"), 0);
  const QxHandle before = board.Image();
  picture("other", 300, 60, [](int, int) { return Rgb{9, 9, 9}; });
  ASSERT_EQ(board.SetImage("other"), 1);
  EXPECT_NE(board.Image(), before);
  int x = 0, y = 0, depth = 0;
  QxSpriteGetDrawPosition(board.Image(), &x, &y, &depth);
  // A new picture takes the board's place plus the layer offset: (100 + 2, 100 + 3), at depth 40.
  EXPECT_EQ(std::tuple(x, y, depth), std::tuple(102, 103, 40));
}

TEST_F(GmBoardTest, ABoardWithoutAPictureHasAnEmptyImageOfItsSize) {
  // Null, empty and missing names all end the same way: a blank image of the requested size.
  for (const char* name : {static_cast<const char*>(nullptr), "", "missing"}) {
    SCOPED_TRACE(name ? name : "null");
    game::CGMBoard board(name, 100, 50, 3);
    ASSERT_NE(board.Image(), 0u);
    int width = 0, height = 0;
    QxSpriteGetSize(board.Image(), &width, &height);
    EXPECT_EQ(std::pair(width, height), std::pair(100, 50));
    board.MoveTo(10, 10);
    EXPECT_EQ(board.HitTest(10, 30), 0);
    EXPECT_EQ(board.HitTest(11, 11), 1);
    EXPECT_EQ(board.HitTest(109, 59), 1);
    EXPECT_EQ(board.HitTest(110, 30), 0);

    // Nothing of the board shows but its text, which the engine's plain text draws (there is
    // no picture to smooth it over) into the overlay at the board's place.
    board.Show(1);
    ASSERT_EQ(board.DrawText(2, 20, "x", 255, 255, 255), 1);
    EXPECT_GT(inkedPixels(board.Overlay(), 100, 50), 0);
    int x = 0, y = 0;
    QxSpriteGetAbsolutePosition(board.Overlay(), &x, &y);
    EXPECT_EQ(std::pair(x, y), std::pair(10, 10));
    board.ClearText(0);
    QxSpriteDrawAll(0, 1);
    ASSERT_EQ(QxWorldPresent(), 0);
    const platform::Image frame = platform::headless::lastFrame();
    // Once the text is cleared the frame is all black, so the blank image itself draws nothing.
    EXPECT_TRUE(std::all_of(frame.rgb.begin(), frame.rgb.end(), [](std::uint8_t v) { return v == 0; }));

    picture("late", 100, 50, [](int, int) { return Rgb{9, 9, 9}; });
    // A picture supplied later still takes the board's place (10, 10) and its shown state from
    // Show(1).
    ASSERT_EQ(board.SetImage("late"), 1);
    QxSpriteGetAbsolutePosition(board.Image(), &x, &y);
    EXPECT_EQ(std::pair(x, y), std::pair(10, 10));
    EXPECT_EQ(QxSpriteIsShown(board.Image()), 1);
  }
}

TEST_F(GmBoardTest, TheCursorFollowsTheMouseByItsHotSpotWhichStaysOnThePointWhenRowsSwitchShapes) {
  // The cursor sheet has cells of 24 x 24, four columns by six rows.
  grid("GhCursor01", 24, 24, 4, 6);
  game::CGMMouse cursor;
  ASSERT_NE(cursor.Image(), 0u);
  // Attaching makes the cursor the agency's capture without counting it among the widgets.
  ASSERT_EQ(cursor.AttachReceiver(&agency), 1);
  EXPECT_EQ(agency.Capture(), &cursor);
  EXPECT_EQ(agency.WidgetCount(), 0);
  const auto position = [&] {
    int x = 0, y = 0;
    QxSpriteGetPosition(cursor.Image(), &x, &y);
    return std::pair{x, y};
  };
  const auto frame = [&] {
    int column = 0, row = 0;
    QxSpriteGetFrame(cursor.Image(), nullptr, &column, &row);
    return std::pair{column, row};
  };
  moveTo(100, 50);
  // Shape 0's hot spot is (1, 4): the mouse at (100, 50) puts the sprite at (99, 46).
  EXPECT_EQ(position(), (std::pair{99, 46}));
  // With six rows, shape 6 is out of range and refused.
  EXPECT_EQ(cursor.SetShape(6), 0);
  EXPECT_EQ(cursor.SetShape(4), 1);
  EXPECT_EQ(frame().second, 4);
  EXPECT_EQ(position(), (std::pair{96, 20}));  // the new hot spot (4, 30) on the point
  EXPECT_EQ(cursor.SetShape(1), 1);  // steps on by 3 with wrapping
  EXPECT_EQ(frame().second, 1);
  EXPECT_EQ(position(), (std::pair{96, 39}));
  press(200, 200);
  mouse(platform::msg::MouseMove, 210, 220);  // a drag
  // The drag keeps shape 1's hot spot (4, 11): (210 - 4, 220 - 11) = (206, 209).
  EXPECT_EQ(position(), (std::pair{206, 209}));
  release(210, 220);

  // The animation steps a column per tenth of a second.
  platform::advanceManualClock(kCountsPerSecond / 10);
  agency.UpdateWidgets(1);
  EXPECT_EQ(frame().first, 1);
  platform::advanceManualClock(kCountsPerSecond / 10 * 3);
  agency.UpdateWidgets(1);
  // Three tenths later the column moves only one step, from 1 to 2.
  EXPECT_EQ(frame().first, 2);

  // Detaching with null returns 0 and clears the agency's capture.
  EXPECT_EQ(cursor.AttachReceiver(nullptr), 0);
  EXPECT_EQ(agency.Capture(), nullptr);
  EXPECT_EQ(cursor.IsAttached(), 0);
}

}  // namespace
