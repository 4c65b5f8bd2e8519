// The start menu through the interface controller (results and frame commands) and the system
// page with the settings it writes.
#include "game/interface/am_button.h"
#include "game/interface/am_scroll_bar.h"
#include "game/interface/am_text.h"
#include "game/interface/am_text_list.h"
#include "game/interface/game_dialogs.h"
#include "game/interface/game_ui_controller.h"
#include "game/interface/main_window.h"
#include "game/interface/record_window.h"
#include "game/interface/start_menu.h"
#include "game/interface/system_page.h"
#include "platform/keys.h"
#include "screen_fixture.h"

namespace {

using interface_test::RecordingWnd;

using screen_test::ControllerScreenTest;

// Opened with a null hero choice, the menu reports kUIScreenOpen on every step until a button
// acts.
TEST_F(ControllerScreenTest, NewGameWithoutHeroChoiceGivesFiveAndHeroZero) {
  auto* menu = dynamic_cast<game::CStartMenuWnd*>(game::GameUIOpenStartMenu(nullptr));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Step(), game::kUIScreenOpen);
  EXPECT_EQ(Step(), game::kUIScreenOpen);  // no change while open
  // The version label carries a fixed text.
  EXPECT_EQ(menu->VersionLabel()->Text(), "Ver 1.00.04");
  ClickOn(menu->Button(0));
  // The new-game button ends the menu with kUINewGame and hero 0. The next update finds no screen
  // open, because the menu closed after reporting.
  EXPECT_EQ(Step(), game::kUINewGame);
  EXPECT_EQ(game::GameUIGetChosenHero(), 0);
  EXPECT_EQ(game::GameUIUpdate(1), game::kUINothingOpen);
}

// A non-null choice makes the new-game button open the hero dialog; it is on top after two more
// steps.
TEST_F(ControllerScreenTest, WithHeroChoiceTheChosenHeroStartsTheGameAndCancelKeepsTheMenu) {
  const int choose = 1;
  auto* menu = dynamic_cast<game::CStartMenuWnd*>(game::GameUIOpenStartMenu(&choose));
  Step();
  ClickOn(menu->Button(0));
  Step();
  Step();
  auto* heroes = Top<game::GHSelHeroDlg>();
  ASSERT_NE(heroes, nullptr);
  ClickOn(heroes->SecondButton());  // cancel
  // Cancelling closes only the dialog; the menu stays open and drops its pointer to the dialog.
  EXPECT_EQ(Step(), game::kUIScreenOpen);
  EXPECT_EQ(menu->HeroDialog(), nullptr);
  ClickOn(menu->Button(0));
  Step();
  Step();
  heroes = Top<game::GHSelHeroDlg>();
  ASSERT_NE(heroes, nullptr);
  ClickOn(heroes->HeroButton(1));
  Step();
  // The chosen hero is taken when the first button confirms it.
  ClickOn(heroes->FirstButton());
  EXPECT_EQ(Step(), game::kUINewGame);
  EXPECT_EQ(game::GameUIGetChosenHero(), 1);
}

TEST_F(ControllerScreenTest, ChoosingASlotInTheLoadWindowGivesSevenAndTheSlot) {
  game::SaveSummaryList ignored;
  // Saves slots 0 to 3, so the load list has a fourth row to pick.
  for (int slot = 0; slot < 4; ++slot) game::SaveToSlot(slot, "r", ignored);
  auto* menu = dynamic_cast<game::CStartMenuWnd*>(game::GameUIOpenStartMenu(nullptr));
  Step();
  ClickOn(menu->Button(1));
  Step();
  Step();
  auto* records = Top<game::CRecordWnd>();
  ASSERT_NE(records, nullptr);
  ClickOn(records->List()->GetRow(3));
  Step();
  ClickOn(records->LoadButton());
  Step();
  // Loading asks for confirmation; only after ConfirmTop does the step report kUILoadSlot with
  // slot 3.
  ConfirmTop();
  EXPECT_EQ(Step(), game::kUILoadSlot);
  EXPECT_EQ(game::GameUIGetChosenSlot(), 3);
  EXPECT_EQ(game::g_gameUIController->startResult.command, game::StartMenuResult::kLoad);
}

TEST_F(ControllerScreenTest, ConfirmingQuitGivesSixAndLeavesTheHeroChoice) {
  auto* menu = dynamic_cast<game::CStartMenuWnd*>(game::GameUIOpenStartMenu(nullptr));
  Step();
  // Set by hand to show that quitting leaves the hero choice as it was.
  game::g_gameUIController->startResult.hero = 1;
  ClickOn(menu->Button(3));
  Step();
  ConfirmTop();
  EXPECT_EQ(Step(), game::kUIQuit);
  EXPECT_EQ(game::g_gameUIController->startResult.hero, 1);
}

TEST_F(ControllerScreenTest, TheGameEndingWithTheSettingsOpenOverTheTitleDestroysBothCleanly) {
  auto* menu = dynamic_cast<game::CStartMenuWnd*>(game::GameUIOpenStartMenu(nullptr));
  Step();
  // Button 2 opens the settings window over the title; it is on top after two steps.
  ClickOn(menu->Button(2));
  Step();
  Step();
  ASSERT_NE(Top<game::CVunMainWnd>(), nullptr);
  // The settings window reports into a record inside the title screen as it goes: the title
  // must outlive it (the address sanitizer sees the title's freed memory otherwise).
  game::AmDestroyWindowManager();
  // Destroying the manager with both windows open must leave no top window.
  EXPECT_EQ(game::AmGetTopWindow(), nullptr);
}

