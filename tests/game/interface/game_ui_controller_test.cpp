// The interface controller: its set-up, the frame commands of every screen kind and the
// records it reads them from, and the main window's option record.
#include <array>

#include "engine/assets/qx_assets.h"
#include "game/interface/am_mouse.h"
#include "game/interface/am_scroll_bar.h"
#include "game/interface/game_dialogs.h"
#include "game/interface/game_ui_controller.h"
#include "screen_fixture.h"

namespace {

class GameUIControllerTest : public screen_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    game::GameUICreate(&game::g_gameDataBase, gameMain->msoulResource.get(), gameMain->itemPool.get(), nullptr,
                       nullptr);
    ASSERT_NE(game::g_gameUIController, nullptr);
  }
  void TearDown() override {
    game::GameUIDestroy();
    ScreenTest::TearDown();
  }
  game::CGameUIController& controller() { return *game::g_gameUIController; }
  // Runs frames until the controller gives a command other than "still open" (at most 200).
  int RunUntilClosed() {
    for (int i = 0; i < 200; ++i) {
      platform::advanceManualClock(kCountsPerSecond / 30);
      if (const int command = game::GameUIUpdate(1)) return command;
    }
    return -1;
  }
};

TEST_F(GameUIControllerTest, SetUpGivesTheCursorTheKeyAndThePackageClosedAgain) {
  ASSERT_NE(game::AmGetCursor(), nullptr);
  EXPECT_EQ(game::AmGetCursor()->ShapeCount(), 3);
  EXPECT_EQ(game::ToolkitColorKey().g, 0);
  EXPECT_EQ(game::ToolkitColorKey().r, 255);
  EXPECT_EQ(QxPackageGetImageName(), "");
  EXPECT_EQ(game::GameUIIsIdle(), 1);
  EXPECT_EQ(game::GameUIUpdate(1), game::kUINothingOpen);
}

// The toolkit does not follow the mouse while its input is off (in the field): a screen that
// opens shows the cursor where the mouse is, not where the toolkit last saw it.
TEST_F(GameUIControllerTest, TheCursorOfAScreenThatOpensStandsWhereTheMouseIs) {
  game::AmEnableInput(1);
  moveTo(40, 30);
  game::AmEnableInput(0);
  moveTo(400, 300);
  ASSERT_NE(game::GameUIOpenMainWnd(0), nullptr);
  int x = 0, y = 0;
  QxSpriteGetPosition(game::AmGetCursor()->Sprite(), &x, &y);
  EXPECT_EQ((std::array<int, 3>{x, y, QxSpriteIsShown(game::AmGetCursor()->Sprite())}),
            (std::array<int, 3>{400, 300, 1}));
}

TEST_F(GameUIControllerTest, TwoItemNoticesShareOneDialogAndItsCloseGivesThreeOnce) {
  game::ItemReceivedRecord first;
  first.names = {"Potion", nullptr, nullptr};
  first.counts = {1, 0, 0};
  game::CAmWnd* dialog = game::GameUIShowItemInfo(first);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(game::GameUIUpdate(1), game::kUIScreenOpen);
  EXPECT_EQ(controller().openKind, game::kUIKindItemInfo);
  game::ItemReceivedRecord second;
  second.names = {"Herb", nullptr, nullptr};
  second.counts = {2, 0, 0};
  EXPECT_EQ(game::GameUIShowItemInfo(second), dialog);
  EXPECT_EQ(RunUntilClosed(), game::kUIDialogClosed);
  EXPECT_EQ(controller().itemInfo, nullptr);
  EXPECT_EQ(game::GameUIUpdate(1), game::kUINothingOpen);
}

TEST_F(GameUIControllerTest, TheHintGivesThreeAndTheControllerForgetsADialogTheManagerDeleted) {
  ASSERT_NE(game::GameUIShowNewHint(), nullptr);
  EXPECT_EQ(RunUntilClosed(), game::kUIDialogClosed);
  game::ItemReceivedRecord record;
  record.names = {"Potion", nullptr, nullptr};
  game::GameUIShowItemInfo(record);
  frame();
  // Another window displaces nothing here, but destroying the manager deletes the dialog.
  game::AmCreateWindowManager();
  EXPECT_EQ(controller().itemInfo, nullptr);
}

TEST_F(GameUIControllerTest, OptionRecordsByMode) {
  int hero = 0;
  struct Row {
    int mode;
    bool hero;
    int role, event, system, give, argument, save1, save2, quit;
  };
  const Row rows[] = {
      {0, true, 1, 1, 1, 1, 0, 1, 1, 1}, {1, false, 0, 1, 1, 1, 0, 1, 1, 1}, {2, true, 1, 1, 1, 1, 0, 0, 1, 1},
      {3, false, 0, 1, 1, 1, 0, 0, 1, 1}, {4, true, 1, 0, 0, 0, 1, 0, 0, 0}};
  for (const Row& row : rows) {
    const game::MainWndOptions options = game::MainWndOptionsForMode(row.mode, &hero);
    EXPECT_EQ(options.hero != nullptr, row.hero) << row.mode;
    EXPECT_EQ((std::array<int, 8>{options.rolePage, options.eventPage, options.systemPage, options.giveMode,
                                  options.roleArgument, options.systemData[0], options.systemData[1],
                                  options.systemData[2]}),
              (std::array<int, 8>{row.role, row.event, row.system, row.give, row.argument, row.save1, row.save2,
                                  row.quit}))
        << row.mode;
  }
}

}  // namespace
