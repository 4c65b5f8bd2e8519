// The shop: its sale list section, the goods on offer, and trades dragged with the mouse with
// the totals, the money and the item pool kept in step.
#include <cstdio>

#include "game/interface/am_list_view.h"
#include "game/interface/am_scroll_bar.h"
#include "game/interface/gh_item.h"
#include "game/interface/record_window.h"
#include "game/interface/shop_sale_list.h"
#include "game/interface/trade_window.h"
#include "screen_fixture.h"
#include "tools/formats/shop_sale_writer.h"

namespace {

using game::CTradeWnd;

// A temporary file holding bytes, read from the start.
std::FILE* FileOf(const std::vector<std::uint8_t>& bytes) {
  // std::tmpfile gives a fresh temporary file; with no bytes it stays empty, which is the
  // end-of-file case below.
  std::FILE* file = std::tmpfile();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  // Rewinding after the write makes the reader start at the first byte and not at the end of the
  // file.
  std::rewind(file);
  return file;
}

// The writer returns the byte count: a four-byte count, then twelve bytes for each entry of three
// values, so 4 + 3 × 12 = 40.
TEST(ShopSaleList, ThreeEntriesAreFortyBytesAndReadBack) {
  const game::ShopSaleList list = {{7, 8, 2}, {7, 3, 5}, {9, 1, 4}};
  std::FILE* file = std::tmpfile();
  EXPECT_EQ(game::WriteShopSaleList(list, file), 40);
  std::rewind(file);
  std::vector<std::uint8_t> written(40);
  EXPECT_EQ(std::fread(written.data(), 1, written.size(), file), 40u);
  // EOF right after the 40 bytes shows the writer put nothing past them.
  EXPECT_EQ(std::fgetc(file), EOF);
  EXPECT_EQ(written, formats::shopSaleSection({{7, 8, 2}, {7, 3, 5}, {9, 1, 4}}));
  std::rewind(file);
  game::ShopSaleList read;
  // ReadShopSaleList answers 1 on success and 0 on failure.
  EXPECT_EQ(game::ReadShopSaleList(read, file), 1);
  EXPECT_EQ(read, list);
  std::fclose(file);
}

// Every refused case returns 0. A count refused before any entry is read leaves the list as it
// was, while a section cut off inside its entries leaves it empty. 100 entries is accepted and 101
// is refused.
TEST(ShopSaleList, DamagedSectionsAreRefused) {
  const game::ShopSaleList before = {{1, 2, 3}};
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int result;
    bool emptied;
  };
  const std::vector<std::uint8_t> whole = formats::shopSaleSection({{7, 8, 2}, {7, 3, 5}});
  // Dropping the last three bytes cuts the second entry short, so the count is read and accepted
  // before the entries run out.
  const std::vector<std::uint8_t> truncated(whole.begin(), whole.end() - 3);
  const Case cases[] = {
      {"end of file", {}, 0, false},
      {"more than 100", formats::shopSaleSection({}, 101), 0, false},
      {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}, 0, false},
      {"ends inside the entries", truncated, 0, true},
      {"exactly 100", formats::shopSaleSection(std::vector<formats::ShopSaleRecord>(100, {1, 1, 1})), 1, false},
  };
  for (const Case& c : cases) {
    // Each case starts from the same one-entry list, so an emptied list and an untouched one can
    // be told apart.
    game::ShopSaleList list = before;
    std::FILE* file = FileOf(c.bytes);
    EXPECT_EQ(game::ReadShopSaleList(list, file), c.result) << c.name;
    if (c.result == 0) {
      EXPECT_EQ(list, c.emptied ? game::ShopSaleList{} : before) << c.name;
    }
    std::fclose(file);
  }
}

