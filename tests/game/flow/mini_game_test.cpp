// The bottom-panel mini-game through the GAME command and the mouse: solved, failed and
// without stacked events, and what its end hands back.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/qx_assets.h"
#include "engine/core/input.h"
#include "game/data/item_pool.h"
#include "game/flow/event_runner.h"
#include "game/flow/game_mode.h"
#include "game/flow/mini_game.h"
#include "game/interface/medicine_puzzle.h"
#include "mini_game_panel.h"
#include "party_fixture.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "tools/formats/story_tables_writer.h"

namespace {

using party_test::FieldTest;

class MiniGameTest : public FieldTest {
 protected:
  void SetUp() override {
    folder.write("Image/_back.bmp", flow_test::MiniGamePanelPicture());
    // Event 0 waits for a lost or won mini-game, then sets flag 7.
    story.events.push_back({"mix", {}, {formats::StoryEntry::of(13), formats::StoryEntry::of(14), formats::StoryEntry::of(3, 7)}});
    // Event 1 asks for mini-game 1; after a lost game it sets flag kLostFlag, after a won one
    // kWonFlag.
    story.events.push_back({"ask", {}, {formats::StoryEntry::of(5, 1), formats::StoryEntry::of(13),
                                        formats::StoryEntry::of(3, kLostFlag), formats::StoryEntry::of(14),
                                        formats::StoryEntry::of(3, kWonFlag)}});
    Start();
    QxDirSetImage(".");
    game::GDItemDef prize;
    prize.values[0] = 266;
    prize.values[1] = 7;
    game::g_gameDataBase.items.push_back(prize);
  }
  static constexpr int kLostFlag = 20, kWonFlag = 21;
  // Events wait on the runner's stack: event 0's three commands pushed.
  void StackEvents() {
    ASSERT_EQ(game->eventRunner->PushEvent(0), 1);
    ASSERT_GT(game->eventRunner->StackCount(), 0);
  }
  static void Click(int x, int y) {
    QxInputMouse(platform::msg::LButtonDown, static_cast<std::intptr_t>(x | (y << 16)));
    QxInputMouse(platform::msg::LButtonUp, static_cast<std::intptr_t>(x | (y << 16)));
  }
  // Medicine m (1-10) of the two rows of five in the panel at (0, 360).
  static void ClickMedicine(int m) { Click(128 * ((m - 1) % 5) + 60, 360 + (m <= 5 ? 20 : 40) + 10); }
  void Pick(const std::array<int, 4>& medicines) {
    for (int m : medicines) ClickMedicine(m);
  }
  game::CMedicinePuzzle& Puzzle() const { return *game->miniGame.Puzzle(); }
  // Mode steps until the mini-game has ended (at most three).
  bool StepUntilDone() {
    for (int i = 0; i < 3; ++i) {
      game->Step(1);
      if (game->mode != game::kModeMiniGame) return true;
    }
    return false;
  }
};

TEST_F(MiniGameTest, ASolvedPuzzleGivesItsItemOnceAndStoresTheWinForTheStackedEvents) {
  StackEvents();
  game->StartMiniGame(4);
  EXPECT_EQ(game->mode, 2);
  ASSERT_NE(game->miniGame.Puzzle(), nullptr);
  EXPECT_NE(Puzzle().Image(), 0u);
  EXPECT_EQ(game->miniGame.IsDone(), 0);
  game->Step(1);
  EXPECT_EQ(game->mode, 2);  // the puzzle goes on
  const std::array<int, 4> answer = Puzzle().Answer();
  Pick(answer);
  ASSERT_TRUE(StepUntilDone());  // the mode step ends the solved game
  EXPECT_EQ(game->miniGame.failed, 0);
  EXPECT_EQ(game->mode, 13);
  EXPECT_EQ(game->miniGame.Puzzle(), nullptr);
  EXPECT_EQ(game->eventRunner->outcome, game::EventRunner::kOutcomeWon);
  EXPECT_EQ(game->itemPool->GetItemCount(7, 266), 1);
  Click(60, 380);  // the panel's mouse is unbound
  EXPECT_EQ(game::FinishMiniGame(*game), game::EventRunner::kOutcomeLost);  // nothing started
  EXPECT_EQ(game->itemPool->GetItemCount(7, 266), 1);
}

TEST_F(MiniGameTest, SixWrongRoundsFailAndStoreTheLoss) {
  StackEvents();
  game->StartMiniGame(1);
  const std::array<int, 4> answer = Puzzle().Answer();
  const std::array<int, 4> wrong = {answer[1], answer[2], answer[3], answer[0]};
  for (int round = 0; round < 6; ++round) {
    EXPECT_EQ(game->miniGame.IsDone(), 0) << round;
    Pick(wrong);
    ClickMedicine(1);  // dismisses the result
  }
  EXPECT_EQ(game->miniGame.IsDone(), 1);
  EXPECT_EQ(game->miniGame.failed, 1);
  EXPECT_EQ(game::FinishMiniGame(*game), game::EventRunner::kOutcomeLost);
  EXPECT_EQ(game->eventRunner->outcome, game::EventRunner::kOutcomeLost);
  EXPECT_EQ(game->itemPool->GetItemCount(7, 266), 0);
}

TEST_F(MiniGameTest, WithoutStackedEventsTheOutcomeIsNotStored) {
  game->StartMiniGame(1);
  Pick(Puzzle().Answer());
  EXPECT_EQ(game->miniGame.IsDone(), 1);
  EXPECT_EQ(game::FinishMiniGame(*game), game::EventRunner::kOutcomeWon);
  EXPECT_EQ(game->eventRunner->outcome, 0);
  EXPECT_EQ(game->itemPool->GetItemCount(7, 266), 1);
  EXPECT_EQ(game->miniGame.IsDone(), 1);  // no puzzle
}

// The panel's picture missing or cut short: the mini-game that event 1 asks for cannot be made
// and is refused. The picture is told once a run, however often the game is asked for; each time
// the field comes back at once with its keys and its pointer locked again, and the event's
// commands after the request run as after a lost game.
TEST_F(MiniGameTest, AMiniGameWhosePictureDoesNotLoadIsRefusedAndItsEventRunsOnLost) {
  std::vector<std::string> told;
  platform::setMessageBoxSink([&told](const std::string&, const std::string& text) { told.push_back(text); });
  const struct {
    const char* damage;
    std::function<void()> make;
    std::string file;
  } cases[] = {
      {"missing", [this] { std::filesystem::remove(folder.path / "Image/_back.bmp"); }, "Image\\_back"},
      {"cut short",
       [this] {
         std::vector<std::uint8_t> half = flow_test::MiniGamePanelPicture();
         half.resize(half.size() / 2);
         folder.write("Image/_back.bmp", half);
       },
       "Image\\_back.bmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    c.make();
    told.clear();
    for (int asked = 1; asked <= 2; ++asked) {
      game->eventRunner->SetFlag(kLostFlag, 0);
      ASSERT_EQ(game->eventRunner->PushEvent(1), 1);
      game->mode = game::kModeEvents;
      for (int step = 0; step < 4 && game->mode != game::kModeField; ++step) game->Step(1);
      EXPECT_EQ(game->mode, game::kModeField) << asked;
      EXPECT_EQ(game->miniGame.Puzzle(), nullptr) << asked;
      EXPECT_EQ(game->eventRunner->TestFlag(kLostFlag), 1) << asked;
      EXPECT_EQ(game->eventRunner->TestFlag(kWonFlag), 0) << asked;
      EXPECT_EQ(game->eventRunner->StackCount(), 0) << asked;
      EXPECT_EQ(game->fieldKeysBound, 1) << asked;
      EXPECT_EQ(game->fieldInputState, 1) << asked;
    }
    EXPECT_EQ(told, std::vector<std::string>{"Error to load " + c.file + "!"});
  }
}

}  // namespace
