// The item rules a player meets on the demo, through the game object: the herbs used on the
// role page's figure heal the hurt leader and the band follows their count; the sword and the
// cloth change the page's values when worn and put them back when taken off; the second hero
// wears her own sword; every new game of a run opens without the stage's banner.
#include <string>
#include <vector>

#include "demo_fixture.h"
#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/data/man_soul.h"
#include "game/data/party_leader.h"
#include "game/interface/am_list_view.h"
#include "game/interface/am_text.h"
#include "game/interface/gh_item.h"
#include "game/interface/main_window.h"
#include "game/interface/role_page.h"
#include "tools/demo/demo_screens.h"

namespace {

using demo_testing::DemoData;
using game::CRolePage;

constexpr int kItemRulesHerbType = 8, kItemRulesWeaponType = 1, kItemRulesArmourType = 2;

// The role page of the main window opened over the field.
CRolePage* ItemRulesRolePage(game::CGameMain& gameMain) {
  gameMain.OpenMainMenu();
  gameMain.OnFrame(1);
  auto* window = dynamic_cast<game::CVunMainWnd*>(game::g_gameUIController->mainResult.window);
  return window ? window->RolePage() : nullptr;
}

game::CVunMainWnd* ItemRulesWindow() {
  return dynamic_cast<game::CVunMainWnd*>(game::g_gameUIController->mainResult.window);
}

void ItemRulesMouse(const char* event, const game::CAmObject& object, int offset = 0) {
  const game::AmRect rect = object.GetScreenRect();
  const std::string at =
      std::to_string((rect.left + rect.right) / 2 + offset) + " " + std::to_string((rect.top + rect.bottom) / 2 + offset);
  demo_testing::DemoInput(std::string("0 ") + event + (std::string(event) == "mouse_move" ? " " : " left ") + at + "\n");
}

// The mouse over `from`, pressed, dragged onto `to` and let go there, a frame after each step.
void ItemRulesDrag(game::CGameMain& gameMain, const game::CAmObject& from, const game::CAmObject& to) {
  ItemRulesMouse("mouse_move", from);
  gameMain.OnFrame(1);
  ItemRulesMouse("mouse_down", from);
  ItemRulesMouse("mouse_move", from, 1);
  gameMain.OnFrame(1);
  ItemRulesMouse("mouse_move", to);
  gameMain.OnFrame(1);
  ItemRulesMouse("mouse_up", to);
  gameMain.OnFrame(1);
  gameMain.OnFrame(1);
}

game::CAmContainer* ItemRulesCell(CRolePage& page, int type, int id, const game::CGDItemPool& pool) {
  const int slot = pool.GetItemSlot(type, id);
  return slot < 0 ? nullptr : page.ItemList()->Cells()[static_cast<std::size_t>(slot)];
}

// The first cell of the list with nothing in it.
game::CAmContainer* ItemRulesEmptyCell(CRolePage& page) {
  for (game::CAmContainer* cell : page.ItemList()->Cells())
    if (!cell->Content()) return cell;
  return nullptr;
}

TEST_F(DemoData, HerbsOnTheRolePagesFigureHealTheHurtLeaderAndTheBandFollowsTheirCount) {
  ASSERT_TRUE(session.started && written);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  game::CGDMainManSoul* leader = game::FindPartyLeader(game::g_gameDataBase);
  ASSERT_NE(leader, nullptr);
  ASSERT_EQ(leader->GetAttribute(5), 140);
  leader->AddAttributeBonus(6, -50);
  CRolePage* page = ItemRulesRolePage(*gameMain);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Text(9)->Text(), "90/ 140");
  game::CAmContainer* herbs = ItemRulesCell(*page, kItemRulesHerbType, demo::kDemoHerbId, *gameMain->itemPool);
  ASSERT_NE(herbs, nullptr);
  ItemRulesMouse("mouse_move", *herbs);
  gameMain->OnFrame(1);
  EXPECT_EQ(ItemRulesWindow()->BandText(0)->Text(), demo::Big5("藥草"));
  ASSERT_EQ(ItemRulesWindow()->BandText(1)->Text(), "3");

