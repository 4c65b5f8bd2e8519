// The party's item callbacks for the battle, over a whole game object and its item window.
#include <gtest/gtest.h>

#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/flow/party.h"
#include "game/interface/game_ui_controller.h"
#include "game_flow_fixture.h"

namespace {

class BattleItemsTest : public flow_test::GameFlowTest {
 protected:
  void TearDown() override {
    flow_test::GameFlowTest::TearDown();
    game::g_gameDataBase.items.clear();
  }
  static void DefineBattleItem(int type, int id) {
    game::GDItemDef item;
    item.values[0] = id;
    item.values[1] = type;
    game::g_gameDataBase.items.push_back(item);
  }
  void HandOver(int type, int id) { game->givenItem = {true, type, id, false}; }
};

TEST_F(BattleItemsTest, TheItemHandedOverIsCountedAndUsedUpAndGiftsJoinThePool) {
  DefineBattleItem(7, 21);
  DefineBattleItem(7, 22);
  game::CGameMain& main = *game;
  // Nothing handed over: no count, no id, nothing used.
  EXPECT_EQ(game::SelectedBattleItemCount(main), 0);
  EXPECT_EQ(game::SelectedBattleItemId(main), -1);
  game::UseSelectedBattleItem(main, 1);

  game::AddBattleItem(main, 7, 21, 3);
  game::AddBattleItem(main, 7, 22, 1);
  ASSERT_EQ(main.itemPool->GetItemCount(7, 21), 3);
  HandOver(7, 21);
  EXPECT_EQ(game::SelectedBattleItemId(main), 21);
  EXPECT_EQ(game::SelectedBattleItemCount(main), 3);
  game::UseSelectedBattleItem(main, 2);
  EXPECT_EQ(game::SelectedBattleItemCount(main), 1);
  EXPECT_EQ(main.itemPool->GetItemCount(7, 22), 1);  // the other item untouched

  // The last one used: the item goes and the other takes the first slot.
  game::UseSelectedBattleItem(main, 1);
  EXPECT_EQ(game::SelectedBattleItemCount(main), 0);
  EXPECT_EQ(main.itemPool->GetItemSlot(7, 21), -1);
  EXPECT_EQ(main.itemPool->GetItemSlot(7, 22), 0);
}

TEST_F(BattleItemsTest, OpeningTheItemWindowShowsTheMainWindow) {
  ASSERT_EQ(game::g_gameUIController->mainResult.window, nullptr);
  game::OpenBattleItemWindow(*game);
  EXPECT_NE(game::g_gameUIController->mainResult.window, nullptr);
}

}  // namespace
