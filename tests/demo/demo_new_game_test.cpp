// A new game after a game played on the demo starts as the first new game after start-up: played
// into the village (the elder's talk answered, the plate stepped on, a scene switch left waiting
// for its scene, the automap shown, a once-only good bought, an item handed over, a battle with
// its item window, the leader's kind changed), the game goes back to the title, and New game
// finds the field as the program's first New game found it. A boss fight lost in the last game
// does not end the next one.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demo_fixture.h"
#include "game/battle/battle_agency.h"
#include "game/components/pelthorn.h"
#include "game/data/game_commands.h"
#include "game/data/game_database.h"
#include "game/flow/battle_control.h"
#include "game/flow/event_runner.h"
#include "game/flow/scene_behaviours.h"
#include "game/interface/am_list_view.h"
#include "game/interface/main_window.h"
#include "game/interface/shop_sale_list.h"
#include "game/interface/trade_window.h"
#include "game/talk/talk_player.h"
#include "game/talk/talk_runner.h"
#include "game/world/scene_animation_player.h"
#include "game/world/scene_manager.h"
#include "platform/keys.h"
#include "tools/demo/demo_screens.h"

namespace {

using namespace demo_testing;

constexpr int kSwitchCommand = 17, kFlagCommand = 3, kMoneyCommand = 4, kLeaderKindCommand = 11;
constexpr int kSecondHerosKind = 3;
constexpr int kElsewhereSwitch = 300;  // a switch the village lacks: it waits for its scene

// What a game leaves in the game object and the game's data that a new game must not find.
struct DemoGameState {
  std::vector<std::pair<int, int>> pendingSwitches;
  int currentArea = 0;
  std::vector<int> enteredAreas;
  std::vector<bool> usedAreas;
  int steps = 0;
  int automapDisplay = 0;
  bool handedOver = false;
  int battleItem = 0;
  int battleItemCount = 0;
  int leaderKind = 0;
  bool leaderBodyIsTheWalkingBody = false;
  bool leaderShown = false;
  bool separateBody = false;
  std::array<float, 3> leaderAt{};
  int mode = 0;
  int savedMode = 0;
  int modeCounter = 0;
  int battleNumber = 0;
  int pendingBattleEvent = 0;
  int lastCutSceneEvent = 0;
  std::size_t storyFlags = 0;
  int eventRuns = 0;
  int moneyConditionMet = 0;
  int cutSceneEvent = 0;
  int money = 0;
  std::vector<std::array<int, 3>> partyItems;  // type, id, count
  int postState = 0;
  float postHeight = 0.0f;
  int helped = 0;  // the elder's talk's variable; -1 while unset
  std::size_t shopSales = 0;
  bool boardShown = false;
  bool screenCaptured = false;
  std::size_t savedNpcs = 0;
  int specialsElapsed = 0;
};

DemoGameState CaptureGameState(const game::CGameMain& gameMain) {
  DemoGameState state;
  state.pendingSwitches = gameMain.pendingSwitches;
  const game::FieldInteractions& field = gameMain.interactions;
  state.currentArea = field.currentArea;
  state.enteredAreas = field.enteredAreas;
  state.usedAreas = field.usedAreas;
  state.steps = field.stepCount;
  state.automapDisplay = field.automapDisplay;
  state.handedOver = gameMain.givenItem.held;
  const game::BattleAgency& agency = *game::BattleAgency::Instance();
  state.battleItem = agency.GetSelectedItem();
  state.battleItemCount = agency.GetItemCount();
  const game::Party& party = gameMain.party;
  state.leaderKind = party.LeaderKind();
  state.leaderBodyIsTheWalkingBody = party.Body() && gameMain.leaderBody == party.Body()->BaseNode();
  state.leaderShown = party.Body() && party.Body()->IsVisible();
  state.separateBody = party.SeparateBody() != nullptr;
  party.GetLeaderPlacement(state.leaderAt.data(), nullptr);
  state.mode = gameMain.mode;
  state.savedMode = gameMain.savedMode;
  state.modeCounter = gameMain.modeCounter;
  state.battleNumber = gameMain.battleNumber;
  state.pendingBattleEvent = gameMain.pendingBattleEvent;
  state.lastCutSceneEvent = gameMain.lastCutSceneEvent;
  state.storyFlags = gameMain.storyFlags.count();
  for (int event = 0; event < gameMain.eventRunner->EventCount(); ++event)
    state.eventRuns += gameMain.eventRunner->RunCountOf(event);
  state.moneyConditionMet = gameMain.eventRunner->moneyConditionMet;
  state.cutSceneEvent = gameMain.eventRunner->cutSceneEvent;
  state.money = gameMain.GetMoney();
  for (const auto& category : game::g_gameDataBase.party.categories)
    for (const game::PartyItem& item : category) state.partyItems.push_back({item.type, item.id, item.count});
  const game::SceneWorld& world = *gameMain.currentScene->world;
  const game::AnimatedEntry& post = world.Animated()[static_cast<std::size_t>(DemoAnimatedIndex(world, kDemoPostName))];
  state.postState = post.state;
  state.postHeight = DemoNodeHeight(world.Object(post.objectIndex).node);
  game::CVarExpr* helped = gameMain.talkRunner->Player()->FindVariable("helped");
  state.helped = helped ? helped->Evaluate() : -1;
  state.shopSales = gameMain.shopSales.size();
  state.boardShown = gameMain.messageBoard.Board() != nullptr;
  state.screenCaptured = gameMain.screenCapture != nullptr;
  state.savedNpcs = gameMain.savedNpcs.size();
  state.specialsElapsed = gameMain.specials->elapsed;
  return state;
}

void ExpectTheSameGameState(const DemoGameState& fresh, const DemoGameState& again) {
  EXPECT_EQ(again.pendingSwitches, fresh.pendingSwitches);
  EXPECT_EQ(again.currentArea, fresh.currentArea);
  EXPECT_EQ(again.enteredAreas, fresh.enteredAreas);
  EXPECT_EQ(again.usedAreas, fresh.usedAreas);
  EXPECT_EQ(again.steps, fresh.steps);
  EXPECT_EQ(again.automapDisplay, fresh.automapDisplay);
  EXPECT_EQ(again.handedOver, fresh.handedOver);
  EXPECT_EQ(again.battleItem, fresh.battleItem);
  EXPECT_EQ(again.battleItemCount, fresh.battleItemCount);
  EXPECT_EQ(again.leaderKind, fresh.leaderKind);
  EXPECT_EQ(again.leaderBodyIsTheWalkingBody, fresh.leaderBodyIsTheWalkingBody);
  EXPECT_EQ(again.leaderShown, fresh.leaderShown);
  EXPECT_EQ(again.separateBody, fresh.separateBody);
  EXPECT_EQ(again.leaderAt, fresh.leaderAt);
  EXPECT_EQ(again.mode, fresh.mode);
  EXPECT_EQ(again.savedMode, fresh.savedMode);
  EXPECT_EQ(again.modeCounter, fresh.modeCounter);
  EXPECT_EQ(again.battleNumber, fresh.battleNumber);
  EXPECT_EQ(again.pendingBattleEvent, fresh.pendingBattleEvent);
  EXPECT_EQ(again.lastCutSceneEvent, fresh.lastCutSceneEvent);
  EXPECT_EQ(again.storyFlags, fresh.storyFlags);
  EXPECT_EQ(again.eventRuns, fresh.eventRuns);
  EXPECT_EQ(again.moneyConditionMet, fresh.moneyConditionMet);
  EXPECT_EQ(again.cutSceneEvent, fresh.cutSceneEvent);
  EXPECT_EQ(again.money, fresh.money);
  EXPECT_EQ(again.partyItems, fresh.partyItems);
  EXPECT_EQ(again.postState, fresh.postState);
  EXPECT_EQ(again.postHeight, fresh.postHeight);
  EXPECT_EQ(again.helped, fresh.helped);
  EXPECT_EQ(again.shopSales, fresh.shopSales);
  EXPECT_EQ(again.boardShown, fresh.boardShown);
  EXPECT_EQ(again.screenCaptured, fresh.screenCaptured);
  EXPECT_EQ(again.savedNpcs, fresh.savedNpcs);
  EXPECT_EQ(again.specialsElapsed, fresh.specialsElapsed);
}

// The elder's talk, its question answered "yes", which sets its variable.
void AnswerTheEldersQuestion(game::CGameMain& gameMain) {
  game::CTalkPlayer& talk = *gameMain.talkRunner->Player();
  gameMain.StartTalk(demo::kDemoTalkName, 0);
  while (talk.Poll() == game::kTalkShowing) talk.ContinueText();
  ASSERT_EQ(talk.state, game::kTalkChoosing);
  ASSERT_EQ(talk.SelectChoice(0), 1);
  for (int line = 0; line < 10 && talk.Poll() == game::kTalkShowing; ++line) talk.ContinueText();
  StepBackToTheField(gameMain);
  ASSERT_EQ(gameMain.mode, game::kModeField);
}

// A battle whose item window opens and closes; then it ends and the field comes back.
void FightWithTheItemWindow(game::CGameMain& gameMain) {
  gameMain.StartBattle(1, 1);
  ASSERT_EQ(gameMain.mode, game::kModeBattle);
  for (int step = 0; step < 5; ++step) game::GameModeStepCallback(1);
  game::BattleAgency::Instance()->OpenItemWindow();
  game::GameUICloseScreen();
  gameMain.RunFrameCommand(1);
  ASSERT_EQ(gameMain.mode, game::kModeBattle);
  ASSERT_EQ(game::BattleAgency::Instance()->GetSelectedItem(), demo::kDemoHerbId);
  gameMain.Battle()->End();
  StepBackToTheField(gameMain);
  ASSERT_EQ(gameMain.mode, game::kModeField);
}

// Presses on one of the open screen's objects, drags it onto another and lets go, a frame of the
// game after each move.
void DragOnTheScreen(game::CGameMain& gameMain, const game::CAmObject& from, const game::CAmObject& to) {
  const game::AmRect a = from.GetScreenRect(), b = to.GetScreenRect();
  const auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
  DemoInput("0 mouse_down left " + at((a.left + a.right) / 2, (a.top + a.bottom) / 2) + "\n0 mouse_move " +
            at((a.left + a.right) / 2 + 1, (a.top + a.bottom) / 2 + 1) + "\n");
  gameMain.RunFrameCommand(1);
  DemoInput("0 mouse_move " + at((b.left + b.right) / 2, (b.top + b.bottom) / 2) + "\n");
  gameMain.RunFrameCommand(1);
  DemoInput("0 mouse_up left " + at((b.left + b.right) / 2, (b.top + b.bottom) / 2) + "\n");
  gameMain.RunFrameCommand(1);
  gameMain.RunFrameCommand(1);
}

// The demo's shop opened as a talk's line opens it; with `buy`, its herbs made a once-only good
// (as a stock of one makes a good) and bought. The shop closes with its own button.
void VisitTheShop(game::CGameMain& gameMain, bool buy) {
  if (buy)
    for (game::GDShopDef& shop : game::g_gameDataBase.shops)
      for (game::ShopGood& good : shop.goods) good.stock = 1;
  char open[] = "SHOP1";
  game::ExecuteGameCommand(nullptr, 2, open, 0);
  ASSERT_EQ(gameMain.mode, game::kModeScreen);
  gameMain.RunFrameCommand(1);  // the window manager takes the window on
  auto* window = dynamic_cast<game::CTradeWnd*>(game::AmGetTopWindow());
  ASSERT_NE(window, nullptr);
  if (buy) {
    DragOnTheScreen(gameMain, *window->Grid(game::CTradeWnd::kGoodsGrid)->Cells().front(),
                    *window->Grid(game::CTradeWnd::kBuyBasket)->Cells().front());
    ClickOn(*window->ConfirmButton());
    ASSERT_EQ(gameMain.shopSales.size(), 1u) << "nothing bought";
  }
  const game::AmRect close = window->CloseButton()->GetScreenRect();
  DemoClick((close.left + close.right) / 2, (close.top + close.bottom) / 2);
  gameMain.RunFrameCommand(1);
  StepBackToTheField(gameMain);
  ASSERT_EQ(gameMain.mode, game::kModeField);
}

// Back to the title through the main window, as its system page asks.
void BackToTheTitle(game::CGameMain& gameMain) {
  gameMain.OpenMainMenu();
  ASSERT_EQ(gameMain.mode, game::kModeScreen);
  gameMain.RunFrameCommand(1);
  game::g_gameUIController->mainResult.type = game::MainWndResult::kReopen;
  game::GameUICloseScreen();
  gameMain.RunFrameCommand(1);
  ASSERT_NE(dynamic_cast<game::CStartMenuWnd*>(game::AmGetTopWindow()), nullptr) << "no title";
}

TEST_F(DemoData, ANewGameAfterAGamePlayedInTheVillageStartsAsTheFirstNewGameDid) {
  ASSERT_TRUE(session.started && written);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  const DemoGameState fresh = CaptureGameState(*gameMain);

  ASSERT_NO_FATAL_FAILURE(AnswerTheEldersQuestion(*gameMain));
  WalkUpToThePlate(*gameMain);
  StepOntoThePlate(*gameMain);
  gameMain->eventRunner->RunCommand(game::EventCommand{kSwitchCommand, 1, kElsewhereSwitch});
  gameMain->eventRunner->RunCommand(game::EventCommand{kFlagCommand, 0, 5});
  gameMain->eventRunner->RunCommand(game::EventCommand{kMoneyCommand, 0, -40});
  Key(platform::msg::KeyDown, platform::vk::Tab);  // the automap shown
  Key(platform::msg::KeyUp, platform::vk::Tab);
  ASSERT_NO_FATAL_FAILURE(VisitTheShop(*gameMain, true));
  ASSERT_NO_FATAL_FAILURE(HandTheHerbsOver(*gameMain));
  ASSERT_NO_FATAL_FAILURE(FightWithTheItemWindow(*gameMain));
  gameMain->eventRunner->RunCommand(game::EventCommand{kLeaderKindCommand, 0, kSecondHerosKind});
  // As a money condition that failed and a cut-scene's event leave them.
  gameMain->eventRunner->moneyConditionMet = 0;
  gameMain->eventRunner->cutSceneEvent = 7;
  const DemoGameState played = CaptureGameState(*gameMain);
  // What the game left is there to be forgotten.
  ASSERT_NE(played.pendingSwitches, fresh.pendingSwitches);
  ASSERT_NE(played.currentArea, fresh.currentArea);
  ASSERT_NE(played.postState, fresh.postState);
  ASSERT_NE(played.helped, fresh.helped);
  ASSERT_NE(played.money, fresh.money);
  ASSERT_NE(played.automapDisplay, fresh.automapDisplay);
  ASSERT_NE(played.shopSales, fresh.shopSales);
  ASSERT_EQ(played.leaderKind, kSecondHerosKind);
  ASSERT_TRUE(played.handedOver);

  ASSERT_NO_FATAL_FAILURE(BackToTheTitle(*gameMain));
  ASSERT_FALSE(TitleOffersHeroChoice());
  gameMain->NewGame(game::GameUIGetChosenHero());
  EnterTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  ExpectTheSameGameState(fresh, CaptureGameState(*gameMain));

  // The shop closes over the leader where he stands: nothing of the field the last game's main
  // window kept when it went to the title is put back.
  std::array<float, 3> before{}, after{};
  gameMain->party.GetLeaderPlacement(before.data(), nullptr);
  ASSERT_NO_FATAL_FAILURE(VisitTheShop(*gameMain, false));
  gameMain->party.GetLeaderPlacement(after.data(), nullptr);
  EXPECT_EQ(after, before);
  EXPECT_TRUE(gameMain->party.Body()->IsVisible());

  // The plate raises its post again.
  game::SceneWorld& world = *gameMain->currentScene->world;
  const game::AnimatedEntry& post = world.Animated()[static_cast<std::size_t>(DemoAnimatedIndex(world, kDemoPostName))];
  const float sunk = DemoNodeHeight(world.Object(post.objectIndex).node);
  WalkUpToThePlate(*gameMain);
  StepOntoThePlate(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_EQ(post.stopAtKey, 1);
  EXPECT_GT(DemoNodeHeight(world.Object(post.objectIndex).node), sunk) << "the post does not rise";
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// A boss fight that the game goes on from once lost, until the cut-scene after it ends the game.
class DemoLostBossFight : public game::BattleControl {
 public:
  bool Start(const game::BattleStart&) override { return true; }
  bool Running() override { return false; }
  int Outcome() override { return -1; }
  void End() override {}
  void Resume() override {}
  game::SceneWorld* StageWorld() override { return nullptr; }
};

// Boss fight 3 (the slime; once it is lost its event 2 runs, the cut-scene "meet", and the game
// ends after it) is lost; while its event runs the game goes back to the title, as the player may
// once another story's event lets the field come back first (the demo's plays a cut-scene at
// once). The new game's opening cut-scene leads into the field.
TEST_F(DemoData, ABossFightLostInTheLastGameDoesNotEndTheNextOne) {
  ASSERT_TRUE(session.started && written);
  const std::string table = "1, " + std::to_string(demo::kDemoEnemyId) + " : AUTO2\n2, " +
                            std::to_string(demo::kDemoFierceEnemyId) + " : ENDGAME\n3, " +
                            std::to_string(demo::kDemoEnemyId) + " : AUTO2 ENDGAME\n";
  folder.write("resource/bi.dat", std::vector<std::uint8_t>(table.begin(), table.end()));
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  gameMain->ReplaceBattleControlForTest(std::make_unique<DemoLostBossFight>());
  gameMain->StartBattle(1, 3);
  game::GameModeStepCallback(1);
  ASSERT_NE(gameMain->pendingBattleEvent, 0);
  ASSERT_EQ(gameMain->mode, game::kModeCutScene);

  gameMain->OpenTitle(nullptr);
  ASSERT_FALSE(TitleOffersHeroChoice());
  gameMain->NewGame(game::GameUIGetChosenHero());
  ASSERT_EQ(gameMain->mode, game::kModeCutScene);
  Key(platform::msg::KeyDown, platform::vk::Escape);  // the opening skipped, as the player may
  Key(platform::msg::KeyUp, platform::vk::Escape);
  for (int step = 0; step < 100 && gameMain->mode != game::kModeField && gameMain->mode != game::kModeGameOver; ++step)
    game::GameModeStepCallback(1);
  EXPECT_EQ(gameMain->mode, game::kModeField) << "the new game is over";
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

}  // namespace
