// The main window's band over the role page's items, through the game object on the demo: it
// follows the count of the item it shows as the herbs are used one by one on the leader, and
// empties with the last of them, over the cell they left.
#include <gtest/gtest.h>

#include <string>

#include "demo_fixture.h"
#include "game/data/item_pool.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "game/interface/am_list_view.h"
#include "game/interface/am_text.h"
#include "game/interface/main_window.h"
#include "game/interface/role_page.h"
#include "tools/demo/demo_screens.h"

namespace {

using namespace demo_testing;

std::string BandCentreOf(const game::CAmObject& object, int nudge = 0) {
  const game::AmRect rect = object.GetScreenRect();
  return std::to_string((rect.left + rect.right) / 2 + nudge) + " " + std::to_string((rect.top + rect.bottom) / 2 + nudge);
}

TEST_F(DemoData, TheBandFollowsTheHerbsAndEmptiesWithTheLastOne) {
  ASSERT_TRUE(session.started && written);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  gameMain->OpenMainMenu();
  gameMain->RunFrameCommand(1);
  auto* window = dynamic_cast<game::CVunMainWnd*>(game::g_gameUIController->mainResult.window);
  ASSERT_NE(window, nullptr);
  window->SelectPage(game::CVunMainWnd::kRolePage);
  gameMain->RunFrameCommand(1);
  game::CRolePage& page = *window->RolePage();
  const int slot = gameMain->itemPool->GetItemSlot(kDemoHerbType, demo::kDemoHerbId);
  ASSERT_GE(slot, 0);
  const std::string cell = BandCentreOf(*page.ItemList()->Cells()[static_cast<std::size_t>(slot)]);
  const std::string nudged = BandCentreOf(*page.ItemList()->Cells()[static_cast<std::size_t>(slot)], 1);
  const std::string figure = BandCentreOf(*page.Place(game::CRolePage::kFigure));
  const auto frame = [&gameMain] { gameMain->RunFrameCommand(1); };
  DemoInput("0 mouse_move " + cell + "\n");
  frame();
  const std::string herb = window->BandText(0)->Text();
  ASSERT_NE(herb, " ");
  for (int left = gameMain->itemPool->GetItemCount(kDemoHerbType, demo::kDemoHerbId); left > 0; --left) {
    EXPECT_EQ(window->BandText(0)->Text(), herb) << left;
    EXPECT_EQ(window->BandText(1)->Text(), std::to_string(left));
    // Dragged onto the leader's figure and let go there: one is used on him.
    DemoInput("0 mouse_down left " + cell + "\n0 mouse_move " + nudged + "\n");
    frame();
    DemoInput("0 mouse_move " + figure + "\n");
    frame();
    DemoInput("0 mouse_up left " + figure + "\n");
    frame();
    DemoInput("0 mouse_move " + cell + "\n");
    frame();
    frame();
  }
  ASSERT_EQ(gameMain->itemPool->GetItemCount(kDemoHerbType, demo::kDemoHerbId), 0);
  EXPECT_EQ(window->BandText(0)->Text(), " ");
  EXPECT_EQ(window->BandText(1)->Text(), " ");
  EXPECT_EQ(window->BandText(2)->Text(), " ");
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

}  // namespace
