// The main window through the interface controller: pages and tabs, the hover band, the ways
// it closes, the hand-over of an item, and the role page's values, drops, recipes and sorting.
#include "game/interface/am_button.h"
#include "game/interface/am_list_view.h"
#include "game/interface/am_message.h"
#include "game/interface/am_text.h"
#include "game/interface/event_note_page.h"
#include "game/interface/gh_item.h"
#include "game/interface/main_window.h"
#include "game/interface/record_window.h"
#include "game/interface/role_page.h"
#include "game/interface/start_menu.h"
#include "game/interface/system_page.h"
#include "screen_fixture.h"

namespace {

using game::CRolePage;
using game::CVunMainWnd;

class MainWindowTest : public screen_test::ControllerScreenTest {
 protected:
  MainWindowTest() {
    recipes = {{{{{8, 1}, {8, 2}, {2, 3}, {0, 0}}}}};  // potion and herb give a coat
  }
  CVunMainWnd* Open(int mode) {
    auto* window = dynamic_cast<CVunMainWnd*>(game::GameUIOpenMainWnd(mode));
    Step();
    return window;
  }
  CRolePage* Role(CVunMainWnd* window) { return window->RolePage(); }
  game::CAmContainer* ListCell(CRolePage* page, int index) {
    return page->ItemList()->Cells()[static_cast<std::size_t>(index)];
  }
  game::CGHItem* ListItem(CRolePage* page, int index) {
    return dynamic_cast<game::CGHItem*>(ListCell(page, index)->Content());
  }
  // Presses on an object, drags it onto another and lets go.
  void Drag(const game::CAmObject* from, const game::CAmObject* to) {
    const game::AmRect a = from->GetScreenRect(), b = to->GetScreenRect();
    const int x = (a.left + a.right) / 2, y = (a.top + a.bottom) / 2;
    press(x, y);
    moveTo(x + 1, y + 1);
    Step();
    moveTo((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    Step();
    release((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    Step();
    Step();
  }
  int Slot(int type, int id) const { return gameMain->itemPool->GetItemSlot(type, id); }
};

TEST_F(MainWindowTest, ModeZeroStartsOnTheRolePageAndEscapeResumesPlay) {
  CVunMainWnd* window = Open(0);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->CurrentPage(), CVunMainWnd::kRolePage);
  EXPECT_TRUE(window->Tab(0)->IsDisabled());
  EXPECT_FALSE(window->Tab(1)->IsDisabled());
  EXPECT_EQ(game::g_gameUIController->mainResult.window, window);
  ClickOn(window->Tab(2));
  Step();
  EXPECT_EQ(window->CurrentPage(), CVunMainWnd::kSystemPage);
  EXPECT_FALSE(window->Tab(0)->IsDisabled());
  EXPECT_TRUE(window->Tab(2)->IsDisabled());
  keyDown(27);
  EXPECT_EQ(Step(), game::kUIResumePlay);
  EXPECT_EQ(game::g_gameUIController->mainResult.window, nullptr);
}

TEST_F(MainWindowTest, OnlyTheSystemPageFromTheStartMenuWithoutRoleOrEventTabs) {
  auto* menu = dynamic_cast<game::CStartMenuWnd*>(game::GameUIOpenStartMenu(nullptr));
  Step();
  ClickOn(menu->Button(2));
  Step();
  Step();
  auto* window = dynamic_cast<CVunMainWnd*>(game::AmGetTopWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->CurrentPage(), CVunMainWnd::kSystemPage);
  EXPECT_EQ(window->Tab(0), nullptr);
  EXPECT_EQ(window->Tab(1), nullptr);
  EXPECT_NE(window->Tab(3), nullptr);
  EXPECT_EQ(window->RolePage(), nullptr);
  ClickOn(window->Tab(3));  // closes it; the menu stays
  EXPECT_EQ(Step(), game::kUIScreenOpen);
  EXPECT_EQ(game::AmGetTopWindow(), menu);
}

TEST_F(MainWindowTest, TheBandDescribesTabsAndHintsAndClearsWhenTheMouseLeaves) {
  CVunMainWnd* window = Open(2);
  HoverOn(window->Tab(1));
  Step();
  EXPECT_EQ(window->BandText(0)->Text(), "T54");
  EXPECT_EQ(window->BandText(1)->Text(), " ");
  EXPECT_EQ(window->BandText(2)->Text(), "T55");
  window->OnMessage(game::kUserHoverHint, 4, 0, window->Page(0));
  EXPECT_EQ(window->BandText(0)->Text(), "T78");
  moveTo(5, 470);
  Step();
  Step();
  EXPECT_EQ(window->BandText(0)->Text(), " ");
  HoverOn(window->Page(0)->Children().front());  // nothing in particular
  const int potion = Slot(8, 1);
  HoverOn(ListCell(Role(window), potion));
  Step();
  EXPECT_EQ(window->BandText(0)->Text(), "Potion");
  EXPECT_EQ(window->BandText(1)->Text(), "4");
  EXPECT_EQ(window->BandText(2)->Text(), "Potion description");
}

TEST_F(MainWindowTest, CloseAndLoadMessagesBecomeTheirFrameCommands) {
  CVunMainWnd* window = Open(0);
  window->PostMessage(game::kUserCloseForReopen, 0, 0, window->Page(0));
  EXPECT_EQ(Step(), game::kUIReopenMainWnd);
  window = Open(0);
  window->PostMessage(game::kUserLoadRequest, 6, 0, window->Page(0));
  EXPECT_EQ(Step(), game::kUILoadSlot);
  EXPECT_EQ(game::GameUIGetChosenSlot(), 6);
}

TEST_F(MainWindowTest, ReopeningReplacesTheOpenWindowAndTheWindowsItOpened) {
  CVunMainWnd* window = Open(0);
  ClickOn(window->Tab(2));
  Step();
  auto* system = dynamic_cast<game::CSystemPage*>(window->Page(CVunMainWnd::kSystemPage));
  ClickOn(system->SaveButton());
  Step();
  Step();
  ASSERT_NE(game::AmGetTopWindow(), window);  // the save window above it
  CVunMainWnd* second = Open(4);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(game::AmCurrentWindowManager()->Stack(), std::vector<game::CAmWnd*>({second}));
  EXPECT_EQ(second->Tab(1), nullptr);  // mode 4: the role page only
  game::GameUICloseScreen();
  EXPECT_EQ(game::g_gameUIController->mainResult.window, nullptr);
  EXPECT_EQ(Step(), game::kUIResumePlay);
}

TEST_F(MainWindowTest, TheRolePageShowsTheLeadersValuesAndMoney) {
  CRolePage* page = Role(Open(2));
  const game::CGDMainManSoul* leader = game::g_gameDataBase.FindMainManSoul(1);
  EXPECT_EQ(page->Text(0)->Text(), std::to_string(leader->GetAttribute(1)));
  EXPECT_EQ(page->Text(9)->Text(),
            std::to_string(leader->GetAttribute(6)) + "/ " + std::to_string(leader->GetAttribute(5)));
  EXPECT_EQ(page->Text(14)->Text(), "100");
  game::g_gameDataBase.party.values[game::CGDPartyData::kMoney] = 57;
  Step();
  EXPECT_EQ(page->Text(14)->Text(), "57");
  EXPECT_EQ(page->HeroNumber(), 1);
}

TEST_F(MainWindowTest, EquippingFollowsTheWeaponRulesOfTheHero) {
  gameMain->itemPool->AddItem(1, 6, 1, -1);
  CRolePage* page = Role(Open(2));
  const int staff = Slot(1, 6), sword = Slot(1, 1);
  Drag(ListCell(page, staff), page->Place(CRolePage::kWeaponPlace));
  EXPECT_EQ(page->Place(CRolePage::kWeaponPlace)->Content(), nullptr);  // identifier 6 is not hero 1's
  EXPECT_NE(ListItem(page, staff), nullptr);
  Drag(ListCell(page, sword), page->Place(CRolePage::kWeaponPlace));
  auto* worn = dynamic_cast<game::CGHItem*>(page->Place(CRolePage::kWeaponPlace)->Content());
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(worn->ItemId(), 1);
  EXPECT_TRUE(ListItem(page, sword)->IsEquipped());
  EXPECT_EQ(ListCell(page, sword)->Row(), 2);
  EXPECT_TRUE(game::g_gameDataBase.FindMainManSoul(1)->equipment[static_cast<std::size_t>(game::EquipmentSlot(1))]);
  // Taken off onto an empty cell of the list.
  Drag(page->Place(CRolePage::kWeaponPlace), ListCell(page, 20));
  EXPECT_EQ(page->Place(CRolePage::kWeaponPlace)->Content(), nullptr);
  EXPECT_FALSE(ListItem(page, sword)->IsEquipped());
  EXPECT_FALSE(game::g_gameDataBase.FindMainManSoul(1)->equipment[static_cast<std::size_t>(game::EquipmentSlot(1))]);
}

// What the leader wears shows in its place as the list shows its items: each icon with its
// picture built and its sprite shown.
TEST_F(MainWindowTest, TheWornItemsShowInTheirPlacesAsTheListsItemsDo) {
  gameMain->itemPool->AddItem(2, 3, 1, -1);
  ASSERT_TRUE(gameMain->itemPool->EquipOnLeader(1, 1));
  ASSERT_TRUE(gameMain->itemPool->EquipOnLeader(2, 3));
  CRolePage* page = Role(Open(2));
  const game::CGHItem* listed = ListItem(page, Slot(8, 1));
  ASSERT_NE(listed, nullptr);
  for (int kind : {CRolePage::kWeaponPlace, CRolePage::kArmourPlace}) {
    auto* worn = dynamic_cast<game::CGHItem*>(page->Place(kind)->Content());
    ASSERT_NE(worn, nullptr) << kind;
    EXPECT_EQ(worn->ItemType(), kind);
    EXPECT_EQ((std::array<int, 2>{worn->IsPicturePending(), QxSpriteIsShown(worn->Sprite())}),
              (std::array<int, 2>{listed->IsPicturePending(), QxSpriteIsShown(listed->Sprite())}))
        << kind;
    EXPECT_EQ(worn->IsPicturePending(), 0);
  }
  EXPECT_EQ(page->Place(CRolePage::kAccessoryPlace)->Content(), nullptr);
}

// Every icon that a drop brings to a place or a cell shows with its picture at once, as those the
// page opened with: a recipe's product in the cell it empties, the item put on by a swap from its
// place, an item dragged onto its empty place, and the seal broken in the hand; and the cell an
// icon was dragged out of shows its row again.
TEST_F(MainWindowTest, EveryIconADropBringsShowsItsPictureAtOnce) {
  gameMain->itemPool->AddItem(8, 2, 1, -1);
  gameMain->itemPool->AddItem(2, 4, 1, -1);
  gameMain->itemPool->AddItem(7, 291, 1, -1);
  ASSERT_TRUE(gameMain->itemPool->EquipOnLeader(2, 4));
  gameMain->sceneNumber = 2;  // the scene whose value is 2, where the seal breaks
  CRolePage* page = Role(Open(2));
  const auto shown = [](const game::CAmDragObj* object) {
    const auto* icon = dynamic_cast<const game::CGHItem*>(object);
    return icon && !icon->IsPicturePending() && QxSpriteIsShown(icon->Sprite());
  };
  game::CAmContainer* armour = page->Place(CRolePage::kArmourPlace);
  game::CAmContainer* weapon = page->Place(CRolePage::kWeaponPlace);
  const int herb = Slot(8, 2), seal = Slot(7, 291);
  Drag(ListCell(page, Slot(8, 1)), ListCell(page, herb));
  ASSERT_EQ(ListItem(page, herb)->ItemId(), 3);
  EXPECT_TRUE(shown(ListItem(page, herb))) << "the recipe's coat";
  Drag(armour, ListCell(page, herb));
  ASSERT_EQ(dynamic_cast<game::CGHItem*>(armour->Content())->ItemId(), 3);
  EXPECT_TRUE(shown(armour->Content())) << "the coat put on by the swap";
  EXPECT_EQ(armour->Row(), 0);
  Drag(ListCell(page, Slot(1, 1)), weapon);
  EXPECT_TRUE(shown(weapon->Content())) << "the sword on its place";
  Drag(ListCell(page, seal), ListCell(page, 22));
  ASSERT_EQ(ListItem(page, seal)->ItemId(), 292);
  EXPECT_TRUE(shown(ListItem(page, seal))) << "the broken seal";
}

// The cell an icon is dragged out of shows it away while it is dragged, and shows it again once
// it is let go, whatever the drop did: the worn sword taken off into the list (its place left
// empty), a potion of a stack used with the herb by their recipe (the stack left in its cell).
TEST_F(MainWindowTest, TheCellAnIconIsDraggedOutOfShowsItAgainAfterEveryDrop) {
  gameMain->itemPool->AddItem(8, 2, 1, -1);
  ASSERT_TRUE(gameMain->itemPool->EquipOnLeader(1, 1));
  CRolePage* page = Role(Open(2));
  game::CAmContainer* weapon = page->Place(CRolePage::kWeaponPlace);
  Drag(weapon, ListCell(page, 20));
  ASSERT_EQ(weapon->Content(), nullptr);
  EXPECT_EQ(weapon->Row(), 0) << "the sword's place";
  game::CAmContainer* potions = ListCell(page, Slot(8, 1));
  const int herb = Slot(8, 2);
  Drag(potions, ListCell(page, herb));
  ASSERT_EQ(ListItem(page, herb)->ItemId(), 3);
  ASSERT_NE(potions->Content(), nullptr);
  EXPECT_EQ(potions->Row(), 0) << "the potions' cell";
}

// With the list scrolled part of a row, the icons two cells swap show the parts of their new
// cells that lie in the list's view: the sword moved into a whole row shows whole, the coat
// moved into the row cut at the view's top shows cut there.
TEST_F(MainWindowTest, IconsSwappedInAScrolledListShowWhatTheirNewCellsShow) {
  for (const auto& [type, id] : {std::pair{1, 6}, std::pair{3, 5}, std::pair{2, 3}})
    gameMain->itemPool->AddItem(type, id, 1, -1);
  CRolePage* page = Role(Open(2));
  game::CAmListView& list = *page->ItemList();
  const int sword = Slot(1, 1), coat = Slot(2, 3);
  ASSERT_LT(sword, 4);  // the first row
  ASSERT_GE(coat, 4);   // the second
  list.OnMessage(game::AMM_SCROLLING, 0, 2, list.ScrollBar());  // two fifths of a row
  ASSERT_GT(list.ScrollOffset(), 0);
  const auto shownFrom = [](const game::CAmDragObj* icon) {
    int x = 0, y = 0, width = 0, height = 0;
    QxSpriteGetSourceRect(icon->Sprite(), &x, &y, &width, &height);
    return y;  // above 0: cut at the top
  };
  Drag(ListCell(page, sword), ListCell(page, coat));
  ASSERT_EQ(ListItem(page, coat)->ItemId(), 1);
  ASSERT_EQ(ListItem(page, sword)->ItemId(), 3);
  EXPECT_LE(shownFrom(ListItem(page, coat)), 0) << "the sword";
  EXPECT_GT(shownFrom(ListItem(page, sword)), 0) << "the coat";
}

TEST_F(MainWindowTest, OnlyUsableConsumablesAreUsedOnTheFigure) {
  gameMain->itemPool->AddItem(8, 2, 2, -1);
  CRolePage* page = Role(Open(2));
  const int potion = Slot(8, 1), herb = Slot(8, 2);
  Drag(ListCell(page, potion), page->Place(CRolePage::kFigure));  // use kind 1
  EXPECT_EQ(gameMain->itemPool->GetItemCount(8, 1), 3);
  EXPECT_EQ(ListItem(page, potion)->Count(), 3);
  const game::CGDMainManSoul* leader = game::g_gameDataBase.FindMainManSoul(1);
  ASSERT_EQ(leader->GetAttribute(19), leader->GetAttribute(20));
  Drag(ListCell(page, herb), page->Place(CRolePage::kFigure));  // use kind 2 while 19 equals 20
  EXPECT_EQ(gameMain->itemPool->GetItemCount(8, 2), 2);
  EXPECT_EQ(ListItem(page, herb)->Count(), 2);
}

TEST_F(MainWindowTest, SortingTypesThreeEightAndOneGivesEightOneThree) {
  gameMain->itemPool->AddItem(3, 5, 1, -1);
  gameMain->itemPool->FreeAllSlots();
  gameMain->itemPool->SetItemSlot(3, 5, 0, false);
  gameMain->itemPool->SetItemSlot(8, 1, 1, false);
  gameMain->itemPool->SetItemSlot(1, 1, 2, false);
  CRolePage* page = Role(Open(2));
  EXPECT_EQ(ListItem(page, 0)->ItemType(), 3);
  ClickOn(page->SortButton());
  Step();
  ASSERT_NE(ListItem(page, 2), nullptr);
  EXPECT_EQ((std::array<int, 3>{ListItem(page, 0)->ItemType(), ListItem(page, 1)->ItemType(), ListItem(page, 2)->ItemType()}),
            (std::array<int, 3>{8, 1, 3}));
  EXPECT_EQ((std::array<int, 3>{Slot(8, 1), Slot(1, 1), Slot(3, 5)}), (std::array<int, 3>{0, 1, 2}));
}

TEST_F(MainWindowTest, DroppingAnIngredientOnAnotherMakesTheRecipesProduct) {
  gameMain->itemPool->AddItem(8, 2, 1, -1);
  CRolePage* page = Role(Open(2));
  const int potion = Slot(8, 1), herb = Slot(8, 2);
  Drag(ListCell(page, potion), ListCell(page, herb));
  EXPECT_EQ(gameMain->itemPool->GetItemCount(8, 1), 3);
  EXPECT_EQ(gameMain->itemPool->GetItemCount(8, 2), 0);
  EXPECT_EQ(gameMain->itemPool->GetItemCount(2, 3), 1);
  EXPECT_EQ(ListItem(page, potion)->Count(), 3);
  ASSERT_NE(ListItem(page, herb), nullptr);
  EXPECT_EQ(ListItem(page, herb)->ItemType(), 2);  // the coat took the herb's emptied cell
  EXPECT_EQ(Slot(2, 3), herb);
  // Without a recipe two icons swap, with their slots.
  const int sword = Slot(1, 1);
  Drag(ListCell(page, sword), ListCell(page, potion));
  EXPECT_EQ(Slot(1, 1), potion);
  EXPECT_EQ(Slot(8, 1), sword);
}

TEST_F(MainWindowTest, TheSealBreaksWhenPickedUpInTheSealedScene) {
  gameMain->itemPool->AddItem(7, 291, 2, -1);
  gameMain->sceneNumber = 2;  // the scene whose value is 2
  CRolePage* page = Role(Open(2));
  const int seal = Slot(7, 291);
  Drag(ListCell(page, seal), ListCell(page, 22));
  EXPECT_EQ(gameMain->itemPool->GetItemCount(7, 291), 0);
  EXPECT_EQ(gameMain->itemPool->GetItemCount(7, 292), 2);
  ASSERT_NE(ListItem(page, seal), nullptr);
  EXPECT_EQ(ListItem(page, seal)->ItemId(), 292);
  EXPECT_EQ(ListItem(page, 22), nullptr);
}

// The save window, opened from the system page and closed, takes its own drag and drop away with
// it: the seal broken in the hand on the role page afterwards still leaves every item draggable.
TEST_F(MainWindowTest, AfterTheSaveWindowTheSealBrokenInTheHandLeavesTheItemsDraggable) {
  gameMain->itemPool->AddItem(7, 291, 2, -1);
  gameMain->sceneNumber = 2;  // the scene whose value is 2
  CVunMainWnd* window = Open(0);
  ClickOn(window->Tab(CVunMainWnd::kSystemPage));
  Step();
  auto* system = dynamic_cast<game::CSystemPage*>(window->Page(CVunMainWnd::kSystemPage));
  ASSERT_NE(system, nullptr);
  ClickOn(system->SaveButton());
  Step();
  Step();
  auto* records = Top<game::CRecordWnd>();
  ASSERT_NE(records, nullptr);
  ClickOn(records->CloseButton());
  Step();
  ASSERT_EQ(Top<CVunMainWnd>(), window);
  ClickOn(window->Tab(CVunMainWnd::kRolePage));
  Step();
  CRolePage* page = Role(window);
  Drag(ListCell(page, Slot(7, 291)), ListCell(page, 22));
  ASSERT_EQ(gameMain->itemPool->GetItemCount(7, 292), 2);
  const int potion = Slot(8, 1), sword = Slot(1, 1);
  Drag(ListCell(page, potion), ListCell(page, sword));
  EXPECT_EQ(Slot(8, 1), sword);
  EXPECT_EQ(Slot(1, 1), potion);
}

TEST_F(MainWindowTest, AHandOverMovesTheIconInNineStepsAndClosesOneFrameLater) {
  CVunMainWnd* window = Open(0);
  CRolePage* page = Role(window);
  const game::AmRect cell = ListCell(page, Slot(8, 1))->GetScreenRect();
  const int x = (cell.left + cell.right) / 2, y = (cell.top + cell.bottom) / 2;
  press(x, y);
  moveTo(x + 1, y + 1);
  Step();
  ASSERT_NE(page->DraggedItem(), nullptr);
  window->SelectPage(CVunMainWnd::kFourthButton);
  game::CGHItem* item = game::g_gameUIController->mainResult.item;
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Count(), 1);
  std::vector<std::pair<int, int>> path;
  for (int frame = 0; frame < 10; ++frame) {
    EXPECT_EQ(Step(), game::kUIScreenOpen) << frame;
    int px = 0, py = 0;
    item->GetScreenPosition(&px, &py);
    path.push_back({px, py});
  }
  EXPECT_EQ(path[9], std::make_pair(296, 216));
  EXPECT_NE(path[8], path[9]);
  release(x + 1, y + 1);
  EXPECT_EQ(Step(), game::kUIItemChosen);
  const game::GDItemDef* chosen = game::GameUIGetChosenItem();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->Id(), 1);
  EXPECT_EQ(chosen->Type(), 8);
}

// An item let go on the fourth button is held for the hand-over; the pointer taken off the page
// starts it and brought back before it is done gives it up. The item then combined away, Escape
// closes the window with nothing handed over.
TEST_F(MainWindowTest, AHandOverGivenUpLeavesNothingChosenOnceItsItemIsCombinedAway) {
  gameMain->itemPool->AddItem(8, 2, 1, -1);
  CVunMainWnd* window = Open(0);
  CRolePage* page = Role(window);
  const int potion = Slot(8, 1), herb = Slot(8, 2);
  Drag(ListCell(page, herb), window->Tab(CVunMainWnd::kFourthButton));
  ASSERT_EQ(page->DraggedItem(), nullptr);
  moveTo(320, 420);  // the band, off the page
  Step();
  ASSERT_GT(window->GiveCounter(), 0);
  moveTo(320, 200);
  Step();
  ASSERT_EQ(window->GiveCounter(), 0);
  Drag(ListCell(page, potion), ListCell(page, herb));
  ASSERT_EQ(gameMain->itemPool->GetItemCount(8, 2), 0);
  keyDown(27);
  EXPECT_EQ(Step(), game::kUIResumePlay);
  EXPECT_EQ(game::g_gameUIController->mainResult.window, nullptr);
  EXPECT_EQ(game::GameUIGetChosenItem(), nullptr);
}

}  // namespace