class TradeWindowTest : public screen_test::ControllerScreenTest {
 protected:
  void SetUp() override {
    ControllerScreenTest::SetUp();
    // The fixture's sold list is bound here so once-only goods bought during a test are recorded
    // in it; TearDown unbinds it before the base fixture tears down.
    game::SetShopSaleList(&sold);
  }
  void TearDown() override {
    game::SetShopSaleList(nullptr);
    ControllerScreenTest::TearDown();
  }
  CTradeWnd* OpenShop(int shopId = 7) {
    // The shop id is passed by address, and the Step lets the new window lay out its grids before
    // the test reads them.
    auto* window = dynamic_cast<CTradeWnd*>(game::GameUIOpenTrade(&shopId));
    Step();
    return window;
  }
  game::CAmContainer* Cell(CTradeWnd* window, int kind, int index) {
    return window->Grid(kind)->Cells()[static_cast<std::size_t>(index)];
  }
  // Drags the content of a cell onto another cell, or anything else, with the mouse.
  void Drag(const game::CAmContainer* from, const game::CAmObject* to) {
    const game::AmRect a = from->GetScreenRect(), b = to->GetScreenRect();
    const int x = (a.left + a.right) / 2, y = (a.top + a.bottom) / 2;
    // The press lands at the centre of the source and the one-pixel move starts the drag; the
    // pointer then travels to the centre of the target with a Step after each move, and the
    // release is followed by two more Steps before Drag returns.
    press(x, y);
    moveTo(x + 1, y + 1);
    Step();
    moveTo((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    Step();
    release((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    Step();
    Step();
  }
  // Answers the number picker with an amount.
  void Pick(CTradeWnd* window, int amount) {
    Step();
    // The Step before this lets the picker open after the drop.
    game::CNumSelectDlg* picker = window->NumberDialog();
    ASSERT_NE(picker, nullptr);
    // Scroll positions count from zero, so an amount of 3 is position 2; the first button then
    // accepts the picked amount.
    picker->OnMessage(game::AMM_SCROLLING, amount - 1, 0, picker->ScrollBar());
    ClickOn(picker->FirstButton());
    Step();
  }
  int PoolCount(int type, int id) const { return gameMain->itemPool->GetItemCount(type, id); }
  // The first cell of a grid holding the item, or -1.
  int CellOf(CTradeWnd* window, int kind, int type, int id) {
    // Cells with no content, or with content that is not an item, are skipped.
    const auto& cells = window->Grid(kind)->Cells();
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (auto* item = dynamic_cast<game::CGHItem*>(cells[i]->Content()); item && item->ItemType() == type && item->ItemId() == id)
        return static_cast<int>(i);
    return -1;
  }

  game::ShopSaleList sold;
};

TEST_F(TradeWindowTest, TheGridsShowThePartysItemsAtTheirSlotsAndTheGoodsWithTheirStock) {
  CTradeWnd* window = OpenShop();
  // The potion's cell index equals its pool slot, because the pool grid places items by slot.
  const int potion = CellOf(window, CTradeWnd::kPoolGrid, 8, 1);
  ASSERT_EQ(potion, gameMain->itemPool->GetItemSlot(8, 1));
  EXPECT_EQ(window->ItemAt(CTradeWnd::kPoolGrid, potion)->Count(), 4);
  EXPECT_EQ(window->ItemAt(CTradeWnd::kPoolGrid, potion)->ItemValue(), 18);  // trunc(0.6 x 30)
  // The same rule applied to 15 gives 0.6 × 15 = 9.
  EXPECT_EQ(game::SellPriceOf(15), 9);
  EXPECT_EQ(window->ItemAt(CTradeWnd::kGoodsGrid, 0)->Count(), -1);  // unlimited
  EXPECT_EQ(window->ItemAt(CTradeWnd::kGoodsGrid, 0)->ItemValue(), 30);
  EXPECT_TRUE(window->ItemAt(CTradeWnd::kGoodsGrid, 1)->IsOnceOnly());
  // With no trade pending, Confirm and Cancel are disabled and Close is not; label 5 shows the
  // party's money.
  EXPECT_TRUE(window->ConfirmButton()->IsDisabled() && window->CancelButton()->IsDisabled());
  EXPECT_FALSE(window->CloseButton()->IsDisabled());
  EXPECT_EQ(window->Label(5)->Text(), "100");
}

TEST_F(TradeWindowTest, WithAHundredMoneyAtThirtyAndFourHeldThreeCanBeBought) {
  CTradeWnd* window = OpenShop();
  // 100 money at 30 each buys trunc(100 / 30) = 3, and the picker offers exactly that many
  // positions.
  EXPECT_EQ(window->MaxBuyable(*window->ItemAt(CTradeWnd::kGoodsGrid, 0)), 3);
  Drag(Cell(window, CTradeWnd::kGoodsGrid, 0), Cell(window, CTradeWnd::kBuyBasket, 0));
  Step();
  ASSERT_NE(window->NumberDialog(), nullptr);
  EXPECT_EQ(window->NumberDialog()->ScrollBar()->Positions(), 3);
  Pick(window, 3);
  // Three at 30 cost 90. Confirming takes that from the 100, leaving 10, and adds three to the
  // four potions held, making 7.
  EXPECT_EQ(window->BuyTotal(), 90);
  EXPECT_EQ(window->ItemAt(CTradeWnd::kBuyBasket, 0)->Count(), 3);
  EXPECT_EQ(window->ItemAt(CTradeWnd::kGoodsGrid, 0)->Count(), -1);  // the unlimited good stays
  EXPECT_FALSE(window->ConfirmButton()->IsDisabled());
  ClickOn(window->ConfirmButton());
  Step();
  EXPECT_EQ(game::g_gameDataBase.party.Money(), 10);
  EXPECT_EQ(PoolCount(8, 1), 7);
  EXPECT_EQ(window->ItemAt(CTradeWnd::kPoolGrid, CellOf(window, CTradeWnd::kPoolGrid, 8, 1))->Count(), 7);
  // After confirming, the buy total is back to zero and the money label shows the new sum.
  EXPECT_EQ(window->BuyTotal(), 0);
  EXPECT_EQ(window->Label(5)->Text(), "10");
}

TEST_F(TradeWindowTest, CancellingAfterSellingPartOfAStackRestoresThePoolAndTheGrid) {
  CTradeWnd* window = OpenShop();
  const int potion = CellOf(window, CTradeWnd::kPoolGrid, 8, 1);
  Drag(Cell(window, CTradeWnd::kPoolGrid, potion), Cell(window, CTradeWnd::kSellBasket, 0));
  Pick(window, 3);
  // Three potions sell at 18 each, 3 × 18 = 54. The pool drops to 1 at once, before any confirm.
  EXPECT_EQ(window->SellTotal(), 54);
  EXPECT_EQ(PoolCount(8, 1), 1);
  EXPECT_EQ(window->ItemAt(CTradeWnd::kPoolGrid, potion)->Count(), 1);
  EXPECT_EQ(window->ItemAt(CTradeWnd::kSellBasket, 0)->Count(), 3);
  // Moving one back merges it with the stack left in the pool.
  Drag(Cell(window, CTradeWnd::kSellBasket, 0), Cell(window, CTradeWnd::kPoolGrid, 20));
  Pick(window, 1);
  EXPECT_EQ(window->SellTotal(), 36);
  EXPECT_EQ(PoolCount(8, 1), 2);
  EXPECT_EQ(window->ItemAt(CTradeWnd::kPoolGrid, potion)->Count(), 2);
  // Cancel undoes the whole pending trade. The pool is back to 4, the sell basket is empty and the
  // money never moved.
  ClickOn(window->CancelButton());
  Step();
  EXPECT_EQ(window->SellTotal(), 0);
  EXPECT_EQ(PoolCount(8, 1), 4);
  EXPECT_EQ(window->ItemAt(CTradeWnd::kPoolGrid, potion)->Count(), 4);
  EXPECT_EQ(window->ItemAt(CTradeWnd::kSellBasket, 0), nullptr);
  EXPECT_EQ(game::g_gameDataBase.party.Money(), 100);
  ClickOn(window->CloseButton());
  // After Close is clicked, the next Step reports kUIResumePlay.
  EXPECT_EQ(Step(), game::kUIResumePlay);
}

TEST_F(TradeWindowTest, AOnceOnlyGoodBoughtIsRememberedAndNotOfferedAgainByThatShop) {
  CTradeWnd* window = OpenShop();
  ASSERT_EQ(CellOf(window, CTradeWnd::kGoodsGrid, 8, 2), 1);
  Drag(Cell(window, CTradeWnd::kGoodsGrid, 1), Cell(window, CTradeWnd::kBuyBasket, 0));  // a stack of one moves at once
  // The once-only good costs 15 and opens no picker.
  EXPECT_EQ(window->BuyTotal(), 15);
  ClickOn(window->ConfirmButton());
  Step();
  // Confirming records the shop id, item type and item id in the bound sold list and adds one item
  // to the pool.
  EXPECT_EQ(sold, (game::ShopSaleList{{7, 8, 2}}));
  EXPECT_EQ(PoolCount(8, 2), 1);
  ClickOn(window->CloseButton());
  Step();
  // Shop 7 is reopened with the sold list still bound: the bought good is gone, and another good
  // of the same shop is still offered.
  window = OpenShop();
  EXPECT_EQ(CellOf(window, CTradeWnd::kGoodsGrid, 8, 2), -1);
  EXPECT_NE(CellOf(window, CTradeWnd::kGoodsGrid, 3, 5), -1);
}

TEST_F(TradeWindowTest, TheSecondHerosWornWeaponGoesBackWhenDraggedToTheSellBasket) {
  // With the party set to member 2, EquipOnLeader puts the sword on that member.
  game::g_gameDataBase.party.members = {2};
  ASSERT_NE(gameMain->itemPool->EquipOnLeader(1, 1), 0);
  CTradeWnd* window = OpenShop();
  const int sword = CellOf(window, CTradeWnd::kPoolGrid, 1, 1);
  ASSERT_GE(sword, 0);
  // The worn sword appears in the pool grid, marked equipped, in a cell on row 2.
  EXPECT_TRUE(window->ItemAt(CTradeWnd::kPoolGrid, sword)->IsEquipped());
  EXPECT_EQ(Cell(window, CTradeWnd::kPoolGrid, sword)->Row(), 2);
  Drag(Cell(window, CTradeWnd::kPoolGrid, sword), Cell(window, CTradeWnd::kSellBasket, 0));
  // The drop is refused. The sword stays in its cell, the sell basket stays empty, the total stays
  // 0 and the pool keeps its one sword.
  EXPECT_NE(window->ItemAt(CTradeWnd::kPoolGrid, sword), nullptr);
  EXPECT_EQ(window->ItemAt(CTradeWnd::kSellBasket, 0), nullptr);
  EXPECT_EQ(window->SellTotal(), 0);
  EXPECT_EQ(PoolCount(1, 1), 1);
}

TEST_F(TradeWindowTest, SellingTheWornItemOfTheFirstHeroTakesItOffOnConfirming) {
  ASSERT_NE(gameMain->itemPool->EquipOnLeader(1, 1), 0);
  CTradeWnd* window = OpenShop();
  const int sword = CellOf(window, CTradeWnd::kPoolGrid, 1, 1);
  Drag(Cell(window, CTradeWnd::kPoolGrid, sword), Cell(window, CTradeWnd::kSellBasket, 0));
  // With the default party the worn sword is accepted into the sell basket and priced at 120.
  EXPECT_EQ(window->SellTotal(), 120);
  ClickOn(window->ConfirmButton());
  Step();
  // Confirming adds 120 to the 100 and takes the sword off its equipment slot. The shop then
  // offers it at 200, and 0.6 × 200 = 120.
  EXPECT_EQ(game::g_gameDataBase.party.Money(), 220);
  EXPECT_FALSE(game::g_gameDataBase.FindMainManSoul(1)->equipment[static_cast<std::size_t>(game::EquipmentSlot(1))]);
  const int offered = CellOf(window, CTradeWnd::kGoodsGrid, 1, 1);
  ASSERT_GE(offered, 0);
  EXPECT_EQ(window->ItemAt(CTradeWnd::kGoodsGrid, offered)->ItemValue(), 200);
}

TEST_F(TradeWindowTest, SwappingTwoPoolCellsSwapsTheirSlotsInThePool) {
  CTradeWnd* window = OpenShop();
  const int potion = gameMain->itemPool->GetItemSlot(8, 1), sword = gameMain->itemPool->GetItemSlot(1, 1);
  // Dropping one occupied pool cell on another swaps the two items' slots in the pool as well as
  // in the grid.
  Drag(Cell(window, CTradeWnd::kPoolGrid, potion), Cell(window, CTradeWnd::kPoolGrid, sword));
  EXPECT_EQ(gameMain->itemPool->GetItemSlot(8, 1), sword);
  EXPECT_EQ(gameMain->itemPool->GetItemSlot(1, 1), potion);
  EXPECT_EQ(window->ItemAt(CTradeWnd::kPoolGrid, sword)->ItemType(), 8);
  // The potion, now in the sword's old cell, moves to cell 9 and leaves its slot free, so cell 9
  // held nothing.
  Drag(Cell(window, CTradeWnd::kPoolGrid, sword), Cell(window, CTradeWnd::kPoolGrid, 9));
  EXPECT_EQ(gameMain->itemPool->GetItemSlot(8, 1), 9);
  EXPECT_TRUE(gameMain->itemPool->IsSlotFree(sword));
}

// A potion let go on the money (no cell there) goes back to its cell; the drag over, the close
// button, hidden while it lasted, is back and closes the shop.
TEST_F(TradeWindowTest, AnItemLetGoOverNoCellGoesBackAndTheCloseButtonClosesTheShop) {
  CTradeWnd* window = OpenShop();
  const int potion = CellOf(window, CTradeWnd::kPoolGrid, 8, 1);
  // Label 5 is the money label and not a cell, so the drop finds no target.
  Drag(Cell(window, CTradeWnd::kPoolGrid, potion), window->Label(5));
  ASSERT_NE(window->ItemAt(CTradeWnd::kPoolGrid, potion), nullptr);
  EXPECT_EQ(window->ItemAt(CTradeWnd::kPoolGrid, potion)->Count(), 4);
  EXPECT_EQ(PoolCount(8, 1), 4);
  EXPECT_EQ(window->SellTotal(), 0);
  // Close is enabled again once the drag is over, and with no trade pending Confirm and Cancel
  // stay disabled.
  ASSERT_FALSE(window->CloseButton()->IsDisabled());
  EXPECT_TRUE(window->ConfirmButton()->IsDisabled() && window->CancelButton()->IsDisabled());
  ClickOn(window->CloseButton());
  EXPECT_EQ(Step(), game::kUIResumePlay);
}

}  // namespace
