// The game commands in a whole game object: money within its bounds, out-of-range values
// refused, and the notices and screens the commands open and close.
#include <gtest/gtest.h>

#include <climits>

#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/interface/am_window_manager.h"
#include "game/interface/game_ui_controller.h"
#include "game_flow_fixture.h"

namespace {

class GameCommandsTest : public flow_test::GameFlowTest {
 protected:
  // The base TearDown runs first, then the item definitions this file's tests append to the shared
  // database are cleared so they do not reach other tests.
  void TearDown() override {
    flow_test::GameFlowTest::TearDown();
    game::g_gameDataBase.items.clear();
  }
};

TEST_F(GameCommandsTest, MoneyStaysWithinZeroAndTheLimit) {
  struct Case {
    int sign, value, expected;
  };
  // Sign 0 sets, 1 adds and 2 subtracts, and the result is clamped to 0..999999. The cases run in
  // order on the same game, so each starts from the previous money: 999000 plus 999 gives 999999,
  // and 999999 minus 1000 gives 998999.
  const Case cases[] = {
      {0, 500, 500},          {0, -5, 0},         {0, 2000000, 999999}, {0, 999000, 999000},
      {1, 999, 999999},       {1, INT_MAX, 999999}, {2, 1000, 998999},  {2, 1000000, 0},
      {2, INT_MIN, 999999},  // subtracting the smallest int adds without overflow
      {3, 70, 999999},       // an unknown sign changes nothing
  };
  for (const Case& c : cases) {
    game->ChangeMoney(c.sign, c.value);
    EXPECT_EQ(game->GetMoney(), c.expected) << c.sign << " " << c.value;
  }
}

TEST_F(GameCommandsTest, OutOfRangeFlagsAndUnknownItemsChangeNothing) {
  // Flag 512 is refused while 511 is accepted in the hint test, so valid flags end at 511.
  for (int flag : {-1, 512, INT_MAX}) {
    game->SetFlag(flag, 1);
    EXPECT_FALSE(game->TestFlag(flag));
  }
  EXPECT_EQ(game->storyFlags.count(), 0u);
  // Type 7, id 99 matches no definition, so nothing is added and no item notice opens.
  game->ChangeItem(7, 99, 1, 3);  // no definition
  EXPECT_EQ(game->itemPool->GetItemCount(7, 99), 0);
  EXPECT_EQ(game::g_gameUIController->itemInfo, nullptr);
}

TEST_F(GameCommandsTest, ItemsMoneyAndTheShopOpenTheirScreens) {
  game::GDItemDef herb;
  // The herb's values[0] is the id (21) and values[1] the type (7), matching ChangeItem(7, 21,
  // ...).
  herb.values[0] = 21;
  herb.values[1] = 7;
  game::g_gameDataBase.items.push_back(herb);
  game->ChangeItem(7, 21, 1, 2);
  EXPECT_EQ(game->itemPool->GetItemCount(7, 21), 2);
  EXPECT_NE(game::g_gameUIController->itemInfo, nullptr);
  // The item notice is closed first, so the next check sees only the notice the money change
  // opens.
  game::GameUICloseScreen();

  game->ChangeMoney(1, 40);
  EXPECT_NE(game::g_gameUIController->itemInfo, nullptr);

  game->OpenShop(3);
  EXPECT_EQ(game->mode, 5);
  EXPECT_EQ(game::g_gameUIController->openKind, game::kUIKindTrade);
}

TEST_F(GameCommandsTest, OddStoryFlagsAboveOneHundredShowTheNewHint) {
  struct Case {
    int flag, value;
    bool hint;
  };
  // Only odd flags above 100 set to a non-zero value open the hint: 511 with -1 still counts, 102
  // is even and 99 is too low.
  for (const Case& c : {Case{101, 1, true}, Case{101, 0, false}, Case{102, 1, false}, Case{99, 1, false},
                        Case{511, -1, true}}) {
    // Comparing the top window before and after keeps a window left by an earlier case from
    // counting.
    const game::CAmWnd* before = game::AmGetTopWindow();
    game->SetFlag(c.flag, c.value);
    const bool opened = game::AmGetTopWindow() != before && game::g_gameUIController->openKind == game::kUIKindNewHint;
    EXPECT_EQ(opened, c.hint) << c.flag << " " << c.value;
  }
}

TEST_F(GameCommandsTest, TakingTheHandedOverItemClosesTheOpenScreen) {
  ASSERT_NE(game::GameUIOpenMainWnd(1), nullptr);
  game->givenItem = {true, 3, 5, false};
  // A different id (6 instead of 5) returns 0 and leaves the main window open.
  EXPECT_EQ(game->MatchGivenItem(3, 6), 0);
  EXPECT_NE(game::g_gameUIController->mainResult.window, nullptr);
  EXPECT_EQ(game->MatchGivenItem(3, 5), 1);
  EXPECT_EQ(game::g_gameUIController->mainResult.window, nullptr);
}

}  // namespace
