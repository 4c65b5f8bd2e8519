// The item handed over through the main window, on the demo through the game object: held until
// its last one is used up, wherever that happens, and never again once it has been.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include "demo_fixture.h"
#include "game/battle/battle_agency.h"
#include "game/data/game_commands.h"
#include "game/data/item_pool.h"
#include "game/flow/dev_console.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "game/interface/am_list_view.h"
#include "game/interface/main_window.h"
#include "game/interface/role_page.h"
#include "tools/demo/demo_screens.h"

namespace {

using namespace demo_testing;

constexpr int kHandOverHerbs = 3;  // the first hero's start set

int HandOverHerbCount(const game::CGameMain& gameMain) {
  return gameMain.itemPool->GetItemCount(kDemoHerbType, demo::kDemoHerbId);
}

// What a talk's item query answers for the herbs: 1 when it takes them.
int TalkTakesTheHerbs() {
  char query[] = "ITEM8_1";
  return game::ExecuteGameCommand(nullptr, 0, query, 0).first;
}

// A fight of the story, stepped a little.
void HandOverStartAFight(game::CGameMain& gameMain) {
  gameMain.StartBattle(1, 1);
  ASSERT_EQ(gameMain.mode, game::kModeBattle);
  for (int step = 0; step < 5; ++step) game::GameModeStepCallback(1);
}

void HandOverEndTheFight(game::CGameMain& gameMain) {
  gameMain.Battle()->End();
  StepBackToTheField(gameMain);
  ASSERT_EQ(gameMain.mode, game::kModeField);
}

// Presses on one of the window's objects, drags it onto another and lets go, a frame of the
// interface after each move.
void HandOverDrag(game::CGameMain& gameMain, const game::CAmObject& from, const game::CAmObject& to) {
  const game::AmRect a = from.GetScreenRect(), b = to.GetScreenRect();
  const std::string start = std::to_string((a.left + a.right) / 2) + " " + std::to_string((a.top + a.bottom) / 2);
  const std::string moved = std::to_string((a.left + a.right) / 2 + 1) + " " + std::to_string((a.top + a.bottom) / 2 + 1);
  const std::string end = std::to_string((b.left + b.right) / 2) + " " + std::to_string((b.top + b.bottom) / 2);
  DemoInput("0 mouse_down left " + start + "\n0 mouse_move " + moved + "\n");
  gameMain.RunFrameCommand(1);
  DemoInput("0 mouse_move " + end + "\n");
  gameMain.RunFrameCommand(1);
  DemoInput("0 mouse_up left " + end + "\n");
  gameMain.RunFrameCommand(1);
  gameMain.RunFrameCommand(1);
}

// The herbs handed over and used up, each time another way: the battle uses them (the first
// hero's song and shots use the item it counts), its item window gives them to the hero, a
// talk's item command takes them or sets their count to none, a box's give-or-take takes them, the
// developer console's item removal takes them. Afterwards no talk takes herbs and no battle counts
// them, not even once herbs are found again.
TEST_F(DemoData, AHandOverEndsOnceItsLastItemIsUsedUpWhereverThatHappens) {
  ASSERT_TRUE(session.started && written);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  game::BattleAgency& agency = *game::BattleAgency::Instance();
  struct Way {
    const char* what;
    std::function<void(game::CGameMain&)> useUp;
  };
  const Way ways[] = {
      {"the battle uses them",
       [&agency](game::CGameMain& gameMain) {
         ASSERT_NO_FATAL_FAILURE(HandOverStartAFight(gameMain));
         for (int herb = 0; herb < kHandOverHerbs; ++herb) agency.UseItem(1);
         EXPECT_EQ(agency.GetSelectedItem(), -1) << "the battle still counts them";
         EXPECT_EQ(agency.GetItemCount(), 0);
         ASSERT_NO_FATAL_FAILURE(HandOverEndTheFight(gameMain));
       }},
      {"the battle's item window gives them to the hero",
       [&agency](game::CGameMain& gameMain) {
         ASSERT_NO_FATAL_FAILURE(HandOverStartAFight(gameMain));
         agency.OpenItemWindow();
         gameMain.RunFrameCommand(1);
         auto* window = dynamic_cast<game::CVunMainWnd*>(game::g_gameUIController->mainResult.window);
         ASSERT_NE(window, nullptr);
         game::CRolePage& page = *window->RolePage();
         for (int herb = 0; herb < kHandOverHerbs; ++herb) {
           const int slot = gameMain.itemPool->GetItemSlot(kDemoHerbType, demo::kDemoHerbId);
           ASSERT_GE(slot, 0);
           HandOverDrag(gameMain, *page.ItemList()->Cells()[static_cast<std::size_t>(slot)],
                        *page.Place(game::CRolePage::kFigure));
         }
         ASSERT_EQ(HandOverHerbCount(gameMain), 0) << "the hero was not given them";
         game::GameUICloseScreen();
         gameMain.RunFrameCommand(1);
         ASSERT_EQ(gameMain.mode, game::kModeBattle);
         EXPECT_EQ(agency.GetSelectedItem(), -1) << "the battle still counts them";
         ASSERT_NO_FATAL_FAILURE(HandOverEndTheFight(gameMain));
       }},
      {"a talk's item command takes them",
       [](game::CGameMain&) {
         char take[] = "-ITEM8_1";
         game::ExecuteGameCommand(nullptr, 1, take, kHandOverHerbs);
       }},
      {"a talk's item command sets their count to none",
       [](game::CGameMain&) {
         char set[] = "ITEM8_1";
         game::ExecuteGameCommand(nullptr, 1, set, 0);
       }},
      {"a box's give-or-take takes them",
       [](game::CGameMain& gameMain) {
         gameMain.interactions.GiveOrTake({{kDemoHerbType, demo::kDemoHerbId, -kHandOverHerbs}});
       }},
      {"the developer console's item removal takes them",
       [](game::CGameMain& gameMain) {
         ASSERT_TRUE(gameMain.consoleGame->ChangeItem(kDemoHerbType, demo::kDemoHerbId, -kHandOverHerbs));
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    ASSERT_EQ(HandOverHerbCount(*gameMain), kHandOverHerbs);
    ASSERT_NO_FATAL_FAILURE(HandTheHerbsOver(*gameMain));
    ASSERT_EQ(agency.GetSelectedItem(), demo::kDemoHerbId);
    ASSERT_NO_FATAL_FAILURE(way.useUp(*gameMain));
    ASSERT_EQ(HandOverHerbCount(*gameMain), 0);
    EXPECT_FALSE(gameMain->givenItem.held);
    EXPECT_EQ(TalkTakesTheHerbs(), 0);
    // Herbs found again are not handed over.
    gameMain->itemPool->AddItem(kDemoHerbType, demo::kDemoHerbId, kHandOverHerbs, -1);
    EXPECT_EQ(TalkTakesTheHerbs(), 0);
    EXPECT_EQ(agency.GetSelectedItem(), -1);
    EXPECT_FALSE(gameMain->givenItem.held);
  }
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

}  // namespace
