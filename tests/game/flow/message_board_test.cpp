// The message board and the scene banner: placement, sizes, the cut message, the countdown and
// the banner's fade.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/qx_assets.h"
#include "engine/twod/qx_sprites.h"
#include "game/flow/message_board.h"
#include "game/interface/gm_board.h"
#include "party_fixture.h"
#include "tools/formats/image_writer.h"

namespace {

using party_test::FieldTest;

class BoardTest : public FieldTest {
 protected:
  void SetUp() override {
    formats::Picture picture;
    picture.width = game::MessageBoard::kWidth;
    picture.height = game::MessageBoard::kHeight;
    picture.bitsPerPixel = 24;
    picture.pixels.assign(static_cast<std::size_t>(picture.width * picture.height * 3), 40);
    folder.write("MsgBoard.bmp", formats::bmpImage(picture));
    Start();
    QxDirSetImage(".");
  }
  static std::pair<int, int> AbsolutePosition(QxHandle sprite) {
    int x = -1, y = -1;
    QxSpriteGetAbsolutePosition(sprite, &x, &y);
    return {x, y};
  }
};

TEST_F(BoardTest, AMessageIsCutToItsBufferShownBesideTheFieldAndGoesAfter45Frames) {
  game::MessageBoard& board = game->messageBoard;
  const std::string name(300, 'a');
  board.ShowMessage("%s %s", "learned", name.c_str());
  EXPECT_EQ(board.lastMessage.size(), 255u);
  EXPECT_EQ(board.lastMessage.substr(0, 9), "learned a");
  ASSERT_NE(board.Board(), nullptr);
  ASSERT_NE(board.Board()->Image(), 0u);
  EXPECT_EQ(AbsolutePosition(board.Board()->Image()), std::make_pair(520, 174));
  EXPECT_EQ(board.Board()->FontSize(), 18);
  EXPECT_NE(board.Board()->Overlay(), 0u);
  EXPECT_EQ(board.countdown, 45);
  for (int i = 0; i < 44; ++i) board.Step();
  EXPECT_NE(board.Board(), nullptr);
  board.Step();
  EXPECT_EQ(board.Board(), nullptr);
  board.WriteLine(0, 0, "no board");  // nothing to write on
}

TEST_F(BoardTest, ABannerIsSizedByItsTextCentredOn600AndFadesOutOverItsFrames) {
  game::SceneBanner& banner = game->sceneBanner;
  EXPECT_EQ(game::SceneBanner::WidthFor(""), 66);
  EXPECT_EQ(game::SceneBanner::WidthFor("abc"), 22 * 3 + 66);
  banner.Show("", 90);
  ASSERT_TRUE(banner.Active());
  EXPECT_EQ(banner.Board()->Width(), 66);
  EXPECT_EQ(banner.Board()->Height(), 44);
  EXPECT_EQ(banner.Board()->FontSize(), 20);
  EXPECT_EQ(AbsolutePosition(banner.Board()->Overlay()), std::make_pair(600 - 33, 0));

  banner.Show("Harbour", 90);  // replaces the first
  EXPECT_EQ(AbsolutePosition(banner.Board()->Overlay()), std::make_pair(600 - (22 * 7 + 66) / 2, 0));
  float previous = 1.0f;
  for (int step = 1; step < 90; ++step) {
    banner.Step();
    ASSERT_TRUE(banner.Active()) << step;
    const float alpha = QxSpriteGetAlpha(banner.Board()->Overlay());
    EXPECT_NEAR(alpha, (90.0f - step - 1.0f) / 90.0f, 1e-4f) << step;
    EXPECT_LT(alpha, previous);
    previous = alpha;
  }
  banner.Step();
  EXPECT_FALSE(banner.Active());
  banner.Step();
}

}  // namespace