// Opens a system page owned by a recording window, so the messages the page sends can be checked.
class SystemPageTest : public ControllerScreenTest {
 protected:
  game::CSystemPage* OpenPage(std::array<int, 3> flags) {
    // Turns window input on, as the main window has it, so clicks and keys reach the page.
    game::AmEnableInput(1);  // as the main window has it
    window = new RecordingWnd(1, nullptr);
    Step();
    // The flags array picks the page's buttons: with {0, 0, 1} there is a quit button, and with
    // all zero there is neither a save nor a quit button.
    auto* page = new game::CSystemPage(flags, &game::g_gameDataBase, gameMain->msoulResource.get(),
                                       gameMain->itemPool.get(), window);
    page->Open();
    Step();
    return page;
  }
  RecordingWnd* window = nullptr;
};

TEST_F(SystemPageTest, KeyNamesComeFromTheTextTableOrAreTheKeyItself) {
  // Keys 37 and 222 are named from the test data's text table; letters and digits are named by the
  // key itself.
  EXPECT_EQ(game::KeyName(37), "T83");
  EXPECT_EQ(game::KeyName(222), "T104");
  EXPECT_EQ(game::KeyName(108), "");  // text 50, the face name, is empty in these data
  EXPECT_EQ(game::KeyName('A'), "A");
  EXPECT_EQ(game::KeyName('7'), "7");
}

TEST_F(SystemPageTest, BarsWriteTheSettingsAtOnce) {
  game::CSystemPage* page = OpenPage({1, 1, 1});
  EXPECT_EQ(page->Bar(0)->Position(), settings->MusicVolume());
  // The value of each message becomes the bar's position, and the setting is written at once: bars
  // 0 to 3 are music, sound, level A and level B.
  page->OnMessage(game::AMM_SCROLLING, 0, 0, page->Bar(0));
  page->OnMessage(game::AMM_SCROLLING, 77, 0, page->Bar(1));
  page->OnMessage(game::AMM_SCROLL_NEXTSTEP, 40, 0, page->Bar(2));
  page->OnMessage(game::AMM_SCROLL_PREVSTEP, 60, 0, page->Bar(3));
  EXPECT_EQ(settings->MusicVolume(), 0);
  EXPECT_EQ(settings->SoundVolume(), 77);
  EXPECT_EQ(settings->GetLevelA(), 40);
  EXPECT_FLOAT_EQ(settings->GetLevelB(), 60.0f);
  const int before = page->Bar(1)->Position();
  ClickOn(page->Bar(1)->ForwardButton());
  // Three steps let the forward button's click run through, and the sound setting follows the
  // bar's one-step move.
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(page->Bar(1)->Position(), before + 1);
  EXPECT_EQ(settings->SoundVolume(), before + 1);
  // The page was created with new in OpenPage and is freed here with AmDelete.
  game::AmDelete(page);
}

TEST_F(SystemPageTest, AKeyAssignmentIgnoresEscapeTakesTheNextKeyAndDefaultsRestoreTheKeysAndSwitches) {
  game::CSystemPage* page = OpenPage({1, 1, 1});
  EXPECT_EQ(page->KeyLabel(2)->Text(), "A");
  // Turning switch 1 off writes switchA = 0 and leaves switch 0 unpressed.
  ClickOn(page->Switch(1));  // switch A off
  Step();
  EXPECT_EQ(settings->switchA, 0);
  EXPECT_FALSE(page->Switch(0)->IsPressed());
  ClickOn(page->KeyButton(2));
  Step();
  EXPECT_EQ(page->AssigningKey(), 2);
  // Escape (27) does not end the assignment and leaves key 2 at 'A'.
  keyDown(27);
  Step();
  EXPECT_EQ(page->AssigningKey(), 2);
  EXPECT_EQ(settings->keys[2], 'A');
  // The next key is assigned: the label and the setting change to 'J', and the key button is
  // released.
  keyDown('J');
  Step();
  EXPECT_EQ(page->AssigningKey(), -1);
  EXPECT_EQ(settings->keys[2], 'J');
  EXPECT_EQ(page->KeyLabel(2)->Text(), "J");
  EXPECT_FALSE(page->KeyButton(2)->IsPressed());
  // Defaults restore key 2 to 'A', set switchA back to 1, and press switch 0 again instead of
  // switch 1.
  ClickOn(page->DefaultsButton());
  Step();
  EXPECT_EQ(page->KeyLabel(2)->Text(), "A");
  EXPECT_EQ(settings->switchA, 1);
  EXPECT_TRUE(page->Switch(0)->IsPressed());
  EXPECT_FALSE(page->Switch(1)->IsPressed());
  game::AmDelete(page);
}

TEST_F(SystemPageTest, WithoutSaveAndQuitFlagsThereAreNoSuchButtons) {
  game::CSystemPage* page = OpenPage({0, 0, 0});
  EXPECT_EQ(page->SaveButton(), nullptr);
  EXPECT_EQ(page->QuitButton(), nullptr);
  game::AmDelete(page);
}

TEST_F(SystemPageTest, TheQuitConfirmationAsksTheWindowToCloseForTheTitle) {
  game::CSystemPage* page = OpenPage({0, 0, 1});
  ClickOn(page->QuitButton());
  Step();
  ConfirmTop();
  Step();
  ASSERT_FALSE(window->received.empty());
  // After the confirmation the page asks its owner to close for reopening the title, as the last
  // message the owner received.
  EXPECT_EQ(window->received.back().id, game::kUserCloseForReopen);
  game::AmDelete(page);
}

}  // namespace
