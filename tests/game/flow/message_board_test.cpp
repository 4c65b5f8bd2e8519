// The message board and the scene banner: placement, sizes, the cut message, the countdown and
// the banner's fade; the board in the running game, shown by event command 10.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/qx_assets.h"
#include "engine/twod/qx_sprites.h"
#include "game/data/game_database.h"
#include "game/flow/game_mode.h"
#include "game/flow/message_board.h"
#include "game/interface/gm_board.h"
#include "game_flow_fixture.h"
#include "party_fixture.h"
#include "platform/debug_trace.h"
#include "tools/formats/image_writer.h"
#include "tools/formats/res_writer.h"
#include "tools/formats/story_tables_writer.h"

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

// A story whose scene event 1 (the story's event 0) teaches the leader his second record and
// whose event 2 names a record he does not have; msoul text 16 leads the board's line. The
// leader is hero 1 with the records "Sword" and "Wind Step".
class LearnedRecordTest : public flow_test::GameFlowTest {
 protected:
  void WriteData() override {
    formats::StoryTables story;
    story.events.resize(2);
    story.events[0].name = "lesson";  // a cut-scene the data lacks: it ends at once
    story.events[0].commands = {formats::StoryEntry::of(10, 2)};
    story.events[1].name = "lesson";
    story.events[1].commands = {formats::StoryEntry::of(10, 9)};
    std::vector<std::string> texts(17);
    texts[0] = "face";
    texts[16] = "Learned";
    formats::ResWriter writer;
    formats::addStoryTables(writer, story, {}).texts(texts);
    folder.write("resource/msoul.res", formats::addMissingStoryTables(writer).build());
    formats::RiZiriContent content;
    content.startSets = {{0, {}}};
    formats::ResHeroRecord hero;
    hero.head = {"hero", 1, 1};
    formats::ResItemRecord sword, step;
    sword.name = "Sword";
    step.name = "Wind Step";
    hero.records = {sword, step};
    content.heroes = {hero};
    folder.write("resource/RiZiri.res", formats::writeRiZiri(content));
  }
  void SetUp() override {
    GameFlowTest::SetUp();
    game::g_gameDataBase.party.members = {1};
    game->mode = game::kModeField;
  }
  game::CGDMainManSoul& Leader() const { return *game::g_gameDataBase.FindMainManSoul(1); }
  // Starts the scene event as the AUTO timers do and steps the game until its commands have run.
  void RunSceneEvent(int n) {
    ASSERT_EQ(game->TriggerEvent(game::kSceneEventKind, game->SceneEventNumber(n)), 1);
    for (int step = 0; step < 4 && game->eventRunner->StackCount() > 0; ++step) game->Step(1);
    ASSERT_EQ(game->eventRunner->StackCount(), 0);
  }
};

TEST_F(LearnedRecordTest, TheLeaderLearnsTheRecordOnceAndTheBoardShowsItUntilItsCountdownEnds) {
  RunSceneEvent(1);
  EXPECT_TRUE(Leader().IsRecordUnlocked(2));
  EXPECT_FALSE(Leader().IsRecordUnlocked(1));
  game::MessageBoard& board = game->messageBoard;
  ASSERT_NE(board.Board(), nullptr);
  EXPECT_EQ(board.lastMessage, "Learned Wind Step");
  EXPECT_EQ(QxSpriteIsShown(board.Board()->Overlay()), 1);  // drawn with the sprites
  for (int step = 0; step < game::MessageBoard::kShowFrames - 1; ++step) game->Step(1);
  ASSERT_NE(board.Board(), nullptr);
  game->Step(1);
  EXPECT_EQ(board.Board(), nullptr);

  RunSceneEvent(1);  // learned already: kept once, shown again
  EXPECT_EQ(Leader().unlocked, std::vector<std::int32_t>{2});
  EXPECT_NE(board.Board(), nullptr);
}

TEST_F(LearnedRecordTest, ARecordTheLeaderLacksIsRefusedWithNothingShown) {
  std::vector<std::string> traces;
  platform::setDebugTraceSink([&](const std::string& text) { traces.push_back(text); });
  RunSceneEvent(2);
  platform::setDebugTraceSink({});
  EXPECT_TRUE(Leader().unlocked.empty());
  EXPECT_EQ(game->messageBoard.Board(), nullptr);
  EXPECT_NE(std::find(traces.begin(), traces.end(), "Event command 10: the leader has no record 9\n"), traces.end());
}

}  // namespace
