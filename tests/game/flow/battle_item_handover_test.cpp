// An item the player hands over through the main menu in the field is the item the next
// battle's first hero shoots with, and his item box shows it: played with real keys and mouse
// on a written new game.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/qx_core.h"
#include "engine/scene/qx_scene.h"
#include "game/battle/battle_agency.h"
#include "game/battle/battle_system.h"
#include "game/battle/hero_move_control.h"
#include "game/components/pelthorn.h"
#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/flow/game_mode.h"
#include "game/flow/event_runner.h"
#include "game/flow/game_object.h"
#include "game/flow/party.h"
#include "game/interface/am_button.h"
#include "game/interface/am_container.h"
#include "game/interface/am_list_view.h"
#include "game/interface/game_ui_controller.h"
#include "game/interface/main_window.h"
#include "game/interface/role_page.h"
#include "main_window_hand_over.h"
#include "walker_field_fixture.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"

namespace {

// A new game of the first hero on stage "a004" (a ground and its start), with a battle behind
// it: boss entry 1 is a walker enemy, and the stage itself doubles as the battle stage.
class BattleItemHandoverTest : public flow_test::WalkerBattleFieldTest {
 protected:
  static constexpr int kHandedType = 1, kHandedId = 2, kHandedCount = 5;

  void SetUp() override {
    WalkerBattleFieldTest::SetUp();
    if (HasFatalFailure()) return;
    game::GDItemDef weapon;
    weapon.values[0] = kHandedId;
    weapon.values[1] = kHandedType;
    game::g_gameDataBase.items.push_back(weapon);
    game->itemPool->AddItem(kHandedType, kHandedId, kHandedCount, -1);
  }
  void TearDown() override {
    WalkerBattleFieldTest::TearDown();
    game::g_gameDataBase.items.clear();
  }
  // One drawn frame's interface step and the command it ends with.
  void HandoverFrame() { game->RunFrameCommand(1); }
  static void HandoverInput(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    platform::headless::inject(QxAppGetWindow(), message, wParam, lParam);
    QxAppPumpMessages();
  }
  static void HandoverMouse(std::uint32_t message, int x, int y) {
    HandoverInput(message, 0, platform::packPoint(x, y));
  }
  static std::pair<int, int> CentreOf(const game::CAmObject& object) {
    const game::AmRect rect = object.GetScreenRect();
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
  // The main window opened over the field closes with the item handed over.
  void HandTheItemOverThroughTheWindow() {
    game->OpenMainMenu();
    ASSERT_EQ(game->mode, game::kModeScreen);
    HandoverFrame();
    testing_support::CloseTheMainWindowHandingOver(kHandedType, kHandedId);
    HandoverFrame();
  }
  // The battle's frames until its opening has played and the hero has the control.
  void UntilTheHeroFights() {
    game::CBattleSys& battle = *game->battleSystem;
    for (int frame = 0; frame < 400 && battle.stateCode != game::CMasterState::kNormal; ++frame) battle.UpdateFrame(1);
    ASSERT_EQ(battle.stateCode, game::CMasterState::kNormal);
  }
  // The first hero's item box: shown or not, and the count it shows.
  static std::pair<bool, std::string> ItemBox(game::CBattleSys& battle) {
    game::vkt::CSpriteWnd& box = battle.display.ItemWindow();
    const auto* count = box.TextAreas().empty() ? nullptr : box.TextAreas().front()->FindLine(0x80001);
    return {box.Has(game::vkt::CSpriteWnd::kVisible), count ? count->text : "<no count>"};
  }
  // From the field, the leader walked up to nothing: the battle that follows and what its
  // first hero holds.
  void FightAndExpectTheHandedItem() {
    ModeSteps(3);
    ASSERT_EQ(game->mode, game::kModeField);
    game->StartBattle(1, 1);
    ASSERT_EQ(game->mode, game::kModeBattle);
    ModeSteps(5);
    ASSERT_TRUE(game->Battle()->Running());
    game::BattleAgency& agency = *game::BattleAgency::Instance();
    EXPECT_EQ(agency.GetItemCount(), kHandedCount);
    EXPECT_EQ(agency.GetSelectedItem(), kHandedId);
  }
};

// The window's hand-over result, once the window closed with it, reaches the next battle.
TEST_F(BattleItemHandoverTest, AHandOverResultReachesTheNextBattle) {
  ASSERT_NO_FATAL_FAILURE(HandTheItemOverThroughTheWindow());
  EXPECT_TRUE(game->givenItem.held);
  FightAndExpectTheHandedItem();
}

// The player's way to hand an item over: picked up and let go off every cell (here on the
// fourth button), the icon goes back but the page still holds it as dragged; a click on the
// fourth button then hands it over, the icon leaves its cell and the window closes without
// touching it again.
TEST_F(BattleItemHandoverTest, ADropOffTheCellsThenAClickOnTheFourthButtonHandsTheItemOver) {
  HandoverInput(platform::msg::KeyDown, platform::vk::Escape, 0);
  HandoverInput(platform::msg::KeyUp, platform::vk::Escape, 0);
  HandoverFrame();
  auto* window = dynamic_cast<game::CVunMainWnd*>(game::g_gameUIController->mainResult.window);
  ASSERT_NE(window, nullptr);
  game::CRolePage* page = window->RolePage();
  const int slot = game->itemPool->GetItemSlot(kHandedType, kHandedId);
  const auto [itemX, itemY] = CentreOf(*page->ItemList()->Cells()[static_cast<std::size_t>(slot)]);
  const auto [buttonX, buttonY] = CentreOf(*window->Tab(game::CVunMainWnd::kFourthButton));
  HandoverMouse(platform::msg::LButtonDown, itemX, itemY);
  HandoverMouse(platform::msg::MouseMove, itemX + 1, itemY + 1);
  HandoverFrame();
  HandoverMouse(platform::msg::MouseMove, buttonX, buttonY);
  HandoverFrame();
  HandoverMouse(platform::msg::LButtonUp, buttonX, buttonY);
  HandoverFrame();
  EXPECT_EQ(game::g_gameUIController->mainResult.type, game::MainWndResult::kClosed);
  HandoverMouse(platform::msg::LButtonDown, buttonX, buttonY);
  HandoverMouse(platform::msg::LButtonUp, buttonX, buttonY);
  HandoverFrame();
  EXPECT_EQ(game::g_gameUIController->mainResult.type, game::MainWndResult::kItemChosen);
  for (int frame = 0; frame < 40 && game->mode == game::kModeScreen; ++frame) HandoverFrame();
  EXPECT_EQ(game::GameUIIsIdle(), 1);
  EXPECT_TRUE(game->givenItem.held);
  FightAndExpectTheHandedItem();
}

// The first hero's item box takes the place of his mode icon while it is hidden: it shows the
// item handed over, its picture and its count, as soon as he has the control, and again once
// the battle's own item window, which hands nothing over, has closed.
TEST_F(BattleItemHandoverTest, TheItemBoxShowsTheHandedItemAndItsCountAndComesBackAfterTheItemWindow) {
  ASSERT_NO_FATAL_FAILURE(HandTheItemOverThroughTheWindow());
  FightAndExpectTheHandedItem();
  UntilTheHeroFights();
  game::CBattleSys& battle = *game->battleSystem;
  EXPECT_EQ(ItemBox(battle), std::make_pair(true, std::string("05")));

  game::BattleAgency::Instance()->OpenItemWindow();
  ASSERT_EQ(game->mode, game::kModeBattle);
  EXPECT_FALSE(ItemBox(battle).first) << "the item window hides the box";
  EXPECT_NE(game::g_gameUIController->mainResult.type, game::MainWndResult::kItemChosen);
  game::GameUICloseScreen();
  HandoverFrame();
  EXPECT_EQ(ItemBox(battle), std::make_pair(true, std::string("05")));
  EXPECT_EQ(game::BattleAgency::Instance()->GetSelectedItem(), kHandedId);
}

// The battle's item window hands nothing over and leaves the hand-over held: the rest of that
// battle counts it, and so does the next battle, whose item box shows it again.
TEST_F(BattleItemHandoverTest, TheHandOverOutlivesTheItemWindowIntoTheNextBattle) {
  ASSERT_NO_FATAL_FAILURE(HandTheItemOverThroughTheWindow());
  game::BattleAgency& agency = *game::BattleAgency::Instance();
  for (int battle = 1; battle <= 2; ++battle) {
    SCOPED_TRACE("battle " + std::to_string(battle));
    FightAndExpectTheHandedItem();
    UntilTheHeroFights();
    EXPECT_EQ(ItemBox(*game->battleSystem), std::make_pair(true, std::string("05")));
    agency.OpenItemWindow();
    game::GameUICloseScreen();
    HandoverFrame();
    EXPECT_EQ(ItemBox(*game->battleSystem), std::make_pair(true, std::string("05")));
    EXPECT_EQ(agency.GetSelectedItem(), kHandedId);
    EXPECT_TRUE(game->givenItem.held);
    game->Battle()->End();
  }
}

// Without an item handed over the box stays hidden, icon or none.
TEST_F(BattleItemHandoverTest, WithoutAHandedItemTheItemBoxStaysHidden) {
  game->StartBattle(1, 1);
  ASSERT_EQ(game->mode, game::kModeBattle);
  ModeSteps(5);
  UntilTheHeroFights();
  EXPECT_FALSE(ItemBox(*game->battleSystem).first);
  EXPECT_EQ(game::BattleAgency::Instance()->GetSelectedItem(), -1);
}

// Leader kind 9 walks the party's body and leads with a separate one: the item window makes
// the party's body the leader's for the window's figure, and once it closes the separate body is
// named the leader's again.
class BattleItemWindowLeaderTest : public flow_test::WalkerBattleFieldTest {
 protected:
  void WriteData() override {
    WalkerBattleFieldTest::WriteData();
    // The first hero fights in "m002" under any kind but 1, and under kind 2 with action set 3.
    for (const char* model : {"creature/Walk02.MCB", "creature/Walk09.MCB", "creature/battle/m002.mcb"})
      folder.write(model, formats::mcbBinary(mcb_sample::walker()));
    folder.write("creature/battle/gbs.acb",
                 formats::actionTableFile({{1, {}, {}, {}, {}}, {3, {}, {}, {}, {}}, {101, {}, {}, {}, {}}}));
  }
};

TEST_F(BattleItemWindowLeaderTest, TheLeadersOwnBodyIsNamedAgainOnceTheItemWindowCloses) {
  game->eventRunner->RunCommand(game::EventCommand{11, 0, 9});
  const game::Party& party = game->party;
  ASSERT_EQ(party.LeaderKind(), 9);
  ASSERT_NE(party.SeparateBody(), nullptr);
  ASSERT_NE(party.Body(), nullptr);
  game->StartBattle(1, 1);
  ASSERT_EQ(game->mode, game::kModeBattle);
  ModeSteps(5);
  game::BattleAgency::Instance()->OpenItemWindow();
  EXPECT_EQ(game->leaderBody, party.Body()->BaseNode());
  game::GameUICloseScreen();
  game->RunFrameCommand(1);
  ASSERT_EQ(game->mode, game::kModeBattle);
  EXPECT_EQ(game->leaderBody, party.SeparateBody()->BaseNode());
}

// The window's figure is the leader as he is after a change of kind: his new body, which the
// window's role page places and scales in its figure's window.
TEST_F(BattleItemWindowLeaderTest, TheItemWindowsFigureIsTheLeadersBodyAfterAChangeOfKind) {
  game->eventRunner->RunCommand(game::EventCommand{11, 0, 2});
  ASSERT_EQ(game->party.LeaderKind(), 2);
  game->StartBattle(1, 1);
  ASSERT_EQ(game->mode, game::kModeBattle);
  ModeSteps(5);
  const game::CMPelthorn* leader = game->party.CurrentLeader();
  ASSERT_NE(leader, nullptr);
  const auto placement = [leader] {
    std::vector<float> matrix(12);
    QxNodeGetMatrix(leader->BaseNode(), matrix.data(), 1);
    return matrix;
  };
  const std::vector<float> inTheField = placement();
  game::BattleAgency::Instance()->OpenItemWindow();
  game->RunFrameCommand(1);
  EXPECT_NE(placement(), inTheField) << "the figure is not the new body";
}

}  // namespace