  // Each herb heals 40, up to the leader's most; the count falls in the pool, the cell and the
  // band, and with the last herb its icon goes and the band empties, as over an empty cell.
  struct Use {
    const char* life;
    int left;
  };
  for (const Use& use : {Use{"130/ 140", 2}, Use{"140/ 140", 1}, Use{"140/ 140", 0}}) {
    ItemRulesDrag(*gameMain, *herbs, *page->Place(CRolePage::kFigure));
    SCOPED_TRACE(use.left);
    EXPECT_EQ(page->Text(9)->Text(), use.life);
    EXPECT_EQ(gameMain->itemPool->GetItemCount(kItemRulesHerbType, demo::kDemoHerbId), use.left);
    const auto* icon = dynamic_cast<const game::CGHItem*>(herbs->Content());
    EXPECT_EQ(icon ? icon->Count() : 0, use.left);
    EXPECT_EQ(ItemRulesWindow()->BandText(1)->Text(), use.left > 0 ? std::to_string(use.left) : " ");
  }
  EXPECT_EQ(ItemRulesWindow()->BandText(0)->Text(), " ");
  EXPECT_EQ(ItemRulesWindow()->BandText(2)->Text(), " ");
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

TEST_F(DemoData, TheSwordAndTheClothChangeTheRolePagesValuesWhenWornAndPutThemBackWhenTakenOff) {
  ASSERT_TRUE(session.started && written);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  CRolePage* page = ItemRulesRolePage(*gameMain);
  ASSERT_NE(page, nullptr);
  // The page's texts by index: the defence of the head and the body, the arms and the legs
  // (3 to 8), the weapon skill (12) and the attack (13); what the sword and the cloth on the
  // first hero show, and what he shows without them.
  struct Value {
    std::size_t text;
    const char *worn, *off;
  };
  const Value values[] = {{3, "0", "0"}, {4, "6", "0"}, {5, "2", "0"}, {6, "2", "0"},
                          {7, "0", "0"}, {8, "0", "0"}, {12, "20", "0"}, {13, "14", "10"}};
  const auto expectValues = [&](bool worn) {
    for (const Value& value : values)
      EXPECT_EQ(page->Text(value.text)->Text(), worn ? value.worn : value.off) << "text " << value.text << (worn ? " worn" : " off");
  };
  expectValues(true);
  for (int place : {CRolePage::kWeaponPlace, CRolePage::kArmourPlace}) {
    game::CAmContainer* empty = ItemRulesEmptyCell(*page);
    ASSERT_NE(empty, nullptr);
    ItemRulesDrag(*gameMain, *page->Place(place), *empty);
    ASSERT_EQ(page->Place(place)->Content(), nullptr) << "place " << place;
  }
  expectValues(false);
  ItemRulesDrag(*gameMain, *ItemRulesCell(*page, kItemRulesWeaponType, 1, *gameMain->itemPool), *page->Place(CRolePage::kWeaponPlace));
  ItemRulesDrag(*gameMain, *ItemRulesCell(*page, kItemRulesArmourType, 1, *gameMain->itemPool), *page->Place(CRolePage::kArmourPlace));
  expectValues(true);
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// The second hero's game: she wears her rapier, of the weapons only she may wear; her page shows
// her skill with it and the blow it gives her.
TEST_F(DemoData, TheSecondHeroWearsHerOwnSwordWhichTheFirstHeroMayNot) {
  ASSERT_TRUE(session.started && written);
  auto gameMain = StartGame();
  gameMain->NewGame(1);
  EnterTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  CRolePage* page = ItemRulesRolePage(*gameMain);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->HeroNumber(), 2);
  const auto* sword = dynamic_cast<const game::CGHItem*>(page->Place(CRolePage::kWeaponPlace)->Content());
  ASSERT_NE(sword, nullptr);
  EXPECT_TRUE(page->CanEquipWeapon(sword->ItemId())) << sword->ItemId();
  EXPECT_NE(game::g_gameDataBase.FindItemDef(kItemRulesWeaponType, sword->ItemId()), nullptr);
  EXPECT_EQ(page->Text(12)->Text(), "20");
  EXPECT_EQ(page->Text(13)->Text(), "12");
  const game::CGDMainManSoul* first = game::g_gameDataBase.FindMainManSoul(1);
  ASSERT_NE(first, nullptr);
  const int firstSword = first->equippedIds[static_cast<std::size_t>(game::EquipmentSlot(kItemRulesWeaponType))];
  EXPECT_NE(firstSword, sword->ItemId());
  EXPECT_FALSE(page->CanEquipWeapon(firstSword));
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// A new game opens without the stage's banner, the first of a run, whose stage is built anew, and
// the next, which loads its stage over the last game's; a stage entered later shows its name.
TEST_F(DemoData, EveryNewGameOfARunOpensWithoutTheStagesBanner) {
  ASSERT_TRUE(session.started && written);
  auto gameMain = StartGame();
  gameMain->NewGame(0);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(gameMain->sceneBanner.text, "") << "new game " << round;
    EnterTheField(*gameMain);
    ASSERT_EQ(gameMain->mode, game::kModeField);
    gameMain->OpenTitle(nullptr);
    gameMain->OnFrame(1);
    ASSERT_FALSE(demo_testing::TitleOffersHeroChoice());
    gameMain->NewGame(game::GameUIGetChosenHero());
  }
  EnterTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  ASSERT_TRUE(gameMain->ChangeStage(demo::kDemoSecondStage, demo::kDemoNpcEntryPoint));
  EXPECT_NE(gameMain->sceneBanner.text, "");
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

}  // namespace
