// An item let go anywhere but a cell, on the demo through the game object and its window, in the
// field's main window and in the battle's item window: the herbs and the sword go back to their
// cells and show there, the window closes by Escape and by its leave button with nothing handed
// over, and the fight has no item box; the herbs let go on the leave button of the field's window
// and the button clicked are handed over, as the player is told.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demo_battle_steps.h"
#include "demo_fixture.h"
#include "engine/twod/qx_sprites.h"
#include "game/battle/battle_agency.h"
#include "game/battle/battle_system.h"
#include "game/battle/hero_move_control.h"
#include "game/interface/am_list_view.h"
#include "game/interface/am_text.h"
#include "game/interface/gh_item.h"
#include "game/interface/main_window.h"
#include "game/interface/role_page.h"
#include "platform/keys.h"
#include "tools/demo/demo_screens.h"

namespace {

using namespace demo_testing;
using game::CRolePage;
using game::CVunMainWnd;

constexpr int kLetGoSwordType = 1, kLetGoSwordId = 1;  // the first hero's, worn

struct LetGoItem {
  const char* name;
  int type, id;
};
constexpr LetGoItem kLetGoItems[] = {{"the herbs", kDemoHerbType, demo::kDemoHerbId},
                                     {"the sword", kLetGoSwordType, kLetGoSwordId}};

using LetGoPoint = std::pair<int, int>;

LetGoPoint LetGoMiddle(const game::CAmObject& object) {
  const game::AmRect rect = object.GetScreenRect();
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The places off the cells where an item is let go; the tabs stand above the leave button, 22
// apart, whether the window has them or not.
struct LetGoPlace {
  const char* name;
  std::function<LetGoPoint(CVunMainWnd&)> at;
  bool leaveButton = false;
};
LetGoPoint LetGoTab(CVunMainWnd& window, int tab) {
  const LetGoPoint leave = LetGoMiddle(*window.Tab(CVunMainWnd::kFourthButton));
  return {leave.first, leave.second - 22 * (CVunMainWnd::kFourthButton - tab)};
}
const std::vector<LetGoPlace>& LetGoPlaces() {
  static const std::vector<LetGoPlace> places = {
      {"the sort button", [](CVunMainWnd& w) { return LetGoMiddle(*w.RolePage()->SortButton()); }},
      {"the figure's tab", [](CVunMainWnd& w) { return LetGoTab(w, CVunMainWnd::kRolePage); }},
      {"the notes' tab", [](CVunMainWnd& w) { return LetGoTab(w, CVunMainWnd::kEventPage); }},
      {"the cog's tab", [](CVunMainWnd& w) { return LetGoTab(w, CVunMainWnd::kSystemPage); }},
      {"the leave button", [](CVunMainWnd& w) { return LetGoMiddle(*w.Tab(CVunMainWnd::kFourthButton)); }, true},
      {"the window's frame", [](CVunMainWnd&) { return LetGoPoint{8, 8}; }},
      {"the values", [](CVunMainWnd& w) { return LetGoMiddle(*w.RolePage()->Text(9)); }},
      {"the band", [](CVunMainWnd& w) { return LetGoMiddle(*w.BandText(2)); }},
      {"outside the window", [](CVunMainWnd&) { return LetGoPoint{700, 240}; }},
  };
  return places;
}

const LetGoPlace& LetGoLeaveButton() {
  for (const LetGoPlace& place : LetGoPlaces())
    if (place.leaveButton) return place;
  return LetGoPlaces().front();
}

std::string LetGoRow(const LetGoItem& item, const LetGoPlace& place, bool byEscape) {
  return std::string(item.name) + " let go on " + place.name + (byEscape ? ", Escape" : ", the leave button");
}

std::string LetGoAt(LetGoPoint point) { return std::to_string(point.first) + " " + std::to_string(point.second); }

CVunMainWnd* LetGoWindow() { return dynamic_cast<CVunMainWnd*>(game::g_gameUIController->mainResult.window); }

class DemoLetGo : public DemoBattleEnds {
 protected:
  void TearDown() override {
    gameMain.reset();
    EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
  }
  game::CBattleSys& Battle() const { return *gameMain->battleSystem; }
  // The forest slime's fight from the console, stepped into the hero's control.
  void StartTheFight() {
    DemoConsoleLine("FIGHT 2");
    StepWhile(10, [this] { return gameMain->mode != game::kModeBattle; });
    ASSERT_EQ(gameMain->mode, game::kModeBattle);
    ASSERT_NO_FATAL_FAILURE(StepToTheFight(Battle()));
  }
  // The battle counts no item and its item box is hidden.
  void ExpectNoItemBox() const {
    EXPECT_FALSE(gameMain->givenItem.held);
    EXPECT_EQ(game::BattleAgency::Instance()->GetSelectedItem(), -1);
    EXPECT_FALSE(Battle().display.ItemWindow().Has(game::vkt::CSpriteWnd::kVisible)) << "the item box shows";
  }
  // The item pressed in its cell, dragged to the place and let go there; the pointer rests there
  // a moment. The item is back in its cell and shows there as before the drag; the window is
  // still open. The frames are the game object's own.
  void LetGo(const LetGoItem& item, const LetGoPlace& place) {
    CVunMainWnd* window = LetGoWindow();
    ASSERT_NE(window, nullptr);
    CRolePage& page = *window->RolePage();
    const int slot = gameMain->itemPool->GetItemSlot(item.type, item.id);
    ASSERT_GE(slot, 0);
    game::CAmContainer& cell = *page.ItemList()->Cells()[static_cast<std::size_t>(slot)];
    const game::CAmDragObj* icon = cell.Content();
    ASSERT_NE(icon, nullptr);
    const int row = cell.Row();
    const game::AmRect shown = cell.GetScreenRect();
    const auto cellPixels = [&shown] { return DemoShownPixels(shown.left, shown.top, shown.right, shown.bottom); };
    DemoInput("0 mouse_move 600 470\n");  // the pointer away from the cells
    gameMain->OnFrame(1);
    const std::vector<std::uint32_t> before = cellPixels();

    const LetGoPoint from = LetGoMiddle(cell), to = place.at(*window);
    DemoInput("0 mouse_move " + LetGoAt(from) + "\n");
    gameMain->OnFrame(1);
    DemoInput("0 mouse_down left " + LetGoAt(from) + "\n0 mouse_move " +
              LetGoAt({from.first + 1, from.second + 1}) + "\n");
    gameMain->OnFrame(1);
    ASSERT_EQ(page.DraggedItem(), icon) << "the drag did not start";
    DemoInput("0 mouse_move " + LetGoAt(to) + "\n");
    gameMain->OnFrame(1);
    DemoInput("0 mouse_up left " + LetGoAt(to) + "\n");
    gameMain->OnFrame(1);
    DemoInput("0 mouse_move " + LetGoAt(to) + "\n");
    gameMain->OnFrame(1);
    gameMain->OnFrame(1);

    ASSERT_EQ(LetGoWindow(), window) << "the window closed";
    EXPECT_EQ(cell.Content(), icon) << "not back in its cell";
    EXPECT_EQ(icon->Parent(), &cell);
    EXPECT_EQ(cell.Placeholder(), nullptr);
    EXPECT_EQ(QxSpriteIsShown(icon->Sprite()), 1);
    EXPECT_EQ(QxSpriteGetAlpha(icon->Sprite()), 1.0f);
    EXPECT_EQ(cell.Row(), row) << "the cell still shows it away";
    EXPECT_EQ(page.DraggedItem(), nullptr) << "the page still drags it";
    EXPECT_EQ(window->GiveCounter(), 0) << "a hand-over started";
    EXPECT_FALSE(page.SortButton()->IsDisabled());
    for (int tab : {CVunMainWnd::kEventPage, CVunMainWnd::kSystemPage, CVunMainWnd::kFourthButton})
      if (window->Tab(tab)) {
        EXPECT_FALSE(window->Tab(tab)->IsDisabled()) << "tab " << tab << " still hidden";
      }
    EXPECT_TRUE(cellPixels() == before) << "the cell does not show the item as before";
  }
  // The window closed by Escape or by a click on its leave button, at once; a window that stays
  // is closed for the next row.
  void Close(bool byEscape) {
    CVunMainWnd* window = LetGoWindow();
    ASSERT_NE(window, nullptr);
    const LetGoPoint leave = LetGoMiddle(*window->Tab(CVunMainWnd::kFourthButton));
    if (byEscape)
      Press(platform::vk::Escape);
    else
      DemoClick(leave.first, leave.second);
    gameMain->RunFrameCommand(1);
    gameMain->RunFrameCommand(1);
    EXPECT_EQ(LetGoWindow(), nullptr) << "the window stays open";
    if (LetGoWindow()) {
      game::GameUICloseScreen();
      gameMain->RunFrameCommand(1);
    }
  }

  std::unique_ptr<game::CGameMain> gameMain;
};

// In the field, each item let go at each place and the window closed each way: nothing is handed
// over, and the next fight has no item box. The herbs let go on the leave button are held for the
// hand-over: Escape before it is done leaves them, the button clicked hands them over, and the
// fight after it counts them in its item box.
TEST_F(DemoLetGo, InTheFieldsMainWindowAnItemLetGoOffTheCellsGoesBackAndTheWindowClosesWithoutAHandOver) {
  gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  DemoConsoleLine("V_CROW");
  for (const LetGoItem& item : kLetGoItems)
    for (const LetGoPlace& place : LetGoPlaces())
      for (const bool byEscape : {true, false}) {
        if (place.leaveButton && !byEscape) continue;  // the hand-over, below
        SCOPED_TRACE(LetGoRow(item, place, byEscape));
        gameMain->OpenMainMenu();
        gameMain->OnFrame(1);
        ASSERT_NO_FATAL_FAILURE(LetGo(item, place));
        ASSERT_NO_FATAL_FAILURE(Close(byEscape));
        StepBackToTheField(*gameMain);
        ASSERT_EQ(gameMain->mode, game::kModeField);
        EXPECT_FALSE(gameMain->givenItem.held) << "handed over";
      }
  ASSERT_NO_FATAL_FAILURE(StartTheFight());
  ExpectNoItemBox();
  gameMain->Battle()->End();
  StepBackToTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);

  // Let go on the leave button, the herbs are held for the hand-over: the pointer taken down onto
  // the band starts it, and Escape before it is done closes the window with nothing handed over.
  gameMain->OpenMainMenu();
  gameMain->OnFrame(1);
  ASSERT_NO_FATAL_FAILURE(LetGo(kLetGoItems[0], LetGoLeaveButton()));
  DemoInput("0 mouse_move " + LetGoAt(LetGoMiddle(*LetGoWindow()->BandText(2))) + "\n");
  gameMain->OnFrame(1);
  EXPECT_GT(LetGoWindow()->GiveCounter(), 0) << "the hand-over did not start";
  ASSERT_NO_FATAL_FAILURE(Close(true));
  StepBackToTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_FALSE(gameMain->givenItem.held) << "handed over";

  // Let go on the leave button and the button clicked, the herbs are handed over.
  gameMain->OpenMainMenu();
  gameMain->OnFrame(1);
  ASSERT_NO_FATAL_FAILURE(LetGo(kLetGoItems[0], LetGoLeaveButton()));
  const LetGoPoint leave = LetGoMiddle(*LetGoWindow()->Tab(CVunMainWnd::kFourthButton));
  DemoClick(leave.first, leave.second);
  for (int frame = 0; frame < 15 && LetGoWindow(); ++frame) gameMain->OnFrame(1);
  ASSERT_EQ(LetGoWindow(), nullptr);
  StepBackToTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_TRUE(gameMain->givenItem.held) << "the herbs were not handed over";
  ASSERT_NO_FATAL_FAILURE(StartTheFight());
  EXPECT_EQ(game::BattleAgency::Instance()->GetSelectedItem(), demo::kDemoHerbId);
  EXPECT_TRUE(Battle().display.ItemWindow().Has(game::vkt::CSpriteWnd::kVisible)) << "no item box";
}

// In a fight, its item window opened from the command menu: each item let go at each place and
// the window closed each way; the fight goes on with no item box.
TEST_F(DemoLetGo, InTheBattlesItemWindowAnItemLetGoOffTheCellsGoesBackAndTheWindowClosesToTheFight) {
  gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  DemoConsoleLine("V_CROW");
  ASSERT_NO_FATAL_FAILURE(StartTheFight());
  DemoConsoleLine("GBS.OPEN");
  DemoConsoleLine("GBS.FREEZE 0");  // the slime holds still for all the rows
  game::CBattleSys& battle = Battle();
  const int fighting = battle.stateCode;
  for (const LetGoItem& item : kLetGoItems)
    for (const LetGoPlace& place : LetGoPlaces())
      for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(LetGoRow(item, place, byEscape));
        ASSERT_NO_FATAL_FAILURE(TakeTheCommand(battle, game::CMasterState::kCommandItem, game::CMasterState::kMenu));
        gameMain->OnFrame(1);  // the frame that shows the window
        ASSERT_NO_FATAL_FAILURE(LetGo(item, place));
        ASSERT_NO_FATAL_FAILURE(Close(byEscape));
        ASSERT_TRUE(battle.IsInBattle(nullptr));
        DemoSteps(2);
        ASSERT_EQ(battle.stateCode, fighting);
        ExpectNoItemBox();
      }
}

}  // namespace
