// A shop opened by a talk's game command: the talk holds behind the trade window, its box hidden,
// and goes on with its next line once the window has closed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/pools.h"
#include "engine/scene/node.h"
#include "engine/twod/qx_sprites.h"
#include "game/flow/game_mode.h"
#include "game/interface/am_button.h"
#include "game/interface/am_window_manager.h"
#include "game/interface/game_ui_controller.h"
#include "game/interface/trade_window.h"
#include "game/talk/talk_player.h"
#include "game/talk/talk_runner.h"
#include "game_flow_fixture.h"
#include "platform/keys.h"
#include "platform/window.h"

namespace {

class ShopTalkTest : public flow_test::GameFlowTest {
 protected:
  void WriteData() override {
    const std::string script =
        "<talk aname=shop><li event=\"SHOP3\">Take a look.</li><li>Come again.</li></talk>"
        "<talk aname=hall><li>Halt.</li></talk>";
    folder.write("resource/talk.pt", std::vector<std::uint8_t>(script.begin(), script.end()));
  }
  game::CTalkPlayer& Player() const { return *game->talkRunner->Player(); }
  // The sentence the talk shows, or "" when it shows none.
  std::string Shown() const {
    const game::CTalkPlayer& player = Player();
    if (player.state != game::kTalkShowing || !player.currentNode) return {};
    return static_cast<const game::CSentence*>(player.currentNode)->text;
  }
  bool BoxShown() const {
    const QxNode* box = QxNodeLookup(Player().BoxNode());
    return (box && box->visible) || QxSpriteIsShown(Player().TextSprite()) != 0;
  }
  static void Enter() {
    QxInputKeyDown(platform::vk::Return);
    QxInputKeyUp(platform::vk::Return);
  }
  // Closes the open trade window with its own button, as the player does, and runs the frame
  // that reads the closed screen.
  void CloseTheTradeWindow() {
    auto* window = dynamic_cast<game::CTradeWnd*>(game::AmGetTopWindow());
    ASSERT_NE(window, nullptr);
    const game::AmRect rect = window->CloseButton()->GetScreenRect();
    const std::intptr_t at = ((rect.left + rect.right) / 2) | (((rect.top + rect.bottom) / 2) << 16);
    QxInputMouse(platform::msg::LButtonDown, at);
    QxInputMouse(platform::msg::LButtonUp, at);
    game->RunFrameCommand(1);
  }
};

TEST_F(ShopTalkTest, TheTalkHoldsBehindTheTradeWindowAndGoesOnOnceItHasClosed) {
  game->StartTalk("shop", 0);
  game->Step(1);
  ASSERT_EQ(Shown(), "Take a look.");
  Enter();
  game->Step(1);  // the line is left: its command opens the shop
  ASSERT_EQ(game->mode, game::kModeScreen);
  ASSERT_EQ(game::g_gameUIController->openKind, game::kUIKindTrade);
  game->RunFrameCommand(1);  // the window manager takes the window on
  for (int step = 0; step < 30; ++step) {
    game->Step(1);
    game->RunFrameCommand(1);
    Enter();  // the talk's keys reach nothing while it holds
  }
  EXPECT_EQ(game->mode, game::kModeScreen);
  EXPECT_EQ(Player().state, game::kTalkStepping);  // not at the next line
  EXPECT_EQ(game->talkRunner->LastState(), game::kTalkPaused);
  EXPECT_FALSE(BoxShown());

  CloseTheTradeWindow();
  EXPECT_EQ(game->mode, game::kModeEvents);
  game->Step(1);  // event mode lets the talk go on
  EXPECT_EQ(game->mode, game::kModeTalk);
  game->Step(1);
  EXPECT_EQ(Shown(), "Come again.");
  EXPECT_TRUE(BoxShown());
  Enter();
  game->Step(1);
  EXPECT_EQ(game->mode, game::kModeEvents);  // the talk has ended
  EXPECT_EQ(game->talkRunner->Running(), 0);
}

// A shop the console opens, with no talk running, leaves the talk player paused: the next talk
// the game starts shows its line.
TEST_F(ShopTalkTest, ATalkStartedAfterAShopOutsideATalkShowsItsLine) {
  game->mode = game::kModeField;
  game->OpenShop(3);
  ASSERT_EQ(Player().paused, 1);
  game->RunFrameCommand(1);
  CloseTheTradeWindow();
  game->Step(1);
  EXPECT_NE(game->mode, game::kModeTalk);  // no talk to go on with
  game->StartTalk("hall", 0);
  game->Step(1);
  EXPECT_EQ(Shown(), "Halt.");
  EXPECT_TRUE(BoxShown());
}

}  // namespace
